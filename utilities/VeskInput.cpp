/*
 * Answers input questions by reading the input service of the given scene on each call, keeping no
 * state of its own. Key queries go through four constant key pairs that treat an arrow and a
 * letter as one direction. The direction helper combines the held states of those pairs into a
 * vector and can run a callback per held direction.
 */
#include "utilities/VeskInput.h"

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventSystem.h"
#include "utilities/MathSugar.h"

namespace vesk {
namespace {

const Input& In(const Scene& scene) { return scene.Services().GetInput(); }

// One direction on two keys: the arrow and its letter twin.
struct KeyPair {
    const char* arrow;
    const char* letter;
    // The keys are tested separately, so pressing the letter while its arrow is already held
    // counts as a new press.
    bool Pressed(const Input& in) const { return in.GetKeyDown(arrow) || in.GetKeyDown(letter); }
    bool Pressing(const Input& in) const { return in.GetKey(arrow) || in.GetKey(letter); }
    // True as soon as either key goes up, even if its twin is still held; Pressing can therefore
    // be true in the same frame.
    bool Released(const Input& in) const { return in.GetKeyUp(arrow) || in.GetKeyUp(letter); }
};

constexpr KeyPair kLeft{"Left", "A"};
constexpr KeyPair kRight{"Right", "D"};
constexpr KeyPair kUp{"Up", "W"};
constexpr KeyPair kDown{"Down", "S"};

} // namespace

glm::vec3 VeskInput::MousePosition(const Scene& scene) { return glm::vec3(In(scene).PointerPosition(), 0.0f); }
bool VeskInput::IsMousePressed(const Scene& scene) { return In(scene).PointerDown(); }
bool VeskInput::IsMousePressing(const Scene& scene) { return In(scene).PointerHeld(); }
bool VeskInput::IsMouseReleased(const Scene& scene) { return In(scene).PointerUp(); }

bool VeskInput::IsLeftPressed(const Scene& scene) { return kLeft.Pressed(In(scene)); }
bool VeskInput::IsLeftPressing(const Scene& scene) { return kLeft.Pressing(In(scene)); }
bool VeskInput::IsLeftReleased(const Scene& scene) { return kLeft.Released(In(scene)); }
bool VeskInput::IsRightPressed(const Scene& scene) { return kRight.Pressed(In(scene)); }
bool VeskInput::IsRightPressing(const Scene& scene) { return kRight.Pressing(In(scene)); }
bool VeskInput::IsRightReleased(const Scene& scene) { return kRight.Released(In(scene)); }
bool VeskInput::IsUpPressed(const Scene& scene) { return kUp.Pressed(In(scene)); }
bool VeskInput::IsUpPressing(const Scene& scene) { return kUp.Pressing(In(scene)); }
bool VeskInput::IsUpReleased(const Scene& scene) { return kUp.Released(In(scene)); }
bool VeskInput::IsDownPressed(const Scene& scene) { return kDown.Pressed(In(scene)); }
bool VeskInput::IsDownPressing(const Scene& scene) { return kDown.Pressing(In(scene)); }
bool VeskInput::IsDownReleased(const Scene& scene) { return kDown.Released(In(scene)); }

bool VeskInput::IsMouseOverInterface(const Scene& scene) {
    // A raycast at the input's pointer, so that it holds even when the event system is fed
    // readings of its own.
    const EventSystem* events = scene.Services().events;
    // The null test comes first because an engine may have no event system.
    return events && events->Raycast(In(scene).PointerPosition()) != nullptr;
}

float VeskInput::GetAngleFromSwipe(const glm::vec2& swipe) {
    // Angle360 runs the other way round from the result: a swipe to the right is 270 there, and
    // 360 - 270 = 90. Straight up is 0 there, which is why it comes out as 360 and not 0.
    return 360.0f - MathSugar::Angle360(glm::vec2(0.0f, 1.0f), swipe);
}

glm::vec3 VeskInput::GetDirectionVectorFromArrowKeys(const Scene& scene, const glm::vec2& swipe, bool is3d) {
    // The null pointers become empty functions, which the longer overload skips, so both overloads
    // share one set of direction rules.
    return GetDirectionVectorFromArrowKeys(scene, swipe, nullptr, nullptr, nullptr, nullptr, is3d);
}

glm::vec3 VeskInput::GetDirectionVectorFromArrowKeys(const Scene& scene, const glm::vec2& /*swipe*/,
                                                     const std::function<void()>& left,
                                                     const std::function<void()>& right,
                                                     const std::function<void()>& up,
                                                     const std::function<void()>& down, bool is3d) {
    const Input& in = In(scene);
    // All four states are read before any callback runs, so a callback cannot alter the direction
    // or decide which later callbacks are called.
    const bool l = kLeft.Pressing(in), r = kRight.Pressing(in), u = kUp.Pressing(in), d = kDown.Pressing(in);
    glm::vec3 direction(0.0f);
    direction.x = r ? 1.0f : (l ? -1.0f : 0.0f);
    // The vector is not normalised: right and up held with is3d give (1, 0, 1), whose length is
    // about 1.41.
    const float vertical = d ? -1.0f : (u ? 1.0f : 0.0f);
    (is3d ? direction.z : direction.y) = vertical;
    // Callbacks follow the held keys, not the resulting direction: with left and right both held,
    // x is +1 but left and right are both called.
    if (l && left) left();
    if (r && right) right();
    if (u && up) up();
    if (d && down) down();
    return direction;
}

} // namespace vesk
