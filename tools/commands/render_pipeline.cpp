#include "commands/render_pipeline.h"

#include "class_ids.h"
#include "commands/hand_off.h"
#include "common/tool_error.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

namespace ferrovane::host
{
namespace
{

// Frames a slab holds at most: large enough that handing one over costs
// nothing beside the plug-in's work on it, small enough to stay in cache.
constexpr std::size_t kSlabFrames = 1 << 14;
// Slabs in circulation on each side.
constexpr std::size_t kSlabs = 4;
// On the way out, where up to three threads hold one each.
constexpr std::size_t kOutputSlabs = 6;

std::size_t blocksPerSlab(std::size_t blockSize)
{
    return std::max<std::size_t>(1, kSlabFrames / blockSize);
}

std::vector<std::vector<float>> channelBuffers(std::size_t channels, std::size_t frames)
{
    return std::vector<std::vector<float>>(channels, std::vector<float>(frames));
}

// The reads on the calling thread, one at a time.
class BlockReader : public BlockInput
{
public:
    BlockReader(AudioSource& source_, std::size_t blockSize)
        : source(source_)
        , ahead(channelBuffers(source.channelCount(), blockSize))
    {
        for (auto& channel : ahead)
            pointers.push_back(channel.data());
        refill();
    }

    std::size_t available() const override { return count - start; }

    void take(float* const* channels, std::size_t frames) override
    {
        for (std::size_t c = 0; c < ahead.size(); ++c)
            std::copy_n(ahead[c].begin() + static_cast<std::ptrdiff_t>(start), frames, channels[c]);
        start += frames;
        if (start == count)
            refill();
    }

private:
    void refill()
    {
        start = 0;
        count = source.read(pointers.data(), ahead.front().size());
    }

    AudioSource& source;
    std::vector<std::vector<float>> ahead;
    std::vector<float*> pointers;
    std::size_t start{0};
    std::size_t count{0};
};

// The same reads, made on a thread of their own into slabs that hold
// several of them.
class ReadAhead : public BlockInput
{
public:
    ReadAhead(AudioSource& source_, std::size_t blockSize_)
        : source(source_)
        , blockSize(blockSize_)
        , readsPerSlab(blocksPerSlab(blockSize))
    {
        for (std::size_t i = 0; i < kSlabs; ++i)
        {
            auto slab = std::make_unique<Slab>();
            slab->channels = channelBuffers(source.channelCount(), readsPerSlab * blockSize);
            slab->reads.reserve(readsPerSlab);
            empty.give(std::move(slab));
        }
        thread = std::thread([this] { readSlabs(); });
        try
        {
            settle();
        }
        catch (...)
        {
            // No destructor runs for a half-made reader.
            stop();
            throw;
        }
    }

    ~ReadAhead() override { stop(); }

    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    std::size_t available() const override { return current->reads[read] - start; }

    void take(float* const* channels, std::size_t frames) override
    {
        for (std::size_t c = 0; c < current->channels.size(); ++c)
            std::copy_n(current->channels[c].begin() + static_cast<std::ptrdiff_t>(offset + start),
                        frames, channels[c]);
        start += frames;
        if (start < current->reads[read])
            return;
        offset += current->reads[read];
        start = 0;
        ++read;
        settle();
    }

private:
    struct Slab
    {
        std::vector<std::vector<float>> channels;
        std::vector<std::size_t> reads; // frames each read gave, in order
        // What the read after the last one threw.
        std::exception_ptr failure;
    };

    // The source has ended in a slab that ends with a read of nothing, or
    // with a failure.
    void readSlabs()
    {
        std::vector<float*> pointers(source.channelCount());
        while (std::unique_ptr<Slab> slab = empty.take())
        {
            slab->reads.clear();
            std::size_t used = 0;
            bool ended = false;
            while (!ended && slab->reads.size() < readsPerSlab)
            {
                for (std::size_t c = 0; c < pointers.size(); ++c)
                    pointers[c] = slab->channels[c].data() + used;
                try
                {
                    const std::size_t frames = source.read(pointers.data(), blockSize);
                    slab->reads.push_back(frames);
                    used += frames;
                    ended = frames == 0;
                }
                catch (...)
                {
                    slab->failure = std::current_exception();
                    ended = true;
                }
            }
            filled.give(std::move(slab));
            if (ended)
                return;
        }
    }

    // The thread ends after at most the slabs it holds.
    void stop()
    {
        empty.close();
        thread.join();
    }

    // Makes `read` a read of the current slab, moving on to the next slab
    // past the last; throws the failure that ended the source there.
    void settle()
    {
        while (!current || read == current->reads.size())
        {
            if (current && current->failure)
                std::rethrow_exception(current->failure);
            if (current)
                empty.give(std::move(current));
            current = filled.take();
            if (!current)
                throw ToolError("internal: the reading thread ended before the input did");
            read = 0;
            offset = 0;
        }
    }

    AudioSource& source;
    const std::size_t blockSize;
    const std::size_t readsPerSlab;
    HandOff<Slab> empty;
    HandOff<Slab> filled;
    std::unique_ptr<Slab> current;
    std::size_t read{0};   // index in current->reads
    std::size_t offset{0}; // frames of the slab before that read
    std::size_t start{0};  // frames of that read already taken
    std::thread thread;
};

// Our plug-in plays each channel with filters of its own and the same
// parameters and route for all: one mono instance a channel gives the bits
// of one stereo instance. Nothing in VST 3 lets another plug-in say so.
bool playsChannelsApart(const PluginInstance& instance)
{
    return QTZ_EffectUID == instance.audioClass().info.cid;
}

// Where a block's two channels go in.
struct ChannelInputs
{
    ChannelInputs(float* first, float* second)
        : pointers{first, second}
    {
    }
    explicit ChannelInputs(float* const* channels)
        : pointers{channels[0], channels[1]}
    {
    }
    float* pointers[2];
};

// One block as the plug-in sees it; `index` counts the render's blocks.
struct Block
{
    std::size_t frames;
    std::size_t startFrame;
    bool last;
    std::size_t index;
    const std::vector<ParameterCourse>* courses;
};

// The failure of the earliest block among the threads: the one that one
// thread would have met first.
class FirstFailure
{
public:
    void record(std::size_t index, std::exception_ptr failure)
    {
        const std::lock_guard lock(mutex);
        if (index < at.load(std::memory_order_relaxed))
        {
            first = std::move(failure);
            at.store(index, std::memory_order_release);
        }
    }
    bool any() const { return at.load(std::memory_order_acquire) != kNone; }
    // Whether a block before `index` failed.
    bool before(std::size_t index) const { return at.load(std::memory_order_acquire) < index; }
    [[noreturn]] void rethrow()
    {
        const std::lock_guard lock(mutex);
        std::rethrow_exception(first);
    }

private:
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::mutex mutex;
    std::exception_ptr first;
    std::atomic<std::size_t> at{kNone};
};

// A channel through a mono instance of its own, a copy of the one that
// render started, without a controller.
class ChannelPlayer
{
public:
    ChannelPlayer(const PluginInstance& original, const ProcessingSetup& setup)
        : instance(std::make_unique<PluginInstance>(original.sharedModule(), original.audioClass(),
                                                    false))
    {
        instance->loadState(original.saveState(), "the state of the instance");
        const ProcessingSetup mono{1, setup.sampleRate, setup.maxBlockSize, setup.processMode};
        instance->startProcessing(mono);
        processor = std::make_unique<BlockProcessor>(*instance, mono);
    }

    float* input() { return processor->input()[0]; }

    // The block from input() into `output`.
    void play(const Block& block, float* output)
    {
        processor->process(block.frames, *block.courses, block.startFrame, block.last);
        std::copy_n(processor->output()[0], block.frames, output);
    }

private:
    std::unique_ptr<PluginInstance> instance;
    std::unique_ptr<BlockProcessor> processor;
};

} // namespace

// What follows the plug-in's thread: the blocks gathered into slabs, the
// second channel played on a thread of its own (when the channels go
// apart), the slabs written block by block on another.
class Downstream
{
public:
    Downstream(AlignedOutput& output_, PluginInstance& instance, const ProcessingSetup& setup,
               bool apart)
        : output(output_)
        , blockSize(static_cast<std::size_t>(setup.maxBlockSize))
        , capacity(blocksPerSlab(blockSize) * blockSize)
    {
        const auto channels = static_cast<std::size_t>(setup.channels);
        if (apart)
        {
            first = std::make_unique<ChannelPlayer>(instance, setup);
            second = std::make_unique<ChannelPlayer>(instance, setup);
        }
        for (std::size_t i = 0; i < kOutputSlabs; ++i)
        {
            auto slab = std::make_unique<Slab>();
            slab->output = channelBuffers(channels, capacity);
            if (second)
                slab->input = channelBuffers(1, capacity);
            slab->pointers.resize(channels);
            empty.give(std::move(slab));
        }
        writer = std::thread([this] { writeSlabs(); });
        if (second)
            player = std::thread([this] { playSlabs(); });
    }

    ~Downstream() { stop(); }

    Downstream(const Downstream&) = delete;
    Downstream& operator=(const Downstream&) = delete;

    // Where the channels of the next block go in.
    ChannelInputs inputs(BlockProcessor& processor)
    {
        if (failure.any())
            stopAndRethrow();
        if (!current)
            current = empty.take();
        if (second)
            return ChannelInputs(first->input(), current->input[0].data() + current->used);
        return ChannelInputs(processor.input());
    }

    // Plays the block whose input is where inputs() said.
    void play(BlockProcessor& processor, const Block& block)
    {
        if (second)
        {
            processor.processChanges(block.frames, *block.courses, block.startFrame, block.last);
            first->play(block, current->output[0].data() + current->used);
        }
        else
        {
            processor.process(block.frames, *block.courses, block.startFrame, block.last);
            for (std::size_t c = 0; c < current->output.size(); ++c)
                std::copy_n(processor.output()[c], block.frames,
                            current->output[c].data() + current->used);
        }
        current->blocks.push_back(block);
        current->used += block.frames;
        if (current->used + blockSize > capacity)
            send();
    }

    // A failure on the plug-in's thread: the blocks before it are played
    // and written, and the earliest failure is thrown.
    [[noreturn]] void fail(std::size_t index, std::exception_ptr what)
    {
        failure.record(index, std::move(what));
        stopAndRethrow();
    }

    void finish()
    {
        stop();
        if (failure.any())
            failure.rethrow();
    }

private:
    struct Slab
    {
        std::vector<std::vector<float>> input; // the second channel's, when apart
        std::vector<std::vector<float>> output;
        std::vector<const float*> pointers;
        std::vector<Block> blocks;
        std::size_t used{0};
    };

    void send()
    {
        if (second)
            toPlayer.give(std::move(current));
        else
            toWriter.give(std::move(current));
    }

    [[noreturn]] void stopAndRethrow()
    {
        stop();
        failure.rethrow();
    }

    // Lets the threads finish what they were given.
    void stop()
    {
        if (stopped)
            return;
        stopped = true;
        if (current && !current->blocks.empty())
            send();
        if (player.joinable())
        {
            toPlayer.close();
            player.join();
        }
        toWriter.close();
        writer.join();
    }

    void playSlabs()
    {
        while (std::unique_ptr<Slab> slab = toPlayer.take())
        {
            std::size_t at = 0;
            for (const Block& block : slab->blocks)
            {
                if (failure.before(block.index + 1))
                    break;
                std::copy_n(slab->input[0].data() + at, block.frames, second->input());
                try
                {
                    second->play(block, slab->output[1].data() + at);
                }
                catch (...)
                {
                    failure.record(block.index, std::current_exception());
                }
                at += block.frames;
            }
            toWriter.give(std::move(slab));
        }
    }

    // Blocks after a failure are not written; their slabs still go back.
    void writeSlabs()
    {
        while (std::unique_ptr<Slab> slab = toWriter.take())
        {
            std::size_t at = 0;
            for (const Block& block : slab->blocks)
            {
                if (failure.before(block.index + 1))
                    break;
                for (std::size_t c = 0; c < slab->output.size(); ++c)
                    slab->pointers[c] = slab->output[c].data() + at;
                try
                {
                    output.write(slab->pointers.data(), block.frames);
                }
                catch (...)
                {
                    failure.record(block.index, std::current_exception());
                }
                at += block.frames;
            }
            slab->blocks.clear();
            slab->used = 0;
            empty.give(std::move(slab));
        }
    }

    AlignedOutput& output;
    const std::size_t blockSize;
    const std::size_t capacity; // frames of a slab
    std::unique_ptr<ChannelPlayer> first;
    std::unique_ptr<ChannelPlayer> second;
    HandOff<Slab> empty;
    HandOff<Slab> toPlayer;
    HandOff<Slab> toWriter;
    std::unique_ptr<Slab> current;
    FirstFailure failure;
    bool stopped{false};
    std::thread writer;
    std::thread player;
};

RenderPipeline::RenderPipeline(AudioSource& source, AlignedOutput& output_,
                               PluginInstance& instance, BlockProcessor& processor_,
                               const ProcessingSetup& setup, int threads)
    : output(output_)
    , processor(processor_)
    , channels(static_cast<std::size_t>(setup.channels))
{
    const auto blockSize = static_cast<std::size_t>(setup.maxBlockSize);
    // The slabs on the way out hold two channels.
    if (threads >= 2 && channels == 2)
        downstream = std::make_unique<Downstream>(
            output, instance, setup, threads >= 4 && channels == 2 && playsChannelsApart(instance));
    if (threads >= 3)
        input = std::make_unique<ReadAhead>(source, blockSize);
    else
        input = std::make_unique<BlockReader>(source, blockSize);
}

RenderPipeline::~RenderPipeline() = default;

std::size_t RenderPipeline::available() const
{
    return input->available();
}

void RenderPipeline::process(std::size_t frames, const std::vector<ParameterCourse>& courses,
                             std::size_t startFrame, bool silent)
{
    const auto fill = [&](float* const* to)
    {
        if (!silent)
            input->take(to, frames);
        else
            for (std::size_t c = 0; c < channels; ++c)
                std::fill_n(to[c], frames, 0.0f);
    };
    if (!downstream)
    {
        fill(processor.input());
        processor.process(frames, courses, startFrame, !silent && input->available() == 0);
        output.write(processor.output(), frames);
        ++blockCount;
        return;
    }
    try
    {
        const ChannelInputs to = downstream->inputs(processor);
        fill(to.pointers);
        const Block block{frames, startFrame, !silent && input->available() == 0, blockCount,
                          &courses};
        downstream->play(processor, block);
        ++blockCount;
    }
    catch (...)
    {
        downstream->fail(blockCount, std::current_exception());
    }
}

void RenderPipeline::processInput(std::size_t frames, const std::vector<ParameterCourse>& courses,
                                  std::size_t startFrame)
{
    process(frames, courses, startFrame, false);
}

void RenderPipeline::processSilence(std::size_t frames, const std::vector<ParameterCourse>& courses,
                                    std::size_t startFrame)
{
    process(frames, courses, startFrame, true);
}

void RenderPipeline::finish()
{
    if (downstream)
        downstream->finish();
}

int renderThreads(const CommandLine& line, bool files, std::size_t channels)
{
    return files && channels > 1 && line.blockSize > 1 ? line.renderThreads : 1;
}

} // namespace ferrovane::host
