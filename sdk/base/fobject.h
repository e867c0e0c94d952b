// FObject: the reference-counted base of every object we hand to a host.
//
// An object starts with one reference, owned by whoever created it. addRef
// and release are atomic and return the new count; the last release deletes
// the object. FObject itself answers FUnknown::iid.
//
// A class that implements interfaces derives from FObject and from each
// interface, then lists the interfaces it answers and forwards the reference
// counting to FObject (this also resolves the several inherited FUnknowns):
//
//   class MyHost : public Steinberg::FObject, public Steinberg::Vst::IHostApplication {
//   public:
//     tresult PLUGIN_API getName(Vst::String128 name) override;
//     tresult PLUGIN_API createInstance(TUID cid, TUID _iid, void** obj) override;
//
//     DEFINE_INTERFACES
//       DEF_INTERFACE(Vst::IHostApplication)
//     END_DEFINE_INTERFACES(FObject)
//     REFCOUNT_METHODS(FObject)
//   };
//
// For a single interface, FUNKNOWN_METHODS(Vst::IHostApplication, FObject)
// writes the same four lines. A class derived from such a class adds its own
// interfaces the same way, naming its direct base in END_DEFINE_INTERFACES and
// REFCOUNT_METHODS. Only list an interface whose whole chain of bases is
// implemented; answering a base interface (IPluginBase for an IComponent)
// needs its own DEF_INTERFACE line.
#pragma once

#include "pluginterfaces/base/funknown.h"

#include <atomic>

namespace Steinberg
{

class FObject : public FUnknown
{
public:
    FObject() = default;
    // A copy is a new object: it starts with its own single reference.
    FObject(const FObject&)
        : FUnknown()
    {
    }
    FObject& operator=(const FObject&) { return *this; }
    virtual ~FObject() = default;

    tresult PLUGIN_API queryInterface(const TUID _iid, void** obj) override;
    uint32 PLUGIN_API addRef() override;
    uint32 PLUGIN_API release() override;

    // The current count; for tests and diagnostics only, it may change at once.
    uint32 getRefCount() const
    {
        return static_cast<uint32>(refCount.load(std::memory_order_relaxed));
    }

    // This object as its one FUnknown, for classes that inherit several.
    FUnknown* unknownCast() { return this; }

private:
    std::atomic<int32> refCount{1};
};

} // namespace Steinberg

// Opens a queryInterface override; checks the out-pointer first.
#define DEFINE_INTERFACES                                                                          \
    ::Steinberg::tresult PLUGIN_API queryInterface(const ::Steinberg::TUID _iid, void** obj)       \
        override                                                                                   \
    {                                                                                              \
        if (obj == nullptr)                                                                        \
            return ::Steinberg::kInvalidArgument;

// Answers one interface inside DEFINE_INTERFACES ... END_DEFINE_INTERFACES.
#define DEF_INTERFACE(InterfaceName) QUERY_INTERFACE(_iid, obj, InterfaceName::iid, InterfaceName)

// Leaves every other IID to the base class, which ends with kNoInterface.
#define END_DEFINE_INTERFACES(BaseClass)                                                           \
    return BaseClass::queryInterface(_iid, obj);                                                   \
    }

// Forwards addRef and release to the base class that holds the count.
#define REFCOUNT_METHODS(BaseClass)                                                                \
    ::Steinberg::uint32 PLUGIN_API addRef() override                                               \
    {                                                                                              \
        return BaseClass::addRef();                                                                \
    }                                                                                              \
    ::Steinberg::uint32 PLUGIN_API release() override                                              \
    {                                                                                              \
        return BaseClass::release();                                                               \
    }

#define FUNKNOWN_METHODS(InterfaceName, BaseClass)                                                 \
    DEFINE_INTERFACES                                                                              \
    DEF_INTERFACE(InterfaceName)                                                                   \
    END_DEFINE_INTERFACES(BaseClass)                                                               \
    REFCOUNT_METHODS(BaseClass)
