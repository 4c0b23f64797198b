/*
 * Shares image textures by name and rebuilds them when the texture resolution changes. A request
 * goes to the cache first; a miss ends in LoadResFromFileSystem, which takes the bytes from
 * MImageFileManager and hands them to CreateTexture. Textures made from image data go straight to
 * CreateTexture and skip the cache. CreateTexture also makes sure that the resolution listener is
 * registered.
 */
#include "render/textures/MImageTextureManager.h"

#include "render/textures/MFileCaches.h"
#include "render/textures/MImageTexture.h"

namespace Fennibar {

class MImageTextureManager::MTextureResolutionListener final : public IMListener<MEngineSettings::ETextureResolution> {
public:
    // The new value is not needed here, as a rebuilt texture reads the setting itself when its
    // memory is computed.
    void OnSwitch(MEngineSettings::ETextureResolution) override { GetInstance()->ResizeTexture(); }
};

MImageTextureManager::MImageTextureManager() : mPendingMipmaps(gSAppSettings.mMipmaps) {
    FollowTextureResolution();
}

MImageTextureManager* MImageTextureManager::GetInstance() {
    // Never destroyed: at exit there is no GL context in which its textures could be deleted.
    static auto* const instance = new MImageTextureManager;
    return instance;
}

void MImageTextureManager::FollowTextureResolution() {
    if (mResolutionListener) return;
    mResolutionListener = decltype(mResolutionListener)(new MTextureResolutionListener);
    MEngineSettings::GetInstance()->mTextureResolution.Register(mResolutionListener);
}

MTexturePtr MImageTextureManager::CreateOrRetrieveTex(const MString& name, float scale, bool mipmaps) {
    MAssert(!name.empty());
    // Has to be set before the lookup: LoadResFromFileSystem has no parameter for mipmaps and
    // reads this member instead.
    mPendingMipmaps = mipmaps && gSAppSettings.mMipmaps;
    MTexturePtr texture;
    // A cached texture may have been released since its creation; for one that still has its GPU
    // texture this does nothing.
    if (CreateOrRetrieve(name, texture, &scale)) texture->InitRSIRes();
    return texture;
}

MTexturePtr MImageTextureManager::ReloadTexture(const MString& name, float scale, bool mipmaps) {
    mPendingMipmaps = mipmaps && gSAppSettings.mMipmaps;
    MTexturePtr texture = LoadResFromFileSystem(name, &scale);
    InsertData(name, texture, true);
    return texture;
}

MTexturePtr MImageTextureManager::LoadResFromFileSystem(const MString& name, void* scale) {
    MSafeRefCountPtr<IMResBuffer> file;
    try {
        if (!MImageFileManager::GetInstance()->CreateOrRetrieve(name, file)) return {};
    } catch (const MIOException&) {
        return {};
    }
    return CreateTexture(name, file, mPendingMipmaps, scale ? *static_cast<const float*>(scale) : 0, nullptr);
}

MTexturePtr MImageTextureManager::LoadResFromImageData(const MString& name, const MSafeRefCountPtr<IMResBuffer>& data,
                                                       const SImageInfo& info) {
    try {
        return CreateTexture(name, data, false, 0, &info);
    } catch (const MIOException&) {
        return {};
    }
}

MTexturePtr MImageTextureManager::CreateTexture(const MString& name, const MSafeRefCountPtr<IMResBuffer>& data,
                                                bool mipmaps, float scale, const SImageInfo* info) {
    MTexturePtr texture(new MImageTexture(name, data, mipmaps, scale, info));
    // The constructor skips GPU creation off the render thread, so this is where a call from
    // another thread stops.
    MAssert(texture->GetTextureRSIPtr(), "%s", name.c_str());
    FollowTextureResolution();
    return texture;
}

void MImageTextureManager::ResizeTexture() {
    // Outside the lock, on which other threads would spin while the files are read again.
    for (const MTexturePtr& texture : GetLiveObjects()) {
        if (texture->IsFixedSize()) continue;
        // The release must come first, because InitRSIRes returns at once while a GPU texture
        // exists.
        texture->ReleaseRSIRes();
        texture->InitRSIRes();
    }
}

void MImageTextureManager::RemoveAll() {
    IMResManager::RemoveAll();
    // Clearing the pointer is what lets FollowTextureResolution register a new listener later.
    mResolutionListener = nullptr;
}

}  // namespace Fennibar
