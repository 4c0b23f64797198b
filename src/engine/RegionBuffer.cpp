/*
 * Keeps only the cells that are present, in a map under packed keys, so a lookup of an absent cell
 * yields 0. A path that cannot be loaded still leaves a usable grid, empty but sized from the
 * map's pixels.
 */
#include "engine/RegionBuffer.h"

#include <type_traits>

using namespace Zandrel;

namespace {

constexpr uint32_t kTag = 0x55595551;  // "QUYU"

// The column fills the upper half: column 2, row 3 gives 0x00020003.
uint32_t CellKey(int x, int y) {
    return static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y);
}

// Rounds up: with cells of 24 pixels, 48 pixels need 2 cells and 49 need 3.
unsigned CellsToCover(int pixels, int cellSize) {
    return pixels > 0 ? static_cast<unsigned>((pixels - 1) / cellSize + 1) : 0;
}

}  // namespace

template <typename T>
void CRegionBuffer<T>::marshal(XOStream& out) const {
    out << kTag << mColumns << mRows << static_cast<unsigned>(mCells.size());
    for (const auto& [key, value] : mCells) out.push_byte(key).push_byte(value);
}

template <typename T>
void CRegionBuffer<T>::unmarshal(const XIStream& in) {
    // Tested before any member changes, so a wrong tag leaves the previous grid whole.
    if (in.pop_byte_32() != kTag) throw XMarshal::Exception();
    mCells.clear();
    in >> mColumns >> mRows;
    for (unsigned left = in.ReadCount(sizeof(uint32_t) + sizeof(T)); left != 0; --left) {
        const uint32_t key = in.pop_byte_32();
        mCells[key] = in.Read<T>();
    }
}

template <typename T>
const char* CRegionBuffer<T>::LoadFromFile(const char* path, int width, int height) {
    if (!path || !Load(path)) {
        mCells.clear();
        mColumns = CellsToCover(width, kCellWidth);
        mRows = CellsToCover(height, kCellHeight);
    }
    return path;
}

template <typename T>
T CRegionBuffer<T>::GetPointValue(int x, int y) const {
    const auto found = mCells.find(CellKey(x, y));
    return found == mCells.end() ? T{} : found->second;
}

template <typename T>
bool CRegionBuffer<T>::CheckPointType(int x, int y, int type) const {
    // Unsigned, so that a one-byte cell has no upper bits wherever char is signed.
    const auto bits = static_cast<std::make_unsigned_t<T>>(GetPointValue(x, y));
    return static_cast<int16_t>(bits & type) > 0;
}

// The bodies live here and the header declares these instances extern, so another cell type needs
// its own line in both.
template class CRegionBuffer<short>;
template class CRegionBuffer<char>;
