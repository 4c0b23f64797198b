// The driver's start, its targets, and the draw path.

#include <algorithm>
#include <cstring>

#include "platform/live2d/Live2D.h"
#include "render/gles2/MOGLES2ImageDecode.h"
#include "render/gles2/MOGLES2RSI.h"

namespace Fennibar {
namespace {

// Turns the engine's draw, clear and target calls into OpenGL ES 2 calls. Streams, declaration and
// index buffer are only recorded in mBound when set, and a draw later resolves them against the
// attribute locations of the bound program. Draw is the common core: DrawFromStreams and
// DrawFromMemory hand it one callback that finds an attribute's values and one that issues the GL
// call. Render targets, by contrast, are bound at once. mDepthDirty ties draws, target changes and
// clears together, so that a depth clear is left out while nothing has touched the depth. ResetRSI
// has to run first, since it creates the framebuffer that SetRenderTarget attaches to.
constexpr GLenum kFrontFace = GL_CW;

using DeclarationElement = MOGLES2VertexDeclarationRSI::Element;

/// Where an attribute's values lie: at an address, or at an offset into the bound array buffer.
struct AttributeSource {
    uintptr_t start;
    uint32_t stride;
};

struct GLPrimitives {
    GLenum mode;
    uint32_t vertexCount;
};

// Gives the number of vertices or indices to draw. Lists use fresh vertices for each primitive,
// while strips and fans share them: 4 triangles take 12 vertices as a list but 6 as a strip or
// fan.
GLPrimitives Translate(EPrimitiveType type, uint32_t count) {
    switch (type) {
        case PT_TriangleList: return {GL_TRIANGLES, 3 * count};
        case PT_TriangleStrip: return {GL_TRIANGLE_STRIP, count + 2};
        case PT_LineList: return {GL_LINES, 2 * count};
        case PT_PointList: return {GL_POINTS, count};
        case PT_LineStrip: return {GL_LINE_STRIP, count + 1};
        case PT_TriangleFan: return {GL_TRIANGLE_FAN, count + 2};
    }
    MAssertFail();
}

// Sizes other than 4 count as 16-bit; callers keep to 2 or 4, the index buffer by its constructor
// and the memory draw by an assert.
GLenum IndexType(uint32_t indexSize) {
    return indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
}

// Starts at vertex 0 because DrawFromStreams has already moved the attribute pointers to the start
// vertex; passing it here too would count it twice.
void SubmitArrays(GLenum mode, GLsizei count) {
    glDrawArrays(mode, 0, count);
}

/// The attribute arrays of one draw; they are switched off again however it ends.
class EnabledAttributes {
public:
    EnabledAttributes() = default;
    EnabledAttributes(const EnabledAttributes&) = delete;
    EnabledAttributes& operator=(const EnabledAttributes&) = delete;
    // Enabled arrays are state of the GL context, not of a draw. One left on would make the next
    // draw fetch through an old pointer, perhaps into memory that is gone.
    ~EnabledAttributes() {
        for (size_t i = 0; i < mCount; ++i) glDisableVertexAttribArray(mLocations[i]);
    }

    // GL ties the pointer to the array buffer bound at the time of glVertexAttribPointer, so
    // whoever computes `source` must have bound the right buffer, or 0 for an address, before this
    // is called.
    void Enable(GLuint location, const MOGLES2VertexDeclarationRSI::Layout& layout, AttributeSource source) {
        glEnableVertexAttribArray(location);
        mLocations[mCount++] = location;
        glVertexAttribPointer(location, layout.components, layout.type, layout.normalised,
                              static_cast<GLsizei>(source.stride), reinterpret_cast<const void*>(source.start));
    }

private:
    // Left uninitialised, as only the first mCount entries are read. One draw may enable at most
    // kMaxVertexElements arrays.
    std::array<GLuint, kMaxVertexElements> mLocations;
    size_t mCount = 0;
};

// Alpha sits in the top byte: 0x80FF0000 gives red 1.0, green and blue 0.0, and alpha 128 / 255,
// about 0.5.
void SetClearColor(uint32_t argb) {
    const auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; };
    glClearColor(channel(16), channel(8), channel(0), channel(24));
}

}  // namespace

// Needs a current GL context, which ResetRSI queries and creates objects in.
int MOGLES2RSI::Initialize() {
    MOGLES2ImageDecode::decoderInitialise();
    ResetRSI();
    return 0;
}

int MOGLES2RSI::Release() {
    MOGLES2ImageDecode::decoderDeinitialise();
    return 0;
}

// Rebuilds what depends on the GL context. The recorded targets are dropped, and a null render
// target stands for the default framebuffer.
void MOGLES2RSI::ResetRSI() {
    InspectDevice();
    InspectDeviceFormats();

    mStencil = {};
    mRenderTarget = {};
    mDepthStencil = {};
    // Before the binding is read: ours may be the one that is bound.
    mOwnFramebuffer.emplace(GLObject::Kind::Framebuffer);
    // Read from GL rather than taken to be 0, because on some platforms, such as iOS, the window
    // is drawn through a framebuffer object with a name of its own.
    mCurrentFramebuffer = mDefaultFramebuffer = static_cast<GLuint>(GetGLInteger(GL_FRAMEBUFFER_BINDING));

    ResetAllState();
    glDisable(GL_CULL_FACE);
}

void MOGLES2RSI::InspectDevice() {
    SDeviceCaps& caps = gSDeviceCaps;
    caps.mTextureStageCount =
        std::min(static_cast<uint32_t>(GetGLInteger(GL_MAX_TEXTURE_IMAGE_UNITS)), kMaxTextureStages);
    caps.mCursorCaps = 0;
    caps.mMaxTextureSize = static_cast<uint32_t>(GetGLInteger(GL_MAX_TEXTURE_SIZE));

    // Without a known size the viewport supplies it, since GL sets that to the window's size when
    // a context is first made current. On a later reset the stored size wins, as the viewport may
    // then be that of a texture target.
    if (caps.mBackBufferWidth == 0 && caps.mBackBufferHeight == 0) {
        glGetIntegerv(GL_VIEWPORT, mDrawArea.data());
        // GL_VIEWPORT yields x, y, width and height, so the size is in entries 2 and 3.
        caps.mBackBufferWidth = static_cast<uint32_t>(mDrawArea[2]);
        caps.mBackBufferHeight = static_cast<uint32_t>(mDrawArea[3]);
    } else {
        SetDrawArea(caps.mBackBufferWidth, caps.mBackBufferHeight);
    }

    // The deformable models' drawer: its shaders belong to this context.
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // The extension string separates names by spaces; the one at the end of the search text keeps
    // a longer name with the same beginning from matching. The string is null when GL cannot
    // answer.
    if (extensions && std::strstr(extensions, "GL_NV_shader_framebuffer_fetch ")) {
        live2d::DrawParam_OpenGLES2::setExtShaderMode(true, false);
    }
    // Dropped before they are made again, since this also runs on a reset, when shaders of an
    // earlier context may still be recorded.
    live2d::DrawParam_OpenGLES2::disposeShader();
    live2d::DrawParam_OpenGLES2::initShader();
}

// Forgets what is believed to be bound, so that the next setters write to GL again. Program,
// declaration and buffers must be set anew before a draw, which asserts on missing ones.
void MOGLES2RSI::ResetAllState() {
    mBound = {};
    mDepthDirty = true;
    // GL itself starts with GL_CCW, which would swap the meaning of front and back for culling.
    glFrontFace(kFrontFace);
}

MCString MOGLES2RSI::GetDeviceName() {
    return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

void MOGLES2RSI::HeartBeat(float) {}

// A null buffer is accepted here and asserts only in a draw whose program reads an attribute from
// this stream.
void MOGLES2RSI::SetStreamSource(uint32_t stream, const RSIVertexBufferPtr& buffer, uint32_t offset, uint32_t stride) {
    MAssert(IsRenderThread() && stream < kStreamCount);
    StreamSource& source = mBound.streams[stream];
    source.buffer = buffer;
    source.offset = offset;
    source.stride = stride;
}

void MOGLES2RSI::SetVertexDeclaration(const RSIVertexDeclarationPtr& declaration) {
    MAssert(IsRenderThread());
    mBound.declaration = declaration;
}

bool MOGLES2RSI::SetIndexBuffer(const RSIIndexBufferPtr& buffer) {
    MAssert(IsRenderThread());
    mBound.indexBuffer = buffer;
    return true;
}

// Set the target before its depth buffer: switching to a texture detaches the old one, and
// SetDepthStencilBuffer attaches to whichever framebuffer is current. A null surface, or one whose
// GL object is gone, selects the default framebuffer.
void MOGLES2RSI::SetRenderTarget(const RSISurfacePtr& surface) {
    MAssert(IsRenderThread());
    const auto* target = static_cast<const MOGLES2SurfaceRSI*>(surface.Get());
    if (target && target->Name() != 0) {
        // One framebuffer object serves all texture targets; only its attachments change.
        mCurrentFramebuffer = mOwnFramebuffer->Name();
        glBindFramebuffer(GL_FRAMEBUFFER, mCurrentFramebuffer);
        // The previous target's depth buffer may have another size.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        target->Attach();
        SetDrawArea(target->mWidth, target->mHeight);
        MAssert(glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE);
    } else {
        mCurrentFramebuffer = mDefaultFramebuffer;
        glBindFramebuffer(GL_FRAMEBUFFER, mCurrentFramebuffer);
        SetDrawArea(gSDeviceCaps.mBackBufferWidth, gSDeviceCaps.mBackBufferHeight);
    }
    mRenderTarget = surface;
    // The depth behind the new target is unknown, so the next depth clear must not be skipped.
    mDepthDirty = true;
}

RSISurfacePtr MOGLES2RSI::GetRenderTarget() {
    MAssert(IsRenderThread());
    return mRenderTarget;
}

void MOGLES2RSI::SetDepthStencilBuffer(const RSISurfacePtr& surface) {
    MAssert(IsRenderThread());
    glBindFramebuffer(GL_FRAMEBUFFER, mCurrentFramebuffer);
    // The default framebuffer is left as the platform set it up. A null surface is just recorded,
    // as detaching is the work of SetRenderTarget.
    if (surface && mCurrentFramebuffer != mDefaultFramebuffer) ObjectOf<MOGLES2SurfaceRSI>(surface).Attach();
    mDepthStencil = surface;
    mDepthDirty = true;
}

RSISurfacePtr MOGLES2RSI::GetDepthStencilBuffer() {
    MAssert(IsRenderThread());
    return mDepthStencil;
}

template <class Locate, class Submit>
void MOGLES2RSI::Draw(EPrimitiveType type, uint32_t primitiveCount, Locate locate, Submit submit) {
    const GLPrimitives primitives = Translate(type, primitiveCount);
    const auto& program = ObjectOf<MOGLES2ShaderProgramRSI>(mBound.program);

    EnabledAttributes attributes;
    for (const DeclarationElement& element : ObjectOf<MOGLES2VertexDeclarationRSI>(mBound.declaration).mElements) {
        const GLint location = program.GetAttribLoc(element.usage, element.usageIndex);
        // A location of -1 means the program does not read the element. It is skipped before
        // `locate` runs, so its stream need not have a buffer.
        if (location >= 0) attributes.Enable(static_cast<GLuint>(location), element.layout, locate(element));
    }
    submit(primitives.mode, static_cast<GLsizei>(primitives.vertexCount));

    // Draws that cannot write depth keep a cleared buffer clean, which saves the next clear.
    if (mDepthWrite) mDepthDirty = true;
    ++gSAppStats.mDrawCallCount;
    gSAppStats.mPrimitiveCount += primitiveCount;
}

template <class Submit>
void MOGLES2RSI::DrawFromStreams(EPrimitiveType type, uint32_t primitiveCount, intptr_t baseVertex, Submit submit) {
    MAssert(IsRenderThread());
    // The stream bound last, so that neighbouring elements of one stream share a bind: elements in
    // streams 0, 0, 1 cause two binds, not three.
    const StreamSource* bound = nullptr;
    const auto locate = [&](const DeclarationElement& element) {
        MAssert(element.stream < kStreamCount);
        const StreamSource& source = mBound.streams[element.stream];
        if (std::exchange(bound, &source) != &source) ObjectOf<MOGLES2VertexBufferRSI>(source.buffer).Bind();
        // OpenGL ES 2 has no base vertex for indexed draws, so it is folded into the offset:
        // vertex 100 with stride 32, stream offset 64 and element offset 12 gives 3276. A negative
        // base wraps around in the unsigned sum and comes out right as long as the total is not
        // below 0.
        return AttributeSource{static_cast<uintptr_t>(baseVertex) * source.stride + source.offset + element.offset,
                               source.stride};
    };
    Draw(type, primitiveCount, locate, submit);
    // Otherwise later code that passes plain addresses would have them taken for offsets into this
    // buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

template <class Submit>
void MOGLES2RSI::DrawFromMemory(EPrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride,
                                Submit submit) {
    MAssert(IsRenderThread());
    // With no buffer bound GL takes the pointers for addresses. Stream numbers are ignored, as
    // every element comes from the one interleaved block, which must last until the draw returns.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const auto locate = [&](const DeclarationElement& element) {
        return AttributeSource{reinterpret_cast<uintptr_t>(vertices) + element.offset, stride};
    };
    Draw(type, primitiveCount, locate, submit);
}

void MOGLES2RSI::DrawPrimitive(EPrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    DrawFromStreams(type, primitiveCount, static_cast<intptr_t>(startVertex), SubmitArrays);
}

void MOGLES2RSI::DrawIndexedPrimitive(EPrimitiveType type, int baseVertex, uint32_t, uint32_t, uint32_t startIndex,
                                      uint32_t primitiveCount) {
    DrawFromStreams(type, primitiveCount, baseVertex, [&](GLenum mode, GLsizei count) {
        const auto& indices = ObjectOf<MOGLES2IndexBufferRSI>(mBound.indexBuffer);
        indices.Bind();
        // Widened before multiplying, so that a large start cannot overflow 32 bits. Index 6 of 2
        // bytes each starts at byte 12.
        const uintptr_t offset = uintptr_t{startIndex} * indices.mIndexSize;
        glDrawElements(mode, count, IndexType(indices.mIndexSize), reinterpret_cast<const void*>(offset));
    });
}

void MOGLES2RSI::DrawPrimitiveUP(EPrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
    DrawFromMemory(type, primitiveCount, vertices, stride, SubmitArrays);
}

void MOGLES2RSI::DrawIndexedPrimitiveUp(EPrimitiveType type, uint32_t, uint32_t, uint32_t primitiveCount,
                                        const void* indices, uint32_t indexSize, const void* vertices,
                                        uint32_t stride) {
    MAssert(indexSize == 2 || indexSize == 4);
    DrawFromMemory(type, primitiveCount, vertices, stride, [&](GLenum mode, GLsizei count) {
        // DrawIndexedPrimitive leaves its index buffer bound; with it in place `indices` would be
        // read as an offset.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glDrawElements(mode, count, IndexType(indexSize), indices);
    });
}

void MOGLES2RSI::DrawPrimitiveUP(EPrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride,
                                 uint32_t) {
    DrawPrimitiveUP(type, primitiveCount, vertices, stride);
}

void MOGLES2RSI::DrawIndexedPrimitiveUp(EPrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                        uint32_t primitiveCount, const void* indices, uint32_t indexSize, uint32_t,
                                        const void* vertices, uint32_t stride, uint32_t) {
    // `vertices` must point at vertex 0, since the indices are used as they are.
    MAssert(minIndex == 0);
    DrawIndexedPrimitiveUp(type, minIndex, vertexCount, primitiveCount, indices, indexSize, vertices, stride);
}

void MOGLES2RSI::Clear(bool clearColor, uint32_t color, bool clearDepth, float depth, bool clearStencil,
                       uint32_t stencil) {
    MAssert(IsRenderThread());
    GLbitfield mask = 0;
    if (clearColor) {
        SetClearColor(color);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    // Skipped when no depth was written since the last clear and the target stayed the same.
    if (clearDepth && mDepthDirty) {
        UnmaskDepth();
        glClearDepthf(depth);
        mDepthDirty = false;
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (clearStencil) {
        glClearStencil(static_cast<GLint>(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // The mask is empty when only a clean depth buffer was to be cleared.
    if (mask != 0) glClear(mask);
}

// glClear obeys the depth mask. Without a current depth state the mask may still be off from one that was forgotten.
void MOGLES2RSI::UnmaskDepth() {
    if (mBound.depth && mDepthWrite) return;
    glDepthMask(GL_TRUE);
    // GL no longer matches this state, so it must not pass for the current one.
    mBound.depth = {};
    mDepthWrite = true;
}

// Core OpenGL ES 2 has no occlusion queries. Callers get null and must not go on to the functions
// below, which assert.
RSIOcclusionQueryPtr MOGLES2RSI::CreateOcclusionQuery() {
    return {};
}
void MOGLES2RSI::BeginOcclusionQuery(const RSIOcclusionQueryPtr&) {
    MAssertFail();
}
void MOGLES2RSI::EndOcclusionQuery(const RSIOcclusionQueryPtr&) {
    MAssertFail();
}
uint32_t MOGLES2RSI::GetOcclusionQueryResult(const RSIOcclusionQueryPtr&) {
    MAssertFail();
}

}  // namespace Fennibar
