/*
 * Reads the screen size and safe area from the scene's services; without a safe area, the result
 * spans the full size from (0, 0).
 */
#include "platform/ui/UiScreen.h"

#include "platform/scene/Scene.h"

namespace vesk {
glm::vec2 UiScreen::Size(const Scene& scene) {
    const ScreenSize s = scene.Services().screen;
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

UiRect UiScreen::SafeArea(const Scene& scene) {
    if (const std::optional<UiRect>& area = scene.Services().safeArea) return *area;
    const glm::vec2 s = Size(scene);
    return {0, 0, s.x, s.y};
}

} // namespace vesk
