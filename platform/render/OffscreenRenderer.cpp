#include "platform/render/OffscreenRenderer.h"

#include "platform/engine/Engine.h"

namespace vesk {

OffscreenRenderer::OffscreenRenderer(Engine& engine, int width, int height)
    : engine_(engine), context_(width, height), renderer_(context_.Framebuffer()) {
    engine_.SetScreen({width, height});
}

OffscreenRenderer::~OffscreenRenderer() = default;

void OffscreenRenderer::RenderFrame(float seconds) {
    engine_.AddModule(renderer_);
    try {
        engine_.Frame(seconds);
    } catch (...) {
        engine_.RemoveModule(renderer_);
        throw;
    }
    engine_.RemoveModule(renderer_);
}

} // namespace vesk
