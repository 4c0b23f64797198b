#pragma once

#include "base/memory/MResBuffer.h"
#include "render/textures/IMTexture.h"

namespace Fennibar {

/// A texture made from an image file, a pre-decoded image buffer or raw pixels. Once the GPU texture exists the image
/// data is let go when it can be read again from the packs under the texture's name, and kept for rebuilding when not.
class MImageTexture final : public IMTexture {
public:
    /// Creates the GPU texture at once when called on the render thread. Without `data` the file `name` is fetched.
    /// `info` describes raw pixels and may be null otherwise. `scale` only scales the memory that is counted;
    /// 0 stands for the texture resolution setting.
    MImageTexture(MString name, MSafeRefCountPtr<IMResBuffer> data, bool mipmaps, float scale, const SImageInfo* info);

    /// Does nothing off the render thread or when the GPU texture exists; asserts when it cannot be created.
    void InitRSIRes() override;
    void ReleaseRSIRes() override;
    bool IsDynamic() const override { return false; }
    MString GetDesc() const override;

    const RSITexturePtr& GetTextureRSIPtr() const override { return mTexture; }
    bool GetInfo(SImageInfo& info) const override;
    /// A change also rebuilds the GPU texture, provided that the file's bytes are still in memory.
    void SetFixedSize(bool fixed) override;
    bool IsEtcTexture() const override;

    const MString& GetName() const { return mName; }

    /// Takes a native file as the image data. False when the render system cannot describe it or it cannot be read.
    bool GetTextureDataFromNativeFile(const MString& path);

private:
    void FetchImageData();
    float ComputeMemorySize() const;

    bool mMipmaps;
    MString mName;
    SImageInfo mInfo;
    MSafeRefCountPtr<IMResBuffer> mImageData;
    RSITexturePtr mTexture;
    float mScale;
    /// Only mInfo describes the image data, whereas files and pre-decoded buffers do so themselves.
    bool mIsRawPixels;
    bool mWasCreated = false;
};

}  // namespace Fennibar
