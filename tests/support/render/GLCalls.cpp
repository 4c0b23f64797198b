/*
 * Defines GL entry points inside the program, so that its calls land here, leave their name in the
 * living GLCalls object and go on to the function that EGL returns. The constructor and destructor
 * switch the recording by setting and clearing one shared pointer. The last pixel address and the
 * draw count are kept whether or not anything records.
 */
#include "support/render/GLCalls.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <utility>

namespace {

std::vector<std::string>* gRecord = nullptr;
const void* gLastPixels = nullptr;
long gDrawArraysCount = 0;

// Each GL function has its own instantiation and thus its own `real`, looked up at the first call.
// kFunction supplies only the type: calling it would come back to the wrapper without end.
template <auto kFunction>
auto RecordAndFind(const char* name) {
    static const auto real = reinterpret_cast<decltype(kFunction)>(eglGetProcAddress(name));
    if (gRecord) gRecord->emplace_back(name);
    return real;
}

}  // namespace

GLCalls::GLCalls() {
    // There is one such pointer for the process, so a second living object would take the
    // recording over from the first.
    gRecord = &mNames;
}

GLCalls::~GLCalls() {
    gRecord = nullptr;
}

std::vector<std::string> GLCalls::Take() {
    // Leaves an empty list in the same member, so gRecord stays valid and recording goes on.
    return std::exchange(mNames, {});
}

const void* GLCalls::LastUploadedPixels() {
    return gLastPixels;
}

long GLCalls::DrawArraysCount() {
    return gDrawArraysCount;
}

// The name serves as function, template argument and text: RECORD(glCullFace, (GLenum a), a)
// defines a glCullFace that calls RecordAndFind<glCullFace>("glCullFace")(a). The parameters must
// match the declaration in gl2.h.
#define RECORD(name, parameters, ...)            \
    void name parameters {                       \
        RecordAndFind<name>(#name)(__VA_ARGS__); \
    }

RECORD(glActiveTexture, (GLenum a), a)
RECORD(glBindBuffer, (GLenum a, GLuint b), a, b)
RECORD(glBindFramebuffer, (GLenum a, GLuint b), a, b)
RECORD(glBindTexture, (GLenum a, GLuint b), a, b)
RECORD(glBlendEquationSeparate, (GLenum a, GLenum b), a, b)
RECORD(glBlendFuncSeparate, (GLenum a, GLenum b, GLenum c, GLenum d), a, b, c, d)
RECORD(glBufferData, (GLenum a, GLsizeiptr b, const void* c, GLenum d), a, b, c, d)
RECORD(glBufferSubData, (GLenum a, GLintptr b, GLsizeiptr c, const void* d), a, b, c, d)
RECORD(glClear, (GLbitfield a), a)
RECORD(glCullFace, (GLenum a), a)
RECORD(glDepthFunc, (GLenum a), a)
RECORD(glDepthMask, (GLboolean a), a)
RECORD(glDisable, (GLenum a), a)
RECORD(glEnable, (GLenum a), a)
RECORD(glFrontFace, (GLenum a), a)
RECORD(glStencilFuncSeparate, (GLenum a, GLenum b, GLint c, GLuint d), a, b, c, d)
RECORD(glStencilOpSeparate, (GLenum a, GLenum b, GLenum c, GLenum d), a, b, c, d)
RECORD(glTexParameteri, (GLenum a, GLenum b, GLint c), a, b, c)
RECORD(glTexSubImage2D, (GLenum a, GLint b, GLint c, GLint d, GLsizei e, GLsizei f, GLenum g, GLenum h, const void* i),
       a, b, c, d, e, f, g, h, i)
RECORD(glUseProgram, (GLuint a), a)

void glTexImage2D(GLenum a, GLint b, GLint c, GLsizei d, GLsizei e, GLint f, GLenum g, GLenum h, const void* pixels) {
    // Only the address is kept, for comparison; the pixels may be gone by the time it is asked
    // for.
    gLastPixels = pixels;
    RecordAndFind<glTexImage2D>("glTexImage2D")(a, b, c, d, e, f, g, h, pixels);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    static const auto real = reinterpret_cast<decltype(&glDrawArrays)>(eglGetProcAddress("glDrawArrays"));
    // Draws are counted but not listed by name. The count is never reset, so the calls within a
    // stretch are the difference of two readings.
    ++gDrawArraysCount;
    real(mode, first, count);
}
