#pragma once

#include <glm/glm.hpp>

#include "core/SmartScript.h"

namespace vesk {

class Input;

/// Turns the finger (or, on the desktop, the mouse) into the two values the riding code reads each
/// frame: whether the screen is touched and a sideways drag. One lives in the scene.
class InputController : public SmartScript {
public:
    /// Drag per pixel of horizontal movement; 20 pixels in one frame saturate the drag.
    static constexpr float kDragPerPixel = 0.05f;

    /// Sideways drag of this frame, in [-1, 1]; 0 when nothing moves. Read-only for others.
    float horizontalDrag = 0.0f;
    /// True while a finger is on the screen (desktop: while the left mouse button is held).
    bool isTouching = false;
    /// Pointer position (screen pixels, z = 0) of the last frame the mouse button was held.
    glm::vec3 _prevMousePos{0.0f};

    void Update() override;

private:
    // Fingers on the screen: the first touch drives the drag.
    void MobileInput(const Input& input);
    // No fingers: the primary pointer (the mouse's left button) drives the drag.
    void EditorInput(const Input& input);
};

} // namespace vesk
