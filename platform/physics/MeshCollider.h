#pragma once

#include <span>
#include <vector>

#include "platform/physics/Collider.h"

namespace vesk {

/// A triangle-mesh collider (a track ribbon, terrain): static, or moving with a kinematic body; a
/// non-kinematic body leaves it out with an error. Triangles collide and are hit by rays from both
/// sides. The mesh is given from code (SetMesh) or from a scene file ("vertices", "indices").
class MeshCollider final : public Collider {
public:
    MeshCollider() : Collider(ColliderKind::Mesh) {}

    /// Local-space vertices and three indices per triangle. Raises Error (and keeps the old mesh)
    /// when the index count is not a multiple of 3, an index is outside the vertices, or a vertex
    /// is not finite.
    void SetMesh(std::span<const glm::vec3> vertices, std::span<const int> indices);
    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
    /// The problem with the current mesh data, or an empty text when it is usable.
    std::string Problem() const override;

private:
    friend void RegisterPhysicsTypes();
    std::vector<glm::vec3> vertices_;
    std::vector<int> indices_;
};

} // namespace vesk
