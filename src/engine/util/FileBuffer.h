#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Zandrel {

inline void* XAlloc(int size) {
    return size < 0 ? nullptr : std::malloc(static_cast<size_t>(size));
}
inline void XFree(void* block) {
    std::free(block);
}

/// The bytes of one file of the device's own file system. Null and 0 for a file that is missing, unreadable
/// or empty.
class FileBuffer {
public:
    explicit FileBuffer(const char* path);

    const void* GetData() const { return mData.get(); }
    unsigned GetSize() const { return mSize; }

private:
    std::unique_ptr<void, decltype(&XFree)> mData{nullptr, XFree};
    unsigned mSize = 0;
};

/// Move `size` bytes, 8 KiB at a time. False unless all were moved, and for a size of 0.
bool FRead(FILE* file, void* destination, unsigned size);
bool FWrite(FILE* file, const void* source, unsigned size);

}  // namespace Zandrel
