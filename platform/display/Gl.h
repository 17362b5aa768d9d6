#pragma once

// OpenGL 3.3 core entry points, linked directly from the vendor-neutral libOpenGL: it dispatches to
// whichever context is current (SDL's window through GLX or the offscreen one through EGL), so no
// function loader is needed.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
