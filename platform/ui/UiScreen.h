#pragma once

#include <glm/glm.hpp>

#include "platform/math/UiRect.h"

namespace vesk {

class Scene;

/// The drawing surface as the interface sees it: its size and its safe area (the part not covered
/// by cut-outs or rounded corners), in pixels with the origin at the bottom-left.
class UiScreen {
public:
    /// The screen size of `scene`; 1280 x 720 for a scene made without the engine's services.
    static glm::vec2 Size(const Scene& scene);
    /// The safe area of `scene`'s engine (Engine::SetSafeArea); the whole screen when it has none.
    static UiRect SafeArea(const Scene& scene);
};

} // namespace vesk
