#include "test_images.h"

#include "editor/editor_images.h"
#include "vstgui/cgeometry.h"

#include <cairo.h>
#include <stdlib.h>
#include <zlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace ferrovane::test
{

namespace
{

void put16(std::string& out, unsigned v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8 & 0xFF);
}

void put32(std::string& out, unsigned v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A strip of `frames` square frames of `side` pixels, frame k in `colour(k)`
// on its cap and transparent around it.
// A PNG file of the pixels (cairo's, premultiplied) that `pixel` gives.
void writePng(const std::string& path, cairo_format_t format, int width, int height,
              const std::function<std::uint32_t(int x, int y)>& pixel)
{
    cairo_surface_t* surface = cairo_image_surface_create(format, width, height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y)
    {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x)
            row[x] = pixel(x, y);
    }
    cairo_surface_mark_dirty(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

void writeStrip(const std::string& path, int side, int frames, std::uint32_t (*colour)(int))
{
    writePng(path, CAIRO_FORMAT_ARGB32, side, side * frames,
             [&](int x, int y)
             { return onCap(x, y % side, side) ? 0xFF000000u | colour(y / side) : 0u; });
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

// As the bundle stores a load name: in upper case.
std::string stored(const char* name)
{
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

std::uint32_t switchColour(int frame)
{
    return frame == 0 ? kSwitchOff : kSwitchOn;
}

} // namespace

std::uint32_t knobColour(int frame)
{
    return static_cast<std::uint32_t>(frame * 4) << 16 | 0x40 << 8 |
           static_cast<std::uint32_t>(252 - frame * 4);
}

std::uint32_t backgroundColour(int x, int y)
{
    return scaledBackgroundColour(x, y, 0);
}

std::uint32_t scaledBackgroundColour(int x, int y, int scaleIndex)
{
    return static_cast<std::uint32_t>(x & 0xFF) << 16 | static_cast<std::uint32_t>(y & 0xFF) << 8 |
           static_cast<std::uint32_t>(0x30 + 0x40 * scaleIndex);
}

bool onCap(int x, int y, int side)
{
    const double r = side / 2.0;
    const double dx = x + 0.5 - r;
    const double dy = y + 0.5 - r;
    return dx * dx + dy * dy <= (r - 1) * (r - 1);
}

std::string encodeBmp(int width, int height,
                      const std::function<std::uint32_t(int x, int y)>& pixel)
{
    const int stride = (width * 3 + 3) / 4 * 4;
    std::string out = "BM";
    put32(out, static_cast<unsigned>(54 + stride * height));
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, static_cast<unsigned>(width));
    put32(out, static_cast<unsigned>(height));
    put16(out, 1);
    put16(out, 24);
    for (int i = 0; i < 6; ++i)
        put32(out, 0);
    for (int y = height - 1; y >= 0; --y)
    {
        for (int x = 0; x < width; ++x)
        {
            const std::uint32_t p = pixel(x, y);
            out += static_cast<char>(p & 0xFF);
            out += static_cast<char>(p >> 8 & 0xFF);
            out += static_cast<char>(p >> 16 & 0xFF);
        }
        out.append(static_cast<size_t>(stride - width * 3), '\0');
    }
    return out;
}

namespace
{

void putChunk(std::string& png, const char* type, const std::string& data)
{
    std::string chunk = type + data;
    for (int shift = 24; shift >= 0; shift -= 8)
        png += static_cast<char>(data.size() >> shift & 0xFF);
    png += chunk;
    const auto crc = static_cast<std::uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size())));
    for (int shift = 24; shift >= 0; shift -= 8)
        png += static_cast<char>(crc >> shift & 0xFF);
}

// `rows` rows of zeros deflated by a fresh stream and ended with a full
// flush: the zlib header, then blocks that refer to nothing before them and
// end on a byte boundary, so that copies of them can follow one another.
std::string deflatedZeros(std::size_t rowBytes, int rows)
{
    z_stream stream{};
    if (::deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("cannot start deflate");
    const std::vector<unsigned char> row(rowBytes, 0);
    std::string deflated;
    std::vector<unsigned char> out(1 << 16);
    for (int y = 0; y < rows; ++y)
    {
        stream.next_in = const_cast<Bytef*>(row.data());
        stream.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 == rows ? Z_FULL_FLUSH : Z_NO_FLUSH;
        do
        {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            ::deflate(&stream, flush);
            deflated.append(reinterpret_cast<const char*>(out.data()),
                            out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    ::deflateEnd(&stream);
    return deflated;
}

} // namespace

std::string encodeBlankPng(int width, int height)
{
    std::string header;
    for (unsigned side : {static_cast<unsigned>(width), static_cast<unsigned>(height)})
        for (int shift = 24; shift >= 0; shift -= 8)
            header += static_cast<char>(side >> shift & 0xFF);
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, no interlace

    // Each row is its filter byte and the pixels, all zero. Groups of rows are
    // deflated once and repeated, the zlib header kept only at the start.
    const std::size_t rowBytes = 1 + 4 * static_cast<std::size_t>(width);
    constexpr int kGroup = 64;
    const int rest = height % kGroup;
    const std::string group = deflatedZeros(rowBytes, kGroup).substr(2);
    std::string pixels = deflatedZeros(rowBytes, rest > 0 ? rest : kGroup);
    for (int y = rest > 0 ? rest : kGroup; y < height; y += kGroup)
        pixels += group;
    pixels += std::string("\x01\x00\x00\xFF\xFF", 5); // the final, empty stored block
    // The Adler-32 sum of zeros: 1, and the count in the upper half.
    const auto count = static_cast<std::uint64_t>(rowBytes) * static_cast<std::uint64_t>(height);
    const std::uint32_t adler = static_cast<std::uint32_t>(count % 65521) << 16 | 1;
    for (int shift = 24; shift >= 0; shift -= 8)
        pixels += static_cast<char>(adler >> shift & 0xFF);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", pixels);
    putChunk(png, "IEND", "");
    return png;
}

TestImageFolder::TestImageFolder()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ferrovane-editor-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    folder = pattern + "/";
    writeImages(0);
}

void TestImageFolder::addScaledImages(int lastIndex) const
{
    for (int i = 1; i <= lastIndex && i < kImageScaleCount; ++i)
        writeImages(i);
}

void TestImageFolder::writeImages(int i) const
{
    const double scale = kImageScales[i];
    const auto length = [scale](int l)
    {
        return static_cast<int>(VSTGUI::scaledLength(l, scale));
    };
    writeStrip(folder + stored(kKnobImage[i]), length(layout::kKnobSize), layout::kKnobFrames,
               &knobColour);
    writeStrip(folder + stored(kSwitchImage[i]), length(layout::kSwitchSize), 2, &switchColour);
    // In the format that its name gives, as the shipped one.
    const std::string background = stored(kBackgroundImage[i]);
    const auto colour = [i](int x, int y)
    {
        return scaledBackgroundColour(x, y, i);
    };
    const int width = length(layout::kPanelWidth);
    const int height = length(layout::kPanelHeight);
    if (background.ends_with(".BMP"))
        writeFile(folder + background, encodeBmp(width, height, colour));
    else
        writePng(folder + background, CAIRO_FORMAT_RGB24, width, height, colour);
}

TestImageFolder::~TestImageFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void TestImageFolder::write(const std::string& name, const std::string& bytes) const
{
    writeFile(folder + name, bytes);
}

} // namespace ferrovane::test
