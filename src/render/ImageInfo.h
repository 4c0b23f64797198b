#pragma once

#include <cstdint>

#include "render/Format.h"

namespace Fennibar {

/// The kind of file an image was decoded from.
enum EImageSourceKind : uint32_t {
    ISK_JPEG = 1,
    ISK_TGA = 2,
    ISK_PNG = 3,
    ISK_DDS = 4,
    ISK_ETC1 = 5,
    ISK_PVR = 9,
    ISK_Unknown = 11,
};

/// Describes an image. It is also, byte for byte, the header of a pre-decoded image buffer, where the pixels of
/// level 0 follow it, top row first.
struct SImageInfo {
    static constexpr uint32_t kTag = 0x5852564B;  ///< "KVRX"

    uint32_t mTag = kTag;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mDepth = 0;
    uint32_t mMipLevels = 0;
    uint32_t mResourceType = 0;  ///< 0 for a plain 2D image.
    EFormat mFormat = EF_None;   ///< EF_None while not yet determined.
    EImageSourceKind mSourceKind = ISK_Unknown;
    uint32_t mReserved = 0;

    bool operator==(const SImageInfo&) const = default;
};
static_assert(sizeof(SImageInfo) == 36);

}  // namespace Fennibar
