// The factory as a host sees it through the loaded bundle: its information,
// both class entries, instance creation and reference counts.
#include "loaded_bundle.h"

#include "base/fuid.h"
#include "base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <malloc.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

const FUID kComponentId(0xA3247FF5, 0x07744575, 0x84906710, 0x687690D6);
const FUID kControllerId(0x813147F2, 0x9F3948F9, 0xBE959394, 0xE33A537E);

const char* id(const FUID& uid)
{
    return reinterpret_cast<const char*>(uid.toTUID());
}
const char* id(const TUID& uid)
{
    return reinterpret_cast<const char*>(uid);
}

std::string text(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}
template <std::size_t N>
std::string text(const char (&field)[N])
{
    return text(field, N);
}
template <std::size_t N>
std::u16string text(const char16 (&field)[N])
{
    std::size_t n = 0;
    while (n < N && field[n] != 0)
        ++n;
    return std::u16string(field, n);
}

// Bytes in use on the heap, to see whether failed creations leave objects
// behind without running under a leak checker (0 under a sanitizer). On
// Windows the C runtime's heap, which the module shares with the host.
std::size_t heapInUse()
{
#if defined(_WIN32)
    _HEAPINFO entry{};
    std::size_t used = 0;
    while (_heapwalk(&entry) == _HEAPOK)
    {
        if (entry._useflag == _USEDENTRY)
            used += entry._size;
    }
    return used;
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

class FactoryTest : public LoadedBundle
{
protected:
    IPtr<IPluginFactory3> factory3()
    {
        FUnknownPtr<IPluginFactory3> factory(module->getFactory());
        EXPECT_TRUE(factory);
        return factory;
    }
};

TEST_F(FactoryTest, FactoryInformation)
{
    PFactoryInfo info;
    ASSERT_EQ(module->getFactory()->getFactoryInfo(&info), kResultOk);
    EXPECT_EQ(text(info.vendor), "Vornhage");
    EXPECT_EQ(text(info.url), " ");
    EXPECT_EQ(text(info.email), " ");
    EXPECT_EQ(info.flags, 16);
    // The text fields are zero-filled after their text.
    EXPECT_EQ(std::vector<char>(info.url + 1, info.url + PFactoryInfo::kURLSize),
              std::vector<char>(255, 0));
}

TEST_F(FactoryTest, AnswersTheThreeFactoryInterfaces)
{
    IPluginFactory* factory = module->getFactory();
    for (const TUID* iid : {&IPluginFactory::iid, &IPluginFactory2::iid, &IPluginFactory3::iid})
    {
        void* obj = nullptr;
        ASSERT_EQ(factory->queryInterface(*iid, &obj), kResultOk);
        EXPECT_EQ(obj, static_cast<void*>(factory));
        static_cast<FUnknown*>(obj)->release();
    }
    void* unknown = nullptr;
    ASSERT_EQ(factory->queryInterface(FUnknown::iid, &unknown), kResultOk);
    EXPECT_EQ(static_cast<FUnknown*>(unknown)->release(), 1u);
    void* obj = &obj;
    EXPECT_EQ(factory->queryInterface(IComponent::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(factory3()->setHostContext(nullptr), kNotImplemented);
}

TEST_F(FactoryTest, ClassEntriesInAllThreeForms)
{
    IPtr<IPluginFactory3> factory = factory3();
    ASSERT_EQ(factory->countClasses(), 2);

    struct Expected
    {
        const FUID* cid;
        std::string category;
        std::string name;
        uint32 classFlags;
        std::string subCategories;
    };
    const Expected expected[] = {
        {&kComponentId, "Audio Module Class", "Ferrovane", 1, "Fx"},
        {&kControllerId, "Component Controller Class", "FerrovaneController", 0, ""},
    };
    for (int32 index = 0; index < 2; ++index)
    {
        const Expected& e = expected[index];
        SCOPED_TRACE(e.name);
        PClassInfo info;
        ASSERT_EQ(factory->getClassInfo(index, &info), kResultOk);
        EXPECT_EQ(std::memcmp(info.cid, e.cid->toTUID(), sizeof(TUID)), 0);
        EXPECT_EQ(info.cardinality, PClassInfo::kManyInstances);
        EXPECT_EQ(text(info.category), e.category);
        EXPECT_EQ(text(info.name), e.name);

        PClassInfo2 info2;
        ASSERT_EQ(factory->getClassInfo2(index, &info2), kResultOk);
        EXPECT_EQ(std::memcmp(info2.cid, e.cid->toTUID(), sizeof(TUID)), 0);
        EXPECT_EQ(info2.cardinality, 0x7FFFFFFF);
        EXPECT_EQ(text(info2.category), e.category);
        EXPECT_EQ(text(info2.name), e.name);
        EXPECT_EQ(info2.classFlags, e.classFlags);
        EXPECT_EQ(text(info2.subCategories), e.subCategories);
        EXPECT_EQ(text(info2.vendor), "");
        EXPECT_EQ(text(info2.version), "1.0.0.0");
        EXPECT_EQ(text(info2.sdkVersion), "VST 3.1.0");

        PClassInfoW infoW;
        ASSERT_EQ(factory->getClassInfoUnicode(index, &infoW), kResultOk);
        EXPECT_EQ(std::memcmp(infoW.cid, e.cid->toTUID(), sizeof(TUID)), 0);
        EXPECT_EQ(infoW.cardinality, 0x7FFFFFFF);
        EXPECT_EQ(text(infoW.category), e.category);
        EXPECT_EQ(text(infoW.name), std::u16string(e.name.begin(), e.name.end()));
        EXPECT_EQ(infoW.classFlags, e.classFlags);
        EXPECT_EQ(text(infoW.subCategories), e.subCategories);
        EXPECT_EQ(text(infoW.vendor), u"");
        EXPECT_EQ(text(infoW.version), u"1.0.0.0");
        EXPECT_EQ(text(infoW.sdkVersion), u"VST 3.1.0");
    }
}

// The class IDs are stored in the byte order of the platform: on Windows the
// in-memory GUIDs {A3247FF5-0774-4575-8490-6710687690D6} and
// {813147F2-9F39-48F9-BE95-9394E33A537E}.
TEST_F(FactoryTest, ClassIdBytes)
{
#if COM_COMPATIBLE
    const unsigned char component[16] = {0xF5, 0x7F, 0x24, 0xA3, 0x74, 0x07, 0x75, 0x45,
                                         0x84, 0x90, 0x67, 0x10, 0x68, 0x76, 0x90, 0xD6};
    const unsigned char controller[16] = {0xF2, 0x47, 0x31, 0x81, 0x39, 0x9F, 0xF9, 0x48,
                                          0xBE, 0x95, 0x93, 0x94, 0xE3, 0x3A, 0x53, 0x7E};
#else
    const unsigned char component[16] = {0xA3, 0x24, 0x7F, 0xF5, 0x07, 0x74, 0x45, 0x75,
                                         0x84, 0x90, 0x67, 0x10, 0x68, 0x76, 0x90, 0xD6};
    const unsigned char controller[16] = {0x81, 0x31, 0x47, 0xF2, 0x9F, 0x39, 0x48, 0xF9,
                                          0xBE, 0x95, 0x93, 0x94, 0xE3, 0x3A, 0x53, 0x7E};
#endif
    PClassInfo info;
    ASSERT_EQ(module->getFactory()->getClassInfo(0, &info), kResultOk);
    EXPECT_EQ(std::memcmp(info.cid, component, 16), 0);
    ASSERT_EQ(module->getFactory()->getClassInfo(1, &info), kResultOk);
    EXPECT_EQ(std::memcmp(info.cid, controller, 16), 0);
}

// Index 2 (and every other index outside 0..1) is refused and leaves the
// caller's structure as it was.
TEST_F(FactoryTest, IndexOutsideTheClassesIsRefused)
{
    IPtr<IPluginFactory3> factory = factory3();
    for (int32 index : {2, -1, 1000})
    {
        PClassInfo info;
        std::memset(static_cast<void*>(&info), 0x5A, sizeof(info));
        PClassInfo2 info2;
        std::memset(static_cast<void*>(&info2), 0x5A, sizeof(info2));
        PClassInfoW infoW;
        std::memset(static_cast<void*>(&infoW), 0x5A, sizeof(infoW));
        EXPECT_EQ(factory->getClassInfo(index, &info), kInvalidArgument);
        EXPECT_EQ(factory->getClassInfo2(index, &info2), kInvalidArgument);
        EXPECT_EQ(factory->getClassInfoUnicode(index, &infoW), kInvalidArgument);
        EXPECT_EQ(reinterpret_cast<unsigned char*>(&info)[0], 0x5A);
        EXPECT_EQ(reinterpret_cast<unsigned char*>(&info2)[sizeof(info2) - 1], 0x5A);
        EXPECT_EQ(reinterpret_cast<unsigned char*>(&infoW)[100], 0x5A);
    }
}

TEST_F(FactoryTest, CreatesTheComponentWithOneReference)
{
    void* obj = nullptr;
    ASSERT_EQ(module->getFactory()->createInstance(id(kComponentId), id(IComponent::iid), &obj),
              kResultOk);
    IPtr<IComponent> component = owned(static_cast<IComponent*>(obj));
    EXPECT_EQ(component->addRef(), 2u);
    EXPECT_EQ(component->release(), 1u);
    TUID controllerClass = {};
    ASSERT_EQ(component->getControllerClassId(controllerClass), kResultOk);
    EXPECT_EQ(std::memcmp(controllerClass, kControllerId.toTUID(), sizeof(TUID)), 0);
    FUnknownPtr<IAudioProcessor> processor(component.get());
    EXPECT_TRUE(processor);

    ASSERT_EQ(
        module->getFactory()->createInstance(id(kComponentId), id(IAudioProcessor::iid), &obj),
        kResultOk);
    IPtr<IAudioProcessor> second = owned(static_cast<IAudioProcessor*>(obj));
    EXPECT_NE(static_cast<FUnknown*>(second.get()), static_cast<FUnknown*>(processor.get()));
    EXPECT_EQ(second->getLatencySamples(), 0u);
}

TEST_F(FactoryTest, CreatesTheControllerWithOneReference)
{
    void* obj = nullptr;
    ASSERT_EQ(
        module->getFactory()->createInstance(id(kControllerId), id(IEditController::iid), &obj),
        kResultOk);
    IPtr<IEditController> controller = owned(static_cast<IEditController*>(obj));
    EXPECT_EQ(controller->addRef(), 2u);
    EXPECT_EQ(controller->release(), 1u);
    EXPECT_EQ(controller->getParameterCount(), 0);
    FUnknownPtr<IMidiMapping> midi(controller.get());
    EXPECT_TRUE(midi);
}

// An unknown class, or an interface the object lacks: null and kNoInterface,
// and the object made for the second case is gone again.
TEST_F(FactoryTest, RefusedCreationsLeaveNothingBehind)
{
    IPluginFactory* factory = module->getFactory();
    const FUID unknown(0x12345678, 0x9ABCDEF0, 0x12345678, 0x9ABCDEF0);
    struct Case
    {
        const char* cid;
        const char* iid;
    };
    const Case cases[] = {
        {id(unknown), id(IComponent::iid)},
        {id(kComponentId), id(IEditController::iid)},
        {id(kControllerId), id(IComponent::iid)},
        {id(kControllerId), id(IAudioProcessor::iid)},
    };
    for (const Case& c : cases)
    {
        void* obj = &obj;
        EXPECT_EQ(factory->createInstance(c.cid, c.iid, &obj), kNoInterface);
        EXPECT_EQ(obj, nullptr);
    }

    // What one kept object of each class costs on the heap, against what
    // refused creations of them leave.
    const int kRounds = 50;
    for (const FUID* cid : {&kComponentId, &kControllerId})
    {
        std::vector<IPtr<FUnknown>> kept;
        const std::size_t before = heapInUse();
        for (int i = 0; i < kRounds; ++i)
        {
            void* obj = nullptr;
            ASSERT_EQ(factory->createInstance(id(*cid), id(FUnknown::iid), &obj), kResultOk);
            kept.push_back(owned(static_cast<FUnknown*>(obj)));
        }
        const std::size_t keptCost = heapInUse() - before;
        kept.clear();
        const std::size_t start = heapInUse();
        for (int i = 0; i < kRounds; ++i)
        {
            void* obj = &obj;
            EXPECT_EQ(factory->createInstance(id(*cid), id(IPluginFactory::iid), &obj),
                      kNoInterface);
            EXPECT_EQ(obj, nullptr);
        }
        const std::size_t end = heapInUse();
        // Under a sanitizer the heap figures stay 0 and its leak checker takes over.
        EXPECT_LE(2 * (end > start ? end - start : 0), keptCost)
            << "objects of a refused creation stay alive";
    }
}

TEST_F(FactoryTest, NullArgumentsAreRefused)
{
    IPluginFactory* factory = module->getFactory();
    void* obj = &obj;
    EXPECT_EQ(factory->createInstance(nullptr, id(IComponent::iid), &obj), kInvalidArgument);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(factory->createInstance(id(kComponentId), nullptr, &obj), kInvalidArgument);
    EXPECT_EQ(factory->createInstance(id(kComponentId), id(IComponent::iid), nullptr),
              kInvalidArgument);
    EXPECT_EQ(factory->getFactoryInfo(nullptr), kInvalidArgument);
    EXPECT_EQ(factory->getClassInfo(0, nullptr), kInvalidArgument);
}

TEST_F(FactoryTest, ModuleHasOneFactoryWhileItIsHeld)
{
    IPluginFactory* first = module->getFactory();
    IPluginFactory* second = module->callGetPluginFactory();
    ASSERT_EQ(second, first);
    // The load's reference and this one.
    EXPECT_EQ(second->addRef(), 3u);
    EXPECT_EQ(second->release(), 2u);
    EXPECT_EQ(second->release(), 1u);
}

TEST_F(FactoryTest, NewFactoryAfterTheLastRelease)
{
    PClassInfo2 before[2];
    for (int32 i = 0; i < 2; ++i)
        ASSERT_EQ(factory3()->getClassInfo2(i, &before[i]), kResultOk);
    module->releaseFactory();

    IPtr<IPluginFactory> fresh = owned(module->callGetPluginFactory());
    ASSERT_NE(fresh.get(), nullptr);
    EXPECT_EQ(fresh->addRef(), 2u);
    EXPECT_EQ(fresh->release(), 1u);
    FUnknownPtr<IPluginFactory2> fresh2(fresh.get());
    ASSERT_EQ(fresh2->countClasses(), 2);
    for (int32 i = 0; i < 2; ++i)
    {
        PClassInfo2 after;
        ASSERT_EQ(fresh2->getClassInfo2(i, &after), kResultOk);
        EXPECT_EQ(std::memcmp(&after, &before[i], sizeof(after)), 0) << i;
    }
    void* obj = nullptr;
    ASSERT_EQ(fresh->createInstance(id(kComponentId), id(IComponent::iid), &obj), kResultOk);
    static_cast<IComponent*>(obj)->release();
}

} // namespace
