/*
 * Validates and stores triangle meshes given from code, and rechecks stored ones through Problem
 * with the same MeshProblem rules.
 */
#include "platform/physics/MeshCollider.h"

#include <cmath>
#include <string>


namespace vesk {
namespace {

// Returns the first problem found. An empty mesh passes, since 0 is a multiple of 3 and both loops
// are skipped.
std::string MeshProblem(std::span<const glm::vec3> vertices, std::span<const int> indices) {
    if (indices.size() % 3 != 0)
        return "the index count must be a multiple of 3, got " + std::to_string(indices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3& v = vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return "vertex " + std::to_string(i) + " is not finite";
    }
    // The negative test comes first, because the cast would turn -1 into a huge size_t.
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size())
            return "index " + std::to_string(i) + " is " + std::to_string(indices[i]) + ", outside the " +
                   std::to_string(vertices.size()) + " vertices";
    return "";
}

} // namespace

// Checks before assigning, so a rejected mesh leaves the old one whole. There is no comparison
// with the old data: each accepted call reports a change.
void MeshCollider::SetMesh(std::span<const glm::vec3> vertices, std::span<const int> indices) {
    Check(MeshProblem(vertices, indices));
    vertices_.assign(vertices.begin(), vertices.end());
    indices_.assign(indices.begin(), indices.end());
    ShapeChanged();
}

std::string MeshCollider::Problem() const {
    std::string p = Collider::Problem();
    return p.empty() ? MeshProblem(vertices_, indices_) : p;
}

} // namespace vesk
