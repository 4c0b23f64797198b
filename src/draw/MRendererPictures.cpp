/*
 * Creates, loads, describes, saves and frees the renderer's pictures, which are kept in mPictures
 * under integer handles; the creating and loading calls answer 0 on failure. Encoded bytes go from
 * LoadPicture through LoadPictureFromMem to DecodeTexture, which registers them by name in the
 * image file cache and then has the texture manager load that name. LoadImageFromBuffer bypasses
 * that cache step and hands over pixels that are already decoded. The remaining methods look a
 * handle up and report failure for an unknown one.
 */
#include "draw/MRenderer.h"

#include <cstring>

#include "base/log/MLogManager.h"
#include "engine/geometry/Polygons.h"
#include "pfs/FileSystemManager.h"
#include "render/RSI.h"
#include "render/textures/MFileCaches.h"
#include "render/textures/MImageTextureManager.h"

namespace Zandrel {

using namespace Fennibar;

namespace {

/// The texture manager asserts on an image that it cannot use, and so logs it. Here that is only a failed load.
template <class Load>
MTexturePtr TextureOrEmpty(Load load) {
    try {
        return load(*MImageTextureManager::GetInstance());
    } catch (const MAssertException&) {
        // The empty pointer makes the loaders answer handle 0. Exceptions of other types pass
        // through.
        return {};
    }
}

MTexturePtr DecodeTexture(const std::string& name, const void* data, unsigned size) {
    // A copy of the bytes, so the caller may release `data` as soon as the load returns.
    const MSafeRefCountPtr<IMResBuffer> bytes = MakeSafeRefCounted<MBlockResBuffer>(size);
    if (!bytes->GetData()) return {};
    std::memcpy(bytes->GetData(), data, size);

    // The file cache grows until it is trimmed, and a map's pictures come by the hundred.
    MImageFileManager::GetInstance()->ClearUnuseRes(false, 0);
    // The load below asks for this name, so the bytes must be registered first.
    MImageFileManager::GetInstance()->InsertData(name, bytes, true);
    return TextureOrEmpty([&](auto& textures) { return textures.LoadResFromFileSystem(name, nullptr); });
}

/// Replaces the picture's one part by tiles; false for a format that cannot be tiled, or an empty picture.
bool CutIntoTiles(CPicInfo& picture) {
    if (picture.format != QVTEXFMT_A8R8G8B8 && picture.format != QVTEXFMT_A4R4G4B4) return false;
    CVector<CRECT> tiles;
    if (!PartitionRectToPower2(picture.parts.front().rect, tiles)) return false;
    // The tiles were computed from this part's rect, so it is dropped only now; a failure above
    // leaves the picture as it was.
    picture.parts.clear();
    // Each tile starts without a texture, so IsDrawable is false for it.
    for (const CRECT& tile : tiles) picture.parts.push_back({tile, nullptr});
    return true;
}

// Bytes in a row of pixels or, for the DXT formats, in a row of 4x4 blocks. At width 5, A8R8G8B8
// gives 20, A4R4G4B4 pads 10 to 12, DXT1 gives 8 * 2 = 16 and DXT5 gives 8 * 4 = 32. Other formats
// give 0.
int RowPitch(QVTEXTURE_FORMAT format, int width) {
    const auto roundUpTo4 = [](unsigned n) { return (n + 3) & ~3u; };
    const auto pixels = static_cast<unsigned>(width);
    switch (format) {
        case QVTEXFMT_A8R8G8B8: return static_cast<int>(pixels * 4);
        case QVTEXFMT_A4R4G4B4: return static_cast<int>(roundUpTo4(pixels * 2));
        case QVTEXFMT_DXT1: return static_cast<int>(roundUpTo4(pixels) * 2);
        case QVTEXFMT_DXT2:
        case QVTEXFMT_DXT3:
        case QVTEXFMT_DXT4:
        case QVTEXFMT_DXT5: return static_cast<int>(roundUpTo4(pixels) * 4);
        default: return 0;
    }
}

}  // namespace

int MRenderer::NewPicture(int width, int height, PictureInfo* info, QVTEXTURE_FORMAT format) {
    CPicInfo picture({width, height, OrDefault(format), {}}, nullptr);
    if (mPowerOfTwoTiling && !CutIntoTiles(picture)) return 0;
    if (info) *info = static_cast<const PictureInfo&>(picture);
    return mPictures.Add(std::move(picture));
}

int MRenderer::LoadPicture(const std::string& path, PictureInfo* info) {
    XBuffer file;
    if (!FileSystemManager::GetInstance().GetFileImage(path, file)) return 0;
    // Stands in for a missing `info`; the size written into it is then lost with it.
    PictureInfo namedByPath{.name = path};
    return LoadPictureFromMem(file.constbegin(), static_cast<int>(file.size()), info ? *info : namedByPath);
}

// Handle 0 stores the picture under a new handle; any other value replaces the picture at that
// handle. Every failure returns before `info` or the table is touched, so an existing picture
// survives a bad load.
int MRenderer::LoadPictureFromMem(const void* data, int size, PictureInfo& info, QVTEXTURE_FORMAT format, int handle) {
    if (!data || size < 1) return 0;
    const MTexturePtr texture = DecodeTexture(info.name, data, static_cast<unsigned>(size));
    if (!texture) return 0;

    SImageInfo image;
    texture->GetInfo(image);
    // The size must be in `info` before the picture is built, because the CPicInfo constructor
    // derives its part's rect from it.
    info.width = static_cast<int>(image.mWidth);
    info.height = static_cast<int>(image.mHeight);
    info.format = format;
    return handle ? mPictures.Put(handle, {info, texture}) : mPictures.Add({info, texture});
}

int MRenderer::LoadImageFromBuffer(const std::string& name, const MSafeRefCountPtr<IMResBuffer>& buffer,
                                   const SImageInfo& info) {
    if (!buffer || buffer->GetNumBytes() == 0) return 0;
    const MTexturePtr texture =
        TextureOrEmpty([&](auto& textures) { return textures.LoadResFromImageData(name, buffer, info); });
    if (!texture) return 0;
    // The recorded size comes from the caller's `info`, not from the texture.
    return mPictures.Add(
        {{static_cast<int>(info.mWidth), static_cast<int>(info.mHeight), QVTEXFMT_A8R8G8B8, name}, texture});
}

bool MRenderer::FreePicture(int handle) {
    if (mPictures.Remove(handle)) return true;
    MLogManager::Log(kEngineLog, ELogLevel::Error, " FreePicture(%d) Failed.\n", handle);
    return false;
}

bool MRenderer::GetPictureInfo(int handle, PictureInfo& info) const {
    const PictureInfo* const picture = GetPicInfo(handle);
    if (picture) info = *picture;
    return picture != nullptr;
}

bool MRenderer::GetPictureInfo(int handle, int& pitch, int& width, int& height) const {
    const PictureInfo* const picture = GetPicInfo(handle);
    if (!picture) return false;
    // A format unknown to RowPitch yields pitch 0, and the call still succeeds.
    pitch = RowPitch(picture->format, picture->width);
    width = picture->width;
    height = picture->height;
    return true;
}

int MRenderer::GetPictureRenderName(int handle) const {
    const CPicInfo* const picture = mPictures.Find(handle);
    if (!picture || !picture->parts.front().IsDrawable()) return -1;
    return static_cast<int>(picture->parts.front().texture->GetTextureRSIPtr()->GetNativeName());
}

bool MRenderer::SaveTextureToFile(int handle, QVIMAGE_FILEFORMAT, const std::string& path) {
    const CPicInfo* const picture = mPictures.Find(handle);
    // A tiled picture has no single texture that holds the whole image.
    if (!picture || picture->parts.size() != 1 || !picture->parts.front().IsDrawable()) return false;
    picture->parts.front().texture->SaveTo(path);
    return true;
}

}  // namespace Zandrel
