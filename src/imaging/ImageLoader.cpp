/*
 * Holds the one loader manager of the process and the row arithmetic of a decode. ImagingInit and
 * ImagingCleanup count users under a mutex; the first creates the manager and the last destroys
 * it.
 */
#include "imaging/ImageLoader.h"

#include <algorithm>
#include <mutex>

#include "imaging/loaders/Loaders.h"

namespace Imaging {
namespace {

struct Library {
    std::mutex mMutex;
    int mUsers = 0;
    std::unique_ptr<ImageLoaderManager> mManager;
};

// Never destroyed: a render system that is closed during exit still cleans the library up.
Library& library() {
    static Library& instance = *new Library;
    return instance;
}

}  // namespace

std::span<uint8_t> ImageContext::row(uint32_t index) const {
    // Five RGB8 pixels make rows of 15 bytes, so row 2 starts at byte 30. Formats of 4 bits divide
    // to 0, which makes their rows empty and a flip harmless.
    const size_t size = size_t{mWidth} * (bitsPerPixel(mFormat) / 8);
    return mDestination.subspan(index * size, size);
}

bool ImageContext::flipVertically() {
    // The middle row of an odd height stays put: of 5 rows, 0 and 1 swap with 4 and 3.
    for (uint32_t y = 0; y < mHeight / 2; ++y) std::ranges::swap_ranges(row(y), row(mHeight - 1 - y));
    return true;
}

ImageLoaderManager::ImageLoaderManager()
    : mLoaders{std::make_unique<TGAImageLoader>(), std::make_unique<JPGImageLoader>(),
               std::make_unique<PNGImageLoader>(), std::make_unique<DDSImageLoader>(),
               std::make_unique<PVRImageLoader>(), std::make_unique<ETCImageLoader>()} {}

const ImageLoaderManager* ImageLoaderManager::getInstance() {
    // The lock covers only the fetch, so the caller must stay a counted user while it uses the
    // pointer.
    const std::lock_guard lock(library().mMutex);
    return library().mManager.get();
}

bool ImagingInit() {
    Library& state = library();
    const std::lock_guard lock(state.mMutex);
    if (!state.mManager) state.mManager = std::make_unique<ImageLoaderManager>();
    ++state.mUsers;
    return true;
}

void ImagingCleanup() {
    Library& state = library();
    const std::lock_guard lock(state.mMutex);
    // A cleanup without a matching init leaves the count at 0.
    if (state.mUsers > 0 && --state.mUsers == 0) state.mManager.reset();
}

}  // namespace Imaging
