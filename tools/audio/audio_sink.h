#pragma once

#include "audio/file_formats.h"
#include "audio/pending_file.h"

#include <sndfile.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ferrovane::host
{

// An audio file written block by block: to a PendingFile, or to standard
// output for "-". The constructor checks the type, sample format, rate and
// channel count with libsndfile and opens the output at once, so that every
// reason it cannot be written shows before any audio is read.
class AudioFileSink
{
public:
    AudioFileSink(const std::string& path, const FileType& type, std::optional<SampleFormat> sample,
                  double sampleRate, std::size_t channels);
    ~AudioFileSink();

    AudioFileSink(const AudioFileSink&) = delete;
    AudioFileSink& operator=(const AudioFileSink&) = delete;

    // One buffer per channel; throws ToolError when the write fails.
    void write(const float* const* channels, std::size_t frames);
    // Completes the file and, for a named file, renames it into place.
    void finish();

    // Samples beyond full scale that integer samples clipped.
    std::size_t clippedSamples() const { return clipped; }
    const std::string& description() const { return describedAs; }
    bool isStandardOutput() const { return !pending; }

private:
    std::string path;
    std::string describedAs;
    std::optional<PendingFile> pending;
    SNDFILE* file{nullptr};
    std::size_t channelCount;
    bool countsClipping;
    std::size_t clipped{0};
    std::vector<float> interleaved;
};

// The file type of an output path: from --type when given, else from the
// extension. Throws UsageError for a type the tool cannot write, or a
// sample format the type does not take.
const FileType& outputFileType(const std::string& path, const std::optional<std::string>& type,
                               std::optional<SampleFormat> sample);

} // namespace ferrovane::host
