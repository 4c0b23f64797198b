#pragma once

#include "imaging/MemStream.h"

namespace Etc {

/// The four sizes at offset 8 of a PKM file: those of the stored blocks, then those of the picture within them.
class ETCHeader {
public:
    explicit ETCHeader(Imaging::MemStream& in)
        : mPaddedWidth(in.readBigEndianU16()),
          mPaddedHeight(in.readBigEndianU16()),
          mWidth(in.readBigEndianU16()),
          mHeight(in.readBigEndianU16()) {}

    uint16_t getPaddedWidth() const { return mPaddedWidth; }
    uint16_t getPaddedHeight() const { return mPaddedHeight; }
    uint16_t getWidth() const { return mWidth; }
    uint16_t getHeight() const { return mHeight; }

private:
    uint16_t mPaddedWidth;
    uint16_t mPaddedHeight;
    uint16_t mWidth;
    uint16_t mHeight;
};

}  // namespace Etc
