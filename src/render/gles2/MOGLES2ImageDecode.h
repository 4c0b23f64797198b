#pragma once

#include <string>

#include "base/memory/MResBuffer.h"
#include "base/text/MString.h"
#include "render/ImageInfo.h"

namespace Fennibar {

/// Turns PNG, JPEG, TGA, DDS, PVR and ETC1 files into pre-decoded image buffers: an SImageInfo, then the pixels as the
/// GPU takes them, top row first. Any thread may call, also while the device is being reset.
class MOGLES2ImageDecode {
public:
    MOGLES2ImageDecode() = delete;

    /// The driver holds the image library open between these two, which spares each decode starting it.
    static void decoderInitialise();
    static void decoderDeinitialise();

    /// Whether the buffer starts with SImageInfo::kTag.
    static bool isPreDecoded(const IMResBuffer& buffer);

    /// Describes an encoded or pre-decoded image. False for a null `info`, fewer than 2 bytes or a cut pre-decoded
    /// header; asserts on a file that cannot be decoded.
    static bool getImageInfo(const IMResBuffer& buffer, SImageInfo* info);

    /// Decodes a file; empty when that fails, and then `why`, when given, says why in words. While `info` has no
    /// source kind it is filled from the file; otherwise it becomes the buffer's header as it stands, with only a
    /// missing format added.
    static MSafeRefCountPtr<MBlockResBuffer> decodeImageData(const IMResBuffer& buffer, SImageInfo& info,
                                                             std::string* why = nullptr);

    /// Reading by path is not supported: both assert.
    static bool getImageInfo(const MString& path, SImageInfo* info);
    static MSafeRefCountPtr<MBlockResBuffer> decodeImageData(const MString& path, SImageInfo& info);

    static uint32_t getMipLevelImageSize(EFormat format, uint32_t width, uint32_t height, uint32_t level) {
        return GetMipLevelSize(format, width, height, level);
    }
};

}  // namespace Fennibar
