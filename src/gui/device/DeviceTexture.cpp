/*
 * Wraps one engine texture for the GUI and takes its size figures from it. Content arrives as a
 * decoded file through loadFromBuffer, as raw pixels through loadFromMemory, or as an engine
 * texture given to the constructor. Each path ends in adopt, and the first two call release
 * beforehand, so a picture that is refused leaves the texture empty. Buffers register as users,
 * and the last one to leave takes a file's texture with it.
 */
#include "gui/device/DeviceTexture.h"

#include <algorithm>

#include "gui/core/support/Exceptions.h"
#include "gui/device/DeviceGeometryBuffer.h"
#include "gui/device/DeviceRenderer.h"
#include "gui/resources/Imageset.h"
#include "render/RSI.h"
#include "render/textures/MImageTextureManager.h"

namespace Gui {

using namespace Fennibar;

namespace {

int sNextID = 1;
int sMemoryTextureCount = 0;

EFormat toEngineFormat(Texture::PixelFormat format) {
    switch (format) {
        case Texture::PF_RGB: return EF_RGB8;
        case Texture::PF_RGBA: return EF_RGBA8;
        case Texture::PF_A8: return EF_Alpha8;
    }
    throw RendererException("DeviceTexture::loadFromMemory failed: Invalid PixelFormat value specified.");
}

// NaN fails the comparison, so it is turned away before the casts to integers.
bool isWithin(float value, float least, float most) {
    return value >= least && value <= most;
}

}  // namespace

DeviceTexture::DeviceTexture(DeviceRenderer& renderer, const Size& originalDataSize)
    : mRenderer(renderer), mID(sNextID++), mOriginalDataSize(originalDataSize) {}

DeviceTexture::DeviceTexture(DeviceRenderer& renderer, std::string fileName) : DeviceTexture(renderer) {
    mFileName = std::move(fileName);
}

DeviceTexture::DeviceTexture(DeviceRenderer& renderer, MTexturePtr texture) : DeviceTexture(renderer) {
    adopt(std::move(texture));
}

DeviceTexture::~DeviceTexture() {
    // forgetTexture must not call removeUser on this texture, as that would erase from the set
    // being walked.
    for (DeviceGeometryBuffer* buffer : mUsers) buffer->forgetTexture(*this);
    if (mImageset) mImageset->forgetTexture(*this);
}

void DeviceTexture::removeUser(DeviceGeometryBuffer& buffer) {
    mUsers.erase(&buffer);
    // The object is gone after destroyTexture, so nothing may follow it. The set is empty by then,
    // so the destructor calls no buffer.
    if (mUsers.empty() && !mFileName.empty()) mRenderer.destroyTexture(*this);
}

void DeviceTexture::adopt(MTexturePtr texture) {
    mTexture = std::move(texture);
    SImageInfo info;
    if (!mTexture || !mTexture->GetInfo(info)) return;
    // A picture of 256 by 128 gives a scaling of 1/256 and 1/128. Without a texture or its info
    // the former sizes stay.
    mSize = mOriginalDataSize = Size(static_cast<float>(info.mWidth), static_cast<float>(info.mHeight));
    mTexelScaling = {1 / mSize.width, 1 / mSize.height};
}

void DeviceTexture::release() {
    mTexture = nullptr;
    mPixels = nullptr;
}

void DeviceTexture::loadFromFile(const String&, const String&) {
    MAssertFail();
}

bool DeviceTexture::loadFromBuffer(const DecodedImage& image, std::string* why) {
    mLoading = false;
    release();
    if (!image.buffer) {
        if (why) *why = image.failure;
        return false;
    }

    MImageTextureManager& cache = *MImageTextureManager::GetInstance();
    try {
        adopt(cache.LoadResFromImageData(mFileName, image.buffer, image.info));
    } catch (const MAssertException& failure) {
        // too large, or compressed in a way that the device lacks
        if (why) *why = std::string("the device makes no texture of it: ") + failure.what();
        return false;
    }
    cache.ClearUnuseRes(false, 0);
    return cache.InsertData(mFileName, mTexture, true);
}

void DeviceTexture::loadFromMemory(const void* pixels, const Size& size, PixelFormat format, bool keep) {
    if (keep) return;
    release();

    SImageInfo info;
    info.mFormat = toEngineFormat(format);
    const auto limit = static_cast<float>(mRenderer.getMaxTextureSize());
    if (!isWithin(size.width, 1, limit) || !isWithin(size.height, 1, limit)) {
        throw RendererException("DeviceTexture::loadFromMemory failed: Invalid size specified.");
    }
    info.mWidth = static_cast<uint32_t>(size.width);
    info.mHeight = static_cast<uint32_t>(size.height);

    mPixels = MakeSafeRefCounted<MBlockResBuffer>(GetMipLevelSize(info.mFormat, info.mWidth, info.mHeight, 0));
    if (pixels) {
        // The caller must supply the whole picture without gaps between rows: 64 by 32 in PF_RGBA
        // is 8192 bytes.
        std::copy_n(static_cast<const unsigned char*>(pixels), mPixels->GetNumBytes(), mPixels->GetData());
    } else {
        std::fill_n(mPixels->GetData(), mPixels->GetNumBytes(), 0);
    }
    const std::string name = "__guitex_" + std::to_string(sMemoryTextureCount++);
    adopt(MImageTextureManager::GetInstance()->LoadResFromImageData(name, mPixels, info));
}

// The format is not looked at: the pixels must come in the texture's own format, row after row
// without gaps.
void DeviceTexture::updataFromMemory(const void* pixels, const Rect& area, PixelFormat) {
    MAssert(mTexture);
    if (!isWithin(area.left, 0, area.right) || !isWithin(area.top, 0, area.bottom)) return;
    if (area.right > mSize.width || area.bottom > mSize.height) return;

    const auto left = static_cast<uint32_t>(area.left);
    const auto top = static_cast<uint32_t>(area.top);
    const auto right = static_cast<uint32_t>(area.right);
    const auto bottom = static_cast<uint32_t>(area.bottom);
    RSIUpdateTexture2D(AsTexture2D(mTexture->GetTextureRSIPtr()), left, top, right, bottom, pixels);
    // Bytes are kept only for a texture from loadFromMemory. They must receive the same change, or
    // a rebuild in a new context would bring the old picture back.
    if (!mPixels) return;

    // For 64 by 32 in RGBA, 8192 bytes give a pitch of 256 and 4 bytes a pixel. An area from 8 to
    // 24 across then copies 64 bytes a row, starting 32 bytes into it.
    const size_t pitch = mPixels->GetNumBytes() / static_cast<size_t>(mSize.height);
    const size_t pixelBytes = pitch / static_cast<size_t>(mSize.width);
    const size_t rowBytes = (right - left) * pixelBytes;
    const auto* source = static_cast<const unsigned char*>(pixels);
    for (size_t y = top; y < bottom; ++y, source += rowBytes) {
        std::copy_n(source, rowBytes, mPixels->GetData() + y * pitch + left * pixelBytes);
    }
}

void DeviceTexture::saveToMemory(void*) {
    throw RendererException("DeviceTexture::saveToMemory - Unimplemented!");
}

}  // namespace Gui
