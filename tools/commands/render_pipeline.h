#pragma once

#include "audio/audio_source.h"
#include "command_line/command_line.h"
#include "commands/render_tail.h"
#include "plugin/block_processor.h"
#include "plugin/parameter_course.h"
#include "plugin/plugin_instance.h"

#include <cstddef>
#include <memory>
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

class Downstream;

// Render's blocks from the source through the plug-in into the output.
// With threads, the output is written behind on a thread of its own, the
// source read ahead on another, and the channels of a plug-in that plays
// them apart (ours: each channel has its filters, only the parameters are
// shared) through a mono instance each, the second on a fourth thread; the
// audio goes between them in slabs of some ten thousand frames. The reads,
// the blocks and their parameter changes and the writes are those of one
// thread, and so are the bytes and the first failure in stream order.
class RenderPipeline
{
public:
    // `threads`: at most this many, 1 to kMaxRenderThreads. Reads the first
    // block. `instance` is started with `setup`, `processor` runs it.
    RenderPipeline(AudioSource& source, AlignedOutput& output, PluginInstance& instance,
                   BlockProcessor& processor, const ProcessingSetup& setup, int threads);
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
    // Waits until every block is written; throws the first failure.
    void finish();

private:
    void process(std::size_t frames, const std::vector<ParameterCourse>& courses,
                 std::size_t startFrame, bool silent);

    AlignedOutput& output;
    BlockProcessor& processor;
    std::size_t channels;
    std::unique_ptr<Downstream> downstream;
    std::unique_ptr<BlockInput> input;
    std::size_t blockCount{0};
};

// The threads a render may use (RenderPipeline): what --threads allows when
// IN and OUT are `files` (no standard stream, no built-in signal), the input
// has two channels and the blocks are longer than one frame; one otherwise.
int renderThreads(const CommandLine& line, bool files, std::size_t channels);

} // namespace ferrovane::host
