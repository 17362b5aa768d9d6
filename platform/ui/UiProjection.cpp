/*
 * Converts points by forwarding to Camera or RectTransform. The one case decided here is a null
 * camera, for which world x and y count as screen pixels.
 */
#include "platform/ui/UiProjection.h"

#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace vesk {

glm::vec3 UiProjection::WorldToScreenPoint(const Camera* camera, const glm::vec3& world) {
    if (!camera) return {world.x, world.y, 0.0f};
    return camera->WorldToScreenPoint(world);
}

Ray UiProjection::ScreenPointToRay(const Camera* camera, glm::vec2 screenPoint) {
    // The ray starts on the z = 0 plane: screen point (200, 50) gives the origin (200, 50, 0).
    if (!camera) return Ray{glm::vec3(screenPoint, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
    return camera->ScreenPointToRay(glm::vec3(screenPoint, 0.0f));
}

glm::vec2 UiProjection::ScreenPointToLocalPoint(const RectTransform& rect, glm::vec2 screenPoint) {
    return rect.ScreenToLocal(screenPoint);
}

bool UiProjection::RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint) {
    return rect.ContainsScreenPoint(screenPoint);
}

} // namespace vesk
