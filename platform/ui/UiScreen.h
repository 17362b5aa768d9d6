#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/ui/UiRect.h"

namespace vesk {

/// The drawing surface as the interface sees it: its size and its safe area (the part not covered
/// by cut-outs or rounded corners), in pixels with the origin at the bottom-left.
class UiScreen {
public:
    /// The engine's screen size; 1280 x 720 when no engine runs.
    static glm::vec2 Size();
    /// The safe area: the whole screen on desktop, unless a device (or a test) set one.
    static UiRect SafeArea();
    /// Sets the safe area the platform reports; nullopt goes back to the whole screen.
    static void SetSafeArea(std::optional<UiRect> area);
};

} // namespace vesk
