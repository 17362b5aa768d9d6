#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace vesk {

/// The primitive a MeshRenderer draws.
/// Custom: a mesh handed over in code (SetMesh); files cannot describe one, and Instantiate does
/// not copy it.
enum class MeshShape { Box, Plane, Sphere, Cylinder, Capsule, Track, Cone, Custom };

/// Draws a mesh generated in code at its object's transform with one material. Box, plane,
/// sphere, cylinder and cone share one unit mesh per kind and are sized by `size`, so that the renderer
/// draws all of a kind in one instanced call; capsules and tracks get meshes of their own.
class MeshRenderer : public Component {
public:
    MeshShape shape = MeshShape::Box;
    /// Box, Plane, Sphere, Cylinder, Cone: extent in metres along each local axis (the plane uses x
    /// and z, the sphere's, cylinder's and cone's x and z are diameters); each above 0.
    glm::vec3 size{1.0f, 1.0f, 1.0f};
    /// Capsule: radius in metres, above 0.
    float radius = 0.5f;
    /// Capsule: overall height in metres, at least twice the radius.
    float height = 2.0f;
    /// Sphere, Cylinder, Cone, Capsule: facets around the axis, 3..MeshGenerator::kMaxSegments (256).
    int segments = 24;
    /// Track: heights in metres at x = 0, profileStep, 2 * profileStep, ...; two or more.
    std::vector<float> profile;
    /// Track: metres along x between two heights, above 0.
    float profileStep = 1.0f;
    /// Track: metres across z, above 0.
    float trackWidth = 4.0f;
    /// Track: depth of the side walls in metres; 0 for a bare ribbon.
    float trackThickness = 0.0f;
    Material material;

    /// The mesh drawn, built on first use; nullptr when the shape's parameters are bad (reported
    /// once, naming the object).
    const Mesh* GetMesh();
    /// Object space to world: the transform times the scale that sizes a shared unit mesh.
    glm::mat4 ModelMatrix() const;
    /// The world-space box around the drawn mesh; empty at the object's position without a mesh.
    Bounds WorldBounds();
    /// Draws `mesh` (shared, never changed) from now on: the shape becomes Custom.
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    /// Builds the mesh again from the current parameters (after changing them at run time).
    void RebuildMesh();

    ~MeshRenderer() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Build();

    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<const Mesh> custom_; // the mesh of a Custom shape
    glm::vec3 meshScale_{1.0f};
    bool built_ = false;
};

} // namespace vesk
