#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/display/GlProgram.h"
#include "platform/math/LayerMask.h"
#include "platform/render/Mesh.h"

namespace vesk {

class Camera;
class Mesh;
class RenderWorld;
class TextureCache;

/// Draws the 3D content of a scene through one camera into the bound framebuffer: the sky gradient,
/// the mesh renderers and sprites (grouped by mesh and texture, one instanced draw per group,
/// opaque first, then blended ones) and every particle system's particles (one instanced draw of camera-facing
/// quads). Needs a current GL 3.3 context for its whole life.
class SceneRenderer {
public:
    explicit SceneRenderer(TextureCache& textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Clears `camera`'s pixel rect and draws `world` into it; returns the draw calls issued.
    int Draw(const Camera& camera, const RenderWorld& world);
    /// Frees the GPU copies of meshes no renderer drew for a while.
    void ReleaseUnusedMeshes();

private:
    struct GpuMesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
        uint64_t lastUsed = 0; // draw pass that last used it
    };
    // One mesh renderer of this frame, with what decides which instanced draw it joins.
    struct DrawItem {
        bool blended;
        uint64_t meshId;
        GLuint texture;
        const Mesh* mesh;
        uint32_t instance; // index into instances_
    };
    struct Instance {
        glm::vec4 model[4];
        glm::vec4 normal[3];
        glm::vec4 color;
        glm::vec4 params; // tiling x, tiling y, unlit (0 or 1), unused
    };
    struct ParticleInstance {
        glm::vec4 positionSize;
        glm::vec4 color;
        glm::vec4 stretch; // world extent added along the particle's motion; zero for round ones
    };

    GpuMesh& Upload(const Mesh& mesh);
    void CollectMeshes(const RenderWorld& world, LayerMask mask);
    int DrawMeshes(const glm::mat4& viewProjection);
    int DrawParticles(const Camera& camera, const RenderWorld& world, const glm::mat4& viewProjection);
    void StreamInstances(GLuint buffer, size_t& capacity, const void* data, size_t bytes);

    TextureCache& textures_;
    GlProgram meshProgram_;
    GlProgram skyProgram_;
    GlProgram particleProgram_;
    GLuint skyVao_ = 0;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint particleVao_ = 0, particleCorners_ = 0, particleBuffer_ = 0;
    size_t particleCapacity_ = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    Mesh spriteQuad_; // unit quad in x-y, both sides, that every sprite instances
    std::vector<DrawItem> items_;
    std::vector<Instance> instances_;
    std::vector<Instance> sortedInstances_;
    std::vector<ParticleInstance> particles_;
    uint64_t pass_ = 0;
};

} // namespace vesk
