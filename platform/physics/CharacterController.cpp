#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace vesk {
namespace {

// Sweeps of one sliding phase: a corner of two walls takes two, a third finds nowhere to go.
constexpr int kSlideIterations = 4;
// Moves shorter than this (metres) are not swept.
constexpr float kMinMove = 1e-5f;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A tuning value set from code as it may be used: within its range, and `least` for a
// non-finite one, so that no NaN reaches the sweeps or the transform.
float Tuning(float value, float least, float most) { return std::isfinite(value) ? std::clamp(value, least, most) : least; }

} // namespace

CharacterController::CharacterController() = default;

CharacterController::~CharacterController() {
    // A scene freed without its hooks still lets go of the world's shape.
    if (world_) world_->Remove(*this);
}

void CharacterController::OnEnable() {
    Scene& scene = GetGameObject().GetScene();
    if (PhysicsModule* physics = scene.Services().physics) physics->WorldFor(scene).Add(*this);
}

void CharacterController::OnDisable() {
    if (world_) world_->Remove(*this);
    velocity_ = glm::vec3(0.0f);
}

CollisionFlags CharacterController::Move(const glm::vec3& delta) {
    const Time* time = GetGameObject().GetScene().Services().time;
    return MoveFor(delta, time ? time->DeltaTime() : 0.0f);
}

bool CharacterController::SimpleMove(const glm::vec3& velocity) {
    const SceneServices& services = GetGameObject().GetScene().Services();
    const float dt = services.time ? services.time->DeltaTime() : 0.0f;
    const glm::vec3 gravity = services.physics ? services.physics->Settings().gravity : PhysicsSettings{}.gravity;
    // On the ground it keeps being pressed down by one step of gravity, so that it notices the
    // ground going; in the air it falls faster each step.
    fallSpeed_ = (grounded_ ? 0.0f : fallSpeed_) + gravity.y * dt;
    glm::vec3 delta(velocity.x * dt, fallSpeed_ * dt, velocity.z * dt);
    if (!Finite(delta)) delta = glm::vec3(0.0f);
    MoveFor(delta, dt);
    if (grounded_) fallSpeed_ = 0;
    return grounded_;
}

CollisionFlags CharacterController::MoveFor(const glm::vec3& delta, float dt) {
    Transform& t = GetTransform();
    if (!Finite(delta)) return CollisionFlags::None;
    const glm::vec3 start = t.Position();
    if (!world_ || !record_) {
        // Without physics nothing stands in the way.
        t.SetPosition(start + delta);
        flags_ = CollisionFlags::None;
        grounded_ = false;
        velocity_ = dt > 0 ? delta / dt : glm::vec3(0.0f);
        return flags_;
    }

    const float skin = Tuning(skinWidth, 0.001f, 1);
    const float step = Tuning(stepOffset, 0, 10);
    const float minGroundNormalY = std::cos(glm::radians(Tuning(slopeLimit, 0, 90)));
    CollisionFlags flags = CollisionFlags::None;
    const glm::vec3 offset = Finite(center) ? center : glm::vec3(0.0f);
    glm::vec3 pos = start + offset; // the capsule's centre; the capsule stays upright
    PhysicsWorld::SweepHit hit;

    // Moves the capsule by `move` as far as it goes, `skin` short of what it meets; the hit when it met something.
    auto sweep = [&](const glm::vec3& move, PhysicsWorld::SweepHit& h) {
        const float length = glm::length(move);
        if (length < kMinMove) return false;
        if (!world_->SweepCapsule(*this, pos, pos + move, h)) {
            pos += move;
            return false;
        }
        pos += move * std::max(0.0f, h.fraction - skin / length);
        return true;
    };

    const glm::vec3 horizontal(delta.x, 0, delta.z);
    const bool moving = glm::length(horizontal) >= kMinMove;
    // Up: what the move asks for, plus a step's height to pass over small steps when walking on the ground.
    const float stepUp = moving && grounded_ ? step : 0.0f;
    const float rise = std::max(delta.y, 0.0f);
    float risen = 0;
    if (rise + stepUp > 0) {
        const glm::vec3 before = pos;
        if (sweep(glm::vec3(0, rise + stepUp, 0), hit) && rise > 0) flags = flags | CollisionFlags::Above;
        risen = pos.y - before.y;
    }

    // Across: slide along walls; walkable slopes take the capsule up them.
    glm::vec3 left = horizontal;
    for (int i = 0; i < kSlideIterations && glm::length(left) >= kMinMove; ++i) {
        const glm::vec3 before = pos;
        if (!sweep(left, hit)) break;
        left -= pos - before;
        glm::vec3 n = hit.normal;
        // The round bottom meets a ledge's edge with a slanting normal: an edge higher than a
        // step is a wall, not a slope to slide up.
        const bool withinStep = hit.point.y - start.y <= step + skin;
        if (n.y >= minGroundNormalY && withinStep) {
            flags = flags | CollisionFlags::Below;
            left -= glm::dot(left, n) * n;
        } else {
            flags = flags | (n.y < -minGroundNormalY ? CollisionFlags::Above : CollisionFlags::Sides);
            // Walls turn it aside horizontally, so a steep face is not climbed.
            n.y = 0;
            if (glm::length(n) < 1e-4f) break;
            n = glm::normalize(n);
            left -= glm::dot(left, n) * n;
            left.y = 0;
        }
    }

    // Down: back from the step, then what the move asks for, and a little further to find the
    // ground it stands on.
    const float down = risen - std::min(risen, rise) + std::max(-delta.y, 0.0f);
    // Steep faces and ledge edges met on the way down push it aside, so that it slides off them.
    glm::vec3 sink(0, -down, 0);
    for (int i = 0; i < kSlideIterations && glm::length(sink) >= kMinMove; ++i) {
        const glm::vec3 before = pos;
        if (!sweep(sink, hit)) break;
        sink -= pos - before;
        if (hit.normal.y >= minGroundNormalY) {
            flags = flags | CollisionFlags::Below;
            break;
        }
        flags = flags | CollisionFlags::Sides;
        sink -= glm::dot(sink, hit.normal) * hit.normal;
        sink.y = std::min(sink.y, 0.0f);
    }
    // A little further down finds the ground it stands on; it rests the skin width above it, also
    // after moves too short to reach the ground, which would otherwise let it sink into the skin.
    if (!Any(flags, CollisionFlags::Below)) {
        const float probe = 2.0f * skin;
        if (world_->SweepCapsule(*this, pos, pos - glm::vec3(0, probe, 0), hit) && hit.normal.y >= minGroundNormalY) {
            flags = flags | CollisionFlags::Below;
            pos.y -= hit.fraction * probe - skin;
        }
    }

    const glm::vec3 end = pos - offset;
    t.SetPosition(end);
    flags_ = flags;
    grounded_ = Any(flags, CollisionFlags::Below);
    velocity_ = dt > 0 ? (end - start) / dt : glm::vec3(0.0f);
    return flags;
}

} // namespace vesk
