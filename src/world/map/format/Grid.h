#pragma once

#include <vector>

#include "pfs/XMarshal.h"

namespace Zandrel {

/// The quotient of two positive numbers, rounded up.
constexpr int CeilDiv(int value, int divisor) {
    return value / divisor + (value % divisor > 0);
}

/// Cells in rows, as the map files store them.
template <class T>
class Grid {
public:
    Grid() = default;
    Grid(int columns, int rows, T value = {})
        : mColumns(columns), mRows(rows), mCells(static_cast<size_t>(columns) * static_cast<size_t>(rows), value) {}

    int Columns() const { return mColumns; }
    int Rows() const { return mRows; }
    int Count() const { return static_cast<int>(mCells.size()); }

    bool Contains(int x, int y) const { return x >= 0 && x < mColumns && y >= 0 && y < mRows; }
    /// -1 outside.
    int IndexOf(int x, int y) const { return Contains(x, y) ? x + y * mColumns : -1; }
    /// The empty value outside.
    T Get(int x, int y) const { return Contains(x, y) ? At(x, y) : T{}; }
    /// False outside.
    bool Set(int x, int y, T value) {
        if (Contains(x, y)) At(x, y) = value;
        return Contains(x, y);
    }
    /// The cell must exist.
    T& At(int x, int y) { return mCells[x + y * mColumns]; }
    const T& At(int x, int y) const { return mCells[x + y * mColumns]; }

    std::vector<T>& Cells() { return mCells; }
    const std::vector<T>& Cells() const { return mCells; }

    /// Reads a grid whose size came from the data; nothing is allocated unless its cells can follow.
    static Grid Read(const XIStream& in, int columns, int rows) {
        if (columns < 0 || rows < 0) throw XMarshal::Exception();
        in.Require(static_cast<uint64_t>(columns) * static_cast<uint64_t>(rows), sizeof(T));
        Grid grid(columns, rows);
        grid.ReadCells(in);
        return grid;
    }
    void ReadCells(const XIStream& in) { in.pop_byte(mCells.data(), ByteCount()); }
    void WriteCells(XOStream& out) const { out.push_byte(mCells.data(), ByteCount()); }

private:
    unsigned ByteCount() const { return static_cast<unsigned>(mCells.size() * sizeof(T)); }

    int mColumns = 0;
    int mRows = 0;
    std::vector<T> mCells;
};

}  // namespace Zandrel
