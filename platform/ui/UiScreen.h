#pragma once

#include <optional>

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
    /// The safe area: the whole screen on desktop, unless a device (or a test) set one.
    static UiRect SafeArea(const Scene& scene);
    /// Sets the safe area the platform reports; nullopt goes back to the whole screen.
    static void SetSafeArea(std::optional<UiRect> area);
};

} // namespace vesk
