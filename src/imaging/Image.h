#pragma once

#include <string>

#include "imaging/ImageLoader.h"

namespace Imaging {

/// One decode of an encoded picture: read the header, allocate getDataSize() bytes, have the pixels written there.
/// The library must stay initialised while it lives. Different images may be decoded on different threads.
class Image {
public:
    explicit Image(const DataSource& source) : mSource(source) {}

    /// Finds the loader that recognises the data. False when there is none, or the size is not an accepted one.
    bool loadImageHeader();

    /// Writes getDataSize() bytes of pixels in the source's own format. False for damaged data, and before a header
    /// with a pixel format was read. DDS, PVR and ETC1 pictures always come top row first.
    bool loadImageDataToBuffer(uint8_t* destination, PixelOrigin origin);

    uint32_t getWidth() const { return mContext ? mContext->mWidth : 0; }
    uint32_t getHeight() const { return mContext ? mContext->mHeight : 0; }
    PixelFormat getSourcePixelFormat() const { return mFormat; }
    int getBitsPerPixel() const { return bitsPerPixel(mFormat); }
    size_t getDataSize() const { return imageDataSize(mFormat, getWidth(), getHeight()); }
    ImageType getImageType() const { return mLoader ? mLoader->getImageType() : ImageType::Unknown; }
    /// Why the last call failed, in words; empty while none has.
    const std::string& getFailure() const { return mFailure; }

private:
    const DataSource& mSource;
    PixelFormat mFormat = PixelFormat::Unset;
    std::unique_ptr<ImageContext> mContext;
    const ImageLoader* mLoader = nullptr;
    std::string mFailure;
};

}  // namespace Imaging
