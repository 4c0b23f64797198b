#pragma once

#include "render/EngineSettings.h"
#include "render/IMResManager.h"
#include "render/textures/IMTexture.h"

namespace Fennibar {

/// The process-wide cache of image textures by file name. Any thread may look a texture up; whatever creates one
/// belongs on the render thread and asserts elsewhere, as it does for a missing file or a damaged image.
class MImageTextureManager final : public MSafeResManager<IMTexture, 30> {
public:
    static MImageTextureManager* GetInstance();

    /// The shared texture of a file. Mipmaps are built only while SAppSettings::mMipmaps is on.
    MTexturePtr CreateOrRetrieveTex(const MString& name, float scale, bool mipmaps);

    /// Loads a file anew and makes that the name's texture; holders of the old one keep it.
    MTexturePtr ReloadTexture(const MString& name, float scale, bool mipmaps);

    /// A new texture, not entered in the cache, from the bytes that MImageFileManager has or reads for the name.
    /// `scale` points to a float, or is null for 0.
    MTexturePtr LoadResFromFileSystem(const MString& name, void* scale) override;

    /// A new texture, not entered in the cache, from a pre-decoded buffer or the raw pixels that `info` describes.
    /// It may keep `data` for rebuilding itself, so do not change the bytes afterwards.
    MTexturePtr LoadResFromImageData(const MString& name, const MSafeRefCountPtr<IMResBuffer>& data,
                                     const SImageInfo& info);

    /// Rebuilds every live texture that is not of fixed size. Runs by itself when the texture resolution changes.
    void ResizeTexture();

    /// Also stops following the texture resolution, until the next texture is created.
    void RemoveAll() override;

private:
    class MTextureResolutionListener;

    MImageTextureManager();
    void FollowTextureResolution();
    MTexturePtr CreateTexture(const MString& name, const MSafeRefCountPtr<IMResBuffer>& data, bool mipmaps, float scale,
                              const SImageInfo* info);

    bool mPendingMipmaps;  ///< What the next texture loaded from a file is asked for.
    MRefCountPtr<IMListener<MEngineSettings::ETextureResolution>> mResolutionListener;
};

}  // namespace Fennibar
