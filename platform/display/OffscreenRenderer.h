#pragma once

#include <filesystem>

#include "platform/display/OffscreenContext.h"
#include "platform/display/Renderer.h"
#include "platform/scene/EngineModule.h"

namespace vesk {

class Engine;

/// Renders engine frames without a window, for screenshots: an offscreen context and a renderer
/// drawing into it. The engine owns it (`engine.AddModule<OffscreenRenderer>(engine, w, h)`) and
/// its screen is set to the target's size. Frames run through the engine as usual; only the ones
/// run with `RenderFrame` are drawn.
class OffscreenRenderer final : public EngineModule {
public:
    /// Throws Error (one line) when offscreen rendering is not available.
    OffscreenRenderer(Engine& engine, int width, int height);
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    /// Runs one engine frame of `seconds` with the renderer plugged in.
    void RenderFrame(float seconds);
    /// The picture of the last rendered frame.
    Bitmap Capture() const { return context_.ReadPixels(); }
    Renderer& GetRenderer() { return renderer_; }

    /// Draws the frame when it runs through `RenderFrame`.
    void Render() override;

private:
    Engine& engine_;
    OffscreenContext context_;
    Renderer renderer_;
    bool drawing_ = false;
};

} // namespace vesk
