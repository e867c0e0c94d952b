#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferrovane::host
{

enum class SampleFormat
{
    pcm16,
    pcm24,
    float32, // the plug-in's output exactly as it left the plug-in
};

// A file type the tool writes, chosen by the output's extension.
struct FileType
{
    std::vector<std::string> extensions; // lower case, without the dot; the first is the main one
    std::string name;                    // "WAV"
    int majorFormat;                     // libsndfile's SF_FORMAT_* container (and codec)
    // Sample formats it takes, the default first; empty for a lossy codec,
    // which takes none.
    std::vector<SampleFormat> sampleFormats;
    // libsndfile can write it to a pipe (it never seeks back to the header).
    bool streams;
    // The largest file its header can describe; 0 when there is no limit
    // that a render could reach.
    std::uint64_t maxBytes{0};
    // The container it becomes when the audio outgrows maxBytes (libsndfile's
    // RF64 for WAV); 0 when there is none.
    int largeFormat{0};
};

// How an output whose audio takes `audioBytes` (empty when it is not known
// until the end, as for a stream) fits its file type.
enum class SizeFit
{
    fits,
    // Written in type.largeFormat, which falls back to the type itself when
    // the file stays small.
    largeFormat,
    // Too large: refused before any audio is read.
    tooLarge,
    // Unknown yet: the writer stops with an error once the file outgrows the
    // type.
    watch,
};
SizeFit sizeFit(const FileType& type, std::optional<std::uint64_t> audioBytes);
// Room kept for the header and the chunks libsndfile adds beside the audio.
constexpr std::uint64_t kHeaderAllowance = 4096;

const std::vector<FileType>& fileTypes();

// By extension, without regard to case; null when there is none.
const FileType* fileTypeForExtension(std::string_view extension);
// The extension of a path ("out.FLAC" gives "FLAC"), empty when it has none.
std::string extensionOf(const std::string& path);
// "wav, w64, flac, ..." for messages and the usage.
std::string extensionList();

// How a file of this type and sample format is written: the libsndfile
// format word. WAV carries the extensible header (WAVE_FORMAT_EXTENSIBLE)
// for float and 24-bit samples, as other tools expect.
int sndfileFormat(const FileType& type, std::optional<SampleFormat> sample);

// 2, 3 or 4.
int bytesPerSample(SampleFormat format);
// 16 or 24; 0 for float samples.
int integerBits(SampleFormat format);
// "24-bit integer"; "32-bit float".
const char* describe(SampleFormat format);
// "24-bit FLAC", "32-bit float WAV", "Ogg Vorbis".
std::string describe(const FileType& type, std::optional<SampleFormat> sample);
// What --pcm16 and the others say in the usage.
std::string sampleFormatHelp(SampleFormat format);

} // namespace ferrovane::host
