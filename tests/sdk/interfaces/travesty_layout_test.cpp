// Cross-check of our declarations against an independent definition: the
// clean-room C headers of Debian's dpf-source ("travesty"). Every IID, result
// code, constant, struct size and field offset that both declare must agree.
// Known, documented differences (travesty's NoteExpressionTextEvent lacks
// typeId; its RestartFlags stop at 1 << 9) are left out on purpose.
#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstplugview.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include "travesty/audio_processor.h"
#include "travesty/base.h"
#include "travesty/bstream.h"
#include "travesty/component.h"
#include "travesty/edit_controller.h"
#include "travesty/events.h"
#include "travesty/factory.h"
#include "travesty/host.h"
#include "travesty/message.h"
#include "travesty/unit.h"
#include "travesty/view.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// ---- struct layouts -------------------------------------------------------

#define SAME_SIZE(ours, theirs)                                                                    \
    static_assert(sizeof(ours) == sizeof(theirs), "size of " #ours " differs from " #theirs);      \
    static_assert(alignof(ours) == alignof(theirs), "alignment of " #ours " differs "              \
                                                    "from " #theirs)
#define SAME_OFFSET(ours, field, theirs, theirField)                                               \
    static_assert(offsetof(ours, field) == offsetof(theirs, theirField) &&                         \
                      sizeof(ours::field) == sizeof(theirs::theirField),                           \
                  "offset or size of " #ours "::" #field " differs from " #theirs                  \
                  "::" #theirField)

SAME_SIZE(TUID, v3_tuid);
SAME_SIZE(String128, v3_str_128);
SAME_SIZE(TBool, v3_bool);
SAME_SIZE(ParamID, v3_param_id);
SAME_SIZE(SpeakerArrangement, v3_speaker_arrangement);

SAME_SIZE(PFactoryInfo, v3_factory_info);
SAME_OFFSET(PFactoryInfo, vendor, v3_factory_info, vendor);
SAME_OFFSET(PFactoryInfo, url, v3_factory_info, url);
SAME_OFFSET(PFactoryInfo, email, v3_factory_info, email);
SAME_OFFSET(PFactoryInfo, flags, v3_factory_info, flags);

SAME_SIZE(PClassInfo, v3_class_info);
SAME_OFFSET(PClassInfo, cid, v3_class_info, class_id);
SAME_OFFSET(PClassInfo, cardinality, v3_class_info, cardinality);
SAME_OFFSET(PClassInfo, category, v3_class_info, category);
SAME_OFFSET(PClassInfo, name, v3_class_info, name);

SAME_SIZE(PClassInfo2, v3_class_info_2);
SAME_OFFSET(PClassInfo2, cid, v3_class_info_2, class_id);
SAME_OFFSET(PClassInfo2, cardinality, v3_class_info_2, cardinality);
SAME_OFFSET(PClassInfo2, category, v3_class_info_2, category);
SAME_OFFSET(PClassInfo2, name, v3_class_info_2, name);
SAME_OFFSET(PClassInfo2, classFlags, v3_class_info_2, class_flags);
SAME_OFFSET(PClassInfo2, subCategories, v3_class_info_2, sub_categories);
SAME_OFFSET(PClassInfo2, vendor, v3_class_info_2, vendor);
SAME_OFFSET(PClassInfo2, version, v3_class_info_2, version);
SAME_OFFSET(PClassInfo2, sdkVersion, v3_class_info_2, sdk_version);

SAME_SIZE(PClassInfoW, v3_class_info_3);
SAME_OFFSET(PClassInfoW, cid, v3_class_info_3, class_id);
SAME_OFFSET(PClassInfoW, cardinality, v3_class_info_3, cardinality);
SAME_OFFSET(PClassInfoW, category, v3_class_info_3, category);
SAME_OFFSET(PClassInfoW, name, v3_class_info_3, name);
SAME_OFFSET(PClassInfoW, classFlags, v3_class_info_3, class_flags);
SAME_OFFSET(PClassInfoW, subCategories, v3_class_info_3, sub_categories);
SAME_OFFSET(PClassInfoW, vendor, v3_class_info_3, vendor);
SAME_OFFSET(PClassInfoW, version, v3_class_info_3, version);
SAME_OFFSET(PClassInfoW, sdkVersion, v3_class_info_3, sdk_version);

SAME_SIZE(BusInfo, v3_bus_info);
SAME_OFFSET(BusInfo, mediaType, v3_bus_info, media_type);
SAME_OFFSET(BusInfo, direction, v3_bus_info, direction);
SAME_OFFSET(BusInfo, channelCount, v3_bus_info, channel_count);
SAME_OFFSET(BusInfo, name, v3_bus_info, bus_name);
SAME_OFFSET(BusInfo, busType, v3_bus_info, bus_type);
SAME_OFFSET(BusInfo, flags, v3_bus_info, flags);

SAME_SIZE(RoutingInfo, v3_routing_info);
SAME_OFFSET(RoutingInfo, mediaType, v3_routing_info, media_type);
SAME_OFFSET(RoutingInfo, busIndex, v3_routing_info, bus_idx);
SAME_OFFSET(RoutingInfo, channel, v3_routing_info, channel);

SAME_SIZE(ProcessSetup, v3_process_setup);
SAME_OFFSET(ProcessSetup, processMode, v3_process_setup, process_mode);
SAME_OFFSET(ProcessSetup, symbolicSampleSize, v3_process_setup, symbolic_sample_size);
SAME_OFFSET(ProcessSetup, maxSamplesPerBlock, v3_process_setup, max_block_size);
SAME_OFFSET(ProcessSetup, sampleRate, v3_process_setup, sample_rate);

SAME_SIZE(AudioBusBuffers, v3_audio_bus_buffers);
SAME_OFFSET(AudioBusBuffers, numChannels, v3_audio_bus_buffers, num_channels);
SAME_OFFSET(AudioBusBuffers, silenceFlags, v3_audio_bus_buffers, channel_silence_bitset);
SAME_OFFSET(AudioBusBuffers, channelBuffers32, v3_audio_bus_buffers, channel_buffers_32);
SAME_OFFSET(AudioBusBuffers, channelBuffers64, v3_audio_bus_buffers, channel_buffers_64);

SAME_SIZE(ProcessData, v3_process_data);
SAME_OFFSET(ProcessData, processMode, v3_process_data, process_mode);
SAME_OFFSET(ProcessData, symbolicSampleSize, v3_process_data, symbolic_sample_size);
SAME_OFFSET(ProcessData, numSamples, v3_process_data, nframes);
SAME_OFFSET(ProcessData, numInputs, v3_process_data, num_input_buses);
SAME_OFFSET(ProcessData, numOutputs, v3_process_data, num_output_buses);
SAME_OFFSET(ProcessData, inputs, v3_process_data, inputs);
SAME_OFFSET(ProcessData, outputs, v3_process_data, outputs);
SAME_OFFSET(ProcessData, inputParameterChanges, v3_process_data, input_params);
SAME_OFFSET(ProcessData, outputParameterChanges, v3_process_data, output_params);
SAME_OFFSET(ProcessData, inputEvents, v3_process_data, input_events);
SAME_OFFSET(ProcessData, outputEvents, v3_process_data, output_events);
SAME_OFFSET(ProcessData, processContext, v3_process_data, ctx);

SAME_SIZE(FrameRate, v3_frame_rate);
SAME_SIZE(Chord, v3_chord);
SAME_SIZE(ProcessContext, v3_process_context);
SAME_OFFSET(ProcessContext, state, v3_process_context, state);
SAME_OFFSET(ProcessContext, sampleRate, v3_process_context, sample_rate);
SAME_OFFSET(ProcessContext, projectTimeSamples, v3_process_context, project_time_in_samples);
SAME_OFFSET(ProcessContext, systemTime, v3_process_context, system_time_ns);
SAME_OFFSET(ProcessContext, continousTimeSamples, v3_process_context, continuous_time_in_samples);
SAME_OFFSET(ProcessContext, projectTimeMusic, v3_process_context, project_time_quarters);
SAME_OFFSET(ProcessContext, barPositionMusic, v3_process_context, bar_position_quarters);
SAME_OFFSET(ProcessContext, cycleStartMusic, v3_process_context, cycle_start_quarters);
SAME_OFFSET(ProcessContext, cycleEndMusic, v3_process_context, cycle_end_quarters);
SAME_OFFSET(ProcessContext, tempo, v3_process_context, bpm);
SAME_OFFSET(ProcessContext, timeSigNumerator, v3_process_context, time_sig_numerator);
SAME_OFFSET(ProcessContext, timeSigDenominator, v3_process_context, time_sig_denom);
SAME_OFFSET(ProcessContext, chord, v3_process_context, chord);
SAME_OFFSET(ProcessContext, smpteOffsetSubframes, v3_process_context, smpte_offset_subframes);
SAME_OFFSET(ProcessContext, frameRate, v3_process_context, frame_rate);
SAME_OFFSET(ProcessContext, samplesToNextClock, v3_process_context, samples_to_next_clock);

SAME_SIZE(ParameterInfo, v3_param_info);
SAME_OFFSET(ParameterInfo, id, v3_param_info, param_id);
SAME_OFFSET(ParameterInfo, title, v3_param_info, title);
SAME_OFFSET(ParameterInfo, shortTitle, v3_param_info, short_title);
SAME_OFFSET(ParameterInfo, units, v3_param_info, units);
SAME_OFFSET(ParameterInfo, stepCount, v3_param_info, step_count);
SAME_OFFSET(ParameterInfo, defaultNormalizedValue, v3_param_info, default_normalised_value);
SAME_OFFSET(ParameterInfo, unitId, v3_param_info, unit_id);
SAME_OFFSET(ParameterInfo, flags, v3_param_info, flags);

SAME_SIZE(UnitInfo, v3_unit_info);
SAME_OFFSET(UnitInfo, id, v3_unit_info, id);
SAME_OFFSET(UnitInfo, parentUnitId, v3_unit_info, parent_unit_id);
SAME_OFFSET(UnitInfo, name, v3_unit_info, name);
SAME_OFFSET(UnitInfo, programListId, v3_unit_info, program_list_id);

SAME_SIZE(ProgramListInfo, v3_program_list_info);
SAME_OFFSET(ProgramListInfo, id, v3_program_list_info, id);
SAME_OFFSET(ProgramListInfo, name, v3_program_list_info, name);
SAME_OFFSET(ProgramListInfo, programCount, v3_program_list_info, programCount);

SAME_SIZE(ViewRect, v3_view_rect);
SAME_OFFSET(ViewRect, left, v3_view_rect, left);
SAME_OFFSET(ViewRect, top, v3_view_rect, top);
SAME_OFFSET(ViewRect, right, v3_view_rect, right);
SAME_OFFSET(ViewRect, bottom, v3_view_rect, bottom);

SAME_SIZE(NoteOnEvent, v3_event_note_on);
SAME_OFFSET(NoteOnEvent, channel, v3_event_note_on, channel);
SAME_OFFSET(NoteOnEvent, pitch, v3_event_note_on, pitch);
SAME_OFFSET(NoteOnEvent, tuning, v3_event_note_on, tuning);
SAME_OFFSET(NoteOnEvent, velocity, v3_event_note_on, velocity);
SAME_OFFSET(NoteOnEvent, length, v3_event_note_on, length);
SAME_OFFSET(NoteOnEvent, noteId, v3_event_note_on, note_id);
SAME_SIZE(NoteOffEvent, v3_event_note_off);
SAME_OFFSET(NoteOffEvent, velocity, v3_event_note_off, velocity);
SAME_OFFSET(NoteOffEvent, noteId, v3_event_note_off, note_id);
SAME_OFFSET(NoteOffEvent, tuning, v3_event_note_off, tuning);
SAME_SIZE(DataEvent, v3_event_data);
SAME_OFFSET(DataEvent, size, v3_event_data, size);
SAME_OFFSET(DataEvent, type, v3_event_data, type);
SAME_OFFSET(DataEvent, bytes, v3_event_data, bytes);
SAME_SIZE(PolyPressureEvent, v3_event_poly_pressure);
SAME_OFFSET(PolyPressureEvent, pressure, v3_event_poly_pressure, pressure);
SAME_OFFSET(PolyPressureEvent, noteId, v3_event_poly_pressure, note_id);
// travesty leaves out the 4-byte packing of this event on 32-bit Windows;
// there the event is 4-aligned, as 32-bit Windows hosts lay it out.
#if SMTG_OS_WINDOWS && !SMTG_PLATFORM_64
static_assert(sizeof(NoteExpressionValueEvent) == 16 && alignof(NoteExpressionValueEvent) == 4);
#else
SAME_SIZE(NoteExpressionValueEvent, v3_event_note_expression_value);
#endif
SAME_OFFSET(NoteExpressionValueEvent, typeId, v3_event_note_expression_value, type_id);
SAME_OFFSET(NoteExpressionValueEvent, noteId, v3_event_note_expression_value, note_id);
SAME_OFFSET(NoteExpressionValueEvent, value, v3_event_note_expression_value, value);
SAME_SIZE(ChordEvent, v3_event_chord);
SAME_OFFSET(ChordEvent, root, v3_event_chord, root);
SAME_OFFSET(ChordEvent, bassNote, v3_event_chord, bass_note);
SAME_OFFSET(ChordEvent, mask, v3_event_chord, mask);
SAME_OFFSET(ChordEvent, textLen, v3_event_chord, text_len);
SAME_OFFSET(ChordEvent, text, v3_event_chord, text);
SAME_SIZE(ScaleEvent, v3_event_scale);
SAME_OFFSET(ScaleEvent, root, v3_event_scale, root);
SAME_OFFSET(ScaleEvent, mask, v3_event_scale, mask);
SAME_OFFSET(ScaleEvent, textLen, v3_event_scale, text_len);
SAME_OFFSET(ScaleEvent, text, v3_event_scale, text);
SAME_SIZE(LegacyMIDICCOutEvent, v3_event_legacy_midi_cc_out);
SAME_OFFSET(LegacyMIDICCOutEvent, controlNumber, v3_event_legacy_midi_cc_out, cc_number);
SAME_OFFSET(LegacyMIDICCOutEvent, channel, v3_event_legacy_midi_cc_out, channel);
SAME_OFFSET(LegacyMIDICCOutEvent, value, v3_event_legacy_midi_cc_out, value);
SAME_OFFSET(LegacyMIDICCOutEvent, value2, v3_event_legacy_midi_cc_out, value2);

SAME_OFFSET(Event, busIndex, v3_event, bus_index);
SAME_OFFSET(Event, sampleOffset, v3_event, sample_offset);
SAME_OFFSET(Event, ppqPosition, v3_event, ppq_position);
SAME_OFFSET(Event, flags, v3_event, flags);
SAME_OFFSET(Event, type, v3_event, type);
// With the 4-aligned note-expression events the union of a 32-bit Windows
// Event starts at 20 and the Event takes 40 bytes, where travesty says 24 and 48.
#if SMTG_OS_WINDOWS && !SMTG_PLATFORM_64
static_assert(sizeof(Event) == 40 && offsetof(Event, noteOn) == 20 && offsetof(Event, data) == 20);
#else
SAME_SIZE(Event, v3_event);
SAME_OFFSET(Event, noteOn, v3_event, note_on);
SAME_OFFSET(Event, data, v3_event, data);
#endif

// ---- IIDs -----------------------------------------------------------------

struct IidPair
{
    const char* name;
    const int8* ours;
    const uint8_t* theirs;
};

TEST(TravestyCrossCheck, EveryCommonIidIsTheSame)
{
    const IidPair pairs[] = {
        {"FUnknown", FUnknown::iid, v3_funknown_iid},
        {"IPluginBase", IPluginBase::iid, v3_plugin_base_iid},
        {"IPluginFactory", IPluginFactory::iid, v3_plugin_factory_iid},
        {"IPluginFactory2", IPluginFactory2::iid, v3_plugin_factory_2_iid},
        {"IPluginFactory3", IPluginFactory3::iid, v3_plugin_factory_3_iid},
        {"IComponent", IComponent::iid, v3_component_iid},
        {"IAudioProcessor", IAudioProcessor::iid, v3_audio_processor_iid},
        {"IProcessContextRequirements", IProcessContextRequirements::iid,
         v3_process_context_requirements_iid},
        {"IConnectionPoint", IConnectionPoint::iid, v3_connection_point_iid},
        {"IMessage", IMessage::iid, v3_message_iid},
        {"IAttributeList", IAttributeList::iid, v3_attribute_list_iid},
        {"IHostApplication", IHostApplication::iid, v3_host_application_iid},
        {"IBStream", IBStream::iid, v3_bstream_iid},
        {"IParameterChanges", IParameterChanges::iid, v3_param_changes_iid},
        {"IParamValueQueue", IParamValueQueue::iid, v3_param_value_queue_iid},
        {"IEventList", IEventList::iid, v3_event_list_iid},
        {"IEditController", IEditController::iid, v3_edit_controller_iid},
        {"IComponentHandler", IComponentHandler::iid, v3_component_handler_iid},
        {"IComponentHandler2", IComponentHandler2::iid, v3_component_handler2_iid},
        {"IMidiMapping", IMidiMapping::iid, v3_midi_mapping_iid},
        {"IUnitInfo", IUnitInfo::iid, v3_unit_information_iid},
        {"IPlugView", IPlugView::iid, v3_plugin_view_iid},
        {"IPlugFrame", IPlugFrame::iid, v3_plugin_frame_iid},
        {"IParameterFinder", IParameterFinder::iid, v3_plugin_view_parameter_finder_iid},
        {"IPlugViewContentScaleSupport", IPlugViewContentScaleSupport::iid,
         v3_plugin_view_content_scale_iid},
        {"IRunLoop", Linux::IRunLoop::iid, v3_run_loop_iid},
        {"IEventHandler", Linux::IEventHandler::iid, v3_event_handler_iid},
        {"ITimerHandler", Linux::ITimerHandler::iid, v3_timer_handler_iid},
    };
    for (const IidPair& pair : pairs)
        EXPECT_EQ(0, std::memcmp(pair.ours, pair.theirs, sizeof(TUID))) << pair.name;
}

// ---- result codes and constants --------------------------------------------

TEST(TravestyCrossCheck, ResultCodesAreTheSame)
{
    EXPECT_EQ(static_cast<int32>(V3_NO_INTERFACE), kNoInterface);
    EXPECT_EQ(static_cast<int32>(V3_OK), kResultOk);
    EXPECT_EQ(static_cast<int32>(V3_TRUE), kResultTrue);
    EXPECT_EQ(static_cast<int32>(V3_FALSE), kResultFalse);
    EXPECT_EQ(static_cast<int32>(V3_INVALID_ARG), kInvalidArgument);
    EXPECT_EQ(static_cast<int32>(V3_NOT_IMPLEMENTED), kNotImplemented);
    EXPECT_EQ(static_cast<int32>(V3_INTERNAL_ERR), kInternalError);
    EXPECT_EQ(static_cast<int32>(V3_NOT_INITIALIZED), kNotInitialized);
    EXPECT_EQ(static_cast<int32>(V3_NOMEM), kOutOfMemory);
}

struct ConstantPair
{
    const char* name;
    int64_t ours;
    int64_t theirs;
};

TEST(TravestyCrossCheck, CommonConstantsAreTheSame)
{
    const ConstantPair pairs[] = {
        {"kAudio", kAudio, V3_AUDIO},
        {"kEvent", kEvent, V3_EVENT},
        {"kInput", kInput, V3_INPUT},
        {"kOutput", kOutput, V3_OUTPUT},
        {"kMain", kMain, V3_MAIN},
        {"kAux", kAux, V3_AUX},
        {"kDefaultActive", BusInfo::kDefaultActive, V3_DEFAULT_ACTIVE},
        {"kIsControlVoltage", BusInfo::kIsControlVoltage, V3_IS_CONTROL_VOLTAGE},
        {"kSimple", kSimple, V3_SIMPLE},
        {"kAdvanced", kAdvanced, V3_ADVANCED},
        {"kOfflineProcessing", kOfflineProcessing, V3_OFFLINE_PROCESSING},
        {"kRealtime", kRealtime, V3_REALTIME},
        {"kPrefetch", kPrefetch, V3_PREFETCH},
        {"kOffline", kOffline, V3_OFFLINE},
        {"kSample32", kSample32, V3_SAMPLE_32},
        {"kSample64", kSample64, V3_SAMPLE_64},
        {"kDistributable", kDistributable, V3_DISTRIBUTABLE},
        {"kSimpleModeSupported", kSimpleModeSupported, V3_SIMPLE_MODE},
        {"kSpeakerL", static_cast<int64_t>(kSpeakerL), V3_SPEAKER_L},
        {"kSpeakerR", static_cast<int64_t>(kSpeakerR), V3_SPEAKER_R},
        {"kSpeakerC", static_cast<int64_t>(kSpeakerC), V3_SPEAKER_C},
        {"kSpeakerM", static_cast<int64_t>(kSpeakerM), V3_SPEAKER_M},
        {"kIBSeekSet", IBStream::kIBSeekSet, V3_SEEK_SET},
        {"kIBSeekCur", IBStream::kIBSeekCur, V3_SEEK_CUR},
        {"kIBSeekEnd", IBStream::kIBSeekEnd, V3_SEEK_END},
        {"kCanAutomate", ParameterInfo::kCanAutomate, V3_PARAM_CAN_AUTOMATE},
        {"kIsReadOnly", ParameterInfo::kIsReadOnly, V3_PARAM_READ_ONLY},
        {"kIsWrapAround", ParameterInfo::kIsWrapAround, V3_PARAM_WRAP_AROUND},
        {"kIsList", ParameterInfo::kIsList, V3_PARAM_IS_LIST},
        {"kIsHidden", ParameterInfo::kIsHidden, V3_PARAM_IS_HIDDEN},
        {"kIsProgramChange", ParameterInfo::kIsProgramChange, V3_PARAM_PROGRAM_CHANGE},
        {"kIsBypass", ParameterInfo::kIsBypass, V3_PARAM_IS_BYPASS},
        {"kReloadComponent", kReloadComponent, V3_RESTART_RELOAD_COMPONENT},
        {"kIoChanged", kIoChanged, V3_RESTART_IO_CHANGED},
        {"kParamValuesChanged", kParamValuesChanged, V3_RESTART_PARAM_VALUES_CHANGED},
        {"kLatencyChanged", kLatencyChanged, V3_RESTART_LATENCY_CHANGED},
        {"kParamTitlesChanged", kParamTitlesChanged, V3_RESTART_PARAM_TITLES_CHANGED},
        {"kMidiCCAssignmentChanged", kMidiCCAssignmentChanged,
         V3_RESTART_MIDI_CC_ASSIGNMENT_CHANGED},
        {"kNoteExpressionChanged", kNoteExpressionChanged, V3_RESTART_NOTE_EXPRESSION_CHANGED},
        {"kIoTitlesChanged", kIoTitlesChanged, V3_RESTART_IO_TITLES_CHANGED},
        {"kPrefetchableSupportChanged", kPrefetchableSupportChanged,
         V3_RESTART_PREFETCHABLE_SUPPORT_CHANGED},
        {"kRoutingInfoChanged", kRoutingInfoChanged, V3_RESTART_ROUTING_INFO_CHANGED},
        {"kIsLive", Event::kIsLive, V3_EVENT_IS_LIVE},
        {"kNoteOnEvent", Event::kNoteOnEvent, V3_EVENT_NOTE_ON},
        {"kNoteOffEvent", Event::kNoteOffEvent, V3_EVENT_NOTE_OFF},
        {"kDataEvent", Event::kDataEvent, V3_EVENT_DATA},
        {"kPolyPressureEvent", Event::kPolyPressureEvent, V3_EVENT_POLY_PRESSURE},
        {"kNoteExpressionValueEvent", Event::kNoteExpressionValueEvent, V3_EVENT_NOTE_EXP_VALUE},
        {"kNoteExpressionTextEvent", Event::kNoteExpressionTextEvent, V3_EVENT_NOTE_EXP_TEXT},
        {"kChordEvent", Event::kChordEvent, V3_EVENT_CHORD},
        {"kScaleEvent", Event::kScaleEvent, V3_EVENT_SCALE},
        {"kLegacyMIDICCOutEvent", Event::kLegacyMIDICCOutEvent, V3_EVENT_LEGACY_MIDI_CC_OUT},
        {"kPlaying", ProcessContext::kPlaying, V3_PROCESS_CTX_PLAYING},
        {"kCycleActive", ProcessContext::kCycleActive, V3_PROCESS_CTX_CYCLE_ACTIVE},
        {"kRecording", ProcessContext::kRecording, V3_PROCESS_CTX_RECORDING},
        {"kSystemTimeValid", ProcessContext::kSystemTimeValid, V3_PROCESS_CTX_SYSTEM_TIME_VALID},
        {"kProjectTimeMusicValid", ProcessContext::kProjectTimeMusicValid,
         V3_PROCESS_CTX_PROJECT_TIME_VALID},
        {"kTempoValid", ProcessContext::kTempoValid, V3_PROCESS_CTX_TEMPO_VALID},
        {"kBarPositionValid", ProcessContext::kBarPositionValid, V3_PROCESS_CTX_BAR_POSITION_VALID},
        {"kCycleValid", ProcessContext::kCycleValid, V3_PROCESS_CTX_CYCLE_VALID},
        {"kTimeSigValid", ProcessContext::kTimeSigValid, V3_PROCESS_CTX_TIME_SIG_VALID},
        {"kSmpteValid", ProcessContext::kSmpteValid, V3_PROCESS_CTX_SMPTE_VALID},
        {"kClockValid", ProcessContext::kClockValid, V3_PROCESS_CTX_NEXT_CLOCK_VALID},
        {"kContTimeValid", ProcessContext::kContTimeValid, V3_PROCESS_CTX_CONT_TIME_VALID},
        {"kChordValid", ProcessContext::kChordValid, V3_PROCESS_CTX_CHORD_VALID},
        {"kNeedSystemTime", IProcessContextRequirements::kNeedSystemTime,
         V3_PROCESS_CTX_NEED_SYSTEM_TIME},
        {"kNeedContinousTimeSamples", IProcessContextRequirements::kNeedContinousTimeSamples,
         V3_PROCESS_CTX_NEED_CONTINUOUS_TIME},
        {"kNeedProjectTimeMusic", IProcessContextRequirements::kNeedProjectTimeMusic,
         V3_PROCESS_CTX_NEED_PROJECT_TIME},
        {"kNeedBarPositionMusic", IProcessContextRequirements::kNeedBarPositionMusic,
         V3_PROCESS_CTX_NEED_BAR_POSITION},
        {"kNeedCycleMusic", IProcessContextRequirements::kNeedCycleMusic,
         V3_PROCESS_CTX_NEED_CYCLE},
        {"kNeedSamplesToNextClock", IProcessContextRequirements::kNeedSamplesToNextClock,
         V3_PROCESS_CTX_NEED_NEXT_CLOCK},
        {"kNeedTempo", IProcessContextRequirements::kNeedTempo, V3_PROCESS_CTX_NEED_TEMPO},
        {"kNeedTimeSignature", IProcessContextRequirements::kNeedTimeSignature,
         V3_PROCESS_CTX_NEED_TIME_SIG},
        {"kNeedChord", IProcessContextRequirements::kNeedChord, V3_PROCESS_CTX_NEED_CHORD},
        {"kNeedFrameRate", IProcessContextRequirements::kNeedFrameRate,
         V3_PROCESS_CTX_NEED_FRAME_RATE},
        {"kNeedTransportState", IProcessContextRequirements::kNeedTransportState,
         V3_PROCESS_CTX_NEED_TRANSPORT_STATE},
    };
    for (const ConstantPair& pair : pairs)
        EXPECT_EQ(pair.theirs, pair.ours) << pair.name;
}

} // namespace
