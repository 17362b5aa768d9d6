#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/glm.hpp>

namespace vesk {

class Scene;

namespace detail {

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct NavQueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

/// A point on the mesh and the polygon it lies in.
struct MeshPoint {
    dtPolyRef poly = 0;
    glm::vec3 position{0.0f};
};

/// The navigation mesh of one scene (its Scene::Context), shared by its surfaces, agents and queries.
struct NavigationState {
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, NavQueryDeleter> query;
    dtQueryFilter filter; // every polygon, every cost 1
    uint32_t generation = 0; // counts builds, so agents on an older mesh find their way again
    std::vector<dtPolyRef> pathPolys; // scratch of the path-length query, sized once
    std::vector<float> pathCorners;

    /// Takes a freshly built mesh in place of the old one.
    bool Replace(std::unique_ptr<dtNavMesh, NavMeshDeleter> built);
    /// The walkable point nearest `point` within `halfExtents` of it along each axis.
    std::optional<MeshPoint> Nearest(const glm::vec3& point, const glm::vec3& halfExtents) const;
};

/// The scene's navigation state when it has a mesh, else nullptr.
NavigationState* MeshOf(Scene& scene);

} // namespace detail
} // namespace vesk
