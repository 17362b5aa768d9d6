#pragma once

namespace vesk {

/// Registers the types of every platform facility (scene, tweens, audio, developer console, camera
/// rig, rendering, interface, event methods, physics, rigs) with the type registry; safe to repeat.
/// Call it before the registrations of the game folders and before an engine loads any scene.
void RegisterPlatformTypes();

} // namespace vesk
