/*
 * Keeps one table of output containers and answers questions from it. A path's extension leads to
 * a table entry, and that entry with an optional sample format gives the libsndfile format word, a
 * readable name and a verdict on size. Where no sample format is given, the first in the entry's
 * list is used, so the order inside the table decides the defaults and the help text alike.
 */
#include "audio/file_formats.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>

namespace ferrovane::host
{

namespace
{

// RIFF and AIFF headers hold sizes in 32 bits. (libsndfile marks an AU
// size beyond them as unknown, which AU readers take as "to the end".)
constexpr std::uint64_t k32BitSizes = 0xFFFFFFFFu;

} // namespace

// Built on the first call and never changed afterwards, so the pointers fileTypeForExtension()
// returns into it stay valid. The order of entries is also the order in which extensionList() and
// sampleFormatHelp() name them.
const std::vector<FileType>& fileTypes()
{
    using enum SampleFormat;
    static const std::vector<FileType> types{
        {{"wav"},
         "WAV",
         SF_FORMAT_WAV,
         {float32, pcm24, pcm16},
         false,
         k32BitSizes,
         SF_FORMAT_RF64},
        {{"w64"}, "Wave64", SF_FORMAT_W64, {float32, pcm24, pcm16}, false},
        {{"caf"}, "CAF", SF_FORMAT_CAF, {float32, pcm24, pcm16}, false},
        {{"aiff", "aif"}, "AIFF", SF_FORMAT_AIFF, {float32, pcm24, pcm16}, false, k32BitSizes},
        // libFLAC rewrites its stream header at the end: on a pipe it lands
        // after the audio, where decoders lose sync.
        {{"flac"}, "FLAC", SF_FORMAT_FLAC, {pcm24, pcm16}, false},
        {{"ogg", "oga"}, "Ogg Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS, {}, true},
        {{"opus"}, "Ogg Opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, {}, true},
        {{"au"}, "AU", SF_FORMAT_AU, {float32, pcm24, pcm16}, true},
    };
    return types;
}

const FileType* fileTypeForExtension(std::string_view extension)
{
    std::string lower(extension);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 may become.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const FileType& type : fileTypes())
        if (std::find(type.extensions.begin(), type.extensions.end(), lower) !=
            type.extensions.end())
            return &type;
    return nullptr;
}

std::string extensionOf(const std::string& path)
{
    // The directory part goes first, so that the dot in "takes.v2/out" is not taken for the start
    // of an extension.
    const auto slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = base.find_last_of('.');
    // A leading dot marks a hidden file, not an extension: ".wav" gives an empty result, and so
    // does "out." through the substr below.
    if (dot == std::string::npos || dot == 0)
        return {};
    return base.substr(dot + 1);
}

std::string extensionList()
{
    std::string list;
    for (const FileType& type : fileTypes())
        for (const std::string& extension : type.extensions)
            list += (list.empty() ? "" : ", ") + extension;
    return list;
}

int sndfileFormat(const FileType& type, std::optional<SampleFormat> sample)
{
    // A lossy type's majorFormat already includes its codec, so a requested sample format is
    // ignored.
    if (type.sampleFormats.empty())
        return type.majorFormat;
    const SampleFormat format = sample.value_or(type.sampleFormats.front());
    int major = type.majorFormat;
    if (major == SF_FORMAT_WAV && format != SampleFormat::pcm16)
        major = SF_FORMAT_WAVEX;
    switch (format)
    {
    case SampleFormat::pcm16:
        return major | SF_FORMAT_PCM_16;
    case SampleFormat::pcm24:
        return major | SF_FORMAT_PCM_24;
    case SampleFormat::float32:
        break;
    }
    return major | SF_FORMAT_FLOAT;
}

SizeFit sizeFit(const FileType& type, std::optional<std::uint64_t> audioBytes)
{
    if (type.maxBytes == 0)
        return SizeFit::fits;
    // For a 32-bit type the limit is 4294967295 - 4096 = 4294963199 bytes of audio. The
    // subtraction is unsigned, so a nonzero maxBytes must not be below kHeaderAllowance.
    if (audioBytes && *audioBytes <= type.maxBytes - kHeaderAllowance)
        return SizeFit::fits;
    // Reached by audio that is too long or of unknown length: WAV takes its larger container in
    // both cases, while AIFF is refused when the length is known and watched when it is not.
    if (type.largeFormat != 0)
        return SizeFit::largeFormat;
    return audioBytes ? SizeFit::tooLarge : SizeFit::watch;
}

int bytesPerSample(SampleFormat format)
{
    // Float is handled first because integerBits() gives 0 for it; 24 bits give 3 bytes.
    return format == SampleFormat::float32 ? 4 : integerBits(format) / 8;
}

int integerBits(SampleFormat format)
{
    switch (format)
    {
    case SampleFormat::pcm16:
        return 16;
    case SampleFormat::pcm24:
        return 24;
    case SampleFormat::float32:
        break;
    }
    return 0;
}

const char* describe(SampleFormat format)
{
    switch (format)
    {
    case SampleFormat::pcm16:
        return "16-bit integer";
    case SampleFormat::pcm24:
        return "24-bit integer";
    case SampleFormat::float32:
        break;
    }
    return "32-bit float";
}

std::string describe(const FileType& type, std::optional<SampleFormat> sample)
{
    if (type.sampleFormats.empty())
        return type.name;
    const SampleFormat format = sample.value_or(type.sampleFormats.front());
    std::string bits = describe(format);
    // Cuts "24-bit integer" to "24-bit", while float keeps its full wording to tell it from 32-bit
    // integers.
    if (format != SampleFormat::float32)
        bits = bits.substr(0, bits.find(' '));
    return bits + " " + type.name;
}

std::string sampleFormatHelp(SampleFormat format)
{
    std::string defaultFor;
    // Collects the main extension of each type whose default this is: pcm24 yields "flac", and
    // pcm16 yields nothing, which leaves out the bracketed part.
    for (const FileType& type : fileTypes())
        if (!type.sampleFormats.empty() && type.sampleFormats.front() == format)
            defaultFor += (defaultFor.empty() ? "" : ", ") + type.extensions.front();
    std::string help = std::string("write ") + describe(format) + " samples";
    if (!defaultFor.empty())
        help += " (the default for " + defaultFor + ")";
    return help;
}

} // namespace ferrovane::host
