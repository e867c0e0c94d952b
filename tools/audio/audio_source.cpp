#include "audio/audio_source.h"

#include "audio/data_extent.h"
#include "audio/patched_file.h"
#include "audio/sndfile_error.h"
#include "audio/standard_input.h"
#include "audio/wave_stream.h"
#include "common/tool_error.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrovane::host
{
namespace
{

constexpr const char* kStandardInput = "-";
// The longest damaged span looked past: four of the largest FLAC frames. A
// file that does not read again within it is taken to end where it failed.
constexpr std::size_t kMaxDamagedFrames = std::size_t{1} << 18;

// Bytes per frame of the plain sample formats; 0 for coded ones.
std::size_t plainFrameBytes(const SF_INFO& info)
{
    std::size_t bytes = 0;
    switch (info.format & SF_FORMAT_SUBMASK)
    {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        bytes = 1;
        break;
    case SF_FORMAT_PCM_16:
        bytes = 2;
        break;
    case SF_FORMAT_PCM_24:
        bytes = 3;
        break;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        bytes = 4;
        break;
    case SF_FORMAT_DOUBLE:
        bytes = 8;
        break;
    default:
        break;
    }
    return bytes * static_cast<std::size_t>(info.channels);
}

// The frames missing from a file that holds `present` bytes of the audio
// whose header promises `promised`: at the rate of the frames it holds,
// which also serves coded formats (GSM 6.10, ADPCM).
std::size_t framesMissing(std::uint64_t promised, std::uint64_t present, const SF_INFO& info)
{
    const std::uint64_t gone = promised - present;
    if (present > 0 && info.frames > 0)
        return static_cast<std::size_t>(static_cast<double>(gone) *
                                            static_cast<double>(info.frames) /
                                            static_cast<double>(present) +
                                        0.5);
    const std::size_t frameBytes = plainFrameBytes(info);
    return frameBytes > 0 ? static_cast<std::size_t>(gone / frameBytes) : 0;
}

} // namespace

AudioFileSource::AudioFileSource(const std::string& path_)
    : path(path_)
{
    ReadableInput input = openDescriptor();
    openFile();
    checkOpened(input);
    measureExtent(input.head);
}

ToolError AudioFileSource::refused(const std::string& why) const
{
    return ToolError("cannot read " + name() + ": " + why);
}

void AudioFileSource::closeOpened()
{
    sf_close(file);
    file = nullptr;
    if (ownsDescriptor)
        ::close(fd);
}

ReadableInput AudioFileSource::openDescriptor()
{
    ReadableInput input{};
    if (path == kStandardInput)
    {
        if (::isatty(STDIN_FILENO) == 1)
            throw refused("it is a terminal; give a file, or pipe audio into the tool");
        input = readableStandardInput();
        fd = input.fd;
        ownsDescriptor = input.isOwn;
        return input;
    }
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0)
        throw refused(std::strerror(errno));
    if (S_ISDIR(status.st_mode))
        throw refused("it is a folder");
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw refused(std::strerror(errno));
    ownsDescriptor = true;
    return input;
}

void AudioFileSource::openFile()
{
    errno = 0;
    std::optional<HeaderMend> mend = mendCutCaf(fd);
    if (!mend)
        mend = mendPlaceholderWave(fd);
    if (mend)
    {
        patched = std::make_unique<PatchedFile>(
            PatchedFile{fd, mend->at, mend->replaced, std::move(mend->bytes)});
        file = openPatchedFile(*patched, info);
    }
    else
        file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
    const int systemError = errno;
    if (!file)
    {
        const std::string why = sndfileError(nullptr, systemError);
        if (ownsDescriptor)
            ::close(fd);
        throw refused(why);
    }
}

void AudioFileSource::checkOpened(ReadableInput& input)
{
    if (input.headerOnly)
        if (const std::string why = continueOnStandardInput(input); !why.empty())
        {
            closeOpened();
            throw refused(why);
        }
    // Read well enough, but more than the plug-in's buses take.
    if (info.channels < 1 || static_cast<std::size_t>(info.channels) > kMaxFileChannels)
    {
        closeOpened();
        throw ToolError("cannot process " + name() + ": it has " + std::to_string(info.channels) +
                        " channels; only mono and stereo files can be processed");
    }
    if (info.samplerate <= 0)
    {
        closeOpened();
        throw refused("it has no valid sample rate");
    }
}

// `head`: the first bytes of a pipe, or the header of the tool's making;
// empty for a file.
void AudioFileSource::measureExtent(const std::string& head)
{
    // The types whose header sizes readDataExtent() knows.
    const int container = info.format & SF_FORMAT_TYPEMASK;
    if (!head.empty() &&
        (container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX ||
         container == SF_FORMAT_RF64 || container == SF_FORMAT_AIFF || container == SF_FORMAT_AU))
        lengthOpen = !readDataExtent(head);

    struct stat status
    {
    };
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
        if (const auto extent = readDataExtent(fd))
        {
            const auto size = static_cast<std::uint64_t>(status.st_size);
            const std::uint64_t present = size > extent->offset ? size - extent->offset : 0;
            if (present < extent->promised)
                missing = framesMissing(extent->promised, present, info);
            else if (extent->promised == 0)
                unclaimed = present;
        }
}

AudioFileSource::~AudioFileSource()
{
    if (file)
        sf_close(file);
    if (ownsDescriptor)
        ::close(fd);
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
    if (lengthOpen || info.frames < 0 || info.frames == SF_COUNT_MAX)
        return std::nullopt;
    return static_cast<std::size_t>(info.frames);
}

std::size_t AudioFileSource::read(float* const* channels, std::size_t frames)
{
    const std::size_t count = channelCount();
    std::size_t done = 0;
    while (done < frames && !ended)
    {
        if (silenceAhead > 0)
        {
            const std::size_t part = std::min(silenceAhead, frames - done);
            for (std::size_t c = 0; c < count; ++c)
                std::fill_n(channels[c] + done, part, 0.0f);
            silenceAhead -= part;
            done += part;
            framesRead += part;
            continue;
        }
        const std::size_t wanted = frames - done;
        interleaved.resize(wanted * count);
        errno = 0;
        sf_count_t got = sf_readf_float(file, interleaved.data(), static_cast<sf_count_t>(wanted));
        const int systemError = errno;
        const bool failed = got < 0 || (static_cast<std::size_t>(got) < wanted &&
                                        sf_error(file) != SF_ERR_NO_ERROR);
        const auto frameCount = static_cast<std::size_t>(std::max<sf_count_t>(got, 0));
        for (std::size_t c = 0; c < count; ++c)
            for (std::size_t f = 0; f < frameCount; ++f)
                channels[c][done + f] = interleaved[f * count + c];
        done += frameCount;
        framesRead += frameCount;
        decodedSinceDamage = decodedSinceDamage || frameCount > 0;
        if (frameCount == wanted)
            continue;
        const std::optional<std::size_t> promised = promisedFrames();
        if (failed)
        {
            if (promised && framesRead < *promised && resumeAfterDamage())
                continue;
            // A file cut inside its audio (a FLAC stream that stops
            // mid-frame): what came before it stands, and the rest counts
            // as missing.
            if (framesRead == 0 || !promised || framesRead >= *promised)
                throw ToolError("cannot read " + name() + ": " + sndfileError(file, systemError));
        }
        ended = true;
        if (promised && *promised > framesRead)
            missing = std::max(missing, *promised - framesRead);
    }
    return done;
}

SNDFILE* AudioFileSource::openAt(std::size_t frame)
{
    ::lseek(fd, 0, SEEK_SET);
    SF_INFO again{};
    SNDFILE* reopened =
        patched ? openPatchedFile(*patched, again) : sf_open_fd(fd, SFM_READ, &again, SF_FALSE);
    if (reopened && sf_seek(reopened, static_cast<sf_count_t>(frame), SEEK_SET) ==
                        static_cast<sf_count_t>(frame))
        return reopened;
    if (reopened)
        sf_close(reopened);
    return nullptr;
}

bool AudioFileSource::resumeAfterDamage()
{
    if (!info.seekable)
        return false;
    const std::size_t from = framesRead;
    const std::size_t end = static_cast<std::size_t>(info.frames);
    // A decoder that has been seeked can fail on a whole frame, which a
    // fresh one decodes: tried once for each place.
    if (from != retriedAt)
    {
        retriedAt = from;
        if (SNDFILE* again = openAt(from))
        {
            sf_close(file);
            file = again;
            return true;
        }
    }
    // Each span needs audio decoded after the one before: no chain of them
    // makes up a length that the file does not hold.
    if (!damaged.empty() && !decodedSinceDamage)
        return false;
    // Reading fails at `failing` and goes on from `resuming`. The handles
    // opened to look share the descriptor's position: only the last one
    // opened is kept.
    auto readsFrom = [&](std::size_t frame)
    {
        SNDFILE* opened = openAt(frame);
        const bool reads = opened != nullptr;
        if (reads)
            sf_close(opened);
        return reads;
    };
    std::size_t failing = from;
    std::optional<std::size_t> resuming;
    for (std::size_t step = 1; !resuming && step <= kMaxDamagedFrames && from + step < end;
         step *= 2)
        if (readsFrom(from + step))
            resuming = from + step;
        else
            failing = from + step;
    if (!resuming)
        return false;
    while (*resuming - failing > 1)
    {
        const std::size_t middle = failing + (*resuming - failing) / 2;
        (readsFrom(middle) ? *resuming : failing) = middle;
    }
    SNDFILE* resumed = openAt(*resuming);
    if (!resumed)
        return false;
    sf_close(file);
    file = resumed;
    damaged.push_back({from, *resuming - from});
    decodedSinceDamage = false;
    silenceAhead = *resuming - from;
    return true;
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
