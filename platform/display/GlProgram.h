#pragma once

#include <string_view>

#include "platform/display/Gl.h"

namespace vesk {

/// A linked vertex + fragment shader pair; needs a current GL context for its whole life.
class GlProgram {
public:
    /// Compiles and links; throws Error with the driver's log (naming `label`) on failure.
    GlProgram(std::string_view label, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint Id() const { return id_; }
    void Use() const { glUseProgram(id_); }
    /// Location of uniform `name`; -1 when the shader does not use it (setting it then does nothing).
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

} // namespace vesk
