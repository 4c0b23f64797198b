/*
 * Builds whole transfers on a file's own Read and Write, which may move fewer bytes than asked,
 * and supplies the shared size checks and the empty default image.
 */
#include "pfs/CBaseFile.h"

#include <algorithm>
#include <limits>

#include "pfs/CEnv.h"

namespace PFS {

CImageData CBaseFile::GetImage(unsigned, unsigned) {
    return {};
}

bool CBaseFile::FitsBuffer(uint64_t fileSize, uint64_t bufferSize) {
    if (bufferSize < fileSize) return CEnv::Report(kBufferTooSmall);
    if (fileSize > std::numeric_limits<unsigned>::max()) return CEnv::Report(kFileTooLarge);
    return true;
}

bool CopyFileData(CBaseFile& from, CBaseFile& to) {
    uint8_t piece[4096];
    while (const unsigned count = from.Read(piece, sizeof piece)) {
        // kIoFailed is nonzero and so enters the loop; it must be caught before it serves as the
        // length of a write from a 4096-byte buffer.
        if (count == kIoFailed || !Zandrel::FWrite(&to, piece, count)) return false;
    }
    return true;
}

}  // namespace PFS

namespace Zandrel {
namespace {

/// `move(offset, size)` answers how many bytes it moved.
template <class Move>
bool MoveInPieces(unsigned size, Move move) {
    constexpr unsigned kPieceSize = 8192;
    for (unsigned done = 0; done < size;) {
        const unsigned count = move(done, std::min(size - done, kPieceSize));
        // A short count only advances `done`, but 0 would repeat the same request for ever, so it
        // counts as failure. For 10000 bytes the full requests are 8192 and 1808.
        if (count == 0 || count == PFS::kIoFailed) return false;
        done += count;
    }
    return true;
}

}  // namespace

bool FRead(PFS::CBaseFile* file, void* buffer, unsigned size) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    return file && MoveInPieces(size, [&](unsigned at, unsigned count) { return file->Read(bytes + at, count); });
}

bool FWrite(PFS::CBaseFile* file, const void* data, unsigned size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    return file && MoveInPieces(size, [&](unsigned at, unsigned count) { return file->Write(bytes + at, count); });
}

}  // namespace Zandrel
