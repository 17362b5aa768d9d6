#pragma once

#include <glm/glm.hpp>

namespace vesk {

class GameObject;

/// The pointer id of the mouse (and of the primary pointer the input reports).
inline constexpr int kMousePointerId = -1;

/// A button of a pointer; touches press Left.
enum class PointerButton {
    Left,
    Right,
    Middle,
};

/// One reading of a pointer handed to the event system: where it is and whether it is pressed.
struct PointerSample {
    int pointerId = kMousePointerId; ///< kMousePointerId, or a finger id (0 and up)
    glm::vec2 position{0.0f};        ///< screen pixels, origin bottom-left (y up)
    bool pressed = false;            ///< the button is held / the finger is on the screen
    PointerButton button = PointerButton::Left;
    bool leaves = false;             ///< the pointer is gone after this reading (a lifted finger)
};

/// What a pointer handler is told about the pointer.
struct PointerEventData {
    int pointerId = kMousePointerId;
    glm::vec2 position{0.0f};      ///< screen pixels, origin bottom-left (y up)
    glm::vec2 delta{0.0f};         ///< pixels moved since the pointer's previous reading
    glm::vec2 pressPosition{0.0f}; ///< where the current (or last) press went down
    PointerButton button = PointerButton::Left;
    /// The topmost raycast target under the pointer; may be missing. Valid during the call only.
    GameObject* hitObject = nullptr;
};

} // namespace vesk
