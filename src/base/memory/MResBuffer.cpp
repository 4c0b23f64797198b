/*
 * Keeps a byte block and its count in step, so a failed or released block counts zero.
 */
#include "base/memory/MResBuffer.h"

#include <new>

namespace Fennibar {

MBlockResBuffer::MBlockResBuffer(unsigned numBytes)
    : mData(numBytes ? new (std::nothrow) unsigned char[numBytes] : nullptr), mNumBytes(mData ? numBytes : 0) {}

void MBlockResBuffer::Release() {
    mData.reset();
    mNumBytes = 0;
}

}  // namespace Fennibar
