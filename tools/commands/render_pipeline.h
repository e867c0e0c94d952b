#pragma once

#include "audio/audio_source.h"
#include "command_line/command_line.h"
#include "commands/render_tail.h"
#include "plugin/block_processor.h"
#include "plugin/parameter_course.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ferrovane::host
{

// Frames of a source as render takes them: the reads of one block's size
// each, the next read made when the last is used up, so that the block that
// ends the input is known to be the last before it is processed.
class BlockInput
{
public:
    virtual ~BlockInput() = default;
    // Frames of the current read not yet taken; 0 once the source has ended.
    virtual std::size_t available() const = 0;
    // Moves `frames` (at most available()) frames into `channels`; throws
    // what the source's next read throws.
    virtual void take(float* const* channels, std::size_t frames) = 0;
};

class WriteBehind;

// Render's blocks from the source through the plug-in into the output. With
// threads, the source is read ahead on a thread of its own and the output
// written behind on another, through a few slabs of some ten thousand frames
// each; the reads, the blocks the plug-in sees and the writes are the same as
// on one thread, and so are the bytes and the first failure in stream order.
class RenderPipeline
{
public:
    // `threads`: 1 does everything on the calling thread; 2 writes on a
    // thread of its own; 3 reads on another as well. Reads the first block.
    RenderPipeline(AudioSource& source, AlignedOutput& output, BlockProcessor& processor,
                   std::size_t channels, std::size_t blockSize, int threads);
    ~RenderPipeline();

    RenderPipeline(const RenderPipeline&) = delete;
    RenderPipeline& operator=(const RenderPipeline&) = delete;

    // BlockInput::available of the source.
    std::size_t available() const;
    // The next `frames` frames of the input through the plug-in, starting
    // at `startFrame` of the render (BlockProcessor::process).
    void processInput(std::size_t frames, const std::vector<ParameterCourse>& courses,
                      std::size_t startFrame);
    // Silence through the plug-in, after the input.
    void processSilence(std::size_t frames, const std::vector<ParameterCourse>& courses,
                        std::size_t startFrame);
    // Waits until every block is written; throws a write's failure.
    void finish();

private:
    template <typename Step>
    void guarded(const Step& step);
    void emit(std::size_t frames);

    AlignedOutput& output;
    BlockProcessor& processor;
    std::size_t channels;
    std::unique_ptr<WriteBehind> writer;
    std::unique_ptr<BlockInput> input;
};

// The threads a render uses (RenderPipeline): those that --threads allows
// when IN and OUT are files, the input has two channels and the blocks are
// longer than one frame; one otherwise.
int renderThreads(const CommandLine& line, const std::optional<std::string>& input,
                  const std::string& output, std::size_t channels);

} // namespace ferrovane::host
