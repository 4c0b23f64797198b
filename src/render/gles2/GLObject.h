#pragma once

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdint>

namespace Fennibar {

/// Owns the name of one GL object, together with the context it was made in.
///
/// A re-created context hands out the same names again, so glIsTexture and its kin cannot tell a stale name from a
/// new object's. An object of a lost context therefore reads as 0 and is never deleted.
class GLObject {
public:
    enum class Kind { Buffer, Texture, Renderbuffer, Framebuffer, VertexShader, PixelShader, Program };

    explicit GLObject(Kind kind);
    GLObject(const GLObject&) = delete;
    GLObject& operator=(const GLObject&) = delete;
    ~GLObject();

    GLuint Name() const { return mGeneration == sGeneration ? mName : 0; }

    /// Declares every object made so far lost.
    static void StartNewGeneration() { ++sGeneration; }

private:
    static inline uint32_t sGeneration = 0;

    Kind mKind;
    GLuint mName = 0;
    uint32_t mGeneration = sGeneration;
};

GLint GetGLInteger(GLenum parameter);

/// Takes the pending GL error, if any, and logs it against a place in the source.
void DebugGLError(const char* file, int line);

}  // namespace Fennibar
