/*
 * Runs engine frames and draws into an offscreen context's framebuffer; Render draws only while
 * RenderFrame is running the engine.
 */
#include "platform/render/OffscreenRenderer.h"

#include "platform/engine/Engine.h"

namespace vesk {

OffscreenRenderer::OffscreenRenderer(Engine& engine, int width, int height)
    : engine_(engine), context_(width, height), renderer_(context_.Framebuffer()) {
    engine_.SetScreen({width, height});
}

OffscreenRenderer::~OffscreenRenderer() = default;

void OffscreenRenderer::RenderFrame(float seconds) {
    drawing_ = true;
    try {
        engine_.Frame(seconds);
    } catch (...) {
        // Without this, a Render after a failed frame would still draw.
        drawing_ = false;
        throw;
    }
    drawing_ = false;
}

void OffscreenRenderer::Render() {
    if (drawing_) renderer_.Render();
}

} // namespace vesk
