#pragma once

// The one place where the desktop and the browser differ in OpenGL. On the desktop: OpenGL 3.3
// core entry points, linked directly from the vendor-neutral libOpenGL (it dispatches to whichever
// context is current: SDL's window through GLX or the offscreen one through EGL, so no function
// loader is needed). In the browser: OpenGL ES 3.0, which emscripten maps onto WebGL2. The
// renderer uses only what both have, save for the few calls below.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

#include <cstddef>

namespace vesk {

/// Whether the context is OpenGL ES (the browser's WebGL2) rather than desktop OpenGL core.
#ifdef __EMSCRIPTEN__
inline constexpr bool kGlEs = true;
#else
inline constexpr bool kGlEs = false;
#endif

/// The first lines of every shader: the GLSL version of the target, and (on ES) the default
/// float precision, which ES fragment shaders have none of.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslHeader = "#version 300 es\nprecision highp float;\n";
#else
inline constexpr const char* kGlslHeader = "#version 330 core\n";
#endif

/// Reads the bound GL_TEXTURE_2D's level 0 depth into `values` (`count` floats, its whole size);
/// false where the GL cannot read a texture back (WebGL2 has no glGetTexImage).
inline bool GlReadBoundDepthTexture(float* values, size_t count) {
#ifdef __EMSCRIPTEN__
    (void)values;
    (void)count;
    return false;
#else
    (void)count;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, values);
    return true;
#endif
}

/// The bound GL_TEXTURE_2D's level 0 size in pixels; 0x0 where the GL cannot tell (ES 3.0).
inline void GlBoundTextureSize(GLint& width, GLint& height) {
#ifdef __EMSCRIPTEN__
    width = height = 0;
#else
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
#endif
}

} // namespace vesk
