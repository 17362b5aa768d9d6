#include "platform/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <DetourPathCorridor.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/log/Log.h"
#include "platform/navigation/NavigationState.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace vesk {
namespace detail {

// Polygons a corridor holds; a longer path is cut there and walked as far as it goes.
constexpr int kMaxPathPolys = 1024;
// Corners looked ahead at for steering and braking.
constexpr int kLookAhead = 4;

struct AgentMotion {
    dtPathCorridor corridor;
    uint32_t generation = 0; // of the mesh the corridor lies on
    bool hasPath = false;
    bool complete = false; // the path reaches the destination's polygon
    glm::vec3 destination{0.0f}; // as asked, to plan again on a rebuilt mesh
    glm::vec3 velocity{0.0f};
    glm::vec3 placed{0.0f}; // feet position written last frame, to notice moves by other code
    // Scratch for planning and for the path's corners; sized once so frames allocate nothing.
    dtPolyRef polys[kMaxPathPolys];
    float corners[3 * kMaxPathPolys];
    unsigned char cornerFlags[kMaxPathPolys];
    dtPolyRef cornerPolys[kMaxPathPolys];
};

} // namespace detail

namespace {

using detail::AgentMotion;
using detail::NavigationState;

// Remaining path length at which an agent without a stopping distance has arrived, metres.
constexpr float kArrival = 0.01f;

std::string Vec(const glm::vec3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return text;
}

glm::vec3 At(const float* p) { return {p[0], p[1], p[2]}; }

// A tuning value set from code as it may be used: within its range, and `least` for a
// non-finite one, so that no NaN reaches the transform.
float Tuning(float value, float least, float most) { return std::isfinite(value) ? std::clamp(value, least, most) : least; }

float PathLength(const glm::vec3& from, const float* corners, int count) {
    float length = 0;
    glm::vec3 last = from;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 c = At(corners + 3 * i);
        length += glm::length(c - last);
        last = c;
    }
    return length;
}

} // namespace

NavMeshAgent::NavMeshAgent() : motion_(std::make_unique<AgentMotion>()) {
    motion_->corridor.init(detail::kMaxPathPolys);
}

NavMeshAgent::~NavMeshAgent() = default;

std::string NavMeshAgent::Where() const { return "NavMeshAgent on '" + Name() + "'"; }

namespace {

float BaseOffset(const NavMeshAgent& agent) { return std::isfinite(agent.baseOffset) ? agent.baseOffset : 0.0f; }
glm::vec3 Feet(const NavMeshAgent& agent) { return agent.GetTransform().Position() - glm::vec3(0, BaseOffset(agent), 0); }

// Plans the corridor from the agent's feet to the walkable point nearest `destination`; the
// error text when that cannot be done, else "".
std::string Plan(NavMeshAgent& agent, AgentMotion& m, NavigationState* state, const glm::vec3& destination) {
    if (!state) return "the scene has no navigation mesh to walk on";
    const float reach = 2.0f * Tuning(agent.height, 0.1f, 100);
    const float around = 2.0f * Tuning(agent.radius, 0.1f, 100);
    const auto end = state->Nearest(destination, glm::vec3(reach));
    if (!end || glm::length(end->position - destination) > reach)
        return "the destination " + Vec(destination) + " is off the navigation mesh";
    const glm::vec3 feet = Feet(agent);
    const auto start = state->Nearest(feet, glm::vec3(around, reach, around));
    if (!start) return "it stands at " + Vec(feet) + ", off the navigation mesh";
    int count = 0;
    if (dtStatusFailed(state->query->findPath(start->poly, end->poly, &start->position.x, &end->position.x, &state->filter,
                                              m.polys, &count, detail::kMaxPathPolys)) ||
        count == 0)
        return "no path leads from " + Vec(feet) + " to " + Vec(destination);
    // An unreachable destination leaves a path to the nearest point that can be reached.
    glm::vec3 target = end->position;
    m.complete = m.polys[count - 1] == end->poly;
    if (!m.complete)
        state->query->closestPointOnPoly(m.polys[count - 1], &end->position.x, &target.x, nullptr);
    m.corridor.reset(start->poly, &start->position.x);
    m.corridor.setCorridor(&target.x, m.polys, count);
    m.generation = state->generation;
    m.destination = destination;
    m.placed = feet;
    m.hasPath = true;
    return "";
}

} // namespace

bool NavMeshAgent::SetDestination(const glm::vec3& destination) {
    const std::string problem = Plan(*this, *motion_, detail::MeshOf(GetGameObject().GetScene()), destination);
    if (problem.empty()) return true;
    Log::Error(Where() + ": " + problem);
    return false;
}

float NavMeshAgent::RemainingDistance() const {
    AgentMotion& m = *motion_;
    NavigationState* state = detail::MeshOf(GetGameObject().GetScene());
    if (!m.hasPath || !state || m.generation != state->generation) return 0;
    int count = 0;
    const dtPathCorridor& c = m.corridor;
    if (dtStatusFailed(state->query->findStraightPath(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(), m.corners,
                                                      nullptr, nullptr, &count, detail::kMaxPathPolys)))
        return glm::length(At(c.getTarget()) - At(c.getPos()));
    return PathLength(At(c.getPos()), m.corners, count);
}

bool NavMeshAgent::HasPath() const { return motion_->hasPath; }
bool NavMeshAgent::PathComplete() const { return motion_->hasPath && motion_->complete; }

void NavMeshAgent::ResetPath() {
    motion_->hasPath = false;
    motion_->velocity = glm::vec3(0.0f);
}

glm::vec3 NavMeshAgent::Velocity() const { return IsActiveAndEnabled() ? motion_->velocity : glm::vec3(0.0f); }

glm::vec3 NavMeshAgent::Destination() const {
    return motion_->hasPath ? At(motion_->corridor.getTarget()) : Feet(*this);
}

void NavMeshAgent::Warp(const glm::vec3& position) {
    NavigationState* state = detail::MeshOf(GetGameObject().GetScene());
    const float reach = 2.0f * Tuning(height, 0.1f, 100);
    const auto spot = state ? state->Nearest(position, glm::vec3(reach)) : std::nullopt;
    if (!spot || glm::length(spot->position - position) > reach) {
        Log::Error(Where() + ": cannot warp to " + Vec(position) + ", it is off the navigation mesh");
        return;
    }
    GetTransform().SetPosition(spot->position + glm::vec3(0, BaseOffset(*this), 0));
    motion_->velocity = glm::vec3(0.0f);
    if (motion_->hasPath) {
        if (const std::string problem = Plan(*this, *motion_, state, motion_->destination); !problem.empty()) {
            Log::Error(Where() + ": lost its path: " + problem);
            motion_->hasPath = false;
        }
    }
    motion_->placed = spot->position;
}

void NavMeshAgent::Start() {
    // Stand on the mesh from the first frame, when there is one under the agent.
    NavigationState* state = detail::MeshOf(GetGameObject().GetScene());
    const float reach = Tuning(height, 0.1f, 100);
    const float around = Tuning(radius, 0.1f, 100);
    if (const auto spot = state ? state->Nearest(Feet(*this), glm::vec3(around, reach, around)) : std::nullopt)
        GetTransform().SetPosition(spot->position + glm::vec3(0, BaseOffset(*this), 0));
}

void NavMeshAgent::OnDisable() { motion_->velocity = glm::vec3(0.0f); }

void NavMeshAgent::Update() {
    AgentMotion& m = *motion_;
    if (!m.hasPath) return;
    NavigationState* state = detail::MeshOf(GetGameObject().GetScene());
    const Time* time = GetGameObject().GetScene().Services().time;
    const float dt = time ? time->DeltaTime() : 0.0f;
    // A rebuilt mesh, or the object moved by other code (or while switched off): plan afresh
    // from where it stands.
    if (!state || m.generation != state->generation || glm::length(Feet(*this) - m.placed) > 1e-3f) {
        const std::string problem = Plan(*this, m, state, m.destination);
        if (!problem.empty()) {
            Log::Error(Where() + ": lost its path: " + problem);
            ResetPath();
            return;
        }
    }
    const float stop = Tuning(stoppingDistance, 0, 1000);
    const float top = Tuning(speed, 0, 1000);
    const float rate = Tuning(acceleration, 0, 100000);
    const float turnRate = Tuning(angularSpeed, 0, 100000);
    const float remaining = RemainingDistance();
    if (remaining <= std::max(stop, kArrival)) {
        m.hasPath = false;
        m.velocity = glm::vec3(0.0f);
        return;
    }
    if (dt <= 0) return;

    const int count = m.corridor.findCorners(m.corners, m.cornerFlags, m.cornerPolys, detail::kLookAhead, state->query.get(),
                                             &state->filter);
    const glm::vec3 pos = At(m.corridor.getPos());
    if (count == 0) return;
    glm::vec3 toCorner = At(m.corners) - pos;
    toCorner.y = 0;
    const float cornerDistance = glm::length(toCorner);
    const glm::vec3 direction = cornerDistance > 1e-6f ? toCorner / cornerDistance : glm::vec3(0.0f);

    // Top speed, less where braking at `acceleration` must begin to stop at the stopping distance.
    const float left = remaining - stop;
    float wanted = top;
    if (rate > 0) wanted = std::min(wanted, std::sqrt(2.0f * rate * std::max(left, 0.0f)));
    const glm::vec3 desired = direction * wanted;
    if (rate > 0) {
        const glm::vec3 change = desired - m.velocity;
        const float most = rate * dt;
        const float size = glm::length(change);
        m.velocity += size > most ? change * (most / size) : change;
    } else {
        m.velocity = desired;
    }
    glm::vec3 step = m.velocity * dt;
    // Never past the end of the path (nor past the stopping distance).
    const float stepLength = glm::length(step);
    if (stepLength > left && stepLength > 0) step *= left / stepLength;

    const glm::vec3 wish = pos + step;
    m.corridor.movePosition(&wish.x, state->query.get(), &state->filter);
    const glm::vec3 feet = At(m.corridor.getPos());
    m.placed = feet;

    Transform& t = GetTransform();
    t.SetPosition(feet + glm::vec3(0, BaseOffset(*this), 0));
    glm::vec3 heading = m.velocity;
    heading.y = 0;
    if (glm::length(heading) > 1e-4f) {
        const glm::quat facing = glm::quatLookAtLH(glm::normalize(heading), glm::vec3(0, 1, 0));
        const glm::quat now = t.Rotation();
        glm::quat turn = glm::inverse(now) * facing;
        if (turn.w < 0) turn = -turn;
        const float angle = 2.0f * std::acos(std::min(turn.w, 1.0f));
        const float most = glm::radians(turnRate) * dt;
        t.SetRotation(angle <= most ? facing : glm::slerp(now, facing, most / angle));
    }
}

} // namespace vesk
