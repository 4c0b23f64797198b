// Textures, their locks, and the surfaces that can be drawn to.

#include <algorithm>
#include <bit>
#include <cstring>

#include "render/gles2/MOGLES2ImageDecode.h"
#include "render/gles2/MOGLES2RSI.h"

namespace Fennibar {
namespace {

/// Uploads bind their texture here, so that they leave the stages in use alone.
constexpr uint32_t kScratchStage = 7;
constexpr uint32_t kSmallestMipmappedEdge = 16;
constexpr uint32_t kLargestMipmappedEdge = 4096;
constexpr uint64_t kReadBackBytesPerPixel = 4;

GLUpload RequireUpload(EFormat format) {
    // A format without a GL counterpart stops at the assert, so callers can use the result without
    // checking it.
    const auto upload = FindGLUpload(format);
    MAssert(upload);
    return *upload;
}

bool FitsDevice(uint32_t width, uint32_t height) {
    // The longer edge decides: 4096 x 16 does not fit a limit of 2048. A size of 0 passes, so
    // callers that cannot take one check it themselves.
    return std::max(width, height) <= gSDeviceCaps.mMaxTextureSize;
}

/// GL answers an upload that it cannot take with a texture that draws black, so these are refused beforehand.
bool DeviceTakes(const SImageInfo& info) {
    if (info.mWidth == 0 || info.mHeight == 0 || !FitsDevice(info.mWidth, info.mHeight)) return false;
    // Uncompressed formats pass here without a look at the support table, which is asked for
    // compressed ones alone.
    if (!IsCompressedFormat(info.mFormat)) return true;
    // Comparing by range relies on the PVRTC formats standing together in EFormat.
    const bool isPvrtc = info.mFormat >= EF_PVRTC_RGBA2 && info.mFormat <= EF_PVRTC_RGB4;
    // Each edge has to be a power of two, though they may differ: 512 x 256 passes, 512 x 300 does
    // not.
    if (isPvrtc && !(std::has_single_bit(info.mWidth) && std::has_single_bit(info.mHeight))) return false;
    return gRenderSystemFormats[info.mFormat].mSupported;
}

uint32_t FullLevelCount(uint32_t width, uint32_t height) {
    // The width in bits of the longer edge is the number of halvings down to 1, counting the full
    // size. 256 x 64 gives 9 levels, 300 x 200 also 9, and an empty size gives 0.
    return static_cast<uint32_t>(std::bit_width(std::max(width, height)));
}

bool TakesMipmaps(const SImageInfo& info) {
    // GL cannot filter these down.
    if (IsCompressedFormat(info.mFormat) || IsDepthFormat(info.mFormat) || info.mFormat == EF_AlphaHalfFloat)
        return false;
    // GLES2 itself asks for powers of two here; being square and between the two limits is this
    // driver's own rule. 256 x 256 passes, while 256 x 128 and 8 x 8 keep a single level.
    return info.mWidth == info.mHeight && std::has_single_bit(info.mWidth) && info.mWidth >= kSmallestMipmappedEdge &&
           info.mWidth <= kLargestMipmappedEdge;
}

/// The texture behind a handle if it has that level, else null.
MOGLES2Texture2DRSI* TextureWithLevel(const RSITexture2DPtr& handle, uint32_t level) {
    // The cast is unchecked, so the handle has to come from this driver. An empty handle gives
    // null.
    auto* texture = static_cast<MOGLES2Texture2DRSI*>(handle.Get());
    return texture && level < texture->mLevelCount ? texture : nullptr;
}

/// Repeats an update in the copy that locks hand out, if there is one.
void UpdateLevelCopy(MOGLES2Texture2DRSI& texture, size_t left, size_t top, size_t width, size_t height,
                     const uint8_t* pixels) {
    // Updates go to level 0, so that is the one copy that could fall behind.
    const auto copy = texture.mLevelCopies.find(0);
    if (copy == texture.mLevelCopies.end()) return;
    // The size of a 1 x 1 level is that of one texel, which holds for uncompressed formats;
    // UpdateTexture2D has ruled out the others.
    const size_t texelSize = GetMipLevelSize(texture.mFormat, 1, 1, 0);
    const size_t rowSize = width * texelSize;
    for (size_t row = 0; row < height; ++row) {
        // The source rows are as wide as the rectangle, those of the copy as wide as the texture.
        // With 4-byte texels, a texture 8 wide, left 2 and top 1, the first row lands at (1 * 8 +
        // 2) * 4 = 40.
        std::memcpy(&copy->second[((top + row) * texture.mWidth + left) * texelSize], pixels + row * rowSize, rowSize);
    }
}

}  // namespace

// Reserves no storage in GL; that happens in UploadLevel. The format needs an upload entry, or
// construction stops at RequireUpload's assert.
MOGLES2Texture2DRSI::MOGLES2Texture2DRSI(EFormat format, uint32_t width, uint32_t height, uint32_t levelCount)
    : mFormat(format), mUpload(RequireUpload(format)), mWidth(width), mHeight(height), mLevelCount(levelCount) {}

// Writes to the texture bound to the active unit, so BindForUpload has to come first. Null pixels
// reserve the level and leave its contents undefined.
void MOGLES2Texture2DRSI::UploadLevel(uint32_t level, const void* pixels) const {
    const auto index = static_cast<GLint>(level);
    const auto width = static_cast<GLsizei>(GetMipLevelExtent(mWidth, level));
    const auto height = static_cast<GLsizei>(GetMipLevelExtent(mHeight, level));
    // Rows are tightly packed; the wider alignment, where it comes to the same, is the faster path.
    const bool aligned = mFormat == EF_RGBA8 || (width % 4 == 0 && height % 4 == 0);
    // Set at each upload because it is global GL state. With 3-byte texels and a width of 6, a row
    // has 18 bytes; an alignment of 4 would make GL step 20 and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, aligned ? 4 : 1);

    if (IsCompressedFormat(mFormat)) {
        glCompressedTexImage2D(GL_TEXTURE_2D, index, mUpload.format, width, height, 0,
                               static_cast<GLsizei>(LevelSize(level)), pixels);
    } else {
        // GLES2 wants the internal format to equal the pixel format, hence the same value twice.
        glTexImage2D(GL_TEXTURE_2D, index, static_cast<GLint>(mUpload.format), width, height, 0, mUpload.format,
                     mUpload.type, pixels);
    }
}

GLuint MOGLES2SurfaceRSI::Name() const {
    if (mRenderbuffer) return mRenderbuffer->Name();
    const RSITexture2DPtr texture = mTexture.HardRef();
    // If HardRef yields no texture the name is 0, and Attach then detaches the colour image
    // instead of attaching one.
    return texture ? ObjectOf<MOGLES2Texture2DRSI>(texture).mTexture.Name() : 0;
}

// Changes the framebuffer bound at the time, so the caller binds the right one first.
void MOGLES2SurfaceRSI::Attach() const {
    if (mRenderbuffer) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, Name());
    } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, Name(), 0);
    }
}

void MOGLES2RSI::BindForUpload(const MOGLES2Texture2DRSI& texture) {
    // Clears the record of this stage, so that a later SetTexture here does not take its texture
    // for still bound and return early. It also asserts that the device has more than seven
    // stages.
    SetTexture(kScratchStage, RSITexturePtr());
    // Needed even after SetTexture, which returns without choosing the unit when the stage was
    // already empty.
    glActiveTexture(GL_TEXTURE0 + kScratchStage);
    glBindTexture(GL_TEXTURE_2D, texture.mTexture.Name());
}

RSITexture2DPtr MOGLES2RSI::CreateTexture2D(uint32_t width, uint32_t height, uint32_t levelCount, uint32_t,
                                            EFormat format) {
    MAssert(IsRenderThread() && !IsCompressedFormat(format));
    auto texture =
        MakeRefCounted<MOGLES2Texture2DRSI>(format, width, height, std::min(levelCount, FullLevelCount(width, height)));
    if (!FitsDevice(width, height)) return {};

    BindForUpload(*texture);
    // Each counted level gets storage, since GL treats a chain with a gap as incomplete.
    // mHasContent is not set, so a first lock has nothing to read back.
    for (uint32_t level = 0; level < texture->mLevelCount; ++level) texture->UploadLevel(level, nullptr);
    // GL starts each texture with a minification filter that expects mipmaps, so the driver's
    // default replaces it while the texture is still bound.
    GLSampling{}.Apply();
    return texture;
}

RSITexture2DPtr MOGLES2RSI::CreateTexture2DFromMem(const IMResBuffer& buffer, SImageInfo& info, bool buildMipmaps) {
    MAssert(IsRenderThread());
    const auto fromBytes = [&](const IMResBuffer& bytes, size_t start) -> RSITexture2DPtr {
        // Refuses a buffer that has nothing after the header, and so keeps the subtraction below
        // from wrapping around.
        if (bytes.GetNumBytes() <= start) return {};
        return CreateTextureFromPixels(info, bytes.GetData() + start, bytes.GetNumBytes() - start, buildMipmaps);
    };

    if (MOGLES2ImageDecode::isPreDecoded(buffer)) {
        if (buffer.GetNumBytes() < sizeof(info)) return {};
        // The header at the front replaces the caller's info. Copying it makes no demand on the
        // buffer's alignment.
        std::memcpy(&info, buffer.GetData(), sizeof(info));
        return fromBytes(buffer, sizeof(info));
    }
    // A format given by the caller means raw pixels from the first byte on, with the size taken
    // from info.
    if (info.mFormat != EF_None) return fromBytes(buffer, 0);
    const auto decoded = MOGLES2ImageDecode::decodeImageData(buffer, info);
    // The decoded buffer has room for a header in front as well, so its pixels start after it.
    return decoded ? fromBytes(*decoded, sizeof(info)) : RSITexture2DPtr();
}

RSITexture2DPtr MOGLES2RSI::CreateTextureFromPixels(const SImageInfo& info, const uint8_t* pixels, size_t size,
                                                    bool buildMipmaps) {
    auto texture = MakeRefCounted<MOGLES2Texture2DRSI>(info.mFormat, info.mWidth, info.mHeight, 1);
    // More bytes than needed are fine, fewer are not, because GL would read past the end. Refusing
    // before BindForUpload leaves GL's bindings alone.
    if (!DeviceTakes(info) || size < texture->LevelSize(0)) return {};

    BindForUpload(*texture);
    texture->UploadLevel(0, pixels);
    texture->mHasContent = true;
    GLSampling{}.Apply();
    // A texture that cannot take mipmaps is still made, with one level, and SetTexture then picks
    // a filter that suits it.
    if (buildMipmaps && TakesMipmaps(info)) {
        glGenerateMipmap(GL_TEXTURE_2D);
        // Raised only once the levels exist, because SetTexture and the locks go by this count.
        // 256 x 256 gives 9.
        texture->mLevelCount = FullLevelCount(info.mWidth, info.mHeight);
    }
    return texture;
}

bool MOGLES2RSI::GetImageInfoFromFile(const MString& path, SImageInfo* info) {
    return MOGLES2ImageDecode::getImageInfo(path, info);
}

bool MOGLES2RSI::GetImageInfoFromFileInMem(const BufferPtr& file, SImageInfo* info) {
    return file && MOGLES2ImageDecode::getImageInfo(*file, info);
}

bool MOGLES2RSI::GetTexture2DInfo(const RSITexture2DPtr& handle, uint32_t level, SImageInfo* info) {
    MAssert(IsRenderThread());
    const MOGLES2Texture2DRSI* texture = TextureWithLevel(handle, level);
    if (!texture || !info) return false;
    info->mFormat = texture->mFormat;
    // Counted from the level asked for: of 9 levels, level 3 has 6 left, itself included.
    info->mMipLevels = texture->mLevelCount - level;
    info->mWidth = GetMipLevelExtent(texture->mWidth, level);
    info->mHeight = GetMipLevelExtent(texture->mHeight, level);
    info->mDepth = 1;
    info->mResourceType = 0;
    return true;
}

void MOGLES2RSI::UpdateTexture2D(const RSITexture2DPtr& handle, uint32_t left, uint32_t top, uint32_t right,
                                 uint32_t bottom, const void* pixels) {
    MAssert(IsRenderThread());
    if (right <= left || bottom <= top) return;
    auto& texture = ObjectOf<MOGLES2Texture2DRSI>(handle);
    MAssert(pixels && !IsCompressedFormat(texture.mFormat));
    // A rectangle that reaches outside is dropped whole, not clipped. Right and bottom are
    // exclusive, so they may equal the texture's size.
    if (right > texture.mWidth || bottom > texture.mHeight) return;

    BindForUpload(texture);
    // The rectangle can have any width, so its packed rows need not end on a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLSampling{}.Apply();
    glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(left), static_cast<GLint>(top),
                    static_cast<GLsizei>(right - left), static_cast<GLsizei>(bottom - top), texture.mUpload.format,
                    texture.mUpload.type, pixels);
    texture.mHasContent = true;
    // Without this a later lock would hand out the old texels, since it reuses an existing copy
    // without asking GL.
    UpdateLevelCopy(texture, left, top, right - left, bottom - top, static_cast<const uint8_t*>(pixels));
}

void* MOGLES2RSI::LockTexture2D(const RSITexture2DPtr& handle, uint32_t level, bool readOnly, int& pitch) {
    MAssert(IsRenderThread());
    pitch = 0;
    MOGLES2Texture2DRSI* texture = TextureWithLevel(handle, level);
    if (!texture) return nullptr;

    const uint32_t size = texture->LevelSize(level);
    // The copy is made at the first lock of a level and outlives the unlock, so later locks get
    // the same bytes back.
    const auto [copy, isNew] = texture->mLevelCopies.try_emplace(level, size);
    // A target may have been drawn to since, so it is read at each lock. Other textures are read
    // just when the copy is new and GL already holds something.
    const bool isBehind = texture->mIsTarget || (isNew && texture->mHasContent);
    // The read-back yields 4-byte RGBA from level 0, so it fits this format and level alone;
    // otherwise the copy is handed out as it stands.
    if (isBehind && level == 0 && texture->mFormat == EF_RGBA8) {
        ReadTexturePixels(*texture, static_cast<int>(texture->mWidth), static_cast<int>(texture->mHeight),
                          copy->second.data());
    }
    // One lock per texture: locking a second level replaces the record of the first, which can
    // then no longer be unlocked.
    texture->mLock = {level, readOnly};
    // Bytes per row: a 64 x 32 level in RGBA8 has 8192 bytes, and 8192 / 32 = 256.
    pitch = static_cast<int>(size / GetMipLevelExtent(texture->mHeight, level));
    return copy->second.data();
}

bool MOGLES2RSI::UnLockTexture2D(const RSITexture2DPtr& handle, uint32_t level) {
    MAssert(IsRenderThread());
    MOGLES2Texture2DRSI* texture = TextureWithLevel(handle, level);
    // Unlocking a level other than the locked one fails and leaves the lock in place.
    if (!texture || !texture->mLock || texture->mLock->level != level) return false;
    if (!texture->mLock->readOnly) {
        BindForUpload(*texture);
        // The whole level goes up, however little of it was changed.
        texture->UploadLevel(level, texture->mLevelCopies[level].data());
    }
    texture->mLock.reset();
    return true;
}

bool MOGLES2RSI::ReadTexture2DToBuffer(const MSafeRefCountPtr<MBlockResBuffer>& destination,
                                       const RSITexturePtr& texture, int width, int height) {
    if (!destination || width < 0 || height < 0) return false;
    // In 64 bits the product cannot overflow, even with both edges at the largest int; in 32 bits
    // 65536 x 65536 would come out as 0 and pass.
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * kReadBackBytesPerPixel >
        destination->GetNumBytes())
        return false;
    if (texture)
        return ReadTexturePixels(ObjectOf<MOGLES2Texture2DRSI>(texture), width, height, destination->GetData());
    // Without a texture, the pixels come from the framebuffer that is bound now.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, destination->GetData());
    return true;
}

// GL reads only framebuffers; one of its own leaves the bound target as it is.
bool MOGLES2RSI::ReadTexturePixels(const MOGLES2Texture2DRSI& texture, int width, int height, void* out) const {
    const GLObject framebuffer(GLObject::Kind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Name());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.mTexture.Name(), 0);
    // A format that cannot be drawn to makes the framebuffer incomplete; `out` is then left
    // untouched and the answer is false.
    const bool readable = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (readable) glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    // Restored on success and failure alike, so mCurrentFramebuffer has to name the one really in
    // use. The temporary one goes at the end of the scope, after this.
    glBindFramebuffer(GL_FRAMEBUFFER, mCurrentFramebuffer);
    return readable;
}

RSISurfacePtr MOGLES2RSI::CreateDepthStencilBuffer(uint32_t width, uint32_t height, EFormat format) {
    // The comparison relies on the depth formats standing together in EFormat.
    if (format < EF_Depth16 || format > EF_Depth24Stencil8 || !FitsDevice(width, height)) return {};
    // Falls back to 16 bits rather than failing, so the caller may get less precision than it
    // asked for and no stencil.
    if (!gRenderSystemFormats[format].mSupported) format = EF_Depth16;

    auto surface = MakeRefCounted<MOGLES2SurfaceRSI>(width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, surface->mRenderbuffer.emplace(GLObject::Kind::Renderbuffer).Name());
    glRenderbufferStorage(GL_RENDERBUFFER, gRenderSystemFormats[format].mPlatformFormat, static_cast<GLsizei>(width),
                          static_cast<GLsizei>(height));
    return surface;
}

RSISurfacePtr MOGLES2RSI::CreateTargetableSurface(const RSITexture2DPtr& handle) {
    MAssert(IsRenderThread());
    auto* texture = static_cast<MOGLES2Texture2DRSI*>(handle.Get());
    if (!texture || texture->mTexture.Name() == 0) return {};
    // From now on LockTexture2D distrusts its copy, because drawing changes the texture without
    // passing through it.
    texture->mIsTarget = true;
    auto surface = MakeRefCounted<MOGLES2SurfaceRSI>(texture->mWidth, texture->mHeight);
    surface->mTexture = handle;
    return surface;
}

// This driver makes no cube textures, so there is never one to take a face of.
RSISurfacePtr MOGLES2RSI::CreateTargetableSurface(const RSITextureCubePtr&, ECubeFace face) {
    MAssert(IsRenderThread() && face <= CUBE_NegZ);
    return {};
}

void MOGLES2RSI::CopyBackBuffer(const RSISurfacePtr&) {
    MAssertFail();
}
void MOGLES2RSI::CopyTargetableSurface(const RSISurfacePtr&, const RSISurfacePtr&) {
    MAssertFail();
}
void MOGLES2RSI::CopyTargetableSurfaceFromMem(const RSISurfacePtr&, EFormat, const BufferPtr&, uint32_t,
                                              const SPixelRect&) {
    MAssertFail();
}
RSITextureCubePtr MOGLES2RSI::CreateTextureCube(uint32_t, uint32_t, uint32_t, EFormat) {
    MAssertFail();
}
RSITextureCubePtr MOGLES2RSI::CreateTextureCubeFromMem(const IMResBuffer&, uint32_t, uint32_t, uint32_t, EFormat) {
    MAssertFail();
}
RSITextureCubePtr MOGLES2RSI::CreateTextureCubeFromFile(const MString&, uint32_t, uint32_t, uint32_t, EFormat,
                                                        SImageInfo*) {
    MAssertFail();
}
void MOGLES2RSI::SaveTexture2DToFile(const MString&, const RSITexturePtr&, bool, bool) {
    MAssertFail();
}
RSITexture2DPtr MOGLES2RSI::CopyRenderTarget(const RSITexture2DPtr&) {
    MAssertFail();
}

}  // namespace Fennibar
