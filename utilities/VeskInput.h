#pragma once

#include <functional>

#include <glm/glm.hpp>

namespace vesk {

/// Read-only queries on the engine's input for game code: the primary pointer (the mouse's left
/// button, or the first finger on a touch screen), four directions on the arrow keys and their
/// W/A/S/D twins, the pointer over the interface, and helpers that turn keys or a swipe vector
/// into a direction.
struct VeskInput {
    /// The pointer position in screen pixels, origin bottom-left (z = 0).
    static glm::vec3 MousePosition();
    /// The primary pointer button went down this frame.
    static bool IsMousePressed();
    /// The primary pointer button is held.
    static bool IsMousePressing();
    /// The primary pointer button went up this frame.
    static bool IsMouseReleased();

    /// Left arrow or A: went down this frame / is held / went up this frame (either key).
    static bool IsLeftPressed();
    static bool IsLeftPressing();
    static bool IsLeftReleased();
    /// Right arrow or D.
    static bool IsRightPressed();
    static bool IsRightPressing();
    static bool IsRightReleased();
    /// Up arrow or W.
    static bool IsUpPressed();
    static bool IsUpPressing();
    static bool IsUpReleased();
    /// Down arrow or S.
    static bool IsDownPressed();
    static bool IsDownPressing();
    static bool IsDownReleased();

    /// Some interface element (raycast target) of the current event system lies under the pointer
    /// position; false without an event system.
    static bool IsMouseOverInterface();

    /// Clockwise angle in degrees from straight up to `swipe`, in (0, 360]: up 360, right 90,
    /// down 180, left 270.
    static float GetAngleFromSwipe(const glm::vec2& swipe);
    /// A direction from the held keys: x = +1 when right is held, else -1 when left is held,
    /// else 0; the vertical keys drive z with `is3d`, otherwise y (down held: -1, else up held:
    /// +1). Right wins over left and down over up. `swipe` is not used.
    static glm::vec3 GetDirectionVectorFromArrowKeys(const glm::vec2& swipe, bool is3d = true);
    /// The same direction; also calls each given callback whose direction is held, in the order
    /// left, right, up, down. Empty callbacks are skipped.
    static glm::vec3 GetDirectionVectorFromArrowKeys(const glm::vec2& swipe, const std::function<void()>& left,
                                                     const std::function<void()>& right, const std::function<void()>& up,
                                                     const std::function<void()>& down, bool is3d = true);
};

} // namespace vesk
