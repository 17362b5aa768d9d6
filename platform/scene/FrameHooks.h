#pragma once

#include <cstdint>
#include <type_traits>

namespace vesk {

class Component;

/// The scene passes that call one hook on every running component, in the order of their bits.
enum class FramePass : std::uint8_t { FixedUpdate, Update, LateUpdate, ApplicationQuit };
/// The number of FramePass values.
inline constexpr int kFramePassCount = 4;

/// One bit per FramePass, set when a component's class overrides that pass's hook.
using FrameHooks = std::uint8_t;
/// Every pass: what a component of unknown class gets, so that no hook it overrides is missed.
inline constexpr FrameHooks kAllFrameHooks = (1u << kFramePassCount) - 1;

/// The bit of `pass` in FrameHooks.
constexpr FrameHooks FrameHookBit(FramePass pass) { return static_cast<FrameHooks>(1u << static_cast<int>(pass)); }

/// The passes whose hook component class T overrides (itself or through a base between it and
/// Component). `&T::Update` names Component's own member exactly when nothing on the way declares
/// one; a hook T cannot name so (private, overloaded, ambiguous) counts as overridden, which
/// costs a call but never misses one.
template <class T>
constexpr FrameHooks FrameHooksOf() {
    static_assert(std::is_base_of_v<Component, T>);
    using Own = void (Component::*)();
    FrameHooks hooks = kAllFrameHooks;
    if constexpr (requires { requires std::is_same_v<decltype(&T::FixedUpdate), Own>; })
        hooks &= ~FrameHookBit(FramePass::FixedUpdate);
    if constexpr (requires { requires std::is_same_v<decltype(&T::Update), Own>; })
        hooks &= ~FrameHookBit(FramePass::Update);
    if constexpr (requires { requires std::is_same_v<decltype(&T::LateUpdate), Own>; })
        hooks &= ~FrameHookBit(FramePass::LateUpdate);
    if constexpr (requires { requires std::is_same_v<decltype(&T::OnApplicationQuit), Own>; })
        hooks &= ~FrameHookBit(FramePass::ApplicationQuit);
    return hooks;
}

} // namespace vesk
