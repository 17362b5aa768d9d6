#pragma once

namespace vesk {

/// Registers the tween enums that scene and settings files name (Ease, LoopType, RotateMode,
/// UpdateKind, TweenAnimationType), the TweenAnimation component and its event methods; safe to
/// repeat.
void RegisterTweenTypes();

} // namespace vesk
