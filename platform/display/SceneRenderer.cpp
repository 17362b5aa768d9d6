/*
 * Draws one camera's view of a world: background, sky, meshes and sprites, then particles, into
 * the framebuffer the caller has bound. Draw sets up the viewport and GL state, CollectMeshes
 * turns visible objects into sorted items and matching instance data, and DrawMeshes issues one
 * instanced call per run of equal mesh, texture and blending. Mesh geometry is copied to the GPU
 * on first use and kept by mesh id, while instance data is streamed anew. Draw advances a pass
 * counter that ReleaseUnusedMeshes compares with each mesh's last use. Construction and
 * destruction need the GL context current too.
 */
#include "platform/display/SceneRenderer.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "platform/display/TextureCache.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace vesk {
namespace {

// GPU copies unused for this many draw passes are freed.
constexpr uint64_t kMeshIdlePasses = 600;

// Locations 0 to 2 advance per vertex, 3 to 11 per instance, and must match the attribute setup in
// Upload and DrawMeshes. iParams holds the tiling in xy and the unlit flag in z. The normal may
// come out with any length; the fragment shader normalizes it.
const char* kMeshVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iParams;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
flat out float vUnlit;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vUv = aUv * iParams.xy;
    vColor = iColor;
    vUnlit = iParams.z;
    gl_Position = uViewProjection * world;
}
)";

// Ambient light is weighted by the normal's y: 1.0 facing up, 0.75 sideways, 0.5 facing down. uFog
// holds start, end and an on flag: with start 10 and end 50, a point 30 away is mixed half with
// the fog colour. Unlit surfaces take neither light nor fog.
const char* kMeshFragment = R"(in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
flat in float vUnlit;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 oColor;
void main() {
    vec4 base = vColor * texture(uTexture, vUv);
    vec3 color = base.rgb;
    if (vUnlit < 0.5) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        // A little more ambient on surfaces facing up reads as light from the sky.
        color = base.rgb * (uAmbient * (0.75 + 0.25 * n.y) + uLightColor * diffuse);
        if (uFog.z > 0.5) {
            float f = clamp((distance(vWorld, uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
            color = mix(color, uFogColor, f);
        }
    }
    oColor = vec4(color, base.a);
}
)";

// One triangle made from the vertex number alone covers the view: vertices 0, 1 and 2 land at
// (-1,-1), (3,-1) and (-1,3), and the parts beyond 1 are clipped.
const char* kSkyVertex = R"(out vec2 vNdc;
void main() {
    vNdc = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";

// The view direction comes from unprojecting the pixel at the near and far planes. Exponents below
// 1 make the colour leave the horizon quickly: at dir.y 0.1 a quarter of the top colour is already
// mixed in, at -0.1 about 40 percent of the bottom one.
const char* kSkyFragment = R"(in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 oColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    vec3 color = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6)) : mix(uHorizon, uBottom, pow(-dir.y, 0.4));
    oColor = vec4(color, 1.0);
}
)";

const char* kParticleVertex = R"(layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iStretch;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPosition;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec3 right = uCameraRight, up = uCameraUp;
    float along = length(iStretch.xyz);
    if (along > 0.0) {
        // A streak: long along its motion, as wide as its size across it, turned to the camera.
        up = iStretch.xyz / along;
        vec3 side = cross(up, iPositionSize.xyz - uCameraPosition);
        float sideLength = length(side);
        right = sideLength > 1e-6 ? side / sideLength : uCameraRight;
    }
    vWorld = iPositionSize.xyz + right * aCorner.x * iPositionSize.w + up * aCorner.y * (iPositionSize.w + along);
    vCorner = aCorner;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";

// Turns the square into a soft disc: alpha is full up to 0.6 of the half width, half at 0.8 and
// zero from 1.0 on, which leaves the corners empty.
const char* kParticleFragment = R"(in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 oColor;
void main() {
    float edge = 1.0 - smoothstep(0.6, 1.0, length(vCorner) * 2.0);
    vec3 color = vColor.rgb;
    if (uFog.z > 0.5) {
        float f = clamp((distance(vWorld, uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    oColor = vec4(color, vColor.a * edge);
}
)";

void SetVec3(GLint location, const glm::vec3& v) { glUniform3f(location, v.x, v.y, v.z); }
void SetColor(GLint location, const Color& c, float scale = 1.0f) { glUniform3f(location, c.r * scale, c.g * scale, c.b * scale); }

// Points instance attributes `first`.. at `count` vec4 columns starting `offset` bytes into the bound buffer.
void InstanceAttributes(GLuint first, int count, GLsizei stride, size_t offset, GLint componentsPerColumn = 4) {
    for (int i = 0; i < count; ++i) {
        glEnableVertexAttribArray(first + i);
        // The step is a whole vec4 even when three components are read, since normal columns are
        // stored padded to four floats.
        glVertexAttribPointer(first + i, componentsPerColumn, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset + i * sizeof(glm::vec4)));
        glVertexAttribDivisor(first + i, 1);
    }
}

struct FogUniforms {
    glm::vec3 params{0.0f};
    Color color;
};

// A 1 x 1 quad centred in the x-y plane, wound for both sides so that culling keeps one of them.
Mesh SpriteQuad() {
    std::vector<MeshVertex> v;
    for (const float nz : {-1.0f, 1.0f})
        for (const glm::vec2 c : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)})
            v.push_back({glm::vec3(c.x - 0.5f, c.y - 0.5f, 0.0f), glm::vec3(0, 0, nz), c});
    return Mesh(std::move(v), {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7});
}

// Without fog the flag in z stays 0, so the shaders skip the division by end minus start, which
// would be zero here.
FogUniforms FogOf(const RenderEnvironment* env) {
    if (!env || !env->fog) return {};
    return {{env->fogStart, env->fogEnd, 1.0f}, env->fogColor};
}

} // namespace

SceneRenderer::SceneRenderer(TextureCache& textures)
    : textures_(textures),
      meshProgram_("mesh", kMeshVertex, kMeshFragment),
      skyProgram_("sky", kSkyVertex, kSkyFragment),
      particleProgram_("particle", kParticleVertex, kParticleFragment),
      spriteQuad_(SpriteQuad()) {
    // Stays without attributes: the sky shader needs none, but the core profile refuses to draw
    // with no vertex array bound.
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &instanceBuffer_);

    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenBuffers(1, &particleCorners_);
    glBindBuffer(GL_ARRAY_BUFFER, particleCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &particleBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    // The vertex array remembers the buffer name and layout, so StreamInstances can replace the
    // storage for each draw without repeating this.
    InstanceAttributes(1, 3, sizeof(ParticleInstance), 0);
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    for (auto& [id, gpu] : meshes_) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vertices);
        glDeleteBuffers(1, &gpu.indices);
    }
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &particleCorners_);
    glDeleteBuffers(1, &particleBuffer_);
}

// A known id skips the upload, so changed geometry shows up only under a new id. The pass stamp is
// renewed either way and keeps the mesh from being released.
SceneRenderer::GpuMesh& SceneRenderer::Upload(const Mesh& mesh) {
    auto [it, added] = meshes_.try_emplace(mesh.Id());
    GpuMesh& gpu = it->second;
    gpu.lastUsed = pass_;
    if (!added) return gpu;
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(MeshVertex)), mesh.Vertices().data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    glGenBuffers(1, &gpu.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)), mesh.Indices().data(),
                 GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(mesh.Indices().size());
    glBindVertexArray(0);
    return gpu;
}

// Age is counted in Draw calls, not frames: with two cameras drawing each frame, 600 passes go by
// in 300 frames. A mesh drawn after its release is uploaded again.
void SceneRenderer::ReleaseUnusedMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (pass_ - it->second.lastUsed <= kMeshIdlePasses) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vertices);
        glDeleteBuffers(1, &it->second.indices);
        it = meshes_.erase(it);
    }
}

void SceneRenderer::StreamInstances(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Growing at least twofold keeps size changes rare: from 100, a need of 120 gives 200 and a
    // need of 500 gives 500.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    // Orphaning lets the driver hand out fresh storage instead of waiting for the last frame.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Fills items_ and sortedInstances_ so that entry i of one describes entry i of the other, which
// DrawMeshes relies on.
void SceneRenderer::CollectMeshes(const RenderWorld& world, LayerMask mask) {
    items_.clear();
    instances_.clear();
    for (MeshRenderer* r : world.Enabled<MeshRenderer>()) {
        if (!mask.Contains(r->GetGameObject().Layer())) continue;
        const Mesh* mesh = r->GetMesh();
        if (!mesh || mesh->TriangleCount() == 0) continue;
        const glm::mat4 model = r->ModelMatrix();
        // The inverse transpose keeps normals perpendicular under uneven scale: at scale (2, 1, 1)
        // a normal's x is halved while the surface stretches.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        const Material& m = r->material;
        Instance inst;
        for (int c = 0; c < 4; ++c) inst.model[c] = model[c];
        for (int c = 0; c < 3; ++c) inst.normal[c] = glm::vec4(normal[c], 0.0f);
        inst.color = m.color.ToVec4();
        inst.params = {m.tiling.x, m.tiling.y, m.unlit ? 1.0f : 0.0f, 0.0f};
        // Blending is chosen by the material colour's alpha alone; the texture's alpha plays no
        // part. The last field is the position in instances_ before sorting.
        items_.push_back({m.color.a < 1.0f, mesh->Id(), textures_.Get(m.texture), mesh, static_cast<uint32_t>(instances_.size())});
        instances_.push_back(inst);
    }
    for (SpriteRenderer* sprite : world.Enabled<SpriteRenderer>()) {
        if (!mask.Contains(sprite->GetGameObject().Layer()) || sprite->color.a <= 0.0f) continue;
        const glm::mat4 model = sprite->ModelMatrix();
        Instance inst;
        for (int c = 0; c < 4; ++c) inst.model[c] = model[c];
        for (int c = 0; c < 3; ++c) inst.normal[c] = glm::vec4(c == 0, c == 1, c == 2, 0.0f);
        inst.color = sprite->color.ToVec4();
        inst.params = {1.0f, 1.0f, 1.0f, 0.0f};
        // Sprites share one quad and so one mesh id, which lets those with equal texture and
        // blending fall into one draw.
        items_.push_back({sprite->color.a < 1.0f, spriteQuad_.Id(), textures_.Get(sprite->sprite), &spriteQuad_,
                          static_cast<uint32_t>(instances_.size())});
        instances_.push_back(inst);
    }
    // Opaque first, then blended; within each, runs of the same mesh and texture become one draw.
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.blended != b.blended) return !a.blended;
        if (a.meshId != b.meshId) return a.meshId < b.meshId;
        if (a.texture != b.texture) return a.texture < b.texture;
        // std::sort is not stable, so the collection order breaks ties and gives equal items a
        // defined order.
        return a.instance < b.instance;
    });
    sortedInstances_.clear();
    for (const DrawItem& item : items_) sortedInstances_.push_back(instances_[item.instance]);
}

// Needs CollectMeshes to have run for this camera. For items A, A, B it makes two calls: the first
// with 2 instances from offset 0, the second with 1 from offset 2 * sizeof(Instance).
int SceneRenderer::DrawMeshes(const glm::mat4& viewProjection) {
    if (items_.empty()) return 0;
    StreamInstances(instanceBuffer_, instanceCapacity_, sortedInstances_.data(), sortedInstances_.size() * sizeof(Instance));
    meshProgram_.Use();
    glUniformMatrix4fv(meshProgram_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    for (size_t start = 0; start < items_.size();) {
        const DrawItem& first = items_[start];
        size_t end = start + 1;
        while (end < items_.size() && items_[end].blended == first.blended && items_[end].meshId == first.meshId &&
               items_[end].texture == first.texture)
            ++end;
        // True once at most, at the first blended run, because blended items sort last. With depth
        // writes off, blended surfaces are still hidden by opaque ones but do not hide each other.
        if (first.blended && (start == 0 || !items_[start - 1].blended)) {
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
        }
        GpuMesh& gpu = Upload(*first.mesh);
        glBindVertexArray(gpu.vao);
        // Upload may have left its vertex buffer bound, and the attribute pointers below take
        // whichever buffer is bound now.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const GLsizei stride = sizeof(Instance);
        // GL 3.3 has no base-instance draw, so the run's start goes into the attribute offsets,
        // which are set again for each run.
        const size_t base = start * sizeof(Instance);
        InstanceAttributes(3, 4, stride, base + offsetof(Instance, model));
        InstanceAttributes(7, 3, stride, base + offsetof(Instance, normal), 3);
        InstanceAttributes(10, 1, stride, base + offsetof(Instance, color));
        InstanceAttributes(11, 1, stride, base + offsetof(Instance, params));
        glBindTexture(GL_TEXTURE_2D, first.texture);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - start));
        ++calls;
        start = end;
    }
    glDisable(GL_BLEND);
    // glClear obeys the depth mask, so leaving it off would keep the next camera's depth clear
    // from working.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return calls;
}

// Gathers the visible particles of all enabled systems into one instanced draw, so it returns 0 or
// 1. Particles with no size, or no alpha after tinting, are dropped.
int SceneRenderer::DrawParticles(const Camera& camera, const RenderWorld& world, const glm::mat4& viewProjection) {
    particles_.clear();
    for (ParticleSystem* ps : world.Enabled<ParticleSystem>()) {
        if (!camera.cullingMask.Contains(ps->GetGameObject().Layer())) continue;
        const glm::vec4 tint = ps->material.color.ToVec4();
        const float stretch = ps->velocityStretch;
        for (const Particle& p : ps->Particles())
            if (p.size > 0.0f && p.color.a * tint.a > 0.0f)
                particles_.push_back({glm::vec4(p.position, p.size), p.color.ToVec4() * tint, glm::vec4(p.velocity * stretch, 0.0f)});
    }
    if (particles_.empty()) return 0;
    StreamInstances(particleBuffer_, particleCapacity_, particles_.data(), particles_.size() * sizeof(ParticleInstance));
    particleProgram_.Use();
    const Transform& t = camera.GetTransform();
    glUniformMatrix4fv(particleProgram_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    SetVec3(particleProgram_.Uniform("uCameraRight"), t.Right());
    SetVec3(particleProgram_.Uniform("uCameraUp"), t.Up());
    SetVec3(particleProgram_.Uniform("uCameraPosition"), t.Position());
    const FogUniforms fog = FogOf(world.First<RenderEnvironment>());
    SetVec3(particleProgram_.Uniform("uFog"), fog.params);
    SetColor(particleProgram_.Uniform("uFogColor"), fog.color);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particles_.size()));
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return 1;
}

// The caller binds the target framebuffer first. Clearing depth within the camera's rectangle lets
// a later camera draw over an earlier one regardless of distance. The result is the number of draw
// calls, 0 for an empty rectangle.
int SceneRenderer::Draw(const Camera& camera, const RenderWorld& world) {
    ++pass_;
    const UiRect rect = camera.PixelRect();
    if (rect.IsEmpty()) return 0;
    const auto x = static_cast<GLint>(rect.x), y = static_cast<GLint>(rect.y);
    const auto w = static_cast<GLsizei>(rect.width + 0.5f), h = static_cast<GLsizei>(rect.height + 0.5f);
    glViewport(x, y, w, h);
    // glClear ignores the viewport, so the scissor confines it to this camera's rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    // A render texture keeps the background's alpha, so that what the camera did not draw on
    // stays see-through where an image shows the texture; the screen is always opaque.
    const Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, camera.targetTexture ? bg.a : 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // Alpha uses a factor of ONE so coverage adds up: 0.5 drawn over 0 gives 0.5, where SRC_ALPHA
    // would give 0.25, and over an opaque 1 it stays 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    const glm::mat4 viewProjection = camera.ViewProjectionMatrix();
    const RenderEnvironment* env = world.First<RenderEnvironment>();
    int calls = 0;
    if (env && env->sky && camera.clearFlags == CameraClearFlags::Skybox) {
        // The sky goes first and leaves depth at its cleared value, so whatever follows lands in
        // front of it.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        skyProgram_.Use();
        glUniformMatrix4fv(skyProgram_.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProjection)));
        SetColor(skyProgram_.Uniform("uTop"), env->skyTop);
        SetColor(skyProgram_.Uniform("uHorizon"), env->skyHorizon);
        SetColor(skyProgram_.Uniform("uBottom"), env->skyBottom);
        glBindVertexArray(skyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        ++calls;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view mirrors z (the camera looks along +z), so outward faces wind clockwise on screen.
    glFrontFace(GL_CW);

    CollectMeshes(world, camera.cullingMask);
    meshProgram_.Use();
    // One light is used at most; with none, the light colour is black and just the ambient light
    // remains.
    const Light* light = world.First<Light>();
    const glm::vec3 lightDir = light ? glm::normalize(light->GetTransform().Forward()) : glm::vec3(0, -1, 0);
    SetVec3(meshProgram_.Uniform("uLightDirection"), lightDir);
    SetColor(meshProgram_.Uniform("uLightColor"), light ? light->color : Color::Black(), light ? light->intensity : 0.0f);
    SetColor(meshProgram_.Uniform("uAmbient"), env ? env->ambientColor : RenderEnvironment::kDefaultAmbient);
    SetVec3(meshProgram_.Uniform("uCameraPosition"), camera.GetTransform().Position());
    const FogUniforms fog = FogOf(env);
    SetVec3(meshProgram_.Uniform("uFog"), fog.params);
    SetColor(meshProgram_.Uniform("uFogColor"), fog.color);
    glUniform1i(meshProgram_.Uniform("uTexture"), 0);
    calls += DrawMeshes(viewProjection);
    // Particles come after the meshes so that they blend over them and are tested against the
    // finished opaque depth.
    calls += DrawParticles(camera, world, viewProjection);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    return calls;
}

} // namespace vesk
