#include "pfs/MemoryFiles.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "pfs/CEnv.h"

namespace PFS {
namespace {

/// Wraps around, so that a target before the beginning comes out beyond any end.
std::optional<uint64_t> SeekTarget(int64_t offset, FILE_SEEK_METHOD method, uint64_t position, uint64_t size) {
    const auto distance = static_cast<uint64_t>(offset);
    switch (method) {
        case FSM_BEGIN: return distance;
        case FSM_CURRENT: return position + distance;
        case FSM_END: return size + distance;
    }
    return std::nullopt;
}

}  // namespace

unsigned CopyFrom(std::span<const uint8_t> bytes, uint64_t position, void* buffer, unsigned size) {
    if (position >= bytes.size() || size == 0) return 0;
    const auto count = static_cast<unsigned>(std::min<uint64_t>(size, bytes.size() - position));
    std::memcpy(buffer, bytes.data() + position, count);
    return count;
}

bool CImageFile::Open(const CImageData& image) {
    mImage = image;
    mBytes = mImage.Bytes();
    mPosition = 0;
    return true;
}

bool CImageFile::Open(const CDataBlock& block) {
    return Open(DataBlockToImageData(block));
}

unsigned CImageFile::Read(void* buffer, unsigned size) {
    const unsigned count = CopyFrom(mBytes, mPosition, buffer, size);
    mPosition += count;
    return count;
}

uint64_t CImageFile::Seek(int64_t offset, FILE_SEEK_METHOD method) {
    const auto target = SeekTarget(offset, method, mPosition, mBytes.size());
    if (!target || *target > mBytes.size()) return kSeekFailed;
    mPosition = static_cast<size_t>(*target);
    return mPosition;
}

bool CImageFile::ReadAll(void* buffer, uint64_t size) {
    if (!FitsBuffer(mBytes.size(), size)) return false;
    std::ranges::copy(mBytes, static_cast<uint8_t*>(buffer));
    return true;
}

unsigned CDataFile::Read(void*, unsigned) {
    CEnv::SetLastError(kNotReadable);
    return kIoFailed;
}

unsigned CDataFile::Write(const void* data, unsigned size) {
    const uint64_t end = uint64_t{mPosition} + size;
    if (end >= kIoFailed) {
        CEnv::SetLastError(kFileTooLarge);
        return kIoFailed;
    }
    if (end > mBlock.GetSize()) {
        SetEnd();
        mBlock.Append(data, size);
    } else if (size > 0) {
        std::memmove(mBlock.GetData() + mPosition, data, size);
    }
    mPosition += size;
    return size;
}

uint64_t CDataFile::Seek(int64_t offset, FILE_SEEK_METHOD method) {
    mPosition = static_cast<unsigned>(SeekTarget(offset, method, mPosition, mBlock.GetSize()).value_or(mPosition));
    return mPosition;
}

bool CDataFile::SetEnd() {
    if (mPosition == kIoFailed) return CEnv::Report(kFileTooLarge);
    const unsigned oldSize = mBlock.GetSize();
    mBlock.Resize(mPosition);
    if (mPosition > oldSize) std::memset(mBlock.GetData() + oldSize, 0, mPosition - oldSize);
    return true;
}

bool CDataFile::ReadAll(void*, uint64_t) {
    return CEnv::Report(kNotReadable);
}

unsigned CMemFile::Read(void* buffer, unsigned size) {
    const unsigned count = CopyFrom(mBlock.Bytes(), mPosition, buffer, size);
    mPosition += count;
    return count;
}

bool CMemFile::ReadAll(void* buffer, uint64_t size) {
    return CImageFile(GetImage()).ReadAll(buffer, size);
}

}  // namespace PFS
