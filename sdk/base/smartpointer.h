// Smart pointers for reference-counted interfaces.
//
//   IPtr<I>        holds one reference: addRef on taking a pointer, release when done.
//   owned(p)       takes over a reference the caller already owns (e.g. a fresh object).
//   shared(p)      adds a reference of its own.
//   FUnknownPtr<I> asks an FUnknown for interface I (queryInterface); null if absent.
//
//   FUnknownPtr<Vst::IHostApplication> app(context);
//   if (app) app->getName(name);
//   IPtr<Vst::IMessage> msg = owned(allocateMessage());
#pragma once

#include "pluginterfaces/base/funknown.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace Steinberg
{

template <class I>
class IPtr
{
public:
    IPtr() = default;
    IPtr(std::nullptr_t) {}
    IPtr(I* ptr, bool addRef = true)
        : ptr_(ptr)
    {
        if (ptr_ != nullptr && addRef)
            ptr_->addRef();
    }
    IPtr(const IPtr& other)
        : IPtr(other.ptr_)
    {
    }
    template <class T, class = std::enable_if_t<std::is_convertible_v<T*, I*>>>
    IPtr(const IPtr<T>& other)
        : IPtr(other.get())
    {
    }
    IPtr(IPtr&& other) noexcept
        : ptr_(other.take())
    {
    }
    template <class T, class = std::enable_if_t<std::is_convertible_v<T*, I*>>>
    IPtr(IPtr<T>&& other) noexcept
        : ptr_(other.take())
    {
    }
    ~IPtr() { reset(); }

    IPtr& operator=(I* ptr)
    {
        if (ptr != nullptr)
            ptr->addRef();
        reset();
        ptr_ = ptr;
        return *this;
    }
    IPtr& operator=(const IPtr& other) { return *this = other.ptr_; }
    IPtr& operator=(IPtr&& other) noexcept
    {
        if (this != &other)
        {
            reset();
            ptr_ = other.take();
        }
        return *this;
    }

    I* get() const { return ptr_; }
    operator I*() const { return ptr_; }
    I* operator->() const { return ptr_; }

    // Gives the reference to the caller; the pointer becomes null.
    I* take() { return std::exchange(ptr_, nullptr); }

    // Releases the held reference, if any.
    void reset()
    {
        if (I* old = std::exchange(ptr_, nullptr))
            old->release();
    }

protected:
    I* ptr_ = nullptr;
};

template <class I>
IPtr<I> owned(I* ptr)
{
    return IPtr<I>(ptr, false);
}

template <class I>
IPtr<I> shared(I* ptr)
{
    return IPtr<I>(ptr, true);
}

template <class I>
class FUnknownPtr : public IPtr<I>
{
public:
    FUnknownPtr() = default;
    FUnknownPtr(FUnknown* unknown) { query(unknown); }
    FUnknownPtr(const FUnknownPtr& other)
        : IPtr<I>(other)
    {
    }
    FUnknownPtr(FUnknownPtr&& other) noexcept
        : IPtr<I>(std::move(other))
    {
    }

    FUnknownPtr& operator=(FUnknown* unknown)
    {
        FUnknownPtr fresh(unknown);
        IPtr<I>::operator=(std::move(fresh));
        return *this;
    }
    FUnknownPtr& operator=(const FUnknownPtr& other)
    {
        IPtr<I>::operator=(other);
        return *this;
    }
    FUnknownPtr& operator=(FUnknownPtr&& other) noexcept
    {
        IPtr<I>::operator=(std::move(other));
        return *this;
    }

    I* getInterface() const { return this->ptr_; }

private:
    void query(FUnknown* unknown)
    {
        void* found = nullptr;
        if (unknown != nullptr && unknown->queryInterface(I::iid, &found) == kResultOk)
            this->ptr_ = static_cast<I*>(found);
    }
};

} // namespace Steinberg
