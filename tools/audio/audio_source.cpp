#include "audio/audio_source.h"

#include "audio/sndfile_error.h"
#include "command_line/tool_error.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrovane::host
{
namespace
{

constexpr const char* kStandardInput = "-";

// A file whose header names more audio than the file holds: libsndfile
// reads what there is and notes the sizes in its log ("data : 800 (should
// be 412)"; "SSND" for AIFF). Returns the frames the header promised beyond
// those present.
std::size_t framesMissingFromLog(SNDFILE* file, const SF_INFO& info)
{
    char log[8192]{};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.rfind("data", 0) != 0 && line.rfind("SSND", 0) != 0)
            continue;
        long long promised = 0;
        long long present = 0;
        const auto colon = line.find(':');
        if (colon == std::string::npos ||
            std::sscanf(line.c_str() + colon + 1, " %lld (should be %lld)", &promised, &present) !=
                2 ||
            present >= promised || present <= 0 || info.frames <= 0)
            continue;
        const double perFrame = static_cast<double>(present) / static_cast<double>(info.frames);
        return static_cast<std::size_t>(static_cast<double>(promised - present) / perFrame + 0.5);
    }
    return 0;
}

} // namespace

AudioFileSource::AudioFileSource(const std::string& path_)
    : path(path_)
{
    auto refuse = [&](const std::string& why)
    {
        return ToolError("cannot read " + name() + ": " + why);
    };
    if (path == kStandardInput)
    {
        if (::isatty(STDIN_FILENO) == 1)
            throw refuse("it is a terminal; give a file, or pipe audio into the tool");
        errno = 0;
        file = sf_open_fd(STDIN_FILENO, SFM_READ, &info, SF_FALSE);
    }
    else
    {
        struct stat status
        {
        };
        if (::stat(path.c_str(), &status) != 0)
            throw refuse(std::strerror(errno));
        if (S_ISDIR(status.st_mode))
            throw refuse("it is a folder");
        if (::access(path.c_str(), R_OK) != 0)
            throw refuse(std::strerror(errno));
        errno = 0;
        file = sf_open(path.c_str(), SFM_READ, &info);
    }
    const int systemError = errno;
    if (!file)
        throw refuse(sndfileError(nullptr, systemError));
    if (info.channels < 1 || static_cast<std::size_t>(info.channels) > kMaxFileChannels)
    {
        sf_close(file);
        throw refuse("it has " + std::to_string(info.channels) +
                     " channels; only mono and stereo files can be processed");
    }
    if (info.samplerate <= 0)
    {
        sf_close(file);
        throw refuse("it has no valid sample rate");
    }
    seekable = info.seekable != 0;
    if (seekable)
        missing = framesMissingFromLog(file, info);
}

AudioFileSource::~AudioFileSource()
{
    if (file)
        sf_close(file);
}

std::size_t AudioFileSource::channelCount() const
{
    return static_cast<std::size_t>(info.channels);
}

double AudioFileSource::sampleRate() const
{
    return info.samplerate;
}

std::optional<std::size_t> AudioFileSource::promisedFrames() const
{
    // A pipe's header may leave the length open (libsndfile then reports the
    // largest count it can).
    if (info.frames < 0 || info.frames == SF_COUNT_MAX)
        return std::nullopt;
    return static_cast<std::size_t>(info.frames);
}

std::size_t AudioFileSource::read(float* const* channels, std::size_t frames)
{
    const std::size_t count = channelCount();
    interleaved.resize(frames * count);
    errno = 0;
    const sf_count_t got =
        sf_readf_float(file, interleaved.data(), static_cast<sf_count_t>(frames));
    const int systemError = errno;
    if (got < 0 || (static_cast<std::size_t>(got) < frames && sf_error(file) != SF_ERR_NO_ERROR))
        throw ToolError("cannot read " + name() + ": " + sndfileError(file, systemError));
    const auto frameCount = static_cast<std::size_t>(got);
    for (std::size_t c = 0; c < count; ++c)
        for (std::size_t f = 0; f < frameCount; ++f)
            channels[c][f] = interleaved[f * count + c];
    framesRead += frameCount;
    if (frameCount < frames && !seekable)
        if (const auto promised = promisedFrames(); promised && *promised > framesRead)
            missing = *promised - framesRead;
    return frameCount;
}

std::string AudioFileSource::name() const
{
    return path == kStandardInput ? "standard input" : path;
}

AudioBufferSource::AudioBufferSource(AudioBuffer audio_, std::string name)
    : audio(std::move(audio_))
    , label(std::move(name))
{
}

std::size_t AudioBufferSource::read(float* const* channels, std::size_t frames)
{
    const std::size_t count = std::min(frames, audio.frameCount() - position);
    for (std::size_t c = 0; c < audio.channelCount(); ++c)
        std::copy_n(audio.channels[c].begin() + static_cast<std::ptrdiff_t>(position), count,
                    channels[c]);
    position += count;
    return count;
}

} // namespace ferrovane::host
