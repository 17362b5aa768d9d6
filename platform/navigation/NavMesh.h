#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace vesk {

class Scene;

/// Queries on the scene's navigation mesh (built by a NavMeshSurface). Each answers nothing while
/// the scene has no mesh, or for non-finite input.
struct NavMesh {
    /// The walkable point nearest `point` within `maxDistance` metres (in a straight line).
    static std::optional<glm::vec3> SamplePosition(Scene& scene, const glm::vec3& point, float maxDistance);
    /// Length in metres of the shortest walkable path between the walkable points nearest `from`
    /// and `to` (each searched within 2 m); nothing when either is off the mesh or no path joins them.
    static std::optional<float> CalculatePathLength(Scene& scene, const glm::vec3& from, const glm::vec3& to);
    /// Whether the scene has a navigation mesh.
    static bool Exists(Scene& scene);
};

} // namespace vesk
