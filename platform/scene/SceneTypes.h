#pragma once

namespace vesk {

/// Registers the scene's own component type (Transform), which every game object carries; safe to repeat.
void RegisterSceneTypes();

} // namespace vesk
