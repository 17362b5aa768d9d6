#include "platform/display/Renderer.h"

#include <utility>

#include "platform/display/Gl.h"
#include "platform/display/RenderTargets.h"
#include "platform/display/SceneRenderer.h"
#include "platform/display/TextureCache.h"
#include "platform/display/UiRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace vesk {
namespace {

// Frames between two sweeps for GPU meshes and render textures nobody draws any more.
constexpr int kCleanupInterval = 600;

} // namespace

struct Renderer::Passes {
    explicit Passes(std::filesystem::path assetRoot) : textures(std::move(assetRoot)), scene(textures), ui(textures, targets) {}

    TextureCache textures;
    RenderTargets targets;
    SceneRenderer scene;
    UiRenderer ui;
};

Renderer::Renderer(std::filesystem::path assetRoot, unsigned int framebuffer)
    : passes_(std::make_unique<Passes>(std::move(assetRoot))), framebuffer_(framebuffer) {}

Renderer::~Renderer() = default;

void Renderer::Render(const Scene& scene) {
    const ScreenSize screen = scene.Services().screen;
    // The interface is laid out first: it tells which render textures this frame shows.
    interface_.Build(scene);

    int calls = 0;
    // A scene where nothing ever switched on has no world and draws no camera.
    const RenderWorld* world = RenderWorld::Find(scene);
    cameras_.clear();
    if (world) cameras_.assign(world->Enabled<Camera>().begin(), world->Enabled<Camera>().end());
    // Insertion sort: stable for cameras of equal depth, and unlike stable_sort it never allocates.
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j) std::swap(cameras_[j], cameras_[j - 1]);
    for (const Camera* c : cameras_) {
        RenderTexture* target = c->targetTexture.Get();
        if (!target || !interface_.Shows(*target)) continue;
        if (passes_->targets.Bind(*target, c->TargetSize(), c->depthTextureMode)) calls += passes_->scene.Draw(*c, *world);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, screen.width, screen.height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const Camera* c : cameras_)
        if (!c->targetTexture) calls += passes_->scene.Draw(*c, *world);

    calls += passes_->ui.Draw(interface_, screen.width, screen.height);
    drawCalls_ = calls;
    if (overlay_) overlay_();
    if (++framesSinceCleanup_ >= kCleanupInterval) {
        framesSinceCleanup_ = 0;
        passes_->scene.ReleaseUnusedMeshes();
        passes_->targets.ReleaseUnused(kCleanupInterval);
    }
    passes_->targets.EndFrame();
}

std::vector<float> Renderer::ReadDepth(const RenderTexture& texture) const {
    const GLuint depth = passes_->targets.Depth(texture);
    if (depth == 0) return {};
    GLint width = 0, height = 0;
    glBindTexture(GL_TEXTURE_2D, depth);
    GlBoundTextureSize(width, height);
    std::vector<float> values(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (!GlReadBoundDepthTexture(values.data(), values.size())) values.clear();
    glBindTexture(GL_TEXTURE_2D, 0);
    return values;
}

} // namespace vesk
