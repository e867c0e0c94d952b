#pragma once

#include "audio/audio_buffer.h"
#include "plugin/parameter_course.h"
#include "plugin/plugin_instance.h"

#include "hosting/eventlist.h"
#include "hosting/parameterchanges.h"
#include "hosting/processbuffers.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <vector>

namespace ferrovane::host
{

// Runs audio through a started instance block by block, as a host's audio
// thread does: every block gets the parameter changes due at its start, a
// process context, and its input and output buffers.
class BlockProcessor
{
public:
    BlockProcessor(PluginInstance& instance, const ProcessingSetup& setup);

    // A block's audio goes into input() and comes out of output(), one
    // buffer of the set-up's block size per channel.
    float* const* input();
    const float* const* output();

    // Processes `frames` samples (at most the block size) of input() into
    // output(). Each course's value at `startFrame` goes to the plug-in as
    // one point at offset 0 whenever it differs from what was sent before,
    // and the controller is told the same value; the last block of a file
    // gives a ramp its end value. Throws ToolError when process fails.
    void process(std::size_t frames, const std::vector<ParameterCourse>& courses,
                 std::size_t startFrame, bool lastBlock);

    // Processes all of `input` into `output` (resized to match), for audio
    // held in memory.
    void run(const AudioBuffer& input, AudioBuffer& output,
             const std::vector<ParameterCourse>& courses);

    // A block without audio that only carries parameter changes.
    void flush(const std::vector<ParameterCourse>& courses);
    // The parameter changes of process() for `frames` samples, without audio:
    // for an instance whose audio other instances play.
    void processChanges(std::size_t frames, const std::vector<ParameterCourse>& courses,
                        std::size_t startFrame, bool lastBlock);

private:
    void queueChanges(const std::vector<ParameterCourse>& courses, std::size_t frame,
                      bool lastBlock);
    void processBlock(Steinberg::int32 samples, bool withAudio);

    PluginInstance& instance;
    ProcessingSetup setup;
    Steinberg::Vst::Hosting::ProcessBuffers buffers;
    std::vector<float*> inputs;
    std::vector<const float*> outputs;
    Steinberg::IPtr<Steinberg::Vst::Hosting::ParameterChanges> inputChanges;
    Steinberg::IPtr<Steinberg::Vst::Hosting::ParameterChanges> outputChanges;
    Steinberg::IPtr<Steinberg::Vst::Hosting::EventList> events;
    Steinberg::Vst::ProcessContext context{};
    std::vector<std::pair<Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue>> sent;
    std::size_t blockCount{0};
};

} // namespace ferrovane::host
