#include "render/textures/MImageTexture.h"

#include <optional>

#include "base/thread/RenderThread.h"
#include "imaging/DataSource.h"
#include "pfs/FileSystemManager.h"
#include "render/EngineSettings.h"
#include "render/RSI.h"
#include "render/textures/MFileCaches.h"

namespace Fennibar {

MImageTexture::MImageTexture(MString name, MSafeRefCountPtr<IMResBuffer> data, bool mipmaps, float scale,
                             const SImageInfo* info)
    : mMipmaps(mipmaps),
      mName(std::move(name)),
      mInfo(info ? *info : SImageInfo{}),
      mImageData(std::move(data)),
      mScale(scale) {
    InitRSIRes();
}

void MImageTexture::InitRSIRes() {
    if (mTexture || !IsRenderThread()) return;
    if (!mImageData) FetchImageData();
    MAssert(mInfo.mResourceType == 0);

    // With the format that the last decoding found, a kept file would pass for raw pixels.
    if (mIsEncoded) mInfo.mFormat = EF_None;
    mIsEncoded = mInfo.mFormat == EF_None;

    const RSITexture2DPtr texture = RequireRenderSystem().CreateTexture2DFromMem(*mImageData, mInfo, mMipmaps);
    mMemory.SetSize(ComputeMemorySize());
    MAssert(texture, "创建纹理%s失败。", mName.c_str());
    mTexture = texture;
    mMemory.Count();
    mWasCreated = true;

    const bool isRawPixels = mInfo.mSourceKind == ISK_Unknown;
    if (!isRawPixels && Zandrel::FileSystemManager::GetInstance().IsFileExisting(mName)) mImageData = nullptr;
}

void MImageTexture::FetchImageData() {
    // A rebuild cannot wait for a loading thread, so it is exempt from strict asynchronous loading.
    std::optional<ScopedSynchronousLoading> synchronous;
    if (mWasCreated) synchronous.emplace();
    MAssert(MImageFileManager::GetInstance()->CreateOrRetrieve(mName, mImageData));

    // The bytes describe themselves, and a patch may have changed the picture since it was last read.
    mInfo.mFormat = EF_None;
    mInfo.mSourceKind = ISK_Unknown;
}

float MImageTexture::ComputeMemorySize() const {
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
    if (const auto bytesKeptAlive = MImageFileManager::GetInstance()->GetData(mName)) {
        ReleaseRSIRes();
        InitRSIRes();
    }
}

bool MImageTexture::IsEtcTexture() const {
    return mInfo.mSourceKind == ISK_ETC1 && mInfo.mHeight == 2 * mInfo.mWidth;
}

bool MImageTexture::GetTextureDataFromNativeFile(const MString& path) {
    MAssert(!path.empty());
    if (!RSIGetImageInfoFromFile(path, &mInfo)) return false;
    const Imaging::FileDataSource file(path);
    if (file.hasError()) return false;
    mImageData = MakeSafeRefCounted<MBlockResBuffer>(static_cast<unsigned>(file.getSize()));
    std::copy_n(file.getDataPtr(), mImageData->GetNumBytes(), mImageData->GetData());
    return true;
}

}  // namespace Fennibar
