/*
 * Wraps an engine frame in a flag, so that the module's drawing step draws the active scene just
 * for frames started by RenderFrame.
 */
#include "platform/display/OffscreenRenderer.h"

#include "platform/data/AssetDatabase.h"
#include "platform/engine/Engine.h"

namespace vesk {

OffscreenRenderer::OffscreenRenderer(Engine& engine, int width, int height)
    : engine_(engine), context_(width, height), renderer_(engine.Assets().Root(), context_.Framebuffer()) {
    engine_.SetScreen({width, height});
}

OffscreenRenderer::~OffscreenRenderer() = default;

void OffscreenRenderer::RenderFrame(float seconds) {
    drawing_ = true;
    try {
        engine_.Frame(seconds);
    } catch (...) {
        // Reset on failure too, otherwise a later ordinary engine frame would draw.
        drawing_ = false;
        throw;
    }
    drawing_ = false;
}

void OffscreenRenderer::Render() {
    if (drawing_) renderer_.Render(engine_.ActiveScene());
}

} // namespace vesk
