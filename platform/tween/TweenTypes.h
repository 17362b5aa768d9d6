#pragma once

namespace vesk {

/// Registers the tween enums that scene and settings files name (Ease, LoopType, RotateMode,
/// UpdateKind); safe to repeat.
void RegisterTweenTypes();

} // namespace vesk
