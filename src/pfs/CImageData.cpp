/*
 * Lets images share bytes by reference counting. Each image made here rests on a CSharedBytes,
 * which keeps a copy of the block or image that owns the bytes, so slicing an image or wrapping a
 * block copies none of them.
 */
#include "pfs/CImageData.h"

#include <algorithm>

#include "pfs/CBaseFile.h"
#include "pfs/CDataBlock.h"

namespace PFS {
namespace {

/// Bytes that belong to a shared owner.
template <class Owner>
class CSharedBytes final : public CAbstactImageImplement {
public:
    CSharedBytes(const Owner& owner, std::span<const uint8_t> bytes) : mOwner(owner), mBytes(bytes) {}

    const uint8_t* GetData() const override { return mBytes.data(); }
    uint64_t GetSize() const override { return mBytes.size(); }

private:
    const Owner mOwner;
    const std::span<const uint8_t> mBytes;
};

}  // namespace

int CAbstactImageImplement::AddRef() {
    // Relaxed order is enough: the caller already holds a reference, so the count cannot reach 0
    // meanwhile.
    return mReferences.fetch_add(1, std::memory_order_relaxed) + 1;
}

int CAbstactImageImplement::Release() {
    // This order makes what other threads did before dropping their references visible to the one
    // that deletes.
    const int left = mReferences.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
}

CImageData::CImageData(const CImageData& other) noexcept : mBacking(other.mBacking) {
    if (mBacking) mBacking->AddRef();
}

CImageData::~CImageData() {
    if (mBacking) mBacking->Release();
}

CImageData CImageData::Slice(uint64_t offset, uint64_t size) const {
    const auto bytes = Bytes();
    // The subtraction cannot overflow once offset is checked. With 10 bytes, offset 4 and size
    // 2^64 - 1, a sum would wrap to 3 and pass.
    if (offset > bytes.size() || size > bytes.size() - offset) return {};
    // The copy of *this keeps the whole image alive for as long as the slice lives.
    return CImageData(new CSharedBytes(*this, bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(size))));
}

CImageData DataBlockToImageData(const CDataBlock& block) {
    return CImageData(new CSharedBytes(block, block.Bytes()));
}

CImageData BaseFileToImageData(CBaseFile& file) {
    const uint64_t size = file.GetSize();
    if (size >= kIoFailed || file.Seek(0, FSM_BEGIN) == kSeekFailed) return {};

    // A stream's size may be a mere claim, so the block grows only as the bytes arrive.
    constexpr uint64_t kFirstPiece = 1 << 20;
    CDataBlock block;
    while (block.GetSize() < size) {
        const unsigned held = block.GetSize();
        // The piece grows with what is held: 5 MiB are asked for as 1, 1, 2 and 1 MiB.
        const auto wanted = static_cast<unsigned>(std::min(size - held, std::max<uint64_t>(held, kFirstPiece)));
        block.Resize(held + wanted);
        const unsigned count = file.Read(block.GetData() + held, wanted);
        if (count == kIoFailed) return {};
        // A short read trims the block to what came; a read of 0 bytes ends the loop and keeps
        // what has arrived.
        block.Resize(held + count);
        if (count == 0) break;
    }
    return DataBlockToImageData(block);
}

}  // namespace PFS
