#include "block_processor.h"

#include "tool_error.h"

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
}

void BlockProcessor::queueChanges(const std::vector<ParameterCourse>& courses, double time)
{
    for (const ParameterCourse& course : courses)
    {
        const ParamID id = course.parameter->info.id;
        const ParamValue value = course.valueAt(time);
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

void BlockProcessor::run(const AudioBuffer& input, AudioBuffer& output,
                         const std::vector<ParameterCourse>& courses, Progress* progress)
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
        queueChanges(courses, static_cast<double>(start) / setup.sampleRate);
        for (std::size_t c = 0; c < channels; ++c)
            std::memcpy(buffers.input(static_cast<int32>(c)), input.channels[c].data() + start,
                        count * sizeof(float));
        processBlock(static_cast<int32>(count), true);
        for (std::size_t c = 0; c < channels; ++c)
            std::memcpy(output.channels[c].data() + start, buffers.output(static_cast<int32>(c)),
                        count * sizeof(float));
        if (progress)
            progress->update(start + count);
    }
}

void BlockProcessor::flush(const std::vector<ParameterCourse>& courses)
{
    queueChanges(courses, 0.0);
    processBlock(0, false);
}

} // namespace ferrovane::host
