#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace vesk {

/// A `void()` callable held in a fixed buffer inside the object, for callbacks made and dropped
/// while the game runs (delayed calls, tween callbacks, routine steps): storing, moving and
/// destroying one never allocates. Move-only. A callable whose captures do not fit kCapacity does
/// not compile; a caller with more to carry keeps it elsewhere and captures a handle.
class InlineCallback {
public:
    /// Bytes of captures it holds: room for the game's largest (a few handles, a position and
    /// some counts), and a std::function.
    static constexpr std::size_t kCapacity = 48;

    /// An empty callback.
    InlineCallback() noexcept = default;
    InlineCallback(std::nullptr_t) noexcept {}

    /// Holds `f`; an empty std::function or a null function pointer gives an empty callback.
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, InlineCallback> && std::is_invocable_v<std::decay_t<F>&>)
    InlineCallback(F&& f) {
        using T = std::decay_t<F>;
        static_assert(sizeof(T) <= kCapacity, "InlineCallback: the captures exceed its 48 bytes");
        static_assert(alignof(T) <= alignof(std::max_align_t), "InlineCallback: over-aligned captures");
        if constexpr (std::is_pointer_v<T> || std::is_member_pointer_v<T> || IsStdFunction<T>::value)
            if (!f) return;
        ::new (static_cast<void*>(buffer_)) T(std::forward<F>(f));
        ops_ = &kOps<T>;
    }

    InlineCallback(InlineCallback&& other) noexcept { TakeFrom(other); }
    InlineCallback& operator=(InlineCallback&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineCallback(const InlineCallback&) = delete;
    InlineCallback& operator=(const InlineCallback&) = delete;
    ~InlineCallback() { Reset(); }

    /// Holds a callable.
    explicit operator bool() const noexcept { return ops_ != nullptr; }
    /// Calls it; throws std::bad_function_call when empty, as std::function does.
    void operator()() {
        if (!ops_) throw std::bad_function_call();
        ops_->call(buffer_);
    }

private:
    template <class T>
    struct IsStdFunction : std::false_type {};
    template <class S>
    struct IsStdFunction<std::function<S>> : std::true_type {};

    struct Ops {
        void (*call)(void* self);
        // Move-constructs at `to` and destroys `from`. Captures such as a const handle are copied
        // here; a copy that throws ends the program, as any failure inside a noexcept move would.
        void (*move)(void* from, void* to) noexcept;
        void (*destroy)(void* self) noexcept;
    };
    template <class T>
    static constexpr Ops kOps{
        [](void* self) { std::invoke(*static_cast<T*>(self)); },
        [](void* from, void* to) noexcept {
            ::new (to) T(std::move(*static_cast<T*>(from)));
            static_cast<T*>(from)->~T();
        },
        [](void* self) noexcept { static_cast<T*>(self)->~T(); },
    };

    void TakeFrom(InlineCallback& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(other.buffer_, buffer_);
        ops_ = std::exchange(other.ops_, nullptr);
    }
    void Reset() noexcept {
        if (ops_) std::exchange(ops_, nullptr)->destroy(buffer_);
    }

    alignas(std::max_align_t) unsigned char buffer_[kCapacity];
    const Ops* ops_ = nullptr;
};

} // namespace vesk
