#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Object.h"
#include "platform/display/Gl.h"
#include "platform/scene/SceneServices.h"
#include "platform/render/RenderTexture.h"

namespace vesk {

/// The GPU side of the render textures cameras draw into: a framebuffer with a colour texture
/// (RGBA, linear filtering, clamped) and a depth attachment, a depth texture when asked for one,
/// else a buffer. Made on first use, remade when the size or the depth kind changes, freed once
/// its texture is gone or nobody drew into it for a while. Needs a current GL 3.3 context.
class RenderTargets {
public:
    RenderTargets() = default;
    ~RenderTargets();
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;

    /// Binds the framebuffer of `texture` at `size` pixels (made or remade as needed) for drawing;
    /// false (reported once per texture) when this GPU cannot draw into it.
    bool Bind(RenderTexture& texture, ScreenSize size, bool depthTexture);
    /// The colour texture of `texture`, or 0 when nothing was drawn into it yet.
    GLuint Color(const RenderTexture& texture) const;
    /// The depth texture of `texture`, or 0 when it keeps its depth in a buffer (or has none yet).
    GLuint Depth(const RenderTexture& texture) const;
    /// Frees the targets whose texture is gone or that were not drawn into for `idleFrames` calls.
    void ReleaseUnused(uint64_t idleFrames);
    /// Counts one frame for ReleaseUnused.
    void EndFrame() { ++frame_; }

private:
    struct Target {
        Ref<RenderTexture> texture;
        const RenderTexture* key = nullptr; // compared while `texture` lives
        GLuint framebuffer = 0, color = 0, depth = 0;
        bool depthIsTexture = false;
        bool failed = false; // incomplete on this GPU; reported, never drawn into
        ScreenSize size{0, 0};
        uint64_t lastUsed = 0;
    };
    // The index of the live target of `texture`, or -1.
    int Find(const RenderTexture& texture) const;
    static void Free(Target& target);

    std::vector<Target> targets_;
    uint64_t frame_ = 0;
};

} // namespace vesk
