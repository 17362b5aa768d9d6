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
// Drops one count; the block is freed with the last one.
void ReleaseRefBlock(RefBlock* block);
} // namespace detail

/// Base of everything a `Ref` can point to: scene objects, components and assets.
class Object {
public:
    /// Allocates the block the object's handles share (once per object, never per handle).
    Object() : block_(new detail::RefBlock{this, 1}) {}
    /// Not copyable: scene objects are copied with Instantiate, which remaps their references.
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    /// Every handle to the object reads as missing from here on.
    virtual ~Object() {
        block_->target = nullptr;
        detail::ReleaseRefBlock(block_);
    }

    /// The block shared with the object's handles; never null. Only `Ref` needs it.
    detail::RefBlock* RefBlockOf() const { return block_; }

private:
    detail::RefBlock* block_;
};

/// A liveness handle: reads as missing once its object is destroyed, so "missing or destroyed"
/// is one test. Copying a handle never allocates.
template <class T>
class Ref {
public:
    /// An empty handle (never set, so not destroyed either).
    Ref() = default;
    /// An empty handle, so that `= nullptr` clears a field.
    Ref(std::nullptr_t) {}
    /// A handle to `object`; a null pointer gives an empty handle.
    Ref(T* object) : block_(object ? static_cast<const Object*>(object)->RefBlockOf() : nullptr) { Acquire(); }
    /// A handle to `object`.
    Ref(T& object) : Ref(&object) {}
    /// Another handle to the same object (and the same destroyed state).
    Ref(const Ref& other) : block_(other.block_) { Acquire(); }
    /// Takes over `other`'s object; `other` is left empty.
    Ref(Ref&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    /// A handle from one to a derived type; a handle whose object is gone converts to an empty one
    /// (IsDestroyed then reads false).
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}
    ~Ref() { Release(); }

    /// Points at `other`'s object (or at nothing).
    Ref& operator=(const Ref& other) {
        if (block_ != other.block_) {
            Release();
            block_ = other.block_;
            Acquire();
        }
        return *this;
    }
    /// Takes over `other`'s object; `other` is left empty.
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
    /// The object, which must be alive: checked builds stop on a missing one, release builds
    /// dereference null. Test the handle first where the object may be missing.
    T* operator->() const {
        T* p = Get();
        VESK_ASSERT(p != nullptr);
        return p;
    }
    /// The object, which must be alive (as for `->`).
    T& operator*() const { return *operator->(); }
    /// True while the handle points at a live object.
    explicit operator bool() const { return Get() != nullptr; }
    /// True for a handle that was set but whose object has been destroyed.
    bool IsDestroyed() const { return block_ && !block_->target; }

    /// Compares the objects, so an empty handle equals one whose object is gone.
    template <class U>
    bool operator==(const Ref<U>& other) const { return Get() == other.Get(); }
    /// True when the handle's live object is `other` (a gone object compares as nullptr).
    bool operator==(const T* other) const { return Get() == other; }
    /// True when the handle is empty or its object is gone.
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

/// The handle's object as a U, or an empty handle when it is not one (or is gone).
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
    return Ref<U>(dynamic_cast<U*>(ref.Get()));
}

} // namespace vesk
