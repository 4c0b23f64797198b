#include "xml/text/Storage.h"

#include <cstring>

namespace textxml {

const char* Arena::Copy(const char* text) {
    if (!text || !*text) return "";
    const size_t size = std::strlen(text) + 1;
    return static_cast<char*>(std::memcpy(Allocate(size), text, size));
}

char* Arena::AllocateFromNewBlock(size_t size) {
    constexpr size_t kBlockSize = 32 * 1024;
    // A large piece gets a block to itself, and the rest of the current block stays in use.
    const bool large = size > kBlockSize / 4;
    char* block = mBlocks.emplace_back(std::make_unique_for_overwrite<char[]>(large ? size : kBlockSize)).get();
    if (!large) {
        mNext = block + size;
        mEnd = block + kBlockSize;
    }
    return block;
}

}  // namespace textxml
