#pragma once

#include <cstdint>

#include "render/AppSettings.h"
#include "render/Format.h"

namespace Fennibar {

/// One resource's share of SAppStats::mTextureBytes. Render thread only while it is counted.
class MTextureMemory {
public:
    MTextureMemory() = default;
    MTextureMemory(const MTextureMemory&) = delete;
    MTextureMemory& operator=(const MTextureMemory&) = delete;
    ~MTextureMemory() { Uncount(); }

    /// The bytes of `texels` texels of a format.
    static float SizeOf(EFormat format, uint64_t texels) {
        return GetSizeOfFormat(format) * static_cast<float>(texels);
    }

    uint32_t GetSize() const { return mSize; }

    /// Takes a new size, truncated, which is not counted yet.
    void SetSize(double bytes) {
        Uncount();
        mSize = bytes < UINT32_MAX ? static_cast<uint32_t>(bytes) : UINT32_MAX;
    }

    /// The GPU object exists now. Counting twice is counting once.
    void Count() {
        if (!mCounted) gSAppStats.mTextureBytes += mSize;
        mCounted = true;
    }

    void Uncount() {
        if (mCounted) gSAppStats.mTextureBytes -= mSize;
        mCounted = false;
    }

private:
    uint32_t mSize = 0;
    bool mCounted = false;
};

}  // namespace Fennibar
