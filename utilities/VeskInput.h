#pragma once

#include <functional>

#include <glm/glm.hpp>

namespace vesk {

class Scene;

/// Read-only queries on an engine's input for game code: the primary pointer (the mouse's left
/// button, or the first finger on a touch screen), four directions on the arrow keys and their
/// W/A/S/D twins, the pointer over the interface, and helpers that turn keys or a swipe vector
/// into a direction. The queries read the input of the engine of the scene given.
struct VeskInput {
    /// The pointer position in screen pixels, origin bottom-left (z = 0).
    static glm::vec3 MousePosition(const Scene& scene);
    /// The primary pointer button went down this frame.
    static bool IsMousePressed(const Scene& scene);
    /// The primary pointer button is held.
    static bool IsMousePressing(const Scene& scene);
    /// The primary pointer button went up this frame.
    static bool IsMouseReleased(const Scene& scene);

    /// Left arrow or A: went down this frame / is held / went up this frame (either key).
    static bool IsLeftPressed(const Scene& scene);
    static bool IsLeftPressing(const Scene& scene);
    static bool IsLeftReleased(const Scene& scene);
    /// Right arrow or D.
    static bool IsRightPressed(const Scene& scene);
    static bool IsRightPressing(const Scene& scene);
    static bool IsRightReleased(const Scene& scene);
    /// Up arrow or W.
    static bool IsUpPressed(const Scene& scene);
    static bool IsUpPressing(const Scene& scene);
    static bool IsUpReleased(const Scene& scene);
    /// Down arrow or S.
    static bool IsDownPressed(const Scene& scene);
    static bool IsDownPressing(const Scene& scene);
    static bool IsDownReleased(const Scene& scene);

    /// Some interface element (raycast target) of the event system of the scene's engine lies
    /// under the pointer position; false without an event system.
    static bool IsMouseOverInterface(const Scene& scene);

    /// Clockwise angle in degrees from straight up to `swipe`, in (0, 360]: up 360, right 90,
    /// down 180, left 270.
    static float GetAngleFromSwipe(const glm::vec2& swipe);
    /// A direction from the held keys: x = +1 when right is held, else -1 when left is held,
    /// else 0; the vertical keys drive z with `is3d`, otherwise y (down held: -1, else up held:
    /// +1). Right wins over left and down over up. `swipe` is not used.
    static glm::vec3 GetDirectionVectorFromArrowKeys(const Scene& scene, const glm::vec2& swipe, bool is3d = true);
    /// The same direction; also calls each given callback whose direction is held, in the order
    /// left, right, up, down. Empty callbacks are skipped.
    static glm::vec3 GetDirectionVectorFromArrowKeys(const Scene& scene, const glm::vec2& swipe,
                                                     const std::function<void()>& left,
                                                     const std::function<void()>& right, const std::function<void()>& up,
                                                     const std::function<void()>& down, bool is3d = true);
};

} // namespace vesk
