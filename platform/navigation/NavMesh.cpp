/*
 * Answers nearest-point and path-length questions about a scene's walkable mesh, using Detour. The
 * public queries get the scene's state through MeshOf, snap their points to polygons with Nearest,
 * and return nothing as soon as a step fails. CalculatePathLength works in buffers held by that
 * state, so two calls on one scene must not overlap.
 */
#include "platform/navigation/NavMesh.h"

#include <cmath>

#include "platform/navigation/NavigationState.h"
#include "platform/scene/Scene.h"

namespace vesk {
namespace detail {

namespace {
// Search nodes a query may open: enough for a path across a few thousand polygons.
constexpr int kQueryNodes = 4096;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

// Takes ownership of `built`. On failure it is destroyed and the previous mesh, query and
// generation stay in use.
bool NavigationState::Replace(std::unique_ptr<dtNavMesh, NavMeshDeleter> built) {
    std::unique_ptr<dtNavMeshQuery, NavQueryDeleter> q(dtAllocNavMeshQuery());
    if (!q || dtStatusFailed(q->init(built.get(), kQueryNodes))) return false;
    // The query points into the mesh: drop the old query before the old mesh.
    query = std::move(q);
    mesh = std::move(built);
    // Agents compare this with the number stored when they planned, and plan again when it
    // differs.
    ++generation;
    return true;
}

std::optional<MeshPoint> NavigationState::Nearest(const glm::vec3& point, const glm::vec3& halfExtents) const {
    if (!query || !Finite(point) || !Finite(halfExtents)) return std::nullopt;
    MeshPoint found;
    float nearest[3];
    // Detour can succeed yet return a zero polygon when the search box holds none, so both are
    // checked.
    if (dtStatusFailed(query->findNearestPoly(&point.x, &halfExtents.x, &filter, &found.poly, nearest)) || !found.poly)
        return std::nullopt;
    found.position = {nearest[0], nearest[1], nearest[2]};
    return found;
}

NavigationState* MeshOf(Scene& scene) {
    NavigationState* state = scene.FindContext<NavigationState>();
    return state && state->mesh ? state : nullptr;
}

} // namespace detail

std::optional<glm::vec3> NavMesh::SamplePosition(Scene& scene, const glm::vec3& point, float maxDistance) {
    detail::NavigationState* state = detail::MeshOf(scene);
    if (!state || !(maxDistance >= 0) || !std::isfinite(maxDistance)) return std::nullopt;
    const auto found = state->Nearest(point, glm::vec3(maxDistance));
    // The search covers a box, whose corners lie beyond the radius: with maxDistance 1, a point
    // offset by (0.9, 0, 0.9) is about 1.27 away and is refused.
    if (!found || glm::length(found->position - point) > maxDistance) return std::nullopt;
    return found->position;
}

std::optional<float> NavMesh::CalculatePathLength(Scene& scene, const glm::vec3& from, const glm::vec3& to) {
    constexpr float kReach = 2.0f;
    constexpr int kMaxPolys = 2048;
    detail::NavigationState* state = detail::MeshOf(scene);
    if (!state) return std::nullopt;
    const auto start = state->Nearest(from, glm::vec3(kReach));
    const auto end = state->Nearest(to, glm::vec3(kReach));
    if (!start || !end) return std::nullopt;
    std::vector<dtPolyRef>& polys = state->pathPolys;
    std::vector<float>& corners = state->pathCorners;
    polys.resize(kMaxPolys);
    corners.resize(3 * kMaxPolys);
    int count = 0;
    // For an unreachable end Detour still succeeds, with a path to the closest polygon it reached;
    // comparing the last polygon rejects that, and also a path cut off at kMaxPolys.
    if (dtStatusFailed(state->query->findPath(start->poly, end->poly, &start->position.x, &end->position.x, &state->filter,
                                              polys.data(), &count, kMaxPolys)) ||
        count == 0 || polys[static_cast<size_t>(count - 1)] != end->poly)
        return std::nullopt;
    int cornerCount = 0;
    if (dtStatusFailed(state->query->findStraightPath(&start->position.x, &end->position.x, polys.data(), count,
                                                      corners.data(), nullptr, nullptr, &cornerCount, kMaxPolys)))
        return std::nullopt;
    float length = 0;
    // Corner 0 is the start itself, so corners (0,0,0), (3,0,4), (3,0,10) give 5 + 6 = 11.
    for (int i = 1; i < cornerCount; ++i) {
        const float* a = &corners[static_cast<size_t>(3 * (i - 1))];
        const float* b = &corners[static_cast<size_t>(3 * i)];
        length += glm::length(glm::vec3(b[0] - a[0], b[1] - a[1], b[2] - a[2]));
    }
    return length;
}

bool NavMesh::Exists(Scene& scene) { return detail::MeshOf(scene) != nullptr; }

} // namespace vesk
