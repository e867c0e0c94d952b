#include "vst/pluginfactory.h"

#include <cstring>

namespace Steinberg
{

IPluginFactory* gPluginFactory = nullptr;

CPluginFactory::CPluginFactory(const PFactoryInfo& info)
    : factoryInfo(info)
{
}

CPluginFactory::~CPluginFactory()
{
    if (gPluginFactory == static_cast<IPluginFactory*>(this))
        gPluginFactory = nullptr;
}

bool CPluginFactory::registerClass(const PClassInfo* info, FactoryCreateFunc createFunc,
                                   void* context)
{
    if (info == nullptr)
        return false;
    PClassInfo2 full;
    std::memcpy(full.cid, info->cid, sizeof(TUID));
    full.cardinality = info->cardinality;
    std::memcpy(full.category, info->category, sizeof(full.category));
    std::memcpy(full.name, info->name, sizeof(full.name));
    return registerClass(&full, createFunc, context);
}

bool CPluginFactory::registerClass(const PClassInfo2* info, FactoryCreateFunc createFunc,
                                   void* context)
{
    if (info == nullptr || createFunc == nullptr || isClassRegistered(info->cid))
        return false;
    classes.push_back(ClassEntry{*info, createFunc, context});
    return true;
}

bool CPluginFactory::isClassRegistered(const TUID cid) const
{
    for (const ClassEntry& entry : classes)
    {
        if (iidEqual(entry.info.cid, cid))
            return true;
    }
    return false;
}

const CPluginFactory::ClassEntry* CPluginFactory::entryAt(int32 index) const
{
    if (index < 0 || static_cast<size_t>(index) >= classes.size())
        return nullptr;
    return &classes[static_cast<size_t>(index)];
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (info == nullptr)
        return kInvalidArgument;
    *info = factoryInfo;
    return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses()
{
    return static_cast<int32>(classes.size());
}

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    const ClassEntry* entry = entryAt(index);
    if (entry == nullptr || info == nullptr)
        return kInvalidArgument;
    std::memcpy(info->cid, entry->info.cid, sizeof(TUID));
    info->cardinality = entry->info.cardinality;
    std::memcpy(info->category, entry->info.category, sizeof(info->category));
    std::memcpy(info->name, entry->info.name, sizeof(info->name));
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    const ClassEntry* entry = entryAt(index);
    if (entry == nullptr || info == nullptr)
        return kInvalidArgument;
    *info = entry->info;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    const ClassEntry* entry = entryAt(index);
    if (entry == nullptr || info == nullptr)
        return kInvalidArgument;
    info->fromAscii(entry->info);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString _iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    *obj = nullptr;
    if (cid == nullptr || _iid == nullptr)
        return kInvalidArgument;
    for (const ClassEntry& entry : classes)
    {
        if (!iidEqual(entry.info.cid, cid))
            continue;
        FUnknown* instance = nullptr;
        try
        {
            instance = entry.createFunc(entry.context);
        }
        catch (...)
        {
            // A create function that throws is a failed creation, not a crash in the host.
            instance = nullptr;
        }
        if (instance == nullptr)
            return kNoInterface;
        void* answered = nullptr;
        const tresult result = instance->queryInterface(_iid, &answered);
        // The object keeps only the reference that the interface carries.
        instance->release();
        if (result != kResultOk || answered == nullptr)
            return kNoInterface;
        *obj = answered;
        return kResultOk;
    }
    return kNoInterface;
}

tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown*)
{
    return kNotImplemented;
}

} // namespace Steinberg
