#pragma once

#include "render/IMRenderSystem.h"
#include "render/textures/IMTexture.h"

// What is drawn into rather than loaded. All of it belongs to the render thread, loses its content in a device reset,
// and asserts when a GPU object cannot be created.
//
// A width or height of 0 stands for the back buffer's size, enlarged by a third (to at most 2048) while anti-aliasing
// and post-processing are both on. It is worked out at the next creation and then kept.

namespace Fennibar {

/// A colour or depth texture with the surface through which it is bound as a target. Created on first use.
class MRenderTargetTexture : public IMTexture {
public:
    /// `divisor` divides a size that is taken from the back buffer.
    MRenderTargetTexture(int width, int height, EFormat format, int divisor);

    /// Always makes new GPU objects.
    void InitRSIRes() override;
    void ReleaseRSIRes() override;
    bool IsDynamic() const override { return true; }
    MString GetDesc() const override { return "RenderTarget Texture"; }
    /// Writes the pixels as a PNG picture, though under the name "RTexture_<n>.dds".
    void SaveTo(const MString& folder) override;

    const RSITexturePtr& GetTextureRSIPtr() const override { return mTexture; }
    /// Fills width, height and format only.
    bool GetInfo(SImageInfo& info) const override;

    /// The texture's own surface, or for a depth format a separate depth-stencil buffer. Creates what is missing.
    const RSISurfacePtr& GetSurfaceRSI();
    /// Creates what is missing.
    RSITexture2DPtr GetTextureRSI();

    void Resize(int width, int height);
    /// Empty while there is no GPU texture.
    RSITexture2DPtr CreateRenderTargetCopy() const;

protected:
    int mWidth;
    int mHeight;
    int mDivisor;
    EFormat mFormat;

private:
    RSITexturePtr mTexture;
    RSISurfacePtr mSurface;
};

/// Stands for the screen: it has a size, but its texture and surface are always empty.
class MBackBufferRenderTarget final : public MRenderTargetTexture {
public:
    using MRenderTargetTexture::MRenderTargetTexture;

    void InitRSIRes() override;
};

/// A cube texture with a target surface for each face. Nothing is created before InitRSIRes.
class MRenderTargetCubeTexture final : public IMTexture {
public:
    static constexpr int kMaxEdge = 1024;

    MRenderTargetCubeTexture(int edge, EFormat format) : mEdge(edge), mFormat(format) {}

    /// Always makes new GPU objects; asserts on anything but a colour format.
    void InitRSIRes() override;
    void ReleaseRSIRes() override;
    bool IsDynamic() const override { return true; }
    MString GetDesc() const override { return "RenderTarget cube texture"; }
    const RSITexturePtr& GetTextureRSIPtr() const override { return mTexture; }

    const RSISurfacePtr& GetSurfaceRSI(ECubeFace face) const { return mFaces[face]; }
    /// Asserts unless the edge is 1 to kMaxEdge.
    void Resize(int edge);

private:
    static constexpr size_t kFaceCount = 6;

    int mEdge;
    EFormat mFormat;
    RSITexturePtr mTexture;
    MArray<RSISurfacePtr, kFaceCount> mFaces;
};

/// A depth or depth-stencil surface, created on construction.
class MDepthStencilBuffer final : public IMResource {
public:
    MDepthStencilBuffer(int width, int height, EFormat format);

    /// Always makes a new surface.
    void InitRSIRes() override;
    void ReleaseRSIRes() override;
    bool IsDynamic() const override { return true; }
    MString GetDesc() const override { return "DepthStencilBuffer"; }

    /// Creates the surface when it is missing.
    const RSISurfacePtr& GetSurfaceRSI();
    /// The size it was made with; for a side of 0, the screen's once the surface exists.
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    EFormat GetFormat() const { return mFormat; }

private:
    MTextureMemory mMemory;
    int mWidth;
    int mHeight;
    EFormat mFormat;
    RSISurfacePtr mSurface;
};

}  // namespace Fennibar
