#include "commands/render_pipeline.h"

#include "commands/hand_off.h"
#include "command_line/tool_error.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace ferrovane::host
{
namespace
{

constexpr const char* kStandardStream = "-";
// Frames a slab holds at most: large enough that handing one over costs
// nothing beside the plug-in's work on it, small enough to stay in cache.
constexpr std::size_t kSlabFrames = 1 << 14;
// Slabs in circulation on each side.
constexpr std::size_t kSlabs = 4;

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

} // namespace

// Blocks gathered into slabs and written on a thread of their own, block by
// block, as they would have been written on the calling thread.
class WriteBehind
{
public:
    WriteBehind(AlignedOutput& output_, std::size_t channels, std::size_t blockSize_)
        : output(output_)
        , blockSize(blockSize_)
        , capacity(blocksPerSlab(blockSize) * blockSize)
    {
        for (std::size_t i = 0; i < kSlabs; ++i)
        {
            auto slab = std::make_unique<Slab>();
            slab->channels = channelBuffers(channels, capacity);
            slab->pointers.resize(channels);
            empty.give(std::move(slab));
        }
        thread = std::thread([this] { writeSlabs(); });
    }

    ~WriteBehind() { stop(); }

    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    void write(const float* const* block, std::size_t frames)
    {
        if (failed.load(std::memory_order_acquire))
            std::rethrow_exception(failure);
        if (!current)
            current = empty.take();
        for (std::size_t c = 0; c < current->channels.size(); ++c)
            std::copy_n(block[c], frames,
                        current->channels[c].begin() + static_cast<std::ptrdiff_t>(current->used));
        current->blocks.push_back(frames);
        current->used += frames;
        if (current->used + blockSize > capacity)
            filled.give(std::move(current));
    }

    void finish()
    {
        if (current && !current->blocks.empty())
            filled.give(std::move(current));
        rethrowFailure();
    }

    // Waits for the blocks given so far to be written, and throws the first
    // write's failure, if any.
    void rethrowFailure()
    {
        stop();
        if (failure)
            std::rethrow_exception(failure);
    }

private:
    struct Slab
    {
        std::vector<std::vector<float>> channels;
        std::vector<const float*> pointers;
        std::vector<std::size_t> blocks; // frames of each block, in order
        std::size_t used{0};
    };

    void stop()
    {
        if (!thread.joinable())
            return;
        filled.close();
        thread.join();
    }

    // After a failure the slabs still come back, unwritten, so that the
    // blocks after it cost nothing until the calling thread sees it.
    void writeSlabs()
    {
        while (std::unique_ptr<Slab> slab = filled.take())
        {
            std::size_t at = 0;
            for (const std::size_t frames : slab->blocks)
            {
                if (failure)
                    break;
                for (std::size_t c = 0; c < slab->channels.size(); ++c)
                    slab->pointers[c] = slab->channels[c].data() + at;
                try
                {
                    output.write(slab->pointers.data(), frames);
                }
                catch (...)
                {
                    failure = std::current_exception();
                    failed.store(true, std::memory_order_release);
                }
                at += frames;
            }
            slab->blocks.clear();
            slab->used = 0;
            empty.give(std::move(slab));
        }
    }

    AlignedOutput& output;
    const std::size_t blockSize;
    const std::size_t capacity; // frames of a slab
    HandOff<Slab> empty;
    HandOff<Slab> filled;
    std::unique_ptr<Slab> current;
    // Written by the writing thread before `failed`; read by the calling
    // thread after seeing `failed`, or after the join.
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    std::thread thread;
};

RenderPipeline::RenderPipeline(AudioSource& source, AlignedOutput& output_,
                               BlockProcessor& processor_, std::size_t channels_,
                               std::size_t blockSize, int threads)
    : output(output_)
    , processor(processor_)
    , channels(channels_)
{
    if (threads >= 2)
        writer = std::make_unique<WriteBehind>(output, channels, blockSize);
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

// A failure while the writing thread lags behind comes after any failure of
// the blocks it still holds: that one is thrown instead, as on one thread.
template <typename Step>
void RenderPipeline::guarded(const Step& step)
{
    try
    {
        step();
    }
    catch (...)
    {
        if (writer)
            writer->rethrowFailure();
        throw;
    }
}

void RenderPipeline::emit(std::size_t frames)
{
    if (writer)
        writer->write(processor.output(), frames);
    else
        output.write(processor.output(), frames);
}

void RenderPipeline::processInput(std::size_t frames, const std::vector<ParameterCourse>& courses,
                                  std::size_t startFrame)
{
    guarded(
        [&]
        {
            input->take(processor.input(), frames);
            processor.process(frames, courses, startFrame, input->available() == 0);
            emit(frames);
        });
}

void RenderPipeline::processSilence(std::size_t frames, const std::vector<ParameterCourse>& courses,
                                    std::size_t startFrame)
{
    guarded(
        [&]
        {
            for (std::size_t c = 0; c < channels; ++c)
                std::fill_n(processor.input()[c], frames, 0.0f);
            processor.process(frames, courses, startFrame, false);
            emit(frames);
        });
}

void RenderPipeline::finish()
{
    if (writer)
        writer->finish();
}

int renderThreads(const CommandLine& line, const std::optional<std::string>& input,
                  const std::string& output, std::size_t channels)
{
    const bool files = input && *input != kStandardStream && output != kStandardStream;
    return files && channels > 1 && line.blockSize > 1 ? line.renderThreads : 1;
}

} // namespace ferrovane::host
