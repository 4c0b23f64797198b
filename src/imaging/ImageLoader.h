#pragma once

#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "imaging/DataSource.h"
#include "imaging/PixelFormat.h"

namespace Imaging {

/// The state of one decode, from its header to its last pixel. A loader derives its own to remember more.
class ImageContext {
public:
    ImageContext() = default;
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;
    virtual ~ImageContext() = default;

    /// Appends one pixel to an RGB8 or RGBA8 destination; writes nothing in any other format or once it is full.
    void setNextPixel(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
        const bool hasAlpha = mFormat == PixelFormat::RGBA8;
        const size_t size = hasAlpha ? 4 : 3;
        if ((!hasAlpha && mFormat != PixelFormat::RGB8) || mDestination.size() - mPosition < size) return;
        uint8_t* const pixel = mDestination.data() + mPosition;
        mPosition += size;
        pixel[0] = red;
        pixel[1] = green;
        pixel[2] = blue;
        if (hasAlpha) pixel[3] = alpha;
    }

    /// Row `index` of the destination; empty in the compressed formats.
    std::span<uint8_t> row(uint32_t index) const;

    /// Turns the destination upside down. Rows are swapped in place, so it always answers true.
    bool flipVertically();

    std::span<uint8_t> mDestination;  ///< Not owned; set when the pixels are asked for.
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    size_t mPosition = 0;  ///< Offset of the next byte that setNextPixel writes.
    PixelFormat mFormat = PixelFormat::Unset;
};

/// The reader of one file format. It keeps no state, so any number of threads may share it.
class ImageLoader {
public:
    explicit ImageLoader(std::string_view identifier) : mIdentifier(identifier) {}
    virtual ~ImageLoader() = default;

    /// The context of a new decode, with the picture's size; null when the data is of another format or damaged.
    virtual std::unique_ptr<ImageContext> loadHeader(PixelFormat& format, const DataSource* source) const = 0;

    /// Fills the destination of the context that loadHeader made for this source; false for damaged data.
    virtual bool loadImageData(PixelOrigin origin, const DataSource* source, ImageContext* context) const = 0;

    virtual ImageType getImageType() const = 0;

    std::string_view getIdentifier() const { return mIdentifier; }

private:
    std::string_view mIdentifier;
};

/// Owns the loaders, in the order in which they are offered a file. Exists while the library is initialised.
class ImageLoaderManager {
public:
    ImageLoaderManager();

    /// Null outside ImagingInit ... ImagingCleanup.
    static const ImageLoaderManager* getInstance();

    std::span<const std::unique_ptr<ImageLoader>> getLoaders() const { return mLoaders; }

private:
    std::array<std::unique_ptr<ImageLoader>, 6> mLoaders;
};

/// Starts the library, or counts one more user of it. Any thread may call it; answers true.
bool ImagingInit();

/// Counts one user less; the last one destroys the loaders.
void ImagingCleanup();

/// Keeps the library initialised for as long as it lives.
class ImagingScope {
public:
    ImagingScope() { ImagingInit(); }
    ImagingScope(const ImagingScope&) = delete;
    ImagingScope& operator=(const ImagingScope&) = delete;
    ~ImagingScope() { ImagingCleanup(); }
};

}  // namespace Imaging
