#pragma once

#include "audio/audio_buffer.h"

#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ferrovane::host
{

struct PatchedFile;
struct ReadableInput;
class ToolError;

// The plug-ins this tool hosts take mono or stereo buses only.
constexpr std::size_t kMaxFileChannels = 2;

// Audio read block by block, so that memory does not grow with the length.
class AudioSource
{
public:
    virtual ~AudioSource() = default;

    virtual std::size_t channelCount() const = 0;
    virtual double sampleRate() const = 0;
    // Frames the source says it holds; empty when it cannot know (a pipe
    // whose header does not say).
    virtual std::optional<std::size_t> promisedFrames() const = 0;
    // Reads up to `frames` frames into one buffer per channel; fewer only at
    // the end. Throws ToolError on a read error.
    virtual std::size_t read(float* const* channels, std::size_t frames) = 0;
    // What the source is, for the summary: "in.wav", "the built-in test signal".
    virtual std::string name() const = 0;
};

// A file libsndfile reads, or standard input for "-". Opening reads only the
// header; throws ToolError naming the file and why it cannot be used.
class AudioFileSource : public AudioSource
{
public:
    explicit AudioFileSource(const std::string& path);
    ~AudioFileSource() override;

    std::size_t channelCount() const override;
    double sampleRate() const override;
    std::optional<std::size_t> promisedFrames() const override;
    std::size_t read(float* const* channels, std::size_t frames) override;
    std::string name() const override;

    // Frames the header promised beyond what the file holds, found when the
    // file was opened (the header's data size against the file's size) or
    // when it ended early (the frames read against those the header names);
    // 0 for an intact file.
    std::size_t missingFrames() const { return missing; }
    // Bytes after a header that says the audio takes none (what a recorder
    // that never finished leaves); 0 otherwise.
    std::uint64_t unclaimedBytes() const { return unclaimed; }

    // Audio that could not be decoded in the middle of a file (a FLAC frame
    // overwritten), where reading went on after it: read as silence, so
    // that what follows keeps its time. In the order found.
    struct DamagedSpan
    {
        std::size_t at;
        std::size_t frames;
    };
    const std::vector<DamagedSpan>& damagedSpans() const { return damaged; }

private:
    // The steps of opening, each throwing ToolError (the descriptor and the
    // file closed): the descriptor, for a path or standard input; the file
    // through libsndfile; what it holds checked; and the data size of its
    // header against what it holds.
    ReadableInput openDescriptor();
    void openFile();
    void checkOpened(ReadableInput& input);
    void measureExtent(const std::string& head);
    ToolError refused(const std::string& why) const;
    void closeOpened();

    // Opens the file anew at `frame`: nullptr where libsndfile cannot go on
    // from there.
    SNDFILE* openAt(std::size_t frame);
    // After a decoding error at framesRead: the first frame from which the
    // file reads again, found by seeking forward in growing steps and then
    // back by halves, the span before it is damaged.
    bool resumeAfterDamage();

    std::string path;
    int fd{-1};
    bool ownsDescriptor{false};
    // What libsndfile reads in place of a file that it would refuse or cut
    // short as it is.
    std::unique_ptr<PatchedFile> patched;
    SNDFILE* file{nullptr};
    SF_INFO info{};
    std::size_t missing{0};
    std::uint64_t unclaimed{0};
    // Frames delivered so far, the silence of damaged spans included.
    std::size_t framesRead{0};
    std::vector<DamagedSpan> damaged;
    std::size_t silenceAhead{0};
    std::optional<std::size_t> retriedAt;
    bool decodedSinceDamage{false};
    bool ended{false};
    // A stream whose header leaves its length open: libsndfile's frame
    // count for it is no promise.
    bool lengthOpen{false};
    std::vector<float> interleaved;
};

// Audio held in memory, read from the start.
class AudioBufferSource : public AudioSource
{
public:
    AudioBufferSource(AudioBuffer audio, std::string name);

    std::size_t channelCount() const override { return audio.channelCount(); }
    double sampleRate() const override { return audio.sampleRate; }
    std::optional<std::size_t> promisedFrames() const override { return audio.frameCount(); }
    std::size_t read(float* const* channels, std::size_t frames) override;
    std::string name() const override { return label; }

private:
    AudioBuffer audio;
    std::string label;
    std::size_t position{0};
};

} // namespace ferrovane::host
