/*
 * Opens a windowless GL context with a framebuffer of its own and reads the drawn picture back.
 * The constructor starts the shared display, makes a context current and then attaches colour and
 * depth storage; each step relies on the one before, and a failing step ends in Fail. Release
 * undoes the per-object part and serves both the destructor and the constructor's last failure
 * path, while the display stays up for later contexts. GL calls, including those in ReadPixels,
 * act on whichever context is current on the calling thread.
 */
#include "platform/display/OffscreenContext.h"

#include <cstring>
#include <string>
#include <type_traits>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "platform/base/Error.h"
#include "platform/display/Gl.h"

namespace vesk {
namespace {

// The header keeps GL names as unsigned int so that its users need no GL headers.
static_assert(std::is_same_v<GLuint, unsigned int>);

// Matches whole names in a space-separated list: a hit counts when it starts the list or follows a
// space, and ends at a space or the terminator. A plain strstr would find EGL_KHR_image in
// EGL_KHR_image_base. A null list, which eglQueryString returns on failure, holds nothing.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

[[noreturn]] void Fail(const std::string& what) {
    throw Error("cannot render offscreen: " + what + " (needs EGL with Mesa's surfaceless platform and OpenGL 3.3 core)");
}

// The surfaceless display, started once and kept for the life of the process: EGL hands out the
// same display every time anyway, and terminating it unloads Mesa's driver with allocations of
// its own still live (which leak checkers then report as ours).
EGLDisplay SurfacelessDisplay() {
    // Set after the checks below have passed, so a failed start leaves it empty and the next call
    // tries again.
    static EGLDisplay display = EGL_NO_DISPLAY;
    if (display != EGL_NO_DISPLAY) return display;
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) Fail("EGL_MESA_platform_surfaceless is not available");
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) Fail("eglGetPlatformDisplayEXT is missing");
    EGLDisplay candidate = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (candidate == EGL_NO_DISPLAY || !eglInitialize(candidate, nullptr, nullptr)) Fail("the surfaceless EGL display does not start");
    if (!HasExtension(eglQueryString(candidate, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        eglTerminate(candidate);
        Fail("EGL_KHR_surfaceless_context is not available");
    }
    display = candidate;
    return display;
}

} // namespace

OffscreenContext::OffscreenContext(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0)
        throw Error("cannot render offscreen: the size " + std::to_string(width) + "x" + std::to_string(height) + " is empty");
    EGLDisplay display = SurfacelessDisplay();
    display_ = display;
    // The bound API is per thread and starts as OpenGL ES, so this must come before
    // eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) Fail("EGL offers no desktop OpenGL");
    // Left out, EGL_SURFACE_TYPE would default to window support, which a display without windows
    // does not offer.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) Fail("no EGL config renders OpenGL");
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) Fail("no OpenGL 3.3 core context could be made");
    context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        eglDestroyContext(display, context);
        context_ = nullptr;
        Fail("the context cannot be made current");
    }

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // The destructor does not run when a constructor throws, so the GL objects and the context
        // are freed here.
        Release();
        Fail("a " + std::to_string(width) + "x" + std::to_string(height) + " framebuffer cannot be made");
    }
}

OffscreenContext::~OffscreenContext() { Release(); }

// GL names are deleted while the context is still current, then it is unbound and destroyed.
// Clearing display_ makes a second call do nothing.
void OffscreenContext::Release() {
    if (!display_) return;
    auto display = static_cast<EGLDisplay>(display_);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
    display_ = context_ = nullptr;
}

Bitmap OffscreenContext::ReadPixels() const {
    Bitmap out(width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // Rows must follow each other without padding: at an alignment of 8, a row of 3 pixels (12
    // bytes) would take 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // Alpha sits at bytes 3, 7, 11 and so on; drawing may have left it below 255.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return out;
}

} // namespace vesk
