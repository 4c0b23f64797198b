#pragma once

#include <cstdint>
#include <map>

#include "pfs/XMarshal.h"

/// A map's sparse grid of region types, each a set of bits; `T` is short or char. The file is described in
/// docs/formats/region-buffer.md.
template <typename T>
class CRegionBuffer : public Zandrel::PObject {
public:
    /// In pixels.
    static constexpr int kCellWidth = 24;
    static constexpr int kCellHeight = 16;

    void marshal(Zandrel::XOStream& out) const override;
    void unmarshal(const Zandrel::XIStream& in) override;

    /// Loads by virtual path. When that fails, becomes an empty grid over a map of that size in pixels.
    /// Answers the path.
    const char* LoadFromFile(const char* path, int width, int height);

    /// The value of the cell in column x and row y; 0 where there is none.
    T GetPointValue(int x, int y) const;
    /// Whether the cell has one of the bits of `type`. False when bit 15 is among those it has.
    bool CheckPointType(int x, int y, int type) const;
    bool IsEmpty() const { return mCells.empty(); }

    unsigned GetColumns() const { return mColumns; }
    unsigned GetRows() const { return mRows; }

private:
    unsigned mColumns = 0;
    unsigned mRows = 0;
    std::map<uint32_t, T> mCells;
};

extern template class CRegionBuffer<short>;
extern template class CRegionBuffer<char>;
