/*
 * Moves bytes between strings and resource buffers and reads textures back, so that tests can
 * compare pixels as plain strings. ReadTexture takes the size from InfoOf and turns the filled
 * buffer into a string with ToBytes.
 */
#pragma once

#include <string>

#include "base/memory/MResBuffer.h"
#include "render/RSI.h"
#include "render/textures/IMTexture.h"

inline Fennibar::MSafeRefCountPtr<Fennibar::IMResBuffer> ToResBuffer(const std::string& bytes) {
    return Fennibar::MakeSafeRefCounted<Fennibar::MVectorResBuffer<char>>(bytes.begin(), bytes.end());
}

inline std::string ToBytes(const Fennibar::IMResBuffer& buffer) {
    return {buffer.GetData(), buffer.GetData() + buffer.GetNumBytes()};
}

inline Fennibar::SImageInfo InfoOf(const Fennibar::IMTexture& texture) {
    Fennibar::SImageInfo info;
    texture.GetInfo(info);
    return info;
}

/// The RGBA bytes that the GPU holds for a texture, in the order in which they were uploaded.
inline std::string ReadTexture(const Fennibar::IMTexture& texture) {
    const Fennibar::SImageInfo info = InfoOf(texture);
    const auto block = Fennibar::MakeSafeRefCounted<Fennibar::MBlockResBuffer>(info.mWidth * info.mHeight * 4);
    // Failures come back as text, so a comparison with the expected bytes fails and prints the
    // reason.
    if (!texture.GetTextureRSIPtr()) return "no GPU texture";
    if (!Fennibar::RSIReadTexture2DToBuffer(block, texture.GetTextureRSIPtr(), info.mWidth, info.mHeight))
        return "unreadable";
    return ToBytes(*block);
}
