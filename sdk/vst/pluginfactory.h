// CPluginFactory: the module's class factory. The module registers each class
// with its PClassInfo2 entry and a create function; the host lists the
// entries and creates objects by class ID.
#pragma once

#include "base/fobject.h"
#include "pluginterfaces/base/ipluginbase.h"

#include <vector>

namespace Steinberg
{

// Returns a new object with one reference, or null; gets the registered context.
using FactoryCreateFunc = FUnknown* (*)(void* context);

class CPluginFactory : public FObject, public IPluginFactory3
{
public:
    explicit CPluginFactory(const PFactoryInfo& info);
    ~CPluginFactory() override;

    // False for a null entry or function, or a class ID that is already registered.
    bool registerClass(const PClassInfo* info, FactoryCreateFunc createFunc,
                       void* context = nullptr);
    bool registerClass(const PClassInfo2* info, FactoryCreateFunc createFunc,
                       void* context = nullptr);
    bool isClassRegistered(const TUID cid) const;

    // IPluginFactory
    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override;
    int32 PLUGIN_API countClasses() override;
    tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override;
    tresult PLUGIN_API createInstance(FIDString cid, FIDString _iid, void** obj) override;
    // IPluginFactory2
    tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override;
    // IPluginFactory3
    tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) override;
    tresult PLUGIN_API setHostContext(FUnknown* context) override;

    DEFINE_INTERFACES
    DEF_INTERFACE(IPluginFactory)
    DEF_INTERFACE(IPluginFactory2)
    DEF_INTERFACE(IPluginFactory3)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)

private:
    struct ClassEntry
    {
        PClassInfo2 info;
        FactoryCreateFunc createFunc;
        void* context;
    };

    const ClassEntry* entryAt(int32 index) const;

    PFactoryInfo factoryInfo;
    std::vector<ClassEntry> classes;
};

// The module's factory while it exists. A factory clears it when it is
// destroyed, so that the module creates a new one on the next request.
extern IPluginFactory* gPluginFactory;

namespace Vst
{
using Steinberg::CPluginFactory;
using Steinberg::FactoryCreateFunc;
using Steinberg::gPluginFactory;
} // namespace Vst

} // namespace Steinberg
