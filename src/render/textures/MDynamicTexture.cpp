/*
 * Manages textures whose pixels the CPU writes, moving them between memory and level 0 of a GPU
 * texture. InitRSIRes creates the texture, after which SetDataBuffer or a lock fills it.
 * BlurTexture, SaveAsDDS and Split work on a copy taken with CreateCopiedDataBuffer, while
 * BlurConstrainGauss and Merge use locked memory directly. Pixels are handled as one unbroken
 * array, so rows must have no padding; this is asserted when a buffer is uploaded and when an
 * existing texture is adopted.
 */
#include "render/textures/MDynamicTexture.h"

#include <algorithm>
#include <cstring>

#include "render/RSI.h"
#include "render/textures/PixelFilters.h"

namespace Fennibar {
namespace {

constexpr MColor kAllBitsSet{0xFFFFFFFF};

/// Holds level 0 of a texture locked; asserts that this works.
class TopLevelLock {
public:
    // The lock keeps its own reference, so the destructor unlocks the same texture even if the
    // owner has let go of it meanwhile.
    TopLevelLock(const RSITexturePtr& texture, bool readOnly) : mTexture(AsTexture2D(texture)) {
        MAssert(mTexture);
        mData = RSILockTexture2D(mTexture, 0, readOnly, mPitch);
        MAssert(mData);
    }
    // A copy would unlock the same level a second time.
    TopLevelLock(const TopLevelLock&) = delete;
    TopLevelLock& operator=(const TopLevelLock&) = delete;
    ~TopLevelLock() { RSIUnLockTexture2D(mTexture, 0); }

    void* GetData() const { return mData; }
    uint64_t GetPitch() const { return static_cast<uint64_t>(mPitch); }

private:
    RSITexture2DPtr mTexture;
    void* mData = nullptr;
    int mPitch = 0;
};

SImageInfo Describe(uint32_t width, uint32_t height, uint32_t levelCount, EFormat format) {
    SImageInfo info;
    info.mWidth = width;
    info.mHeight = height;
    info.mMipLevels = levelCount;
    info.mFormat = format;
    return info;
}

SImageInfo Describe(const RSITexture2DPtr& texture) {
    SImageInfo info;
    MAssert(texture && RSIGetTexture2DInfo(texture, 0, &info));
    // Padded rows are refused here, because the pixel views step from row to row by the width
    // alone.
    MAssert(TopLevelLock(texture, true).GetPitch() == uint64_t{info.mWidth} * sizeof(MColor));
    return info;
}

SImageInfo InfoOf(const IMTexture& texture) {
    SImageInfo info;
    texture.GetInfo(info);
    return info;
}

SPixelView ViewOf(void* pixels, const SImageInfo& info) {
    return {static_cast<MColor*>(pixels), info.mWidth, info.mHeight};
}

// The size has to match exactly, since the filters take their bounds from the texture and not from
// the buffer.
SPixelView CheckedViewOf(IMResBuffer& buffer, const MDynamic2DTexture& texture) {
    MAssert(buffer.GetNumBytes() == texture.GetImageSizeInBytes());
    return ViewOf(buffer.GetData(), InfoOf(texture));
}

MDynamic2DTexturePtr CreateFilled(const SImageInfo& info, const IMResBuffer& pixels) {
    auto texture = MakeSafeRefCounted<MDynamic2DTexture>(info.mWidth, info.mHeight, info.mMipLevels);
    // The GPU texture has to exist before the upload, which locks it.
    texture->InitRSIRes();
    texture->SetDataBuffer(pixels);
    return texture;
}

/// Where row `y` of the tile with that index starts in the whole image.
MColor* TileRow(SPixelView whole, const SImageInfo& tile, size_t index, size_t y) {
    const size_t columns = whole.mWidth / tile.mWidth;
    // In a whole 1024 wide with tiles of 256 by 256 there are 4 columns, so index 5 is column 1 of
    // tile row 1, and its row 3 starts at x 256, y 259.
    return &whole.At(index % columns * tile.mWidth, index / columns * tile.mHeight + y);
}

}  // namespace

MDynamicTextureBase::MDynamicTextureBase(const SImageInfo& info) : mInfo(info) {
    // Computed in double so that a huge size is caught and not wrapped: 32768 by 32768 pixels of 4
    // bytes are 4294967296 bytes, which would be 0 in 32 bits. Only the top level is counted.
    const double bytes = double{GetSizeOfFormat(info.mFormat)} * info.mWidth * info.mHeight;
    MAssert(bytes < UINT32_MAX);
    mMemory.SetSize(bytes);
}

void MDynamicTextureBase::InitRSIRes() {
    // An existing texture is kept with its content, including one adopted by the constructor of
    // MDynamic2DTexture.
    if (mTexture) return;
    mTexture = RSICreateTexture2D(mInfo.mWidth, mInfo.mHeight, mInfo.mMipLevels, 0, mInfo.mFormat);
    MAssert(mTexture, "CreateTexture failed texture size %d\n", static_cast<int>(gSAppStats.mTextureBytes));
    mMemory.Count();
}

void MDynamicTextureBase::ReleaseRSIRes() {
    mMemory.Uncount();
    mTexture = nullptr;
    // The pixels go with the texture and no copy is kept here, so it has to be filled again after
    // the next InitRSIRes.
    mHasContent = false;
}

bool MDynamicTextureBase::GetInfo(SImageInfo& info) const {
    info = mInfo;
    return true;
}

void MDynamicTextureBase::SetDataBuffer(const IMResBuffer& buffer) {
    MAssert(buffer.GetData() && buffer.GetNumBytes() == GetMemorySize());
    const TopLevelLock lock(mTexture, false);
    // One memcpy is right only for rows without padding: at 100 pixels of 4 bytes the pitch must
    // be 400, and a pitch of 512 fails here.
    MAssert(lock.GetPitch() * mInfo.mHeight == buffer.GetNumBytes());
    std::memcpy(lock.GetData(), buffer.GetData(), buffer.GetNumBytes());
    mHasContent = true;
}

void MDynamicTextureBase::SetDataBuffer(const MSafeRefCountPtr<IMResBuffer>& buffer) {
    MAssert(buffer);
    SetDataBuffer(*buffer);
}

void* MDynamicTextureBase::LockLevel(uint32_t level, bool readOnly, int& pitch) {
    // Without a texture the result is null and the pitch is left as it was, so the caller must
    // test the pointer first.
    return mTexture ? RSILockTexture2D(AsTexture2D(mTexture), level, readOnly, pitch) : nullptr;
}

void MDynamicTextureBase::UnLockLevel(uint32_t level) {
    if (!mTexture) return;
    mHasContent = true;
    RSIUnLockTexture2D(AsTexture2D(mTexture), level);
}

MDynamicDataTexture::MDynamicDataTexture(uint32_t width, uint32_t height, EFormat format)
    : MDynamicTextureBase(Describe(width, height, 1, format)) {}

MDynamic2DTexture::MDynamic2DTexture(uint32_t width, uint32_t height, uint32_t levelCount)
    : MDynamicTextureBase(Describe(width, height, levelCount, EF_RGBA8)) {}

MDynamic2DTexture::MDynamic2DTexture(const RSITexture2DPtr& texture) : MDynamicTextureBase(Describe(texture)) {
    mTexture = texture;
    // Counted here because InitRSIRes, which does it for a texture of its own, returns early for
    // an adopted one.
    mMemory.Count();
    mHasContent = true;
}

void MDynamic2DTexture::SaveTo(const MString& folder) {
    // The shared dump number advances even when SaveAsDDS then writes nothing.
    SaveAsDDS(NextDumpPath(folder, "DTexture"), EF_Reserved23);
}

// Not to be called on this class, whatever the value, though the call compiles through an
// IMTexture reference.
void MDynamic2DTexture::SetFixedSize(bool) {
    MAssertFail();
}

uint32_t MDynamic2DTexture::GetImageSizeInBytes() const {
    MAssert(GetMemorySize() != 0);
    return GetMemorySize();
}

MDynamic2DTexture::ColorBufferPtr MDynamic2DTexture::CreateCopiedDataBuffer() const {
    // Without a GPU texture the caller still gets a buffer of full size, with all bits set in each
    // pixel.
    auto copy = MakeSafeRefCounted<MVectorResBuffer<MColor>>(size_t{mInfo.mWidth} * mInfo.mHeight, kAllBitsSet);
    if (mTexture) {
        const TopLevelLock lock(mTexture, true);
        std::ranges::copy(ViewOf(lock.GetData(), mInfo).All(), copy->begin());
    }
    return copy;
}

bool MDynamic2DTexture::BlurTexture(int passes, EBlurType type) {
    if (!Is32bitFormat(mInfo.mFormat) || !mTexture) return false;
    const ColorBufferPtr pixels = CreateCopiedDataBuffer();
    // The blur touches only the copy, so a type it does not know leaves the texture unchanged.
    if (!BlurDataBuf(passes, type, *pixels)) return false;
    SetDataBuffer(*pixels);
    return true;
}

// Changes the caller's buffer; the texture only lends its width and height.
bool MDynamic2DTexture::BlurDataBuf(int passes, EBlurType type, IMResBuffer& buffer) const {
    const SPixelView image = CheckedViewOf(buffer, *this);
    switch (type) {
        case BT_Gauss1:
        case BT_Gauss2:
        case BT_Gauss3: BlurGauss(image, passes, type); return true;
        case BT_Average: BlurAVG(image, passes); return true;
    }
    return false;
}

void MDynamic2DTexture::BlurConstrainGauss(int passes, int radius) {
    MAssert(radius >= BT_Gauss1 && radius <= BT_Gauss3);
    if (!mTexture) return;
    // Blurs in the locked memory itself, with no upload afterwards as in BlurTexture.
    const TopLevelLock lock(mTexture, false);
    BlurGaussFromCopy(ViewOf(lock.GetData(), mInfo), passes, radius);
    mHasContent = true;
}

bool MDynamic2DTexture::ExtendDataBufEdge(int passes, MColor key, IMResBuffer& buffer) const {
    ExtendEdges(CheckedViewOf(buffer, *this), passes, key);
    return true;
}

bool MDynamic2DTexture::SaveAsDDS(const MString& fileName, EFormat format) const {
    const ColorBufferPtr pixels = CreateCopiedDataBuffer();
    // Only a width or height of 0 ends here; a missing GPU texture still yields a filled buffer.
    if (pixels->empty()) return false;
    MAssert(format >= EF_DXT1 && format <= EF_Reserved24);

    // The file gets a single level, whatever the texture's own level count.
    const RSITexture2DPtr compressed = RSICreateTexture2D(mInfo.mWidth, mInfo.mHeight, 1, 0, format);
    const RSISurfacePtr surface = RSICreateTargetableSurface(compressed);
    if (!surface) return false;
    const SPixelRect whole{0, 0, static_cast<int>(mInfo.mWidth), static_cast<int>(mInfo.mHeight)};
    RSICopyTargetableSurfaceFromMem(surface, mInfo.mFormat, pixels, mInfo.mWidth * sizeof(MColor), whole);
    RSISaveTexture2DToFile(fileName, compressed, true, true);
    return true;
}

bool Split(uint32_t columns, uint32_t rows, MVector<MDynamic2DTexturePtr>& tiles, const MDynamic2DTexture& source,
           bool smoothSeams) {
    // Tiles are appended row by row after whatever the list already holds. Splitting 1024 by 512
    // into 4 columns and 2 rows adds eight tiles of 256 by 256; a width of 1022 would fail the
    // assertion, as 4 does not divide it.
    const SImageInfo info = InfoOf(source);
    MAssert(columns > 0 && rows > 0 && info.mWidth % columns == 0 && info.mHeight % rows == 0);
    if (!source.GetTextureRSIPtr()) return false;

    const SImageInfo tile = Describe(info.mWidth / columns, info.mHeight / rows, info.mMipLevels, EF_RGBA8);
    const auto copy = source.CreateCopiedDataBuffer();
    const SPixelView whole = ViewOf(copy->data(), info);
    // Smoothing has to come before the cutting, while neighbouring tiles still lie side by side;
    // it alters the copy, not the source.
    if (smoothSeams) SmoothSeams(whole, tile.mWidth, tile.mHeight);

    // One buffer serves all tiles, since CreateFilled has uploaded its pixels before the next tile
    // overwrites them.
    MVectorResBuffer<MColor> pixels(size_t{tile.mWidth} * tile.mHeight);
    for (size_t index = 0; index < size_t{columns} * rows; ++index) {
        for (size_t y = 0; y < tile.mHeight; ++y) {
            std::copy_n(TileRow(whole, tile, index, y), tile.mWidth, &pixels[y * tile.mWidth]);
        }
        tiles.push_back(CreateFilled(tile, pixels));
    }
    return true;
}

MDynamic2DTexturePtr Merge(uint32_t columns, uint32_t rows, const MVector<MDynamic2DTexturePtr>& tiles) {
    MAssert(tiles.size() == uint64_t{columns} * rows);
    // After the assertion above, the list can be empty only when columns or rows is 0.
    if (tiles.empty()) return {};
    for (const MDynamic2DTexturePtr& each : tiles) MAssert(each && InfoOf(*each) == InfoOf(*tiles[0]));

    const SImageInfo tile = InfoOf(*tiles[0]);
    // Multiplied in 64 bits, so that a total too large for the merged texture is caught before its
    // size is worked out in 32.
    MAssert(uint64_t{tiles[0]->GetImageSizeInBytes()} * tiles.size() < UINT32_MAX);
    const SImageInfo info = Describe(columns * tile.mWidth, rows * tile.mHeight, tile.mMipLevels, EF_RGBA8);
    MVectorResBuffer<MColor> pixels(size_t{info.mWidth} * info.mHeight);
    const SPixelView whole = ViewOf(pixels.data(), info);
    for (size_t index = 0; index < tiles.size(); ++index) {
        // Each tile needs its GPU texture, or the lock asserts; it is unlocked again at the end of
        // its own turn.
        const TopLevelLock lock(tiles[index]->GetTextureRSIPtr(), true);
        const SPixelView part = ViewOf(lock.GetData(), tile);
        for (size_t y = 0; y < tile.mHeight; ++y)
            std::copy_n(&part.At(0, y), tile.mWidth, TileRow(whole, tile, index, y));
    }
    return CreateFilled(info, pixels);
}

}  // namespace Fennibar
