#include "imaging/Image.h"

namespace Imaging {

bool Image::loadImageHeader() {
    const ImageLoaderManager* manager = ImageLoaderManager::getInstance();
    if (!manager) return false;

    for (const auto& loader : manager->getLoaders()) {
        PixelFormat format = PixelFormat::Unset;
        auto context = loader->loadHeader(format, &mSource);
        if (!context) continue;
        if (!isAcceptedSize(context->mWidth, context->mHeight)) return false;
        mFormat = format;
        mContext = std::move(context);
        mLoader = loader.get();
        return true;
    }
    return false;
}

bool Image::loadImageDataToBuffer(uint8_t* destination, PixelOrigin origin) {
    if (!destination || mFormat == PixelFormat::Unset) return false;
    mContext->mDestination = {destination, getDataSize()};
    mContext->mPosition = 0;
    mContext->mFormat = mFormat;
    return mLoader->loadImageData(origin, &mSource, mContext.get());
}

}  // namespace Imaging
