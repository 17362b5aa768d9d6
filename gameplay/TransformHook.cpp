/*
 * Moves an object after a target by recording a gap in SetTarget and adding it to the target's
 * position at each step. The three update callbacks all go through StepIn, which lets only the one
 * matching _updateType reach Follow. Follow builds a goal, replaces the coordinates of the
 * followed axes and then jumps or calls SmoothDamp, whose velocity persists between steps in
 * _followVelocity.
 */
#include "gameplay/TransformHook.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace vesk {

namespace {

// Followed axes are those set to 1, with room for values typed in by hand.
constexpr float kAxisTolerance = 0.01f;

// Critically damped spring towards `goal` (no speed limit) over `dt` seconds, the velocity kept
// in `velocity`; it never overshoots the goal.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& goal, glm::vec3& velocity, float smoothTime, float dt) {
    // Returning early leaves the velocity untouched, so a zero-length step does not disturb the
    // motion.
    if (dt <= 0.0f) return current;
    // Keeps the division below finite; a smooth time of 0 therefore arrives almost at once.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - goal;
    const glm::vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 next = goal + (change + temp) * decay;
    // A positive dot product means the step passed the goal, so it lands there and drops its
    // speed.
    if (glm::dot(goal - current, next - goal) > 0.0f) {
        next = goal;
        velocity = glm::vec3(0.0f);
    }
    return next;
}

} // namespace

void TransformHook::SetTarget(Transform* newTarget) {
    if (!newTarget) return;
    target = newTarget;
    Transform& self = GetTransform();
    if (deattachParentOnStart) self.SetParent(nullptr, true);
    // With this object at x = 5 and the target at x = 2 the gap is 3; when the target moves to 4,
    // the goal becomes 7.
    if (useInitialSwift) _initialSwift = self.Position() - newTarget->Position();
}

// Measures the gap afresh, replacing one taken by a SetTarget call made before Start.
void TransformHook::Start() { SetTarget(target.Get()); }

void TransformHook::Follow(float dt) {
    const Transform* followed = target.Get();
    if (!followed) {
        // Only a target that was never set is reported; one that has been destroyed passes
        // silently.
        if (!target.IsDestroyed() && !reportedNoTarget_) {
            reportedNoTarget_ = true;
            Log::Error(TypeLabel() + " on '" + Name() + "' has no target" +
                       (destroyOnParentNull ? "; its object is destroyed" : "; it stays where it is"));
        }
        GameObject& self = GetGameObject();
        if (destroyOnParentNull && !self.IsDestroyPending()) self.GetScene().Destroy(self);
        return;
    }
    Transform& self = GetTransform();
    const glm::vec3 current = self.Position();
    const glm::vec3 goal = followed->Position() + _initialSwift + _offset;
    // Starting from the current position makes unfollowed axes their own goal, so they stay put.
    glm::vec3 wanted = current;
    for (int axis = 0; axis < 3; ++axis)
        if (std::abs(_followAxes[axis] - 1.0f) <= kAxisTolerance) wanted[axis] = goal[axis];
    self.SetPosition(followSmoothness >= 0.0f ? SmoothDamp(current, wanted, _followVelocity, followSmoothness, dt)
                                              : wanted);
    if (hookRotation) self.SetRotation(followed->Rotation());
}

void TransformHook::StepIn(UpdateType kind) {
    if (_updateType != kind) return;
    if (const Time* time = GetGameObject().GetScene().Services().time) Follow(time->DeltaTime());
}

void TransformHook::Update() { StepIn(UpdateType::Update); }

void TransformHook::FixedUpdate() { StepIn(UpdateType::FixedUpdate); }

void TransformHook::LateUpdate() { StepIn(UpdateType::LateUpdate); }

} // namespace vesk
