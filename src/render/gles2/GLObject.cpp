/*
 * Creates and deletes GL objects under one owner type, and wraps two small GL queries, for
 * integers and for errors. The calls act on the context current in the calling thread, so an
 * object has to be made and destroyed with its own context current there.
 */
#include "render/gles2/GLObject.h"

#include <utility>

#include "base/log/MLogManager.h"

namespace Fennibar {

GLObject::GLObject(Kind kind) : mKind(kind) {
    switch (kind) {
        case Kind::Buffer: glGenBuffers(1, &mName); break;
        case Kind::Texture: glGenTextures(1, &mName); break;
        case Kind::Renderbuffer: glGenRenderbuffers(1, &mName); break;
        case Kind::Framebuffer: glGenFramebuffers(1, &mName); break;
        case Kind::VertexShader: mName = glCreateShader(GL_VERTEX_SHADER); break;
        case Kind::PixelShader: mName = glCreateShader(GL_FRAGMENT_SHADER); break;
        case Kind::Program: mName = glCreateProgram(); break;
    }
}

GLObject::~GLObject() {
    // Covers a failed creation as well as a lost context, where deleting the old name could
    // destroy a new object that was given it.
    if (Name() == 0) return;
    switch (mKind) {
        case Kind::Buffer: glDeleteBuffers(1, &mName); break;
        case Kind::Texture: glDeleteTextures(1, &mName); break;
        case Kind::Renderbuffer: glDeleteRenderbuffers(1, &mName); break;
        case Kind::Framebuffer: glDeleteFramebuffers(1, &mName); break;
        case Kind::VertexShader:
        case Kind::PixelShader: glDeleteShader(mName); break;
        case Kind::Program: glDeleteProgram(mName); break;
    }
}

GLint GetGLInteger(GLenum parameter) {
    GLint value = 0;
    // For parameters with a single value: GL_VIEWPORT, for one, writes four integers.
    glGetIntegerv(parameter, &value);
    return value;
}

void DebugGLError(const char* file, int line) {
    constexpr std::pair<GLenum, const char*> kErrors[] = {
        {GL_INVALID_ENUM, "Invalid enum."},
        {GL_INVALID_VALUE, "Invalid value."},
        {GL_INVALID_OPERATION, "Invalid operation."},
        {GL_OUT_OF_MEMORY, "Out of memory."},
        {GL_INVALID_FRAMEBUFFER_OPERATION, "Invalid FrameBuffer operation."},
    };
    // glGetError clears the flag it returns. GL_NO_ERROR matches no row, so nothing is logged for
    // it.
    const GLenum error = glGetError();
    for (const auto& [code, text] : kErrors) {
        if (code == error)
            MLogManager::Log(nullptr, ELogLevel::Error, "GLError File Line Number[%s:%d] %s", file, line, text);
    }
}

}  // namespace Fennibar
