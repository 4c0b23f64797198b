/*
 * Builds a GPU texture from image bytes and can build it again after a release. Creation and
 * rebuilding both go through InitRSIRes, which fetches the bytes if they are gone, creates the
 * texture, counts its memory and then drops bytes that the packs can supply again. ReleaseRSIRes
 * leaves the image data alone, so calling InitRSIRes after it is enough for a rebuild.
 */
#include "render/textures/MImageTexture.h"

#include <optional>

#include "base/thread/RenderThread.h"
#include "imaging/DataSource.h"
#include "pfs/FileSystemManager.h"
#include "render/EngineSettings.h"
#include "render/RSI.h"
#include "render/gles2/MOGLES2ImageDecode.h"
#include "render/textures/MFileCaches.h"

namespace Fennibar {

MImageTexture::MImageTexture(MString name, MSafeRefCountPtr<IMResBuffer> data, bool mipmaps, float scale,
                             const SImageInfo* info)
    : mMipmaps(mipmaps),
      mName(std::move(name)),
      mInfo(info ? *info : SImageInfo{}),
      mImageData(std::move(data)),
      mScale(scale),
      mIsRawPixels(mImageData && mInfo.mFormat != EF_None && !MOGLES2ImageDecode::isPreDecoded(*mImageData)) {
    // Off the render thread this creates nothing, and the object stays without a GPU texture until
    // InitRSIRes is called there.
    InitRSIRes();
}

void MImageTexture::InitRSIRes() {
    if (mTexture || !IsRenderThread()) return;
    if (!mImageData) FetchImageData();
    MAssert(mInfo.mResourceType == 0);

    // A format would make the render system take a file for pixels, and a patch may have changed the file's size.
    if (mWasCreated && !mIsRawPixels) mInfo = {};
    const RSITexture2DPtr texture = RequireRenderSystem().CreateTexture2DFromMem(*mImageData, mInfo, mMipmaps);
    // A pre-decoded buffer has brought its own header; accepted now, it would end the next device reset.
    MAssert(mInfo.mResourceType == 0);
    // Must come before mImageData is dropped below, because a DDS is measured by its byte count.
    mMemory.SetSize(ComputeMemorySize());
    MAssert(texture, "创建纹理%s失败。", mName.c_str());
    mTexture = texture;
    mMemory.Count();
    mWasCreated = true;

    if (!mIsRawPixels && Zandrel::FileSystemManager::GetInstance().IsFileExisting(mName)) mImageData = nullptr;
}

void MImageTexture::FetchImageData() {
    // A rebuild cannot wait for a loading thread, so it is exempt from strict asynchronous loading.
    std::optional<ScopedSynchronousLoading> synchronous;
    if (mWasCreated) synchronous.emplace();
    MAssert(MImageFileManager::GetInstance()->CreateOrRetrieve(mName, mImageData));
    mInfo.mFormat = EF_None;
}

float MImageTexture::ComputeMemorySize() const {
    // The scale applies to both sides, hence the square: at 0.5 a 512 x 512 texture of four bytes
    // a texel counts as 262144 bytes instead of 1048576.
    const float areaFactor = mScale != 0 ? mScale * mScale : MEngineSettings::GetInstance()->GetTextureAreaScale();
    if (mInfo.mSourceKind == ISK_DDS) return static_cast<float>(mImageData->GetNumBytes()) * areaFactor;
    return MTextureMemory::SizeOf(mInfo.mFormat, uint64_t{mInfo.mWidth} * mInfo.mHeight) * areaFactor;
}

void MImageTexture::ReleaseRSIRes() {
    mMemory.Uncount();
    mTexture = nullptr;
}

MString MImageTexture::GetDesc() const {
    return "Image Texture:" + mName + " Size:" + std::to_string(GetMemorySize());
}

bool MImageTexture::GetInfo(SImageInfo& info) const {
    info = mInfo;
    return true;
}

void MImageTexture::SetFixedSize(bool fixed) {
    if (fixed == IsFixedSize()) return;
    IMTexture::SetFixedSize(fixed);
    // Holding the bytes here keeps them from being trimmed between the release and the new fetch.
    // Without them only the flag changes.
    if (const auto bytesKeptAlive = MImageFileManager::GetInstance()->GetData(mName)) {
        ReleaseRSIRes();
        InitRSIRes();
    }
}

bool MImageTexture::IsEtcTexture() const {
    return mInfo.mSourceKind == ISK_ETC1 && mInfo.mHeight == 2 * mInfo.mWidth;
}

// Replaces the image data only: an existing GPU texture keeps its old picture until ReleaseRSIRes
// and InitRSIRes are called.
bool MImageTexture::GetTextureDataFromNativeFile(const MString& path) {
    MAssert(!path.empty());
    if (!RSIGetImageInfoFromFile(path, &mInfo)) return false;
    const Imaging::FileDataSource file(path);
    if (file.hasError()) return false;
    mImageData = MakeSafeRefCounted<MBlockResBuffer>(static_cast<unsigned>(file.getSize()));
    std::copy_n(file.getDataPtr(), mImageData->GetNumBytes(), mImageData->GetData());
    mIsRawPixels = false;
    return true;
}

}  // namespace Fennibar
