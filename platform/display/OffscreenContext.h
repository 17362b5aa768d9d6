#pragma once

#include "platform/render/Bitmap.h"

namespace vesk {

/// An OpenGL 3.3 core context without any window, through EGL's surfaceless platform (Mesa; with
/// no GPU it renders in software with llvmpipe), drawing into a framebuffer of its own. It works
/// with no display server, so CI and headless runs can take screenshots. The context is current
/// from construction to destruction.
class OffscreenContext {
public:
    /// Opens the context and a `width` x `height` colour + depth framebuffer; throws Error with
    /// one line naming what is missing when EGL, the surfaceless platform or GL 3.3 core is not
    /// available.
    OffscreenContext(int width, int height);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    /// The GL name of the framebuffer it draws into.
    unsigned int Framebuffer() const { return framebuffer_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// What has been drawn into the framebuffer, opaque, bottom row first.
    Bitmap ReadPixels() const;

private:
    void Release();

    void* display_ = nullptr; // EGLDisplay
    void* context_ = nullptr; // EGLContext
    unsigned int framebuffer_ = 0, color_ = 0, depth_ = 0; // GL names
    int width_, height_;
};

} // namespace vesk
