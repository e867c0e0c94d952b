// IAudioProcessor: set-up and block processing, with their structs.
#pragma once

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/vsttypes.h"

#include "pluginterfaces/base/falignpush.h"

namespace Steinberg
{
namespace Vst
{

class IParameterChanges;
class IEventList;
struct ProcessContext;

// Sub-category strings for PClassInfo2::subCategories, joined with '|'.
namespace PlugType
{
inline constexpr CString kFx = "Fx";
inline constexpr CString kFxAnalyzer = "Fx|Analyzer";
inline constexpr CString kFxDistortion = "Fx|Distortion";
inline constexpr CString kFxDynamics = "Fx|Dynamics";
inline constexpr CString kFxEQ = "Fx|EQ";
inline constexpr CString kFxFilter = "Fx|Filter";
inline constexpr CString kFxMastering = "Fx|Mastering";
inline constexpr CString kFxTools = "Fx|Tools";
inline constexpr CString kInstrument = "Instrument";
inline constexpr CString kAnalyzer = "Analyzer";
inline constexpr CString kMono = "Mono";
inline constexpr CString kStereo = "Stereo";
inline constexpr CString kSurround = "Surround";
inline constexpr CString kOnlyRealTime = "OnlyRT";
inline constexpr CString kOnlyOfflineProcess = "OnlyOfflineProcess";
inline constexpr CString kNoOfflineProcess = "NoOfflineProcess";
inline constexpr CString kOnlyARA = "OnlyARA";
} // namespace PlugType

enum ProcessModes
{
    kRealtime = 0,
    kPrefetch,
    kOffline,
};

enum SymbolicSampleSizes
{
    kSample32 = 0,
    kSample64,
};

static constexpr uint32 kNoTail = 0;
static constexpr uint32 kInfiniteTail = 0xFFFFFFFF;

struct ProcessSetup
{
    int32 processMode;        // ProcessModes
    int32 symbolicSampleSize; // SymbolicSampleSizes
    int32 maxSamplesPerBlock;
    SampleRate sampleRate;
};

// The channels of one bus for one block.
struct AudioBusBuffers
{
    int32 numChannels = 0;
    uint64 silenceFlags = 0; // bit n set: channel n is silent
    union
    {
        Sample32** channelBuffers32 = nullptr;
        Sample64** channelBuffers64;
    };
};

struct ProcessData
{
    int32 processMode = 0;
    int32 symbolicSampleSize = kSample32;
    int32 numSamples = 0;
    int32 numInputs = 0;  // number of input buses
    int32 numOutputs = 0; // number of output buses
    AudioBusBuffers* inputs = nullptr;
    AudioBusBuffers* outputs = nullptr;
    IParameterChanges* inputParameterChanges = nullptr;
    IParameterChanges* outputParameterChanges = nullptr;
    IEventList* inputEvents = nullptr;
    IEventList* outputEvents = nullptr;
    ProcessContext* processContext = nullptr;
};

// Queried from the IComponent object.
class IAudioProcessor : public FUnknown
{
public:
    virtual tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                  SpeakerArrangement* outputs, int32 numOuts) = 0;
    virtual tresult PLUGIN_API getBusArrangement(BusDirection dir, int32 index,
                                                 SpeakerArrangement& arr) = 0;
    virtual tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) = 0;
    virtual uint32 PLUGIN_API getLatencySamples() = 0;
    virtual tresult PLUGIN_API setupProcessing(ProcessSetup& setup) = 0;
    virtual tresult PLUGIN_API setProcessing(TBool state) = 0;
    virtual tresult PLUGIN_API process(ProcessData& data) = 0;
    virtual uint32 PLUGIN_API getTailSamples() = 0;

    static constexpr TUID iid = INLINE_UID(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
};

// Optional, queried from the processor: which ProcessContext fields it needs.
class IProcessContextRequirements : public FUnknown
{
public:
    enum Flags
    {
        kNeedSystemTime = 1 << 0,
        kNeedContinousTimeSamples = 1 << 1,
        kNeedProjectTimeMusic = 1 << 2,
        kNeedBarPositionMusic = 1 << 3,
        kNeedCycleMusic = 1 << 4,
        kNeedSamplesToNextClock = 1 << 5,
        kNeedTempo = 1 << 6,
        kNeedTimeSignature = 1 << 7,
        kNeedChord = 1 << 8,
        kNeedFrameRate = 1 << 9,
        kNeedTransportState = 1 << 10,
    };

    virtual uint32 PLUGIN_API getProcessContextRequirements() = 0;

    static constexpr TUID iid = INLINE_UID(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);
};

} // namespace Vst
} // namespace Steinberg

#include "pluginterfaces/base/falignpop.h"
