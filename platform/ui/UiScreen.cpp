#include "platform/ui/UiScreen.h"

#include "platform/scene/Scene.h"

namespace vesk {
namespace {
std::optional<UiRect> g_safeArea;
} // namespace

glm::vec2 UiScreen::Size(const Scene& scene) {
    const ScreenSize s = scene.Services().screen;
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

UiRect UiScreen::SafeArea(const Scene& scene) {
    if (g_safeArea) return *g_safeArea;
    const glm::vec2 s = Size(scene);
    return {0, 0, s.x, s.y};
}

void UiScreen::SetSafeArea(std::optional<UiRect> area) { g_safeArea = area; }

} // namespace vesk
