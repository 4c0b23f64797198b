#pragma once

#include "engine/geometry/Geometry.h"
#include "world/map/format/Grid.h"

namespace Zandrel {

/// The obstacles of a map: a byte of bits for each cell of 16 x 16 logic pixels.
class MapMaze {
public:
    static constexpr int kCellSize = 16;

    /// From the bytes of a maze file. False, changing nothing, unless their size is just what their header says.
    bool Load(const void* data, unsigned size);
    /// Makes it that many free cells.
    void Reset(int width, int height) { mCells = {width, height}; }

    int getWidth() const { return mCells.Columns(); }
    int getHeight() const { return mCells.Rows(); }
    /// Of a cell; -1 outside.
    int getMask(int x, int y) const { return mCells.Contains(x, y) ? mCells.At(x, y) : -1; }
    /// Copies a block of the rectangle's size, row by row, to the part of the rectangle that lies in the maze. That
    /// part is filled from the block's own left top. False without a block or such a part.
    bool setMask(const unsigned char* block, const CRECT& cells);
    /// Row by row; valid until the next Load or Reset.
    const uint8_t* GetCells() const { return mCells.Cells().data(); }

private:
    Grid<uint8_t> mCells;
};

}  // namespace Zandrel
