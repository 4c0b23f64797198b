#pragma once

#include "base/math/MColor.h"
#include "base/memory/MResBuffer.h"
#include "render/textures/IMTexture.h"

namespace Fennibar {

/// A texture whose pixels are written from the CPU, on the render thread. It has no GPU texture before InitRSIRes,
/// and comes back from a device reset without content.
class MDynamicTextureBase : public IMTexture {
public:
    /// Creates the GPU texture if it is missing; asserts when that fails.
    void InitRSIRes() override;
    void ReleaseRSIRes() override;
    bool IsDynamic() const override { return false; }
    const RSITexturePtr& GetTextureRSIPtr() const override { return mTexture; }
    bool GetInfo(SImageInfo& info) const override;

    /// Whether pixels have been written since the GPU texture was created.
    bool HasContent() const { return mHasContent; }

    /// Replaces level 0. Asserts that the GPU texture exists and that the buffer has exactly its size.
    void SetDataBuffer(const IMResBuffer& buffer);
    void SetDataBuffer(const MSafeRefCountPtr<IMResBuffer>& buffer);

protected:
    explicit MDynamicTextureBase(const SImageInfo& info);

    void* LockLevel(uint32_t level, bool readOnly, int& pitch);
    void UnLockLevel(uint32_t level);

    SImageInfo mInfo;
    RSITexturePtr mTexture;
    bool mHasContent = false;
};

/// A dynamic texture of any format, with one level.
class MDynamicDataTexture final : public MDynamicTextureBase {
public:
    MDynamicDataTexture(uint32_t width, uint32_t height, EFormat format);

    MString GetDesc() const override { return "Dynamic Texture"; }

    /// Null without a GPU texture.
    void* Lock(bool readOnly, int& pitch) { return LockLevel(0, readOnly, pitch); }
    void UnLock() { UnLockLevel(0); }
};

/// A dynamic RGBA8 texture with filters. Those that take a buffer assert that it has the image's size.
class MDynamic2DTexture final : public MDynamicTextureBase {
public:
    enum EBlurType : int { BT_Gauss1 = 1, BT_Gauss2 = 2, BT_Gauss3 = 3, BT_Average = 100 };
    using ColorBufferPtr = MSafeRefCountPtr<MVectorResBuffer<MColor>>;

    MDynamic2DTexture(uint32_t width, uint32_t height, uint32_t levelCount);
    /// Adopts a texture with its content. Asserts that there is one, with four bytes to a pixel.
    explicit MDynamic2DTexture(const RSITexture2DPtr& texture);

    MString GetDesc() const override { return "Dynamic 2d texture"; }
    /// Saves "DTexture_<n>.dds" through SaveAsDDS.
    void SaveTo(const MString& folder) override;
    /// Refused: asserts.
    void SetFixedSize(bool fixed) override;

    /// Asserts that the image is not empty.
    uint32_t GetImageSizeInBytes() const;

    /// Null without a GPU texture.
    void* Lock(uint32_t level, bool readOnly, int& pitch) { return LockLevel(level, readOnly, pitch); }
    void UnLock(uint32_t level) { UnLockLevel(level); }

    /// A copy of level 0; all bytes are 255 while there is no GPU texture.
    ColorBufferPtr CreateCopiedDataBuffer() const;

    /// False without a GPU texture or for an unknown type.
    bool BlurTexture(int passes, EBlurType type);
    /// False for an unknown type.
    bool BlurDataBuf(int passes, EBlurType type, IMResBuffer& buffer) const;
    /// A Gaussian blur of the texture's own pixels in which blurred pixels do not feed their neighbours. Asserts that
    /// the radius is 1 to 3.
    void BlurConstrainGauss(int passes, int radius);
    /// Grows what is not of the key colour by one pixel per pass into what is. Answers true.
    bool ExtendDataBufEdge(int passes, MColor key, IMResBuffer& buffer) const;

    /// Has the render system compress and save the pixels. Asserts that the format is EF_DXT1 or one of the next two.
    bool SaveAsDDS(const MString& fileName, EFormat format) const;
};

using MDynamic2DTexturePtr = MSafeRefCountPtr<MDynamic2DTexture>;

/// Cuts a texture into equal tiles and appends them row by row; `smoothSeams` first averages the pixels that face each
/// other across the cuts. False without a GPU texture; asserts that the sides divide evenly.
bool Split(uint32_t columns, uint32_t rows, MVector<MDynamic2DTexturePtr>& tiles, const MDynamic2DTexture& source,
           bool smoothSeams);

/// Joins columns x rows tiles, given row by row, into a new texture; empty for no tiles. Asserts that their number is
/// right, that all have their GPU texture and that they are described alike.
MDynamic2DTexturePtr Merge(uint32_t columns, uint32_t rows, const MVector<MDynamic2DTexturePtr>& tiles);

}  // namespace Fennibar
