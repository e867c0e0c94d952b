#pragma once

#include "audio/file_formats.h"
#include "audio/integer_samples.h"
#include "audio/pending_file.h"

#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ferrovane::host
{

class ToolError;

// Samples that were NaN or infinite: how many, in which channels, and the
// frame of the first.
struct NonFiniteSamples
{
    std::size_t count{0};
    std::vector<bool> inChannel;
    std::size_t firstFrame{0};
};

// An audio file written block by block: to a PendingFile, or to standard
// output for "-". The constructor checks the type, sample format, rate,
// channel count and, when `frames` is known, the size with libsndfile and
// opens the output at once, so that every reason it cannot be written shows
// before any audio is read. A WAV that outgrows 4 GiB, or whose length is not
// known, is written as RF64, which stays a plain WAV when it turns out small;
// any other output that outgrows its type stops with an error.
// Integer samples are rounded to the nearest step (dithered as `dither`
// says, by default as defaultDither() does) and clipped here; non-finite
// samples are kept in float samples and written as silence otherwise.
class AudioFileSink
{
public:
    AudioFileSink(const std::string& path, const FileType& type, std::optional<SampleFormat> sample,
                  double sampleRate, std::size_t channels, std::optional<std::uint64_t> frames,
                  std::optional<Dither> dither);
    ~AudioFileSink();

    AudioFileSink(const AudioFileSink&) = delete;
    AudioFileSink& operator=(const AudioFileSink&) = delete;

    // One buffer per channel; throws ToolError when the write fails.
    void write(const float* const* channels, std::size_t frames);
    // Completes the file and, for a named file, renames it into place.
    void finish();

    // Samples beyond full scale that integer samples clipped.
    std::size_t clippedSamples() const { return integers ? integers->clipped() : 0; }
    const NonFiniteSamples& nonFiniteSamples() const { return nonFinite; }
    // Whether non-finite samples are written as they are (float samples).
    bool keepsNonFinite() const { return !integers && !silencesNonFinite; }
    const std::string& description() const { return describedAs; }
    bool isStandardOutput() const { return !pending; }

private:
    // The steps of opening, each throwing ToolError: the format that
    // libsndfile is asked for, and what the samples become; the size the
    // type can hold, against the audio to come (true: the large variant,
    // RF64); the descriptor (OUT under a temporary name, or standard
    // output); the file through libsndfile.
    SF_INFO chooseFormat(std::optional<SampleFormat> sample, double sampleRate,
                         std::optional<Dither> dither);
    bool planSize(SF_INFO& info, std::optional<std::uint64_t> frames);
    int openDescriptor();
    void openFile(int fd, SF_INFO& info, bool large);
    ToolError refused(const std::string& why) const;

    std::string shownName() const;
    std::string whyFailed(SNDFILE* failed, int systemError) const;
    float checked(float sample, std::size_t channel, std::size_t frame);

    std::string path;
    std::string describedAs;
    std::string cannotEncode; // why, when libsndfile cannot encode the type at the rate
    const FileType& type;
    std::optional<PendingFile> pending;
    SNDFILE* file{nullptr};
    std::size_t channelCount;
    std::size_t bytesPerFrame;
    bool watchesSize{false};
    std::uint64_t framesWritten{0};
    std::optional<IntegerSamples> integers;
    bool silencesNonFinite{false};
    NonFiniteSamples nonFinite;
    std::vector<float> floats;
    std::vector<int> ints;
};

// The file type of an output path: from --type when given, else from the
// extension. Throws UsageError for a type the tool cannot write, or a
// sample format the type does not take.
const FileType& outputFileType(const std::string& path, const std::optional<std::string>& type,
                               std::optional<SampleFormat> sample);

} // namespace ferrovane::host
