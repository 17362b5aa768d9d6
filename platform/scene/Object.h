#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "platform/base/Error.h"

namespace vesk {

class Object;

namespace detail {
// Shared between an object and the handles to it; outlives the object while handles remain.
struct RefBlock {
    Object* target = nullptr;
    uint32_t count = 1; // handles plus one for the live object
};
void ReleaseRefBlock(RefBlock* block);
} // namespace detail

/// Base of everything a `Ref` can point to: scene objects, components and assets.
class Object {
public:
    Object() : block_(new detail::RefBlock{this, 1}) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        block_->target = nullptr;
        detail::ReleaseRefBlock(block_);
    }

    detail::RefBlock* RefBlockOf() const { return block_; }

private:
    detail::RefBlock* block_;
};

/// A liveness handle: reads as missing once its object is destroyed, so "missing or destroyed"
/// is one test. Copying a handle never allocates.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : block_(object ? static_cast<const Object*>(object)->RefBlockOf() : nullptr) { Acquire(); }
    Ref(T& object) : Ref(&object) {}
    Ref(const Ref& other) : block_(other.block_) { Acquire(); }
    Ref(Ref&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}
    ~Ref() { Release(); }

    Ref& operator=(const Ref& other) {
        if (block_ != other.block_) {
            Release();
            block_ = other.block_;
            Acquire();
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            Release();
            block_ = other.block_;
            other.block_ = nullptr;
        }
        return *this;
    }

    /// The object, or nullptr when the handle is empty or its object is gone.
    T* Get() const { return block_ && block_->target ? static_cast<T*>(block_->target) : nullptr; }
    T* operator->() const {
        T* p = Get();
        VESK_ASSERT(p != nullptr);
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// True for a handle that was set but whose object has been destroyed.
    bool IsDestroyed() const { return block_ && !block_->target; }

    template <class U>
    bool operator==(const Ref<U>& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    void Acquire() {
        if (block_) ++block_->count;
    }
    void Release() {
        if (block_) detail::ReleaseRefBlock(block_);
        block_ = nullptr;
    }

    detail::RefBlock* block_ = nullptr;
};

/// Old object -> its copy, for remapping references inside an instantiated hierarchy.
using RemapTable = std::unordered_map<const Object*, Object*>;

/// The handle's object as a U, or an empty handle when it is not one.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
    return Ref<U>(dynamic_cast<U*>(ref.Get()));
}

} // namespace vesk
