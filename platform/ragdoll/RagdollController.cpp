/*
 * Makes limb bodies follow animated targets, either as kinematic bodies moved onto the pose or as
 * dynamic ones pulled toward it by velocity. FixedUpdate blends the mapping weight, records each
 * target's velocity, then picks one of the two ways limb by limb. Park and SetFree end the
 * following by pinning or releasing the limbs. All share the tracks, whose velocity counts only
 * while `seen` is set, so parking, reviving and enabling clear that flag.
 */
#include "platform/ragdoll/RagdollController.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace vesk {
namespace {

// Angular velocity (rad/s) that turns `from` into `to` over `dt` seconds, the short way.
glm::vec3 TurnRate(const glm::quat& from, const glm::quat& to, float dt) {
    glm::quat delta = glm::normalize(to * glm::inverse(from));
    // A quaternion and its negation are the same rotation: a 270 degree turn has w = -0.707 and
    // becomes 90 degrees the other way.
    if (delta.w < 0.0f) delta = -delta;
    const float angle = 2.0f * std::acos(std::clamp(delta.w, -1.0f, 1.0f));
    // Sine of half the angle. A quarter turn in 0.02 s has angle 1.571, giving 78.5 rad/s; with
    // almost no turn there is no axis to divide out.
    const float s = std::sqrt(std::max(0.0f, 1.0f - delta.w * delta.w));
    if (s < 1e-6f) return glm::vec3(0.0f);
    return glm::vec3(delta.x, delta.y, delta.z) / s * (angle / dt);
}

// A weight in [0, 1]; a non-finite value counts as 0 so one bad write cannot poison the blend.
float Weight(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

} // namespace

void RagdollController::SetMode(RagdollMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    if (mode_ == RagdollMode::Disabled && state_ == RagdollState::Alive) Park();
    if (mode_ == RagdollMode::Active) currentMapping_ = 0.0f;
}

void RagdollController::SetState(RagdollState state) {
    if (state == state_) return;
    state_ = state;
    if (state_ == RagdollState::Dead) {
        SetFree();
        return;
    }
    // Target positions from before death would give a false velocity on the first step. The
    // blended mapping is not reset and goes on from its last value.
    for (Track& t : tracks_) t.seen = false;
    if (!Drives()) Park();
}

void RagdollController::OnEnable() {
    currentMapping_ = 0.0f;
    for (Track& t : tracks_) t.seen = false;
    if (state_ == RagdollState::Dead) SetFree();
}

void RagdollController::OnDisable() {
    if (state_ == RagdollState::Alive) Park();
}

RagdollController::Track& RagdollController::TrackOf(std::size_t index) {
    // Callers can resize the public `muscles`, so tracks are matched up on access; a track belongs
    // to an index, not to a body.
    if (tracks_.size() != muscles.size()) tracks_.resize(muscles.size());
    return tracks_[index];
}

void RagdollController::Park() {
    for (std::size_t i = 0; i < muscles.size(); ++i) {
        Transform* target = muscles[i].target.Get();
        Rigidbody* body = muscles[i].body.Get();
        TrackOf(i).seen = false;
        if (!target || !body) continue;
        body->SetIsKinematic(true);
        body->SetPosition(target->Position());
        body->SetRotation(target->Rotation());
    }
}

void RagdollController::SetFree() {
    for (std::size_t i = 0; i < muscles.size(); ++i) {
        Rigidbody* body = muscles[i].body.Get();
        // Limbs that are already dynamic keep their own velocity and spin.
        if (!body || !body->IsKinematic()) continue;
        const Track& track = TrackOf(i);
        body->SetIsKinematic(false);
        // A limb parked since its last fixed step has no valid track and starts from rest.
        body->SetVelocity(track.seen ? track.velocity : glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
}

void RagdollController::FixedUpdate() {
    if (mode_ != RagdollMode::Active || state_ == RagdollState::Dead) return;
    const Time* time = GetGameObject().GetScene().Services().time;
    const float dt = time ? time->FixedDeltaTime() : 0.0f;
    if (!(dt > 0.0f)) return;
    const float goal = Weight(mappingWeight);
    // With dt 0.02 and a blend time of 0.5 the step is 0.04, so 0 to 1 takes 25 steps. A step of 1
    // spans the whole range, hence at once.
    const float step = blendTime > 0.0f && std::isfinite(blendTime) ? dt / blendTime : 1.0f;
    currentMapping_ += std::clamp(goal - currentMapping_, -step, step);
    const float overall = Weight(muscleWeight);

    for (std::size_t i = 0; i < muscles.size(); ++i) {
        const RagdollMuscle& muscle = muscles[i];
        Track& track = TrackOf(i);
        Transform* target = muscle.target.Get();
        Rigidbody* body = muscle.body.Get();
        if (!target || !body) continue;
        const glm::vec3 goalPosition = target->Position();
        const glm::quat goalRotation = target->Rotation();
        track.velocity = track.seen ? (goalPosition - track.lastTarget) / dt : glm::vec3(0.0f);
        track.lastTarget = goalPosition;
        track.seen = true;

        const float w = currentMapping_ * Weight(muscle.mappingWeight);
        if (w <= 0.0f) {
            body->SetIsKinematic(true);
            body->MovePosition(goalPosition);
            body->MoveRotation(goalRotation);
            continue;
        }
        // Only the step that leaves kinematic mode hands over the target's velocity; later steps
        // build on what physics made of it.
        if (body->IsKinematic()) {
            body->SetIsKinematic(false);
            body->SetVelocity(track.velocity);
            body->SetAngularVelocity(glm::vec3(0.0f));
        }
        // With w = 0.25 and full muscle weights, pull is 0.75: a limb at rest that needs 4 m/s
        // gets 3. At w = 1 physics alone moves it.
        const float pull = overall * Weight(muscle.muscleWeight) * (1.0f - w);
        if (pull <= 0.0f) continue;
        // The velocity that would land the limb on its target at the end of this step.
        const glm::vec3 reach = track.velocity + (goalPosition - body->Position()) / dt;
        const glm::vec3 v = body->Velocity();
        body->SetVelocity(v + (reach - v) * pull);
        const glm::vec3 turn = TurnRate(body->Rotation(), goalRotation, dt);
        const glm::vec3 omega = body->AngularVelocity();
        body->SetAngularVelocity(omega + (turn - omega) * pull);
    }
}

} // namespace vesk
