#include "plugin/block_processor.h"

#include "common/tool_error.h"

#include <algorithm>
#include <cstring>

namespace ferrovane::host
{

using namespace Steinberg;
using namespace Steinberg::Vst;

BlockProcessor::BlockProcessor(PluginInstance& instance_, const ProcessingSetup& setup_)
    : instance(instance_)
    , setup(setup_)
    , buffers(setup.channels, setup.maxBlockSize, Hosting::BufferLayout::kSeparate)
    , inputChanges(owned(new Hosting::ParameterChanges()))
    , outputChanges(owned(new Hosting::ParameterChanges()))
    , events(owned(new Hosting::EventList()))
{
    ProcessData& data = buffers.data();
    data.processMode = setup.processMode;
    data.inputParameterChanges = inputChanges;
    data.outputParameterChanges = outputChanges;
    data.inputEvents = events;
    data.processContext = &context;
    context.state = ProcessContext::kPlaying | ProcessContext::kContTimeValid;
    context.sampleRate = setup.sampleRate;
    for (int32 c = 0; c < setup.channels; ++c)
    {
        inputs.push_back(buffers.input(c));
        outputs.push_back(buffers.output(c));
    }
}

float* const* BlockProcessor::input()
{
    return inputs.data();
}

const float* const* BlockProcessor::output()
{
    return outputs.data();
}

void BlockProcessor::queueChanges(const std::vector<ParameterCourse>& courses, std::size_t frame,
                                  bool lastBlock)
{
    for (const ParameterCourse& course : courses)
    {
        const ParamID id = course.parameter->info.id;
        const ParamValue value = course.isRamp && lastBlock
                                     ? course.points.back().value
                                     : course.valueAt(frame, setup.sampleRate);
        auto last =
            std::find_if(sent.begin(), sent.end(), [id](const auto& s) { return s.first == id; });
        if (last != sent.end() && last->second == value)
            continue;
        if (inputChanges->addChange(id, 0, value) != kResultOk)
            throw ToolError("too many parameter changes for one block");
        if (last == sent.end())
            sent.emplace_back(id, value);
        else
            last->second = value;
        if (instance.controller())
            instance.controller()->setParamNormalized(id, value);
    }
}

void BlockProcessor::processBlock(int32 samples, bool withAudio)
{
    ProcessData& data = buffers.data();
    const int32 buses = withAudio ? 1 : 0;
    data.numInputs = buses;
    data.numOutputs = buses;
    buffers.setNumSamples(samples);
    outputChanges->clear();
    events->clear();
    const tresult result = instance.processor()->process(data);
    inputChanges->clear();
    if (result != kResultOk)
        throw ToolError("the plug-in's process failed in block " + std::to_string(blockCount) +
                        " (result " + std::to_string(result) + ")");
    ++blockCount;
    context.projectTimeSamples += samples;
    context.continousTimeSamples += samples;
}

void BlockProcessor::process(std::size_t frames, const std::vector<ParameterCourse>& courses,
                             std::size_t startFrame, bool lastBlock)
{
    if (frames > static_cast<std::size_t>(setup.maxBlockSize))
        throw ToolError("internal: a block of " + std::to_string(frames) +
                        " frames for a block size of " + std::to_string(setup.maxBlockSize));
    queueChanges(courses, startFrame, lastBlock);
    processBlock(static_cast<int32>(frames), true);
}

void BlockProcessor::run(const AudioBuffer& input, AudioBuffer& output,
                         const std::vector<ParameterCourse>& courses)
{
    const std::size_t frames = input.frameCount();
    const auto channels = static_cast<std::size_t>(setup.channels);
    if (input.channelCount() != channels)
        throw ToolError("internal: " + std::to_string(input.channelCount()) + " channels for a " +
                        std::to_string(channels) + "-channel set-up");
    output.sampleRate = input.sampleRate;
    output.channels.assign(channels, std::vector<float>(frames));

    const auto blockSize = static_cast<std::size_t>(setup.maxBlockSize);
    for (std::size_t start = 0; start < frames; start += blockSize)
    {
        const std::size_t count = std::min(blockSize, frames - start);
        for (std::size_t c = 0; c < channels; ++c)
            std::memcpy(inputs[c], input.channels[c].data() + start, count * sizeof(float));
        process(count, courses, start, start + count == frames);
        for (std::size_t c = 0; c < channels; ++c)
            std::memcpy(output.channels[c].data() + start, outputs[c], count * sizeof(float));
    }
}

void BlockProcessor::processChanges(std::size_t frames, const std::vector<ParameterCourse>& courses,
                                    std::size_t startFrame, bool lastBlock)
{
    queueChanges(courses, startFrame, lastBlock);
    processBlock(static_cast<int32>(frames), false);
}

void BlockProcessor::flush(const std::vector<ParameterCourse>& courses)
{
    queueChanges(courses, 0, false);
    processBlock(0, false);
}

} // namespace ferrovane::host
