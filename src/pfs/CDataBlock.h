#pragma once

#include <cstdint>
#include <span>
#include <utility>

namespace PFS {

namespace helper {
struct CMemoryData;
}

/// A growable run of bytes. Copies share their storage until one of them changes it; they may be made and
/// dropped on any thread. A size of 0xFFFFFFFF (a failed read's result) throws std::invalid_argument,
/// a size beyond that std::bad_alloc.
class CDataBlock {
public:
    CDataBlock() = default;
    /// An empty block with room for `capacity` bytes.
    explicit CDataBlock(unsigned capacity);
    CDataBlock(const void* data, unsigned size);
    CDataBlock(const CDataBlock& other) noexcept;
    CDataBlock(CDataBlock&& other) noexcept { Swap(other); }
    CDataBlock& operator=(CDataBlock other) noexcept {
        Swap(other);
        return *this;
    }
    ~CDataBlock();

    /// For writing: stops sharing first.
    uint8_t* GetData();
    const uint8_t* GetData() const;
    unsigned GetSize() const;
    std::span<const uint8_t> Bytes() const { return {GetData(), GetSize()}; }

    /// Bytes beyond the old size are not initialised.
    void Resize(unsigned size);
    void Reserve(unsigned capacity);
    /// For both, the source may lie inside this block.
    void Assign(const void* data, unsigned size);
    void Append(const void* data, unsigned size);
    void Append(const CDataBlock& other) { Append(other.GetData(), other.GetSize()); }
    void Clear(bool releaseMemory = false);

    /// True when both hold the same bytes.
    bool Compare(const CDataBlock& other) const;
    bool operator==(const CDataBlock& other) const { return Compare(other); }

    void Swap(CDataBlock& other) noexcept { std::swap(mStorage, other.mStorage); }
    /// Takes a private copy of shared storage.
    void Unique();
    /// Prints the bytes to standard output in hexadecimal.
    void Dump() const;

private:
    bool HasPrivateRoomFor(uint64_t size) const;
    void UniqueReserveAndResize(unsigned capacity, unsigned size);

    helper::CMemoryData* mStorage = nullptr;  ///< null stands for an empty block, which so costs nothing
};

}  // namespace PFS
