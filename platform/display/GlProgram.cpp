/*
 * Builds a shader program in two stages, compiling both sources and then linking them. A failure
 * at either stage deletes the GL objects made so far and throws with the driver's log. The
 * constructor therefore ends with a usable program or with nothing left behind.
 */
#include "platform/display/GlProgram.h"

#include <string>

#include "platform/base/Error.h"

namespace vesk {
namespace {

GLuint Compile(std::string_view label, GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    // The sources start after the version line: the target's own comes first.
    const char* parts[] = {kGlslHeader, source};
    // Null lengths tell GL that both parts end at their terminating zero.
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw Error(std::string(label) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader does not compile: " + log);
}

} // namespace

GlProgram::GlProgram(std::string_view label, const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = Compile(label, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(label, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The vertex shader has no owner yet, so it is freed by hand.
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return;
    char log[2048] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    glDeleteProgram(id_);
    id_ = 0;
    throw Error(std::string(label) + " shader program does not link: " + log);
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

} // namespace vesk
