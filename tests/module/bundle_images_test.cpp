// The editor's images as the built bundle carries them: stored names, file
// formats and the frame geometry that the editor's layout depends on.
#include "loaded_bundle.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace
{

const std::string kResources = kBundlePath + "/Contents/Resources/";

std::vector<unsigned char> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t bigEndian32(const std::vector<unsigned char>& bytes, std::size_t at)
{
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

std::uint32_t littleEndian(const std::vector<unsigned char>& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// A decoded strip; pixels are cairo's premultiplied ARGB.
class Strip
{
public:
    explicit Strip(const std::string& path)
        : surface(cairo_image_surface_create_from_png(path.c_str()))
    {
    }
    ~Strip() { cairo_surface_destroy(surface); }
    Strip(const Strip&) = delete;
    Strip& operator=(const Strip&) = delete;

    bool decoded() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }

    struct Pixel
    {
        int a, r, g, b;
    };

    Pixel at(int x, int y) const
    {
        const unsigned char* row =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF),
                static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }

private:
    cairo_surface_t* surface;
};

struct PngCase
{
    const char* storedName;
    std::uint32_t width;
    std::uint32_t height;
    int frames;
};

const PngCase kStrips[] = {
    {"DRIVER_KNOB.PNG", 49, 3087, 63},
    {"HQ_BUTTON.PNG", 18, 36, 2},
};

// 8-bit RGBA, not interlaced, of the size the layout expects, and every frame a
// round shape on a transparent square: corners clear, the middle opaque.
TEST(BundleImagesTest, StripsAreRgbaFramesWithTransparentCorners)
{
    for (const PngCase& c : kStrips)
    {
        SCOPED_TRACE(c.storedName);
        const std::string path = kResources + c.storedName;
        const std::vector<unsigned char> bytes = readBytes(path);
        ASSERT_GE(bytes.size(), 33u);
        const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), bytes.begin()));
        EXPECT_EQ(bigEndian32(bytes, 8), 13u);
        EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
        EXPECT_EQ(bigEndian32(bytes, 16), c.width);
        EXPECT_EQ(bigEndian32(bytes, 20), c.height);
        EXPECT_EQ(bytes[24], 8) << "bit depth";
        EXPECT_EQ(bytes[25], 6) << "colour type RGBA";
        EXPECT_EQ(bytes[28], 0) << "interlace";

        Strip strip(path);
        ASSERT_TRUE(strip.decoded());
        const int size = static_cast<int>(c.width);
        ASSERT_EQ(static_cast<std::uint32_t>(size * c.frames), c.height);
        for (int frame = 0; frame < c.frames; ++frame)
        {
            SCOPED_TRACE(frame);
            const int top = frame * size;
            for (int d = 0; d < 2; ++d)
            {
                EXPECT_EQ(strip.at(d, top + d).a, 0);
                EXPECT_EQ(strip.at(size - 1 - d, top + d).a, 0);
                EXPECT_EQ(strip.at(d, top + size - 1 - d).a, 0);
                EXPECT_EQ(strip.at(size - 1 - d, top + size - 1 - d).a, 0);
            }
            EXPECT_EQ(strip.at(size / 2, top + size / 2).a, 255);
        }
    }
}

// The pointer, the brightest thing on the cap, turns clockwise from the lower
// left (lowest value) through straight up to the lower right.
TEST(BundleImagesTest, KnobPointerSweepsFromLowerLeftToLowerRight)
{
    Strip strip(kResources + "DRIVER_KNOB.PNG");
    ASSERT_TRUE(strip.decoded());
    const struct
    {
        int frame;
        double degrees; // clockwise from straight up
    } cases[] = {{0, -135}, {31, 0}, {62, 135}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.frame);
        double brightestAt = 0;
        int brightest = -1;
        for (int step = 0; step < 360; ++step)
        {
            const double a = (step - 180) * std::numbers::pi / 180;
            const int x = static_cast<int>(std::lround(24.5 + 11 * std::sin(a) - 0.5));
            const int y = static_cast<int>(std::lround(24.5 - 11 * std::cos(a) - 0.5));
            const Strip::Pixel p = strip.at(x, c.frame * 49 + y);
            if (p.r + p.g + p.b > brightest)
            {
                brightest = p.r + p.g + p.b;
                brightestAt = step - 180;
            }
        }
        EXPECT_NEAR(brightestAt, c.degrees, 6);
    }
}

// Frame 0 is the unlit grey lamp, frame 1 the lit red one.
TEST(BundleImagesTest, SwitchFramesAreUnlitThenLit)
{
    Strip strip(kResources + "HQ_BUTTON.PNG");
    ASSERT_TRUE(strip.decoded());
    const Strip::Pixel off = strip.at(9, 10);
    const Strip::Pixel on = strip.at(9, 18 + 10);
    EXPECT_LT(std::abs(off.r - off.g), 16);
    EXPECT_LT(std::abs(off.r - off.b), 16);
    EXPECT_GT(on.r, 160);
    EXPECT_GT(on.r, 2 * on.g);
    EXPECT_GT(on.r, 2 * on.b);
}

// An uncompressed 24-bit Windows bitmap, 169 x 133, rows stored bottom-up.
TEST(BundleImagesTest, BackgroundIsA24BitBottomUpBitmap)
{
    const std::vector<unsigned char> bytes = readBytes(kResources + "VST_BACKGROUND.BMP");
    ASSERT_GE(bytes.size(), 54u);
    const std::uint32_t rowBytes = (169 * 3 + 3) & ~3u;
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(littleEndian(bytes, 2, 4), bytes.size()) << "file size";
    const std::uint32_t pixelOffset = littleEndian(bytes, 10, 4);
    EXPECT_EQ(littleEndian(bytes, 14, 4), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(static_cast<std::int32_t>(littleEndian(bytes, 18, 4)), 169);
    EXPECT_EQ(static_cast<std::int32_t>(littleEndian(bytes, 22, 4)), 133) << "positive: bottom-up";
    EXPECT_EQ(littleEndian(bytes, 26, 2), 1u) << "planes";
    EXPECT_EQ(littleEndian(bytes, 28, 2), 24u) << "bits per pixel";
    EXPECT_EQ(littleEndian(bytes, 30, 4), 0u) << "BI_RGB";
    EXPECT_EQ(bytes.size(), pixelOffset + rowBytes * 133);
}

} // namespace
