#include "utilities/VeskInput.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "utilities/MathSugar.h"

namespace vesk {
namespace {

Input& In() { return Engine::Get().GetInput(); }

// One direction on two keys: the arrow and its letter twin.
struct KeyPair {
    const char* arrow;
    const char* letter;
    bool Pressed() const { return In().GetKeyDown(arrow) || In().GetKeyDown(letter); }
    bool Pressing() const { return In().GetKey(arrow) || In().GetKey(letter); }
    bool Released() const { return In().GetKeyUp(arrow) || In().GetKeyUp(letter); }
};

constexpr KeyPair kLeft{"Left", "A"};
constexpr KeyPair kRight{"Right", "D"};
constexpr KeyPair kUp{"Up", "W"};
constexpr KeyPair kDown{"Down", "S"};

} // namespace

glm::vec3 VeskInput::MousePosition() { return glm::vec3(In().PointerPosition(), 0.0f); }
bool VeskInput::IsMousePressed() { return In().PointerDown(); }
bool VeskInput::IsMousePressing() { return In().PointerHeld(); }
bool VeskInput::IsMouseReleased() { return In().PointerUp(); }

bool VeskInput::IsLeftPressed() { return kLeft.Pressed(); }
bool VeskInput::IsLeftPressing() { return kLeft.Pressing(); }
bool VeskInput::IsLeftReleased() { return kLeft.Released(); }
bool VeskInput::IsRightPressed() { return kRight.Pressed(); }
bool VeskInput::IsRightPressing() { return kRight.Pressing(); }
bool VeskInput::IsRightReleased() { return kRight.Released(); }
bool VeskInput::IsUpPressed() { return kUp.Pressed(); }
bool VeskInput::IsUpPressing() { return kUp.Pressing(); }
bool VeskInput::IsUpReleased() { return kUp.Released(); }
bool VeskInput::IsDownPressed() { return kDown.Pressed(); }
bool VeskInput::IsDownPressing() { return kDown.Pressing(); }
bool VeskInput::IsDownReleased() { return kDown.Released(); }

bool VeskInput::IsMouseOverInterface() {
    // A raycast at the input's pointer, so that it holds even when the event system is fed
    // readings of its own.
    const EventSystem* events = EventSystem::Current();
    return events && events->Raycast(In().PointerPosition()) != nullptr;
}

float VeskInput::GetAngleFromSwipe(const glm::vec2& swipe) {
    return 360.0f - MathSugar::Angle360(glm::vec2(0.0f, 1.0f), swipe);
}

glm::vec3 VeskInput::GetDirectionVectorFromArrowKeys(const glm::vec2& swipe, bool is3d) {
    return GetDirectionVectorFromArrowKeys(swipe, nullptr, nullptr, nullptr, nullptr, is3d);
}

glm::vec3 VeskInput::GetDirectionVectorFromArrowKeys(const glm::vec2& /*swipe*/, const std::function<void()>& left,
                                                     const std::function<void()>& right,
                                                     const std::function<void()>& up,
                                                     const std::function<void()>& down, bool is3d) {
    const bool l = IsLeftPressing(), r = IsRightPressing(), u = IsUpPressing(), d = IsDownPressing();
    glm::vec3 direction(0.0f);
    direction.x = r ? 1.0f : (l ? -1.0f : 0.0f);
    const float vertical = d ? -1.0f : (u ? 1.0f : 0.0f);
    (is3d ? direction.z : direction.y) = vertical;
    if (l && left) left();
    if (r && right) right();
    if (u && up) up();
    if (d && down) down();
    return direction;
}

} // namespace vesk
