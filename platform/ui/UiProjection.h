#pragma once

#include <glm/glm.hpp>

#include "platform/render/Ray.h"

namespace vesk {

class Camera;
class RectTransform;

/// Conversions between the 3D world, the screen and interface rects. Screen points are pixels
/// with the origin at the bottom-left; the interface draws over the screen, so the world x and y
/// of an interface object are already screen pixels.
class UiProjection {
public:
    /// The screen point over a world point seen by `camera`; z is the distance in front of the
    /// camera (negative behind it). With no camera the point is an interface point and its x, y
    /// are kept (z 0).
    static glm::vec3 WorldToScreenPoint(const Camera* camera, const glm::vec3& world);
    /// The ray through a screen point from `camera`'s near plane; with no camera, the ray straight
    /// into the screen (+z) from the point.
    static Ray ScreenPointToRay(const Camera* camera, glm::vec2 screenPoint);
    /// A screen point in `rect`'s own space (relative to its pivot, canvas units).
    static glm::vec2 ScreenPointToLocalPoint(const RectTransform& rect, glm::vec2 screenPoint);
    /// Whether a screen point lies on `rect`.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint);
};

} // namespace vesk
