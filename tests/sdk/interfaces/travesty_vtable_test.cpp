// Vtable order and argument passing: small objects implement our C++
// interfaces, and each method is called once through the function tables of
// the clean-room C declarations (dpf-source "travesty"). Each method records
// its slot and arguments and returns a value derived from its slot, so a
// shifted slot, a lost argument or a wrong return type shows.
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
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstplugview.h"
#include "pluginterfaces/vst/ivstunits.h"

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

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// What the last call reached and what it was given.
struct Record
{
    int slot = -1;
    int64 i[4] = {};
    double d = 0;
    float f = 0;
    const void* p[2] = {};
};

// Answers the three FUnknown slots; derived probes add the interface's own.
template <class I>
class Probe : public I
{
public:
    Record rec;

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        return hit(0, iid, obj);
    }
    uint32 PLUGIN_API addRef() override { return static_cast<uint32>(hit(1)); }
    uint32 PLUGIN_API release() override { return static_cast<uint32>(hit(2)); }

    // The C view of this object: its address, whose first word is the vptr.
    void* self() { return static_cast<I*>(this); }
    template <class Table>
    Table& table()
    {
        return **static_cast<Table**>(self());
    }
    // A pointer value that a method returns, so the caller can recognise it.
    template <class T>
    T* sentinel()
    {
        return reinterpret_cast<T*>(&rec);
    }

protected:
    int32 hit(int slot, const void* p0 = nullptr, const void* p1 = nullptr)
    {
        rec = Record{};
        rec.slot = slot;
        rec.p[0] = p0;
        rec.p[1] = p1;
        return 100 + slot;
    }
    int32 hitInts(int slot, int64 a, int64 b = 0, int64 c = 0, int64 d = 0)
    {
        const int32 r = hit(slot);
        rec.i[0] = a, rec.i[1] = b, rec.i[2] = c, rec.i[3] = d;
        return r;
    }
};

template <class T>
struct Single
{
    v3_funknown unknown;
    T own;
};

// Calls slot 0..2 through travesty's v3_funknown.
template <class P>
void expectUnknownSlots(P& probe)
{
    auto& unknown = probe.template table<v3_funknown>();
    void* out = nullptr;
    EXPECT_EQ(100, unknown.query_interface(probe.self(), v3_funknown_iid, &out));
    EXPECT_EQ(0, probe.rec.slot);
    EXPECT_EQ(static_cast<const void*>(v3_funknown_iid), probe.rec.p[0]);
    EXPECT_EQ(static_cast<const void*>(&out), probe.rec.p[1]);
    EXPECT_EQ(101u, unknown.ref(probe.self()));
    EXPECT_EQ(1, probe.rec.slot);
    EXPECT_EQ(102u, unknown.unref(probe.self()));
    EXPECT_EQ(2, probe.rec.slot);
}

#define EXPECT_SLOT(probe, n, call)                                                                \
    do                                                                                             \
    {                                                                                              \
        EXPECT_EQ(100 + (n), (call));                                                              \
        EXPECT_EQ((n), (probe).rec.slot);                                                          \
    } while (0)

// ---- factory ----------------------------------------------------------------

class FactoryProbe : public Probe<IPluginFactory3>
{
public:
    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override { return hit(3, info); }
    int32 PLUGIN_API countClasses() override { return hit(4); }
    tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override
    {
        const int32 r = hitInts(5, index);
        rec.p[0] = info;
        return r;
    }
    tresult PLUGIN_API createInstance(FIDString cid, FIDString _iid, void** obj) override
    {
        const int32 r = hit(6, cid, _iid);
        rec.i[0] = obj != nullptr;
        return r;
    }
    tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override
    {
        const int32 r = hitInts(7, index);
        rec.p[0] = info;
        return r;
    }
    tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) override
    {
        const int32 r = hitInts(8, index);
        rec.p[0] = info;
        return r;
    }
    tresult PLUGIN_API setHostContext(FUnknown* context) override { return hit(9, context); }
};

struct FactoryTable
{
    v3_funknown unknown;
    v3_plugin_factory v1;
    v3_plugin_factory_2 v2;
    v3_plugin_factory_3 v3;
};

TEST(TravestyVtable, PluginFactory3)
{
    FactoryProbe probe;
    expectUnknownSlots(probe);
    auto& t = probe.table<FactoryTable>();
    v3_factory_info info;
    v3_class_info_3 info3;
    void* obj = nullptr;
    EXPECT_SLOT(probe, 3, t.v1.get_factory_info(probe.self(), &info));
    EXPECT_EQ(static_cast<const void*>(&info), probe.rec.p[0]);
    EXPECT_SLOT(probe, 4, t.v1.num_classes(probe.self()));
    v3_class_info info1;
    v3_class_info_2 info2;
    EXPECT_SLOT(probe, 5, t.v1.get_class_info(probe.self(), 42, &info1));
    EXPECT_EQ(42, probe.rec.i[0]);
    EXPECT_EQ(static_cast<const void*>(&info1), probe.rec.p[0]);
    EXPECT_SLOT(probe, 6,
                t.v1.create_instance(probe.self(), v3_component_iid, v3_audio_processor_iid, &obj));
    EXPECT_EQ(static_cast<const void*>(v3_component_iid), probe.rec.p[0]);
    EXPECT_EQ(static_cast<const void*>(v3_audio_processor_iid), probe.rec.p[1]);
    EXPECT_EQ(1, probe.rec.i[0]);
    EXPECT_SLOT(probe, 7, t.v2.get_class_info_2(probe.self(), 1, &info2));
    EXPECT_EQ(static_cast<const void*>(&info2), probe.rec.p[0]);
    EXPECT_SLOT(probe, 8, t.v3.get_class_info_utf16(probe.self(), 7, &info3));
    EXPECT_EQ(7, probe.rec.i[0]);
    EXPECT_EQ(static_cast<const void*>(&info3), probe.rec.p[0]);
    EXPECT_SLOT(probe, 9,
                t.v3.set_host_context(probe.self(), reinterpret_cast<v3_funknown**>(&probe.rec)));
    EXPECT_EQ(static_cast<const void*>(&probe.rec), probe.rec.p[0]);
}

// ---- component and processor --------------------------------------------------

template <class I>
class PluginBaseProbe : public Probe<I>
{
public:
    tresult PLUGIN_API initialize(FUnknown* context) override { return this->hit(3, context); }
    tresult PLUGIN_API terminate() override { return this->hit(4); }
};

class ComponentProbe : public PluginBaseProbe<IComponent>
{
public:
    tresult PLUGIN_API getControllerClassId(TUID classId) override { return hit(5, classId); }
    tresult PLUGIN_API setIoMode(IoMode mode) override { return hitInts(6, mode); }
    int32 PLUGIN_API getBusCount(MediaType type, BusDirection dir) override
    {
        return hitInts(7, type, dir);
    }
    tresult PLUGIN_API getBusInfo(MediaType type, BusDirection dir, int32 index,
                                  BusInfo& bus) override
    {
        const int32 r = hitInts(8, type, dir, index);
        rec.p[0] = &bus;
        return r;
    }
    tresult PLUGIN_API getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override
    {
        return hit(9, &inInfo, &outInfo);
    }
    tresult PLUGIN_API activateBus(MediaType type, BusDirection dir, int32 index,
                                   TBool state) override
    {
        return hitInts(10, type, dir, index, state);
    }
    tresult PLUGIN_API setActive(TBool state) override { return hitInts(11, state); }
    tresult PLUGIN_API setState(IBStream* state) override { return hit(12, state); }
    tresult PLUGIN_API getState(IBStream* state) override { return hit(13, state); }
};

struct ComponentTable
{
    v3_funknown unknown;
    v3_plugin_base base;
    v3_component own;
};

TEST(TravestyVtable, Component)
{
    ComponentProbe probe;
    expectUnknownSlots(probe);
    auto& t = probe.table<ComponentTable>();
    v3_tuid cid;
    v3_bus_info bus;
    v3_routing_info in, out;
    EXPECT_SLOT(probe, 3,
                t.base.initialize(probe.self(), reinterpret_cast<v3_funknown**>(&probe.rec)));
    EXPECT_EQ(static_cast<const void*>(&probe.rec), probe.rec.p[0]);
    EXPECT_SLOT(probe, 4, t.base.terminate(probe.self()));
    EXPECT_SLOT(probe, 5, t.own.get_controller_class_id(probe.self(), cid));
    EXPECT_EQ(static_cast<const void*>(cid), probe.rec.p[0]);
    EXPECT_SLOT(probe, 6, t.own.set_io_mode(probe.self(), V3_OFFLINE_PROCESSING));
    EXPECT_EQ(kOfflineProcessing, probe.rec.i[0]);
    EXPECT_SLOT(probe, 7, t.own.get_bus_count(probe.self(), V3_EVENT, V3_OUTPUT));
    EXPECT_EQ(kEvent, probe.rec.i[0]);
    EXPECT_EQ(kOutput, probe.rec.i[1]);
    EXPECT_SLOT(probe, 8, t.own.get_bus_info(probe.self(), V3_AUDIO, V3_OUTPUT, 3, &bus));
    EXPECT_EQ(3, probe.rec.i[2]);
    EXPECT_EQ(static_cast<const void*>(&bus), probe.rec.p[0]);
    EXPECT_SLOT(probe, 9, t.own.get_routing_info(probe.self(), &in, &out));
    EXPECT_EQ(static_cast<const void*>(&out), probe.rec.p[1]);
    EXPECT_SLOT(probe, 10, t.own.activate_bus(probe.self(), V3_AUDIO, V3_INPUT, 2, 1));
    EXPECT_EQ(2, probe.rec.i[2]);
    EXPECT_EQ(1, probe.rec.i[3]);
    EXPECT_SLOT(probe, 11, t.own.set_active(probe.self(), 1));
    EXPECT_EQ(1, probe.rec.i[0]);
    EXPECT_SLOT(probe, 12, t.own.set_state(probe.self(), nullptr));
    EXPECT_SLOT(probe, 13, t.own.get_state(probe.self(), nullptr));
}

class AudioProcessorProbe : public Probe<IAudioProcessor>
{
public:
    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                          SpeakerArrangement* outputs, int32 numOuts) override
    {
        const int32 r = hitInts(3, numIns, numOuts);
        rec.p[0] = inputs, rec.p[1] = outputs;
        return r;
    }
    tresult PLUGIN_API getBusArrangement(BusDirection dir, int32 index,
                                         SpeakerArrangement& arr) override
    {
        const int32 r = hitInts(4, dir, index);
        rec.p[0] = &arr;
        return r;
    }
    tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) override
    {
        return hitInts(5, symbolicSampleSize);
    }
    uint32 PLUGIN_API getLatencySamples() override { return static_cast<uint32>(hit(6)); }
    tresult PLUGIN_API setupProcessing(ProcessSetup& setup) override { return hit(7, &setup); }
    tresult PLUGIN_API setProcessing(TBool state) override { return hitInts(8, state); }
    tresult PLUGIN_API process(ProcessData& data) override { return hit(9, &data); }
    uint32 PLUGIN_API getTailSamples() override { return static_cast<uint32>(hit(10)); }
};

TEST(TravestyVtable, AudioProcessor)
{
    AudioProcessorProbe probe;
    expectUnknownSlots(probe);
    auto& t = probe.table<Single<v3_audio_processor>>().own;
    v3_speaker_arrangement ins[1], outs[2], arr;
    v3_process_setup setup;
    v3_process_data data;
    EXPECT_SLOT(probe, 3, t.set_bus_arrangements(probe.self(), ins, 1, outs, 2));
    EXPECT_EQ(1, probe.rec.i[0]);
    EXPECT_EQ(2, probe.rec.i[1]);
    EXPECT_EQ(static_cast<const void*>(outs), probe.rec.p[1]);
    EXPECT_SLOT(probe, 4, t.get_bus_arrangement(probe.self(), V3_OUTPUT, 5, &arr));
    EXPECT_EQ(5, probe.rec.i[1]);
    EXPECT_EQ(static_cast<const void*>(&arr), probe.rec.p[0]);
    EXPECT_SLOT(probe, 5, t.can_process_sample_size(probe.self(), V3_SAMPLE_64));
    EXPECT_EQ(kSample64, probe.rec.i[0]);
    EXPECT_SLOT(probe, 6, static_cast<int>(t.get_latency_samples(probe.self())));
    EXPECT_SLOT(probe, 7, t.setup_processing(probe.self(), &setup));
    EXPECT_EQ(static_cast<const void*>(&setup), probe.rec.p[0]);
    EXPECT_SLOT(probe, 8, t.set_processing(probe.self(), 1));
    EXPECT_SLOT(probe, 9, t.process(probe.self(), &data));
    EXPECT_EQ(static_cast<const void*>(&data), probe.rec.p[0]);
    EXPECT_SLOT(probe, 10, static_cast<int>(t.get_tail_samples(probe.self())));
}

class ContextRequirementsProbe : public Probe<IProcessContextRequirements>
{
public:
    uint32 PLUGIN_API getProcessContextRequirements() override
    {
        return static_cast<uint32>(hit(3));
    }
};

TEST(TravestyVtable, ProcessContextRequirements)
{
    ContextRequirementsProbe probe;
    expectUnknownSlots(probe);
    auto& t = probe.table<Single<v3_process_context_requirements>>().own;
    EXPECT_SLOT(probe, 3, static_cast<int>(t.get_process_context_requirements(probe.self())));
}

// ---- messages ---------------------------------------------------------------

class ConnectionPointProbe : public Probe<IConnectionPoint>
{
public:
    tresult PLUGIN_API connect(IConnectionPoint* other) override { return hit(3, other); }
    tresult PLUGIN_API disconnect(IConnectionPoint* other) override { return hit(4, other); }
    tresult PLUGIN_API notify(IMessage* message) override { return hit(5, message); }
};

TEST(TravestyVtable, ConnectionPoint)
{
    ConnectionPointProbe probe;
    expectUnknownSlots(probe);
    auto& t = probe.table<Single<v3_connection_point>>().own;
    auto* other = reinterpret_cast<v3_connection_point**>(&probe.rec);
    EXPECT_SLOT(probe, 3, t.connect(probe.self(), other));
    EXPECT_EQ(static_cast<const void*>(other), probe.rec.p[0]);
    EXPECT_SLOT(probe, 4, t.disconnect(probe.self(), other));
    EXPECT_SLOT(probe, 5, t.notify(probe.self(), nullptr));
}

class MessageProbe : public Probe<IMessage>
{
public:
    FIDString PLUGIN_API getMessageID() override
    {
        hit(3);
        return "TextMessage";
    }
    void PLUGIN_API setMessageID(FIDString id) override { hit(4, id); }
    IAttributeList* PLUGIN_API getAttributes() override
    {
        hit(5);
        return sentinel<IAttributeList>();
    }
};

TEST(TravestyVtable, Message)
{
    MessageProbe probe;
    expectUnknownSlots(probe);
    auto& t = probe.table<Single<v3_message>>().own;
    EXPECT_STREQ("TextMessage", t.get_message_id(probe.self()));
    EXPECT_EQ(3, probe.rec.slot);
    const char* id = "id";
    t.set_message_id(probe.self(), id);
    EXPECT_EQ(4, probe.rec.slot);
    EXPECT_EQ(static_cast<const void*>(id), probe.rec.p[0]);
    EXPECT_EQ(static_cast<void*>(&probe.rec), static_cast<void*>(t.get_attributes(probe.self())));
    EXPECT_EQ(5, probe.rec.slot);
}

class AttributeListProbe : public Probe<IAttributeList>
{
public:
    tresult PLUGIN_API setInt(AttrID id, int64 value) override
    {
        const int32 r = hitInts(3, value);
        rec.p[0] = id;
        return r;
    }
    tresult PLUGIN_API getInt(AttrID id, int64& value) override { return hit(4, id, &value); }
    tresult PLUGIN_API setFloat(AttrID id, double value) override
    {
        const int32 r = hit(5, id);
        rec.d = value;
        return r;
    }
    tresult PLUGIN_API getFloat(AttrID id, double& value) override { return hit(6, id, &value); }
    tresult PLUGIN_API setString(AttrID id, const TChar* string) override
    {
        return hit(7, id, string);
    }
    tresult PLUGIN_API getString(AttrID id, TChar* string, uint32 sizeInBytes) override
    {
        const int32 r = hitInts(8, sizeInBytes);
        rec.p[0] = id, rec.p[1] = string;
        return r;
    }
    tresult PLUGIN_API setBinary(AttrID id, const void* data, uint32 sizeInBytes) override
    {
        const int32 r = hitInts(9, sizeInBytes);
        rec.p[0] = id, rec.p[1] = data;
        return r;
    }
    tresult PLUGIN_API getBinary(AttrID id, const void*& data, uint32& sizeInBytes) override
    {
        const int32 r = hit(10, &data, &sizeInBytes);
        rec.i[0] = id != nullptr;
        return r;
    }
};

TEST(TravestyVtable, AttributeList)
{
    AttributeListProbe probe;
    expectUnknownSlots(probe);
    auto& t = probe.table<Single<v3_attribute_list>>().own;
    const char* key = "Text";
    int64_t i = 0;
    double d = 0;
    int16_t text[4] = {};
    const void* data = nullptr;
    uint32_t size = 0;
    EXPECT_SLOT(probe, 3, t.set_int(probe.self(), key, 0x123456789ALL));
    EXPECT_EQ(0x123456789ALL, probe.rec.i[0]);
    EXPECT_EQ(static_cast<const void*>(key), probe.rec.p[0]);
    EXPECT_SLOT(probe, 4, t.get_int(probe.self(), key, &i));
    EXPECT_EQ(static_cast<const void*>(&i), probe.rec.p[1]);
    EXPECT_SLOT(probe, 5, t.set_float(probe.self(), key, 2.5));
    EXPECT_EQ(2.5, probe.rec.d);
    EXPECT_SLOT(probe, 6, t.get_float(probe.self(), key, &d));
    EXPECT_EQ(static_cast<const void*>(&d), probe.rec.p[1]);
    EXPECT_SLOT(probe, 7, t.set_string(probe.self(), key, text));
    EXPECT_EQ(static_cast<const void*>(text), probe.rec.p[1]);
    EXPECT_SLOT(probe, 8, t.get_string(probe.self(), key, text, sizeof text));
    EXPECT_EQ(8, probe.rec.i[0]);
    EXPECT_SLOT(probe, 9, t.set_binary(probe.self(), key, text, 3));
    EXPECT_EQ(3, probe.rec.i[0]);
    EXPECT_SLOT(probe, 10, t.get_binary(probe.self(), key, &data, &size));
    EXPECT_EQ(static_cast<const void*>(&data), probe.rec.p[0]);
    EXPECT_EQ(static_cast<const void*>(&size), probe.rec.p[1]);
}

class HostApplicationProbe : public Probe<IHostApplication>
{
public:
    tresult PLUGIN_API getName(String128 name) override { return hit(3, name); }
    tresult PLUGIN_API createInstance(TUID cid, TUID _iid, void** obj) override
    {
        const int32 r = hit(4, cid, _iid);
        rec.i[0] = obj != nullptr;
        return r;
    }
};

TEST(TravestyVtable, HostApplication)
{
    HostApplicationProbe probe;
    expectUnknownSlots(probe);
    auto& t = probe.table<Single<v3_host_application>>().own;
    v3_str_128 name;
    v3_tuid cid = {}, iid = {};
    void* obj = nullptr;
    EXPECT_SLOT(probe, 3, t.get_name(probe.self(), name));
    EXPECT_EQ(static_cast<const void*>(name), probe.rec.p[0]);
    EXPECT_SLOT(probe, 4, t.create_instance(probe.self(), cid, iid, &obj));
    EXPECT_EQ(static_cast<const void*>(iid), probe.rec.p[1]);
    EXPECT_EQ(1, probe.rec.i[0]);
}

// ---- streams, parameter changes, events -------------------------------------

class StreamProbe : public Probe<IBStream>
{
public:
    tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        const int32 r = hitInts(3, numBytes);
        rec.p[0] = buffer, rec.p[1] = numBytesRead;
        return r;
    }
    tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        const int32 r = hitInts(4, numBytes);
        rec.p[0] = buffer, rec.p[1] = numBytesWritten;
        return r;
    }
    tresult PLUGIN_API seek(int64 pos, int32 mode, int64* result) override
    {
        const int32 r = hitInts(5, pos, mode);
        rec.p[0] = result;
        return r;
    }
    tresult PLUGIN_API tell(int64* pos) override { return hit(6, pos); }
};

TEST(TravestyVtable, Stream)
{
    StreamProbe probe;
    expectUnknownSlots(probe);
    auto& t = probe.table<Single<v3_bstream>>().own;
    char buffer[8];
    int32_t count = 0;
    int64_t pos = 0;
    EXPECT_SLOT(probe, 3, t.read(probe.self(), buffer, 8, &count));
    EXPECT_EQ(8, probe.rec.i[0]);
    EXPECT_EQ(static_cast<const void*>(&count), probe.rec.p[1]);
    EXPECT_SLOT(probe, 4, t.write(probe.self(), buffer, 5, &count));
    EXPECT_EQ(5, probe.rec.i[0]);
    EXPECT_SLOT(probe, 5, t.seek(probe.self(), 0x100000003LL, V3_SEEK_END, &pos));
    EXPECT_EQ(0x100000003LL, probe.rec.i[0]);
    EXPECT_EQ(IBStream::kIBSeekEnd, probe.rec.i[1]);
    EXPECT_EQ(static_cast<const void*>(&pos), probe.rec.p[0]);
    EXPECT_SLOT(probe, 6, t.tell(probe.self(), &pos));
}

class ParameterChangesProbe : public Probe<IParameterChanges>
{
public:
    int32 PLUGIN_API getParameterCount() override { return hit(3); }
    IParamValueQueue* PLUGIN_API getParameterData(int32 index) override
    {
        hitInts(4, index);
        return sentinel<IParamValueQueue>();
    }
    IParamValueQueue* PLUGIN_API addParameterData(const ParamID& id, int32& index) override
    {
        hit(5, &id, &index);
        return sentinel<IParamValueQueue>();
    }
};

TEST(TravestyVtable, ParameterChanges)
{
    ParameterChangesProbe probe;
    expectUnknownSlots(probe);
    auto& t = probe.table<Single<v3_param_changes>>().own;
    v3_param_id id = 4;
    int32_t index = 0;
    EXPECT_SLOT(probe, 3, t.get_param_count(probe.self()));
    EXPECT_EQ(static_cast<void*>(&probe.rec),
              static_cast<void*>(t.get_param_data(probe.self(), 9)));
    EXPECT_EQ(4, probe.rec.slot);
    EXPECT_EQ(9, probe.rec.i[0]);
    EXPECT_EQ(static_cast<void*>(&probe.rec),
              static_cast<void*>(t.add_param_data(probe.self(), &id, &index)));
    EXPECT_EQ(5, probe.rec.slot);
    EXPECT_EQ(static_cast<const void*>(&id), probe.rec.p[0]);
    EXPECT_EQ(static_cast<const void*>(&index), probe.rec.p[1]);
}

class ParamValueQueueProbe : public Probe<IParamValueQueue>
{
public:
    ParamID PLUGIN_API getParameterId() override { return static_cast<ParamID>(hit(3)); }
    int32 PLUGIN_API getPointCount() override { return hit(4); }
    tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) override
    {
        const int32 r = hitInts(5, index);
        rec.p[0] = &sampleOffset, rec.p[1] = &value;
        return r;
    }
    tresult PLUGIN_API addPoint(int32 sampleOffset, ParamValue value, int32& index) override
    {
        const int32 r = hitInts(6, sampleOffset);
        rec.d = value;
        rec.p[0] = &index;
        return r;
    }
};

TEST(TravestyVtable, ParamValueQueue)
{
    ParamValueQueueProbe probe;
    expectUnknownSlots(probe);
    auto& t = probe.table<Single<v3_param_value_queue>>().own;
    int32_t offset = 0, index = 0;
    double value = 0;
    EXPECT_SLOT(probe, 3, static_cast<int>(t.get_param_id(probe.self())));
    EXPECT_SLOT(probe, 4, t.get_point_count(probe.self()));
    EXPECT_SLOT(probe, 5, t.get_point(probe.self(), 2, &offset, &value));
    EXPECT_EQ(2, probe.rec.i[0]);
    EXPECT_EQ(static_cast<const void*>(&value), probe.rec.p[1]);
    EXPECT_SLOT(probe, 6, t.add_point(probe.self(), 17, 0.25, &index));
    EXPECT_EQ(17, probe.rec.i[0]);
    EXPECT_EQ(0.25, probe.rec.d);
    EXPECT_EQ(static_cast<const void*>(&index), probe.rec.p[0]);
}

class EventListProbe : public Probe<IEventList>
{
public:
    int32 PLUGIN_API getEventCount() override { return hit(3); }
    tresult PLUGIN_API getEvent(int32 index, Event& e) override
    {
        const int32 r = hitInts(4, index);
        rec.p[0] = &e;
        return r;
    }
    tresult PLUGIN_API addEvent(Event& e) override { return hit(5, &e); }
};

TEST(TravestyVtable, EventList)
{
    EventListProbe probe;
    expectUnknownSlots(probe);
    auto& t = probe.table<Single<v3_event_list>>().own;
    v3_event e;
    EXPECT_SLOT(probe, 3, static_cast<int>(t.get_event_count(probe.self())));
    EXPECT_SLOT(probe, 4, t.get_event(probe.self(), 6, &e));
    EXPECT_EQ(6, probe.rec.i[0]);
    EXPECT_EQ(static_cast<const void*>(&e), probe.rec.p[0]);
    EXPECT_SLOT(probe, 5, t.add_event(probe.self(), &e));
}

// ---- controller side ---------------------------------------------------------

class EditControllerProbe : public PluginBaseProbe<IEditController>
{
public:
    tresult PLUGIN_API setComponentState(IBStream* state) override { return hit(5, state); }
    tresult PLUGIN_API setState(IBStream* state) override { return hit(6, state); }
    tresult PLUGIN_API getState(IBStream* state) override { return hit(7, state); }
    int32 PLUGIN_API getParameterCount() override { return hit(8); }
    tresult PLUGIN_API getParameterInfo(int32 paramIndex, ParameterInfo& info) override
    {
        const int32 r = hitInts(9, paramIndex);
        rec.p[0] = &info;
        return r;
    }
    tresult PLUGIN_API getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                             String128 string) override
    {
        const int32 r = hitInts(10, id);
        rec.d = valueNormalized;
        rec.p[0] = string;
        return r;
    }
    tresult PLUGIN_API getParamValueByString(ParamID id, TChar* string,
                                             ParamValue& valueNormalized) override
    {
        const int32 r = hitInts(11, id);
        rec.p[0] = string, rec.p[1] = &valueNormalized;
        return r;
    }
    ParamValue PLUGIN_API normalizedParamToPlain(ParamID id, ParamValue valueNormalized) override
    {
        return doubleHit(12, id, valueNormalized);
    }
    ParamValue PLUGIN_API plainParamToNormalized(ParamID id, ParamValue plainValue) override
    {
        return doubleHit(13, id, plainValue);
    }
    ParamValue PLUGIN_API getParamNormalized(ParamID id) override { return doubleHit(14, id, 0); }
    tresult PLUGIN_API setParamNormalized(ParamID id, ParamValue value) override
    {
        const int32 r = hitInts(15, id);
        rec.d = value;
        return r;
    }
    tresult PLUGIN_API setComponentHandler(IComponentHandler* handler) override
    {
        return hit(16, handler);
    }
    IPlugView* PLUGIN_API createView(FIDString name) override
    {
        hit(17, name);
        return sentinel<IPlugView>();
    }

private:
    ParamValue doubleHit(int slot, ParamID id, ParamValue value)
    {
        hitInts(slot, id);
        rec.d = value;
        return 100.5 + slot;
    }
};

struct EditControllerTable
{
    v3_funknown unknown;
    v3_plugin_base base;
    v3_edit_controller own;
};

TEST(TravestyVtable, EditController)
{
    EditControllerProbe probe;
    expectUnknownSlots(probe);
    auto& base = probe.table<EditControllerTable>().base;
    auto& t = probe.table<EditControllerTable>().own;
    v3_param_info info;
    v3_str_128 text;
    double value = 0;
    EXPECT_SLOT(probe, 3, base.initialize(probe.self(), nullptr));
    EXPECT_SLOT(probe, 4, base.terminate(probe.self()));
    EXPECT_SLOT(probe, 5, t.set_component_state(probe.self(), nullptr));
    EXPECT_SLOT(probe, 6, t.set_state(probe.self(), nullptr));
    EXPECT_SLOT(probe, 7, t.get_state(probe.self(), nullptr));
    EXPECT_SLOT(probe, 8, t.get_parameter_count(probe.self()));
    EXPECT_SLOT(probe, 9, t.get_parameter_info(probe.self(), 3, &info));
    EXPECT_EQ(3, probe.rec.i[0]);
    EXPECT_EQ(static_cast<const void*>(&info), probe.rec.p[0]);
    EXPECT_SLOT(probe, 10, t.get_parameter_string_for_value(probe.self(), 4, 0.75, text));
    EXPECT_EQ(4, probe.rec.i[0]);
    EXPECT_EQ(0.75, probe.rec.d);
    EXPECT_EQ(static_cast<const void*>(text), probe.rec.p[0]);
    EXPECT_SLOT(probe, 11, t.get_parameter_value_for_string(probe.self(), 2, text, &value));
    EXPECT_EQ(static_cast<const void*>(&value), probe.rec.p[1]);
    EXPECT_EQ(112.5, t.normalised_parameter_to_plain(probe.self(), 0, 0.125));
    EXPECT_EQ(12, probe.rec.slot);
    EXPECT_EQ(0.125, probe.rec.d);
    EXPECT_EQ(113.5, t.plain_parameter_to_normalised(probe.self(), 3, 0.5));
    EXPECT_EQ(13, probe.rec.slot);
    EXPECT_EQ(3, probe.rec.i[0]);
    EXPECT_EQ(114.5, t.get_parameter_normalised(probe.self(), 4));
    EXPECT_EQ(14, probe.rec.slot);
    EXPECT_SLOT(probe, 15, t.set_parameter_normalised(probe.self(), 0, 0.625));
    EXPECT_EQ(0.625, probe.rec.d);
    EXPECT_SLOT(probe, 16, t.set_component_handler(probe.self(), nullptr));
    EXPECT_EQ(static_cast<void*>(&probe.rec),
              static_cast<void*>(t.create_view(probe.self(), "editor")));
    EXPECT_EQ(17, probe.rec.slot);
    EXPECT_STREQ("editor", static_cast<const char*>(probe.rec.p[0]));
}

class ComponentHandlerProbe : public Probe<IComponentHandler>
{
public:
    tresult PLUGIN_API beginEdit(ParamID id) override { return hitInts(3, id); }
    tresult PLUGIN_API performEdit(ParamID id, ParamValue valueNormalized) override
    {
        const int32 r = hitInts(4, id);
        rec.d = valueNormalized;
        return r;
    }
    tresult PLUGIN_API endEdit(ParamID id) override { return hitInts(5, id); }
    tresult PLUGIN_API restartComponent(int32 flags) override { return hitInts(6, flags); }
};

TEST(TravestyVtable, ComponentHandler)
{
    ComponentHandlerProbe probe;
    expectUnknownSlots(probe);
    auto& t = probe.table<Single<v3_component_handler>>().own;
    EXPECT_SLOT(probe, 3, t.begin_edit(probe.self(), 3));
    EXPECT_EQ(3, probe.rec.i[0]);
    EXPECT_SLOT(probe, 4, t.perform_edit(probe.self(), 4, 0.375));
    EXPECT_EQ(4, probe.rec.i[0]);
    EXPECT_EQ(0.375, probe.rec.d);
    EXPECT_SLOT(probe, 5, t.end_edit(probe.self(), 2));
    EXPECT_EQ(2, probe.rec.i[0]);
    EXPECT_SLOT(probe, 6, t.restart_component(probe.self(), V3_RESTART_PARAM_VALUES_CHANGED));
    EXPECT_EQ(kParamValuesChanged, probe.rec.i[0]);
}

class ComponentHandler2Probe : public Probe<IComponentHandler2>
{
public:
    tresult PLUGIN_API setDirty(TBool state) override { return hitInts(3, state); }
    tresult PLUGIN_API requestOpenEditor(FIDString name) override { return hit(4, name); }
    tresult PLUGIN_API startGroupEdit() override { return hit(5); }
    tresult PLUGIN_API finishGroupEdit() override { return hit(6); }
};

TEST(TravestyVtable, ComponentHandler2)
{
    ComponentHandler2Probe probe;
    expectUnknownSlots(probe);
    auto& t = probe.table<Single<v3_component_handler2>>().own;
    EXPECT_SLOT(probe, 3, t.set_dirty(probe.self(), 1));
    EXPECT_EQ(1, probe.rec.i[0]);
    EXPECT_SLOT(probe, 4, t.request_open_editor(probe.self(), "editor"));
    EXPECT_SLOT(probe, 5, t.start_group_edit(probe.self()));
    EXPECT_SLOT(probe, 6, t.finish_group_edit(probe.self()));
}

class MidiMappingProbe : public Probe<IMidiMapping>
{
public:
    tresult PLUGIN_API getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                   CtrlNumber midiControllerNumber,
                                                   ParamID& id) override
    {
        const int32 r = hitInts(3, busIndex, channel, midiControllerNumber);
        rec.p[0] = &id;
        return r;
    }
};

TEST(TravestyVtable, MidiMapping)
{
    MidiMappingProbe probe;
    expectUnknownSlots(probe);
    auto& t = probe.table<Single<v3_midi_mapping>>().own;
    v3_param_id id = 0;
    EXPECT_SLOT(probe, 3, t.get_midi_controller_assignment(probe.self(), 1, 15, 7, &id));
    EXPECT_EQ(1, probe.rec.i[0]);
    EXPECT_EQ(15, probe.rec.i[1]);
    EXPECT_EQ(kCtrlVolume, probe.rec.i[2]);
    EXPECT_EQ(static_cast<const void*>(&id), probe.rec.p[0]);
}

class UnitInfoProbe : public Probe<IUnitInfo>
{
public:
    int32 PLUGIN_API getUnitCount() override { return hit(3); }
    tresult PLUGIN_API getUnitInfo(int32 unitIndex, UnitInfo& info) override
    {
        const int32 r = hitInts(4, unitIndex);
        rec.p[0] = &info;
        return r;
    }
    int32 PLUGIN_API getProgramListCount() override { return hit(5); }
    tresult PLUGIN_API getProgramListInfo(int32 listIndex, ProgramListInfo& info) override
    {
        const int32 r = hitInts(6, listIndex);
        rec.p[0] = &info;
        return r;
    }
    tresult PLUGIN_API getProgramName(ProgramListID listId, int32 programIndex,
                                      String128 name) override
    {
        const int32 r = hitInts(7, listId, programIndex);
        rec.p[0] = name;
        return r;
    }
    tresult PLUGIN_API getProgramInfo(ProgramListID listId, int32 programIndex,
                                      Vst::CString attributeId, String128 attributeValue) override
    {
        const int32 r = hitInts(8, listId, programIndex);
        rec.p[0] = attributeId, rec.p[1] = attributeValue;
        return r;
    }
    tresult PLUGIN_API hasProgramPitchNames(ProgramListID listId, int32 programIndex) override
    {
        return hitInts(9, listId, programIndex);
    }
    tresult PLUGIN_API getProgramPitchName(ProgramListID listId, int32 programIndex,
                                           int16 midiPitch, String128 name) override
    {
        const int32 r = hitInts(10, listId, programIndex, midiPitch);
        rec.p[0] = name;
        return r;
    }
    UnitID PLUGIN_API getSelectedUnit() override { return hit(11); }
    tresult PLUGIN_API selectUnit(UnitID unitId) override { return hitInts(12, unitId); }
    tresult PLUGIN_API getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                                    UnitID& unitId) override
    {
        const int32 r = hitInts(13, type, dir, busIndex, channel);
        rec.p[0] = &unitId;
        return r;
    }
    tresult PLUGIN_API setUnitProgramData(int32 listOrUnitId, int32 programIndex,
                                          IBStream* data) override
    {
        const int32 r = hitInts(14, listOrUnitId, programIndex);
        rec.p[0] = data;
        return r;
    }
};

TEST(TravestyVtable, UnitInfo)
{
    UnitInfoProbe probe;
    expectUnknownSlots(probe);
    auto& t = probe.table<Single<v3_unit_information>>().own;
    v3_unit_info unit;
    v3_program_list_info list;
    v3_str_128 name;
    int32_t unitId = 0;
    EXPECT_SLOT(probe, 3, t.get_unit_count(probe.self()));
    EXPECT_SLOT(probe, 4, t.get_unit_info(probe.self(), 1, &unit));
    EXPECT_EQ(static_cast<const void*>(&unit), probe.rec.p[0]);
    EXPECT_SLOT(probe, 5, t.get_program_list_count(probe.self()));
    EXPECT_SLOT(probe, 6, t.get_program_list_info(probe.self(), 2, &list));
    EXPECT_EQ(2, probe.rec.i[0]);
    EXPECT_SLOT(probe, 7, t.get_program_name(probe.self(), 3, 4, name));
    EXPECT_EQ(4, probe.rec.i[1]);
    EXPECT_SLOT(probe, 8, t.get_program_info(probe.self(), 5, 6, "key", name));
    EXPECT_STREQ("key", static_cast<const char*>(probe.rec.p[0]));
    EXPECT_EQ(static_cast<const void*>(name), probe.rec.p[1]);
    EXPECT_SLOT(probe, 9, t.has_program_pitch_names(probe.self(), 7, 8));
    EXPECT_EQ(8, probe.rec.i[1]);
    EXPECT_SLOT(probe, 10, t.get_program_pitch_name(probe.self(), 1, 2, 60, name));
    EXPECT_EQ(60, probe.rec.i[2]);
    EXPECT_SLOT(probe, 11, t.get_selected_unit(probe.self()));
    EXPECT_SLOT(probe, 12, t.select_unit(probe.self(), 9));
    EXPECT_EQ(9, probe.rec.i[0]);
    EXPECT_SLOT(probe, 13, t.get_unit_by_bus(probe.self(), V3_AUDIO, V3_OUTPUT, 2, 3, &unitId));
    EXPECT_EQ(3, probe.rec.i[3]);
    EXPECT_EQ(static_cast<const void*>(&unitId), probe.rec.p[0]);
    EXPECT_SLOT(probe, 14, t.set_unit_program_data(probe.self(), 5, 6, nullptr));
    EXPECT_EQ(6, probe.rec.i[1]);
}

// ---- editor -------------------------------------------------------------------

class PlugViewProbe : public Probe<IPlugView>
{
public:
    tresult PLUGIN_API isPlatformTypeSupported(FIDString type) override { return hit(3, type); }
    tresult PLUGIN_API attached(void* parent, FIDString type) override
    {
        return hit(4, parent, type);
    }
    tresult PLUGIN_API removed() override { return hit(5); }
    tresult PLUGIN_API onWheel(float distance) override
    {
        const int32 r = hit(6);
        rec.f = distance;
        return r;
    }
    tresult PLUGIN_API onKeyDown(char16 key, int16 keyCode, int16 modifiers) override
    {
        return hitInts(7, key, keyCode, modifiers);
    }
    tresult PLUGIN_API onKeyUp(char16 key, int16 keyCode, int16 modifiers) override
    {
        return hitInts(8, key, keyCode, modifiers);
    }
    tresult PLUGIN_API getSize(ViewRect* size) override { return hit(9, size); }
    tresult PLUGIN_API onSize(ViewRect* newSize) override { return hit(10, newSize); }
    tresult PLUGIN_API onFocus(TBool state) override { return hitInts(11, state); }
    tresult PLUGIN_API setFrame(IPlugFrame* frame) override { return hit(12, frame); }
    tresult PLUGIN_API canResize() override { return hit(13); }
    tresult PLUGIN_API checkSizeConstraint(ViewRect* rect) override { return hit(14, rect); }
};

TEST(TravestyVtable, PlugView)
{
    PlugViewProbe probe;
    expectUnknownSlots(probe);
    auto& t = probe.table<Single<v3_plugin_view>>().own;
    v3_view_rect rect;
    void* parent = reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x4200001));
    EXPECT_SLOT(probe, 3,
                t.is_platform_type_supported(probe.self(), kPlatformTypeX11EmbedWindowID));
    EXPECT_STREQ("X11EmbedWindowID", static_cast<const char*>(probe.rec.p[0]));
    EXPECT_SLOT(probe, 4, t.attached(probe.self(), parent, kPlatformTypeX11EmbedWindowID));
    EXPECT_EQ(parent, probe.rec.p[0]);
    EXPECT_SLOT(probe, 5, t.removed(probe.self()));
    EXPECT_SLOT(probe, 6, t.on_wheel(probe.self(), 1.5f));
    EXPECT_EQ(1.5f, probe.rec.f);
    EXPECT_SLOT(probe, 7, t.on_key_down(probe.self(), 'a', 3, 4));
    EXPECT_EQ('a', probe.rec.i[0]);
    EXPECT_EQ(4, probe.rec.i[2]);
    EXPECT_SLOT(probe, 8, t.on_key_up(probe.self(), 'b', 5, 6));
    EXPECT_EQ(5, probe.rec.i[1]);
    EXPECT_SLOT(probe, 9, t.get_size(probe.self(), &rect));
    EXPECT_EQ(static_cast<const void*>(&rect), probe.rec.p[0]);
    EXPECT_SLOT(probe, 10, t.on_size(probe.self(), &rect));
    EXPECT_SLOT(probe, 11, t.on_focus(probe.self(), 1));
    EXPECT_SLOT(probe, 12, t.set_frame(probe.self(), nullptr));
    EXPECT_SLOT(probe, 13, t.can_resize(probe.self()));
    EXPECT_SLOT(probe, 14, t.check_size_constraint(probe.self(), &rect));
}

class PlugFrameProbe : public Probe<IPlugFrame>
{
public:
    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override
    {
        return hit(3, view, newSize);
    }
};

TEST(TravestyVtable, PlugFrame)
{
    PlugFrameProbe probe;
    expectUnknownSlots(probe);
    auto& t = probe.table<Single<v3_plugin_frame>>().own;
    v3_view_rect rect;
    EXPECT_SLOT(probe, 3, t.resize_view(probe.self(), nullptr, &rect));
    EXPECT_EQ(static_cast<const void*>(&rect), probe.rec.p[1]);
}

class ParameterFinderProbe : public Probe<IParameterFinder>
{
public:
    tresult PLUGIN_API findParameter(int32 xPos, int32 yPos, ParamID& resultTag) override
    {
        const int32 r = hitInts(3, xPos, yPos);
        rec.p[0] = &resultTag;
        return r;
    }
};

TEST(TravestyVtable, ParameterFinder)
{
    ParameterFinderProbe probe;
    expectUnknownSlots(probe);
    auto& t = probe.table<Single<v3_plugin_view_parameter_finder>>().own;
    v3_param_id tag = 0;
    EXPECT_SLOT(probe, 3, t.find_parameter(probe.self(), 10, 20, &tag));
    EXPECT_EQ(10, probe.rec.i[0]);
    EXPECT_EQ(20, probe.rec.i[1]);
    EXPECT_EQ(static_cast<const void*>(&tag), probe.rec.p[0]);
}

class ContentScaleProbe : public Probe<IPlugViewContentScaleSupport>
{
public:
    tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override
    {
        const int32 r = hit(3);
        rec.f = factor;
        return r;
    }
};

TEST(TravestyVtable, ContentScaleSupport)
{
    ContentScaleProbe probe;
    expectUnknownSlots(probe);
    auto& t = probe.table<Single<v3_plugin_view_content_scale>>().own;
    EXPECT_SLOT(probe, 3, t.set_content_scale_factor(probe.self(), 2.0f));
    EXPECT_EQ(2.0f, probe.rec.f);
}

class RunLoopProbe : public Probe<Linux::IRunLoop>
{
public:
    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler,
                                            Linux::FileDescriptor fd) override
    {
        const int32 r = hitInts(3, fd);
        rec.p[0] = handler;
        return r;
    }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override
    {
        return hit(4, handler);
    }
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler,
                                     Linux::TimerInterval milliseconds) override
    {
        const int32 r = hitInts(5, static_cast<int64>(milliseconds));
        rec.p[0] = handler;
        return r;
    }
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override
    {
        return hit(6, handler);
    }
};

TEST(TravestyVtable, RunLoop)
{
    RunLoopProbe probe;
    expectUnknownSlots(probe);
    auto& t = probe.table<Single<v3_run_loop>>().own;
    auto* events = reinterpret_cast<v3_event_handler**>(&probe.rec.i[0]);
    auto* timer = reinterpret_cast<v3_timer_handler**>(&probe.rec.i[1]);
    EXPECT_SLOT(probe, 3, t.register_event_handler(probe.self(), events, 9));
    EXPECT_EQ(9, probe.rec.i[0]);
    EXPECT_EQ(static_cast<const void*>(events), probe.rec.p[0]);
    EXPECT_SLOT(probe, 4, t.unregister_event_handler(probe.self(), events));
    EXPECT_SLOT(probe, 5, t.register_timer(probe.self(), timer, 0x100000032ULL));
    EXPECT_EQ(0x100000032LL, probe.rec.i[0]);
    EXPECT_EQ(static_cast<const void*>(timer), probe.rec.p[0]);
    EXPECT_SLOT(probe, 6, t.unregister_timer(probe.self(), timer));
}

class EventHandlerProbe : public Probe<Linux::IEventHandler>
{
public:
    void PLUGIN_API onFDIsSet(Linux::FileDescriptor fd) override { hitInts(3, fd); }
};

class TimerHandlerProbe : public Probe<Linux::ITimerHandler>
{
public:
    void PLUGIN_API onTimer() override { hit(3); }
};

TEST(TravestyVtable, EventAndTimerHandlers)
{
    EventHandlerProbe events;
    expectUnknownSlots(events);
    events.table<Single<v3_event_handler>>().own.on_fd_is_set(events.self(), 12);
    EXPECT_EQ(3, events.rec.slot);
    EXPECT_EQ(12, events.rec.i[0]);

    TimerHandlerProbe timer;
    expectUnknownSlots(timer);
    timer.table<Single<v3_timer_handler>>().own.on_timer(timer.self());
    EXPECT_EQ(3, timer.rec.slot);
}

} // namespace
