#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace vesk {

namespace detail {
struct AgentMotion;
}

/// Walks its object across the scene's navigation mesh (NavMeshSurface): sent to a destination,
/// it follows the shortest corridor of polygons there every frame, speeding up at `acceleration`,
/// braking to arrive, turning its object towards the way it goes at `angularSpeed`, and keeping
/// its feet (the object's position less `baseOffset`) on the mesh surface. It arrives when the
/// path left is at most `stoppingDistance`; then its path ends.
///
/// Switched off (SetEnabled(false) or its object inactive) it stands still and keeps its
/// destination; switched on again it goes on from wherever it is then. Paths are computed at once;
/// a rebuilt mesh makes the agent find its way again to the same destination.
class NavMeshAgent final : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    /// Top speed, m/s 0..1000 (default 3.5).
    float speed = 3.5f;
    /// Turning speed, degrees per second 0..100000 (default 360).
    float angularSpeed = 360.0f;
    /// Speeding up and braking, m/s² 0..100000 (default 8); 0 moves at top speed at once.
    float acceleration = 8.0f;
    /// Path length at which it has arrived, metres 0..1000 (default 0).
    float stoppingDistance = 0.0f;
    /// Metres, 0..100 (default 0.5); for the search area around the agent.
    float radius = 0.5f;
    /// Metres, 0..100 (default 2); a destination is searched for within two heights of it.
    float height = 2.0f;
    /// Height of the object's position above the mesh surface, metres -100..100 (default 0).
    float baseOffset = 0.0f;

    /// Plans a path to the walkable point nearest `destination` (or, when no path reaches it, to
    /// the reachable point nearest it: see PathComplete). Logs one error naming the object
    /// and returns false (keeping any path it had) when the scene has no navigation mesh, or no
    /// walkable point lies within two heights of `destination` ("... is off the navigation mesh"),
    /// or the agent itself stands off the mesh.
    bool SetDestination(const glm::vec3& destination);
    /// Path length left, metres, along the corners of the path; 0 once arrived or without a path.
    float RemainingDistance() const;
    /// Whether it is on its way somewhere.
    bool HasPath() const;
    /// Whether its path reaches the destination; false when the destination cannot be reached
    /// (an island of the mesh) and the agent walks to the nearest point it can reach instead.
    bool PathComplete() const;
    /// Always false: paths are computed when asked for.
    bool PathPending() const { return false; }
    /// Forgets the destination and stops.
    void ResetPath();
    /// Metres per second it moves at now (zero while switched off).
    glm::vec3 Velocity() const;
    /// Moves it to the walkable point nearest `position` at once (the object keeps its rotation),
    /// keeping its destination; logs one error and leaves it where it is when that is off the mesh.
    void Warp(const glm::vec3& position);
    /// The destination it is heading for (its walkable point), or its own position without a path.
    glm::vec3 Destination() const;

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    std::string Where() const;

    std::unique_ptr<detail::AgentMotion> motion_; // the Detour corridor and motion state
};

} // namespace vesk
