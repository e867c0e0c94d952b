/*
 * Picks the type of an output file and writes audio to it through libsndfile, block by block. The
 * constructor settles format, size plan and descriptor before the file is opened; each write()
 * then interleaves one block, replaces or counts non-finite samples, and converts to integers
 * where the format asks for them. The frames written so far are the shared state behind the size
 * limit and the positions reported. finish() has to come last, since it alone checks the close and
 * commits a named file.
 */
#include "audio/audio_sink.h"

#include "audio/sndfile_error.h"
#include "common/tool_error.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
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

// Why a file of this type cannot hold `audioBytes`, with the types that can.
std::string tooLargeReason(const FileType& type, const std::string& described,
                           std::uint64_t audioBytes)
{
    // A type counts as able to hold more when its sample formats are known and it either has no
    // limit (maxBytes of 0) or has a large variant to switch to.
    std::string larger;
    for (const FileType& other : fileTypes())
        if (!other.sampleFormats.empty() && (other.maxBytes == 0 || other.largeFormat != 0))
            larger += (larger.empty() ? "" : ", ") + other.extensions.front();
    // Room for the longer text with two 20-digit numbers. The switch to GiB comes 10737418 bytes
    // above the limit: with a limit of 4 GiB, 5 GiB of audio reads "5.00 GiB, more than the 4
    // GiB".
    char sizes[96];
    // Near the limit, hundredths of a GiB would show the two sizes alike.
    if (audioBytes < type.maxBytes + (std::uint64_t{1} << 30) / 100)
        std::snprintf(sizes, sizeof sizes, "%llu bytes, more than the %llu bytes",
                      static_cast<unsigned long long>(audioBytes),
                      static_cast<unsigned long long>(type.maxBytes - kHeaderAllowance));
    else
        std::snprintf(sizes, sizeof sizes, "%.2f GiB, more than the %.0f GiB",
                      static_cast<double>(audioBytes) / 0x1p30,
                      static_cast<double>(type.maxBytes) / 0x1p30);
    return "the audio takes " + std::string(sizes) + " an " + type.name + " file holds (as " +
           described + "); " + larger + " can hold it";
}

// Sockets count as pipes, since neither can seek back to a header. A descriptor that fstat()
// cannot examine counts as no pipe.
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
    // Has to come before the check for a trailing slash, because back() on an empty string is
    // undefined.
    if (path.empty())
        throw UsageError("OUT is an empty name; give a file name, or - for standard output");
    if (path.back() == '/')
        throw UsageError("cannot write " + path + ": a name that ends in / is a folder's");
    // An explicit type wins over the extension, so "out.wav" with type "flac" is looked up as
    // flac. Standard output has no extension to go by and falls back to wav.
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
    // An empty list of sample formats is what marks a type as lossy; the sink relies on the same
    // rule when it works out bytes per frame.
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

// `type` is kept as a reference, so the FileType has to outlive the sink.
AudioFileSink::AudioFileSink(const std::string& path_, const FileType& type_,
                             std::optional<SampleFormat> sample, double sampleRate,
                             std::size_t channels, std::optional<std::uint64_t> frames,
                             std::optional<Dither> dither)
    : path(path_)
    , describedAs(describe(type_, sample))
    , type(type_)
    , channelCount(channels)
    , bytesPerFrame(0)
{
    // The order matters: chooseFormat() sets the bytesPerFrame and info.format that planSize()
    // reads, and planSize() may change the format that openFile() uses. The descriptor is opened
    // only once both have accepted the set-up.
    SF_INFO info = chooseFormat(sample, sampleRate, dither);
    const bool large = planSize(info, frames);
    openFile(openDescriptor(), info, large);
}

ToolError AudioFileSink::refused(const std::string& why) const
{
    return ToolError("cannot write " + shownName() + ": " + why);
}

SF_INFO AudioFileSink::chooseFormat(std::optional<SampleFormat> sample, double sampleRate,
                                    std::optional<Dither> dither)
{
    SF_INFO info{};
    info.samplerate = static_cast<int>(std::lround(sampleRate));
    info.channels = static_cast<int>(channelCount);
    info.format = sndfileFormat(type, sample);
    // Worded before the check because whyFailed() needs the same text later, when an encoder
    // refuses only as it starts.
    cannotEncode = "libsndfile cannot write " + describedAs + " at " +
                   std::to_string(info.samplerate) + " Hz with " + std::to_string(channelCount) +
                   " channel" + (channelCount == 1 ? "" : "s");
    if (!sf_format_check(&info))
        throw refused(cannotEncode);
    if (!type.sampleFormats.empty())
    {
        // Without a requested format, the first in the type's list is the default.
        const SampleFormat format = sample.value_or(type.sampleFormats.front());
        bytesPerFrame = static_cast<std::size_t>(bytesPerSample(format)) * channelCount;
        // Zero bits means float samples: `integers` then stays empty, and that is what sends
        // write() down its float branch.
        if (const int bits = integerBits(format))
            integers.emplace(bits, dither.value_or(defaultDither(bits)));
    }
    else
        silencesNonFinite = true;
    nonFinite.inChannel.assign(channelCount, false);
    return info;
}

bool AudioFileSink::planSize(SF_INFO& info, std::optional<std::uint64_t> frames)
{
    // Stays empty when the length is unknown or the type is lossy (bytesPerFrame is 0), which
    // leaves sizeFit() to decide without a size. With both known, 1000 stereo frames of 16 bits
    // make 4000 bytes.
    std::optional<std::uint64_t> audioBytes;
    if (frames && bytesPerFrame > 0)
        audioBytes = *frames * bytesPerFrame;
    switch (sizeFit(type, audioBytes))
    {
    case SizeFit::fits:
        // More may come than planned (a plug-in's tail): checked as it is written.
        watchesSize = type.maxBytes != 0;
        return false;
    case SizeFit::largeFormat:
        // Swaps the container only; the submask carries the sample encoding over unchanged.
        info.format = type.largeFormat | (info.format & SF_FORMAT_SUBMASK);
        return true;
    case SizeFit::tooLarge:
        throw refused(tooLargeReason(type, describedAs, *audioBytes));
    case SizeFit::watch:
        watchesSize = true;
        return false;
    }
    return false;
}

int AudioFileSink::openDescriptor()
{
    const int fd = STDOUT_FILENO;
    if (path != kStandardOutput)
    {
        pending.emplace(path);
        return pending->descriptor();
    }
    if (::isatty(fd) == 1)
        throw refused("it is a terminal; redirect it to a file or a pipe");
    // Standard output redirected to a regular file passes this check, whatever the type.
    if (!type.streams && isPipe(fd))
        throw refused(type.name + " cannot be written to a pipe (its header is completed " +
                      "last); give --type with one of " + streamingTypes());
    return fd;
}

void AudioFileSink::openFile(int fd, SF_INFO& info, bool large)
{
    // Cleared so that a value found after the call was set during it, and copied at once below
    // because later calls may overwrite it.
    errno = 0;
    // SF_FALSE keeps sf_close() from closing the descriptor, which belongs to the PendingFile or
    // is standard output.
    file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    if (!file)
    {
        const int systemError = errno;
        throw refused(whyFailed(nullptr, systemError));
    }
    // Both commands have to be given before the first audio is written.
    if (large)
        sf_command(file, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
    // libsndfile's PEAK chunk carries the time of writing: without it, the
    // same render gives the same bytes.
    sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
}

// Reached with `file` still set when finish() was not called, as after a failed write. It closes
// the handle but commits nothing.
AudioFileSink::~AudioFileSink()
{
    if (file)
        sf_close(file);
}

std::string AudioFileSink::shownName() const
{
    return path == kStandardOutput ? std::string("standard output") : path;
}

// Finite samples pass through untouched. Others are counted and their channel marked, then
// returned as they are for float formats or as 0 for integer and lossy ones.
float AudioFileSink::checked(float sample, std::size_t channel, std::size_t frame)
{
    if (std::isfinite(sample))
        return sample;
    if (nonFinite.count++ == 0)
        nonFinite.firstFrame = frame;
    nonFinite.inChannel[channel] = true;
    return keepsNonFinite() ? sample : 0.0f;
}

void AudioFileSink::write(const float* const* channels, std::size_t frames)
{
    // Checked before anything of the block is written, with kHeaderAllowance kept free for what
    // the file holds besides audio. The total includes this block: 1000 frames written plus 500
    // new ones at 4 bytes count as 6000 bytes.
    if (watchesSize && (framesWritten + frames) * bytesPerFrame > type.maxBytes - kHeaderAllowance)
        throw ToolError(
            "cannot write " + shownName() + ": " +
            tooLargeReason(type, describedAs, (framesWritten + frames) * bytesPerFrame));
    const std::size_t samples = frames * channelCount;
    const auto count = static_cast<sf_count_t>(frames);
    sf_count_t written = 0;
    errno = 0;
    if (integers)
    {
        // The buffer is a member so that blocks of similar size reuse its memory. Samples are laid
        // out frame by frame: in stereo, frame 3 of channel 1 lands at index 3 * 2 + 1 = 7.
        ints.resize(samples);
        for (std::size_t c = 0; c < channelCount; ++c)
            for (std::size_t f = 0; f < frames; ++f)
            {
                const float sample = checked(channels[c][f], c, framesWritten + f);
                // Silence stays exact: no dither where a sample was not finite.
                ints[f * channelCount + c] =
                    std::isfinite(channels[c][f]) ? integers->convert(sample) : 0;
            }
        written = sf_writef_int(file, ints.data(), count);
    }
    else
    {
        floats.resize(samples);
        for (std::size_t c = 0; c < channelCount; ++c)
            for (std::size_t f = 0; f < frames; ++f)
                floats[f * channelCount + c] = checked(channels[c][f], c, framesWritten + f);
        written = sf_writef_float(file, floats.data(), count);
    }
    // The writef calls count frames, not samples, so `count` is compared directly; a short write
    // is an error and is not retried.
    if (written != count)
    {
        const int systemError = errno;
        throw ToolError("cannot write " + shownName() + ": " + whyFailed(file, systemError));
    }
    // Advanced only after a full write, so the next block's size check and frame positions start
    // from what libsndfile accepted.
    framesWritten += frames;
}

// A null `failed` means that opening failed: sf_error() then reports libsndfile's global error,
// and the system error is passed on to sndfileError() instead of being returned directly.
std::string AudioFileSink::whyFailed(SNDFILE* failed, int systemError) const
{
    // An encoder that refuses the set-up (Vorbis at 384 kHz, found only when
    // it starts) gets a text about reading.
    if (sf_error(failed) == SF_ERR_UNRECOGNISED_FORMAT)
        return cannotEncode;
    // An encoder whose write failed in the system (Vorbis on a full disk or
    // past the file-size limit) reports an error of its own that names no
    // cause; the system's error does.
    if (failed && systemError != 0)
        return std::strerror(systemError);
    return sndfileError(failed, systemError);
}

void AudioFileSink::finish()
{
    errno = 0;
    const int closed = sf_close(file);
    const int systemError = errno;
    // Cleared before the result is looked at: the handle is gone even when closing failed, and the
    // destructor would otherwise close it twice.
    file = nullptr;
    if (closed != 0)
        throw ToolError("cannot write " + shownName() + ": " +
                        sndfileCloseError(closed, systemError));
    // Comes after the close has succeeded, because closing writes out what is buffered and
    // completes the header. If it fails, the file is not renamed into place.
    if (pending)
        pending->commit();
}

} // namespace ferrovane::host
