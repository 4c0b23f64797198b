#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "pfs/Types.h"

namespace PFS {

class CBaseFile;
class CDataBlock;

/// Whatever keeps the bytes of an image alive: a mapping, a block, another image. Born with one reference.
class CAbstactImageImplement : public CUncopyableObject {
public:
    /// Both answer the new count; Release destroys the object at 0.
    int AddRef();
    int Release();

    virtual const uint8_t* GetData() const = 0;
    virtual uint64_t GetSize() const = 0;

private:
    std::atomic<int> mReferences{1};
};

/// A shared, read-only view of a file's bytes. It stays valid after the file is closed or its package
/// unmounted, and may be copied and dropped on any thread.
class CImageData {
public:
    CImageData() = default;
    /// Adopts the caller's reference.
    explicit CImageData(CAbstactImageImplement* backing) : mBacking(backing) {}
    CImageData(const CImageData& other) noexcept;
    CImageData(CImageData&& other) noexcept : mBacking(other.Detach()) {}
    CImageData& operator=(CImageData other) noexcept {
        std::swap(mBacking, other.mBacking);
        return *this;
    }
    ~CImageData();

    /// Drops the current backing and adopts the caller's reference to another.
    void Attach(CAbstactImageImplement* backing) { *this = CImageData(backing); }
    /// Hands the reference to the caller and becomes empty.
    CAbstactImageImplement* Detach() noexcept { return std::exchange(mBacking, nullptr); }

    /// Null and 0 when empty.
    const uint8_t* GetData() const { return mBacking ? mBacking->GetData() : nullptr; }
    uint64_t GetSize() const { return mBacking ? mBacking->GetSize() : 0; }
    std::span<const uint8_t> Bytes() const { return {GetData(), static_cast<size_t>(GetSize())}; }
    std::string_view View() const { return {reinterpret_cast<const char*>(GetData()), Bytes().size()}; }

    /// A part of this image, not copied. Empty when the range reaches past the end.
    CImageData Slice(uint64_t offset, uint64_t size) const;

private:
    CAbstactImageImplement* mBacking = nullptr;
};

/// Shares the block's storage; later changes of the block do not show.
CImageData DataBlockToImageData(const CDataBlock& block);

/// Reads the file from its beginning into memory. Empty on failure.
CImageData BaseFileToImageData(CBaseFile& file);

}  // namespace PFS
