#pragma once

#include "audio_buffer.h"
#include "parameter_course.h"
#include "plugin_instance.h"
#include "progress.h"

#include "hosting/eventlist.h"
#include "hosting/parameterchanges.h"
#include "hosting/processbuffers.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <vector>

namespace ferrovane::host
{

// Runs audio through a started instance block by block, as a host's audio
// thread does: every block gets its input copied in, the parameter changes
// due at its start, a process context, and its output copied out.
class BlockProcessor
{
public:
    BlockProcessor(PluginInstance& instance, const ProcessingSetup& setup);

    // Processes all of `input` into `output` (resized to match). A course's
    // value at a block's first sample goes to the plug-in as one point at
    // offset 0 of that block, whenever it differs from what was sent before;
    // the controller is told the same value. Throws ToolError when process fails.
    void run(const AudioBuffer& input, AudioBuffer& output,
             const std::vector<ParameterCourse>& courses, Progress* progress = nullptr);

    // A block without audio that only carries parameter changes.
    void flush(const std::vector<ParameterCourse>& courses);

private:
    void queueChanges(const std::vector<ParameterCourse>& courses, double time);
    void processBlock(Steinberg::int32 samples, bool withAudio);

    PluginInstance& instance;
    ProcessingSetup setup;
    Steinberg::Vst::Hosting::ProcessBuffers buffers;
    Steinberg::IPtr<Steinberg::Vst::Hosting::ParameterChanges> inputChanges;
    Steinberg::IPtr<Steinberg::Vst::Hosting::ParameterChanges> outputChanges;
    Steinberg::IPtr<Steinberg::Vst::Hosting::EventList> events;
    Steinberg::Vst::ProcessContext context{};
    std::vector<std::pair<Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue>> sent;
    std::size_t blockCount{0};
};

} // namespace ferrovane::host
