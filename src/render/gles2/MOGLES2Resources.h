#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "render/RenderResource.h"
#include "render/ShaderTypes.h"
#include "render/VertexElement.h"
#include "render/gles2/GLFormats.h"

// The objects behind the handles of the OpenGL ES 2 driver.

namespace Fennibar {

/// The driver's object behind a handle; asserts that there is one.
template <class Object, class Handle>
Object& ObjectOf(const Handle& handle) {
    MAssert(handle);
    return static_cast<Object&>(*handle);
}

struct GLSampling {
    GLint magFilter = GL_LINEAR;
    GLint minFilter = GL_LINEAR;
    GLint wrapS = GL_CLAMP_TO_EDGE;
    GLint wrapT = GL_CLAMP_TO_EDGE;

    /// Writes the values into the bound texture.
    void Apply() const;
};

struct MOGLES2SamplerStateRSI : MRenderResourceBase<RRT_SamplerState> {
    GLSampling mSampling;
};

struct MOGLES2RasterizerStateRSI : MRenderResourceBase<RRT_RasterizerState> {
    bool mCull = false;
    GLenum mCullFace = GL_BACK;
};

struct MOGLES2DepthStateRSI : MRenderResourceBase<RRT_DepthState> {
    bool mTest = false;
    bool mWrite = false;
    GLenum mFunction = GL_ALWAYS;
};

struct MOGLES2StencilStateRSI : MRenderResourceBase<RRT_StencilState> {
    struct Face {
        GLenum function, fail, depthFail, pass;
    };

    bool mEnabled = false;
    Face mFront{};
    Face mBack{};
    GLuint mMask = 0xFF;
    GLint mReference = 0;
};

struct MOGLES2BlendStateRSI : MRenderResourceBase<RRT_BlendState> {
    struct Formula {
        GLenum equation, source, destination;
    };

    bool mEnabled = false;
    Formula mColor{};
    Formula mAlpha{};
};

struct MOGLES2VertexDeclarationRSI : MRenderResourceBase<RRT_VertexDeclaration> {
    struct Layout {
        GLint components;
        GLenum type;
        GLboolean normalised;
    };
    struct Element {
        uint8_t stream, offset, usage, usageIndex;
        Layout layout;
    };

    std::vector<Element> mElements;
};

struct MOGLES2VertexShaderRSI : MRenderResourceBase<RRT_VertexShader> {
    GLObject mShader{GLObject::Kind::VertexShader};
};

struct MOGLES2PixelShaderRSI : MRenderResourceBase<RRT_PixelShader> {
    GLObject mShader{GLObject::Kind::PixelShader};
};

class MOGLES2ShaderProgramRSI : public MRenderResourceBase<RRT_ShaderProgram> {
public:
    MOGLES2ShaderProgramRSI(const RSIVertexShaderPtr& vertex, const RSIPixelShaderPtr& pixel);

    /// Links, looks up the uniforms and attributes, and leaves the program in use. False, after logging, on failure.
    bool Link();

    GLuint Name() const { return mProgram.Name(); }
    const std::map<MCString, SShaderParameter>& GetUniforms() const { return mUniforms; }

    /// -1 when the program does not read that input.
    GLint GetAttribLoc(uint8_t usage, uint8_t index) const {
        return usage < kUsageCount && index < kSetCount ? mAttributes[usage][index] : -1;
    }

private:
    static constexpr size_t kUsageCount = VEU_Color + 1;
    static constexpr size_t kSetCount = 8;

    void FindUniforms();
    void FindAttributes();

    RSIVertexShaderPtr mVertexShader;
    RSIPixelShaderPtr mPixelShader;
    GLObject mProgram{GLObject::Kind::Program};
    std::map<MCString, SShaderParameter> mUniforms;
    std::array<std::array<GLint, kSetCount>, kUsageCount> mAttributes;
};

/// A GL buffer object with a write cursor and a lock.
class GLBuffer {
public:
    /// `data` may be null.
    GLBuffer(GLenum target, uint32_t size, const void* data, bool dynamic);

    /// Asserts when the buffer was lost with its context: GL would take offsets into it for addresses.
    void Bind() const;

    /// Appends behind the cursor while the data fits, else (or with `discard`) starts over; grows to fit.
    void FillData(int size, const void* data, bool discard);

    /// Asserts when the range leaves a buffer that has a size.
    void* Lock(uint32_t offset, uint32_t size);
    void Unlock();

private:
    struct Range {
        uint32_t offset, size;
    };

    GLObject mBuffer{GLObject::Kind::Buffer};
    GLenum mTarget;
    GLenum mUsage;
    uint32_t mCapacity = 0;
    uint32_t mCursor = 0;
    std::optional<Range> mLock;
    /// A dynamic buffer keeps the block for its next lock.
    std::unique_ptr<uint8_t[]> mLockBlock;
    uint32_t mLockBlockSize = 0;
};

struct MOGLES2VertexBufferRSI : MRenderResourceBase<RRT_VertexBuffer>, GLBuffer {
    MOGLES2VertexBufferRSI(uint32_t size, const void* data, bool dynamic)
        : GLBuffer(GL_ARRAY_BUFFER, size, data, dynamic) {}
};

struct MOGLES2IndexBufferRSI : MRenderResourceBase<RRT_IndexBuffer>, GLBuffer {
    MOGLES2IndexBufferRSI(uint32_t indexSize, uint32_t size, const void* data, bool dynamic)
        : GLBuffer(GL_ELEMENT_ARRAY_BUFFER, size, data, dynamic), mIndexSize(indexSize == 4 ? 4 : 2) {}

    uint32_t mIndexSize;
};

struct MOGLES2Texture2DRSI : MRenderResourceBase<RRT_Texture2D> {
    struct Lock {
        uint32_t level;
        bool readOnly;
    };

    /// Asserts when no texture can be made in the format.
    MOGLES2Texture2DRSI(EFormat format, uint32_t width, uint32_t height, uint32_t levelCount);

    unsigned GetNativeName() const override { return mTexture.Name(); }
    uint32_t LevelSize(uint32_t level) const { return GetMipLevelSize(mFormat, mWidth, mHeight, level); }
    /// (Re)defines a level of the texture, which must be bound. `pixels` may be null.
    void UploadLevel(uint32_t level, const void* pixels) const;

    GLObject mTexture{GLObject::Kind::Texture};
    EFormat mFormat;
    GLUpload mUpload;
    uint32_t mWidth;
    uint32_t mHeight;
    uint32_t mLevelCount;
    /// Whether level 0 was uploaded other than through a lock.
    bool mHasContent = false;
    /// Whether level 0 can be drawn to, and so change behind the back of its copy.
    bool mIsTarget = false;
    std::optional<Lock> mLock;
    /// OpenGL ES cannot map a texture, so each level that was ever locked keeps a copy of its pixels.
    std::map<uint32_t, std::vector<uint8_t>> mLevelCopies;
};

/// Something a framebuffer can attach: a depth renderbuffer of its own, or level 0 of a texture.
struct MOGLES2SurfaceRSI : MRenderResourceBase<RRT_Surface> {
    MOGLES2SurfaceRSI(uint32_t width, uint32_t height) : mWidth(width), mHeight(height) {}

    /// 0 when the texture has died or the context was lost.
    GLuint Name() const;
    /// To the bound framebuffer.
    void Attach() const;

    uint32_t mWidth;
    uint32_t mHeight;
    std::optional<GLObject> mRenderbuffer;
    MRefCountWPtr<MRenderResourceBase<RRT_Texture2D>> mTexture;
};

struct MOGLES2ViewportRSI : MRenderResourceBase<RRT_Viewport> {
    MOGLES2ViewportRSI(uint32_t id, uint32_t width, uint32_t height, bool flag)
        : mId(id), mWidth(width), mHeight(height), mFlag(flag) {}
    ~MOGLES2ViewportRSI() override {
        if (sPrimary == this) sPrimary = nullptr;
    }

    /// Not the driver's member, since the viewport stays the primary one across a device reset.
    static inline MOGLES2ViewportRSI* sPrimary = nullptr;

    uint32_t mId;
    uint32_t mWidth;
    uint32_t mHeight;
    bool mFlag;
};

}  // namespace Fennibar
