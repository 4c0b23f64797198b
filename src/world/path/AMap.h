#pragma once

#include <algorithm>
#include <cstdint>

/// Path finding over the maze of a map, in logic coordinates (see WorldLogicCoord).
namespace astar {

/// The side of a cell, in logic pixels.
inline constexpr int kCellSize = 16;

/// A cell of the maze.
struct Grid {
    int x = 0;
    int y = 0;

    bool operator==(const Grid&) const = default;
};

/// A view of a maze, one byte of obstacle bits for each cell, as one mover sees it. It owns no cells.
class AMap {
public:
    /// Shows `cells`, row by row, which must stay valid until the next call. A negative size, or no cells, makes
    /// an empty map. Nothing blocks at first, and the window is the whole map.
    void SetMaze(int width, int height, const uint8_t* cells) {
        mWidth = cells ? std::max(width, 0) : 0;
        mHeight = cells ? std::max(height, 0) : 0;
        mCells = cells;
        mMask = 0;
        ResetWindow();
    }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    bool Contains(int x, int y) const { return x >= 0 && x < mWidth && y >= 0 && y < mHeight; }

    /// The obstacle bits that block.
    void SetMask(unsigned mask) { mMask = mask; }

    /// Confines walking to the cells from `min` up to, but without, `max`, as far as they are on the map.
    void SetWindow(Grid min, Grid max) {
        mMin = {std::max(min.x, 0), std::max(min.y, 0)};
        mMax = {std::min(max.x, mWidth), std::min(max.y, mHeight)};
    }
    void ResetWindow() { SetWindow({0, 0}, {mWidth, mHeight}); }

    bool walkable(int x, int y) const {
        return x >= mMin.x && x < mMax.x && y >= mMin.y && y < mMax.y && (mCells[x + y * mWidth] & mMask) == 0;
    }

private:
    int mWidth = 0;
    int mHeight = 0;
    const uint8_t* mCells = nullptr;
    unsigned mMask = 0;
    Grid mMin;
    Grid mMax;
};

}  // namespace astar
