/*
 * Reads a whole file into one allocated block, and moves bytes to and from C files in pieces
 * through a shared loop.
 */
#include "engine/util/FileBuffer.h"

#include <algorithm>
#include <climits>

namespace Zandrel {
namespace {

constexpr unsigned kPieceSize = 8192;

// A size of 20000 moves as 8192, 8192 and 3616 bytes. Passing each piece as one element makes the
// count 1 only when it moved whole, but a later failure leaves earlier pieces moved.
template <typename Byte, typename Transfer>
bool TransferInPieces(FILE* file, Byte* bytes, unsigned size, Transfer transfer) {
    if (!file || size == 0) return false;
    for (unsigned done = 0; done < size;) {
        const unsigned piece = std::min(kPieceSize, size - done);
        if (transfer(bytes + done, piece, 1, file) != 1) return false;
        done += piece;
    }
    return true;
}

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

bool FRead(FILE* file, void* destination, unsigned size) {
    return TransferInPieces(file, static_cast<char*>(destination), size, std::fread);
}

bool FWrite(FILE* file, const void* source, unsigned size) {
    return TransferInPieces(file, static_cast<const char*>(source), size, std::fwrite);
}

FileBuffer::FileBuffer(const char* path) {
    const std::unique_ptr<FILE, FileCloser> file(path ? std::fopen(path, "rb") : nullptr);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return;
    const long size = std::ftell(file.get());
    // ftell gives -1 on failure, and the upper bound keeps the size within the int that XAlloc
    // takes.
    if (size <= 0 || size >= INT_MAX || std::fseek(file.get(), 0, SEEK_SET) != 0) return;

    mData.reset(XAlloc(static_cast<int>(size)));
    if (mData && FRead(file.get(), mData.get(), static_cast<unsigned>(size))) {
        mSize = static_cast<unsigned>(size);
    } else {
        mData.reset();
    }
}

}  // namespace Zandrel
