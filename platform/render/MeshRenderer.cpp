/*
 * Builds the mesh for a component's chosen shape on first use and places it in the world. GetMesh
 * runs Build only while built_ is false; SetMesh and RebuildMesh clear that flag, so the work
 * waits for the next GetMesh. Build also sets meshScale_, which ModelMatrix applies without
 * building anything, so the mesh has to be fetched before the matrix is read.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/log/Log.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/MeshGenerator.h"
#include "platform/scene/GameObject.h"

namespace vesk {
MeshRenderer::~MeshRenderer() { LeaveRenderWorld(*this); }

void MeshRenderer::OnEnable() { JoinRenderWorld(*this); }

void MeshRenderer::OnDisable() { LeaveRenderWorld(*this); }

const Mesh* MeshRenderer::GetMesh() {
    if (!built_) Build();
    return mesh_.get();
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
    shape = MeshShape::Custom;
    custom_ = std::move(mesh);
    RebuildMesh();
}

void MeshRenderer::RebuildMesh() {
    built_ = false;
    mesh_.reset();
}

void MeshRenderer::Build() {
    // Set before anything can throw: a failed build counts as built, so its error is logged once
    // and not on every GetMesh.
    built_ = true;
    mesh_.reset();
    // A scale left over from an earlier box would stretch a capsule, track or custom mesh, which
    // are used at their own size.
    meshScale_ = glm::vec3(1.0f);
    try {
        switch (shape) {
        case MeshShape::Box:
        case MeshShape::Plane:
        case MeshShape::Sphere:
        case MeshShape::Cylinder:
        case MeshShape::Cone: {
            // Checked here because the unit mesh itself is always valid; a plane has no height.
            const bool flat = shape == MeshShape::Plane;
            for (int axis = 0; axis < 3; ++axis)
                if ((axis != 1 || !flat) && (!std::isfinite(size[axis]) || size[axis] <= 0.0f))
                    throw Error(flat ? "size must be finite and above 0 along x and z" : "size must be finite and above 0 on every axis");
            // Box and plane have no facets, so their key holds 0 and differing segments do not
            // split them into separate meshes.
            const int seg = shape == MeshShape::Sphere || shape == MeshShape::Cylinder || shape == MeshShape::Cone ? segments : 0;
            mesh_ = RenderWorld::Of(GetGameObject().GetScene()).UnitMeshes().Get({shape, seg}, [this, seg]() {
                switch (shape) {
                case MeshShape::Box: return MeshGenerator::Box(glm::vec3(1.0f));
                case MeshShape::Plane: return MeshGenerator::Plane(glm::vec2(1.0f));
                // Radius 0.5 makes the unit shape 1 metre across, so that size is its extent in
                // metres. 24 segments give 12 rings; 3 would give 1, which is raised to the
                // sphere's least, 2.
                case MeshShape::Sphere: return MeshGenerator::Sphere(0.5f, seg, std::max(2, seg / 2));
                case MeshShape::Cone: return MeshGenerator::Cone(0.5f, 1.0f, seg);
                default: return MeshGenerator::Cylinder(0.5f, 1.0f, seg);
                }
            });
            // The plane ignores size.y, and the 1 keeps the matrix from collapsing when that is 0.
            meshScale_ = flat ? glm::vec3(size.x, 1.0f, size.z) : size;
            break;
        }
        case MeshShape::Capsule:
            mesh_ = RenderWorld::Of(GetGameObject().GetScene()).Capsules().Get({radius, height, segments},
                                   [this]() { return MeshGenerator::Capsule(radius, height, segments, std::max(1, segments / 4)); });
            break;
        case MeshShape::Track:
            mesh_ = std::make_shared<const Mesh>(MeshGenerator::TrackRibbon(profile, profileStep, trackWidth, trackThickness));
            break;
        case MeshShape::Custom:
            if (!custom_) throw Error("a Custom shape needs a mesh set in code");
            mesh_ = custom_;
            break;
        }
    } catch (const std::exception& e) {
        Log::Error("MeshRenderer on '" + Name() + "': " + e.what() + "; nothing is drawn");
        mesh_.reset();
    }
}

glm::mat4 MeshRenderer::ModelMatrix() const { return glm::scale(GetTransform().LocalToWorld(), meshScale_); }

Bounds MeshRenderer::WorldBounds() {
    const Mesh* mesh = GetMesh();
    const glm::vec3 origin = GetTransform().Position();
    if (!mesh) return {origin, origin};
    const glm::mat4 model = ModelMatrix();
    const Bounds local = mesh->GetBounds();
    // Corner 0 seeds the box. After a rotation any corner may be the outermost, so all eight are
    // transformed.
    Bounds out{glm::vec3(model * glm::vec4(local.min, 1.0f)), glm::vec3(model * glm::vec4(local.min, 1.0f))};
    for (int corner = 1; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of corner pick the maximum on x, y and z: corner 5 takes max x, min y
        // and max z.
        const glm::vec3 p(corner & 1 ? local.max.x : local.min.x, corner & 2 ? local.max.y : local.min.y,
                          corner & 4 ? local.max.z : local.min.z);
        const glm::vec3 w(model * glm::vec4(p, 1.0f));
        out.min = glm::min(out.min, w);
        out.max = glm::max(out.max, w);
    }
    return out;
}

} // namespace vesk
