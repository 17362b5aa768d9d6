/*
 * Shifts the element once at start, by an offset taken from the core settings.
 */
#include "interface/SafeZoneOffsetY.h"

#include "core/CoreSettings.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiScreen.h"

namespace vesk {

void SafeZoneOffsetY::Start() {
    const Scene& scene = GetGameObject().GetScene();
    // A safe area as tall as the screen, such as 2400 of 2400, leaves the element in place.
    if (UiScreen::SafeArea(scene).height >= UiScreen::Size(scene).y) return;
    const float offset = static_cast<float>(CoreSettings::InstanceOrDefaults(GetGameObject().GetScene()).safeZoneOffset);
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + glm::vec3(0.0f, offset, 0.0f));
}

} // namespace vesk
