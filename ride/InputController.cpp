#include "ride/InputController.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

namespace vesk {

namespace {
float DragOf(float pixels) { return std::clamp(pixels * InputController::kDragPerPixel, -1.0f, 1.0f); }
} // namespace

void InputController::Update() {
    const Input& input = GetGameObject().GetScene().Services().GetInput();
    if (input.TouchCount() > 0)
        MobileInput(input);
    else
        EditorInput(input);
}

void InputController::MobileInput(const Input& input) {
    isTouching = true;
    const Touch& touch = input.GetTouch(0);
    horizontalDrag = touch.phase == TouchPhase::Moved ? DragOf(touch.deltaPosition.x) : 0.0f;
}

void InputController::EditorInput(const Input& input) {
    if (!input.PointerHeld()) {
        isTouching = false;
        horizontalDrag = 0.0f;
        return;
    }
    const glm::vec2 pointer = input.PointerPosition();
    isTouching = true;
    // The frame of the press starts a new drag: measuring from where the last drag ended would
    // kick the steering by however far the pointer travelled while the button was up.
    horizontalDrag = input.PointerDown() ? 0.0f : DragOf(pointer.x - _prevMousePos.x);
    _prevMousePos = glm::vec3(pointer, 0.0f);
}

} // namespace vesk
