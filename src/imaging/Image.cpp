/*
 * Decodes one picture in two steps. The header step offers the source to the loaders in order and
 * keeps the first match with its context; the pixel step lends that context the caller's buffer
 * and runs the same loader. An Unset mFormat is what refuses pixels before a header.
 */
#include "imaging/Image.h"

namespace Imaging {

bool Image::loadImageHeader() {
    const ImageLoaderManager* manager = ImageLoaderManager::getInstance();
    if (!manager) return false;

    for (const auto& loader : manager->getLoaders()) {
        PixelFormat format = PixelFormat::Unset;
        auto context = loader->loadHeader(format, &mSource);
        if (!context) continue;
        // Checked before any member is stored, so a refused size never reaches getDataSize().
        if (!isAcceptedSize(context->mWidth, context->mHeight)) {
            mFailure = "a picture of " + std::to_string(context->mWidth) + " x " + std::to_string(context->mHeight) +
                       " pixels, beyond " + std::to_string(kMaxImagePixels) + " pixels or " +
                       std::to_string(kMaxImageSide) + " a side";
            return false;
        }
        mFormat = format;
        mContext = std::move(context);
        mLoader = loader.get();
        return true;
    }
    mFailure = "no kind of picture that can be read";
    return false;
}

bool Image::loadImageDataToBuffer(uint8_t* destination, PixelOrigin origin) {
    if (!destination || mFormat == PixelFormat::Unset) {
        mFailure = "no picture header was read";
        return false;
    }
    // Only a pointer comes in, so the caller must have allocated getDataSize() bytes.
    mContext->mDestination = {destination, getDataSize()};
    mContext->mPosition = 0;
    mContext->mFormat = mFormat;
    if (mLoader->loadImageData(origin, &mSource, mContext.get())) return true;
    mFailure = "damaged picture data";
    return false;
}

}  // namespace Imaging
