#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/UiDrawList.h"

namespace vesk {

class Camera;
class RenderTexture;
class Scene;

/// The frame's drawing step: first the cameras drawing into render textures that the frame's
/// interface shows, then every other active camera of a scene in ascending depth, then the
/// interface on top, into a framebuffer of the scene's screen size. Run in the drawing step of the
/// window or the offscreen target, which own it and the GL context it needs for its whole life.
class Renderer {
public:
    /// Draws into the GL framebuffer named `framebuffer` (0: the window's own), with textures read
    /// below `assetRoot`.
    explicit Renderer(std::filesystem::path assetRoot, unsigned int framebuffer = 0);
    ~Renderer();

    /// Draw calls of the last frame drawn (3D and interface).
    int DrawCalls() const { return drawCalls_; }
    /// The interface's draw list of the last frame.
    const UiDrawList& Interface() const { return interface_; }
    /// Runs after the interface is drawn, with the frame's framebuffer bound, to draw on top of
    /// everything (the developer console); empty for none. Its owner clears it before going away.
    void SetOverlay(std::function<void()> overlay) { overlay_ = std::move(overlay); }

    /// Draws the frame of `scene`.
    void Render(const Scene& scene);
    /// The depth (0 at the near plane .. 1 at the far one), bottom row first, that a camera with
    /// `depthTextureMode` last drew into `texture`; empty when there is none or where the GL cannot
    /// read a texture back (WebGL2). Reads back from the GPU, for tests and tools.
    std::vector<float> ReadDepth(const RenderTexture& texture) const;

private:
    // The GL objects (textures, the 3D and the interface passes), kept out of this header so that
    // its users need no GL headers.
    struct Passes;

    std::unique_ptr<Passes> passes_;
    UiDrawList interface_;
    unsigned int framebuffer_;
    std::vector<Camera*> cameras_;
    int drawCalls_ = 0;
    std::function<void()> overlay_;
    int framesSinceCleanup_ = 0;
};

} // namespace vesk
