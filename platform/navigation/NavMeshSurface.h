#pragma once

#include "platform/math/LayerMask.h"
#include "platform/scene/Component.h"

namespace vesk {

/// Bakes the scene's navigation mesh from its static colliders: colliders without a rigid body or
/// on a kinematic one (boxes, spheres, capsules and meshes; triggers, and the colliders of agents
/// and character controllers and their children left out) on the object layers of `layers`. Builds at Start when `buildOnStart` is on, and again on Build(). A scene has
/// one navigation mesh: the last successful build of any surface; agents and the NavMesh queries
/// use it. A build that finds nothing walkable keeps the mesh there was.
class NavMeshSurface final : public Component {
public:
    /// The layers whose colliders are walked on or block; every layer when empty or everything (default).
    LayerMask layers = LayerMask::Everything();
    /// Metres the mesh keeps from walls and edges, 0.05..10 (default 0.5).
    float agentRadius = 0.5f;
    /// Metres of headroom an agent needs, 0.1..50 (default 2).
    float agentHeight = 2.0f;
    /// Steepest walkable slope, degrees 0..89 (default 45).
    float maxSlope = 45.0f;
    /// Highest ledge an agent steps up, metres 0..10 (default 0.4).
    float stepHeight = 0.4f;
    /// Horizontal size of a voxel, metres 0.02..5 (default 0.2); smaller is finer and slower.
    float cellSize = 0.2f;
    /// Whether Start builds the mesh (default true).
    bool buildOnStart = true;

    void Start() override;

    /// Rebuilds the scene's navigation mesh now from the colliders as they are. Logs one error
    /// naming this surface and returns false (keeping the previous mesh) when nothing is walkable.
    bool Build();
    /// Polygons of the scene's mesh after this surface's last successful build (0 before).
    int PolygonCount() const { return polygonCount_; }

private:
    int polygonCount_ = 0;
};

} // namespace vesk
