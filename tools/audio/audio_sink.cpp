#include "audio/audio_sink.h"

#include "audio/sndfile_error.h"
#include "command_line/tool_error.h"

#include <algorithm>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrovane::host
{
namespace
{

constexpr const char* kStandardOutput = "-";
constexpr const char* kDefaultStreamType = "wav";

std::string streamingTypes()
{
    std::string list;
    for (const FileType& type : fileTypes())
        if (type.streams)
            list += (list.empty() ? "" : ", ") + type.extensions.front();
    return list;
}

bool isPipe(int fd)
{
    struct stat status
    {
    };
    return ::fstat(fd, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

} // namespace

const FileType& outputFileType(const std::string& path, const std::optional<std::string>& type,
                               std::optional<SampleFormat> sample)
{
    const bool toStandardOutput = path == kStandardOutput;
    const std::string extension =
        type ? *type : (toStandardOutput ? kDefaultStreamType : extensionOf(path));
    if (extension.empty())
        throw UsageError("cannot tell which file type " + path +
                         " should be: it has no extension (the tool writes " + extensionList() +
                         ")");
    const FileType* found = fileTypeForExtension(extension);
    if (!found)
        throw UsageError("cannot write " + path + ": the tool writes no ." + extension +
                         " files, only " + extensionList());
    if (sample && found->sampleFormats.empty())
        throw UsageError(found->name + " takes no sample format option; it is lossy and " +
                         "chooses its own");
    if (sample && std::find(found->sampleFormats.begin(), found->sampleFormats.end(), *sample) ==
                      found->sampleFormats.end())
    {
        std::string taken;
        for (const SampleFormat format : found->sampleFormats)
            taken += (taken.empty() ? "" : " or ") + std::string(describe(format));
        throw UsageError(found->name + " takes " + taken + " samples, not " + describe(*sample));
    }
    return *found;
}

AudioFileSink::AudioFileSink(const std::string& path_, const FileType& type,
                             std::optional<SampleFormat> sample, double sampleRate,
                             std::size_t channels)
    : path(path_)
    , describedAs(describe(type, sample))
    , channelCount(channels)
    , countsClipping(!type.sampleFormats.empty() &&
                     sample.value_or(type.sampleFormats.front()) != SampleFormat::float32)
{
    const bool toStandardOutput = path == kStandardOutput;
    const std::string shownName = toStandardOutput ? "standard output" : path;
    auto refuse = [&](const std::string& why)
    {
        return ToolError("cannot write " + shownName + ": " + why);
    };
    SF_INFO info{};
    info.samplerate = static_cast<int>(std::lround(sampleRate));
    info.channels = static_cast<int>(channels);
    info.format = sndfileFormat(type, sample);
    if (!sf_format_check(&info))
        throw refuse("libsndfile cannot write " + describedAs + " at " +
                     std::to_string(info.samplerate) + " Hz with " + std::to_string(channels) +
                     " channel" + (channels == 1 ? "" : "s"));
    int fd = STDOUT_FILENO;
    if (toStandardOutput)
    {
        if (::isatty(fd) == 1)
            throw refuse("it is a terminal; redirect it to a file or a pipe");
        if (!type.streams && isPipe(fd))
            throw refuse(type.name + " cannot be written to a pipe (its header is completed " +
                         "last); give --type with one of " + streamingTypes());
    }
    else
    {
        pending.emplace(path);
        fd = pending->descriptor();
    }
    file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    if (!file)
        throw refuse(sndfileError(nullptr));
    // Without clipping, libsndfile would wrap samples beyond full scale
    // around when converting to integers.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

AudioFileSink::~AudioFileSink()
{
    if (file)
        sf_close(file);
}

void AudioFileSink::write(const float* const* channels, std::size_t frames)
{
    interleaved.resize(frames * channelCount);
    for (std::size_t c = 0; c < channelCount; ++c)
        for (std::size_t f = 0; f < frames; ++f)
        {
            const float sample = channels[c][f];
            if (countsClipping && !(std::fabs(sample) <= 1.0f))
                ++clipped;
            interleaved[f * channelCount + c] = sample;
        }
    const auto count = static_cast<sf_count_t>(frames);
    if (sf_writef_float(file, interleaved.data(), count) != count)
        throw ToolError("cannot write " + (pending ? path : std::string("standard output")) + ": " +
                        sndfileError(file));
}

void AudioFileSink::finish()
{
    const int closed = sf_close(file);
    file = nullptr;
    if (closed != 0)
        throw ToolError("cannot write " + path + ": " + sf_error_number(closed));
    if (pending)
        pending->commit();
}

} // namespace ferrovane::host
