/*
 * Parses a maze file into a grid of cell bytes and overwrites rectangles of it, refusing bad input
 * before any cell changes.
 */
#include "world/map/MapMaze.h"

namespace Zandrel {

bool MapMaze::Load(const void* data, unsigned size) {
    constexpr unsigned kLeastHeaderSize = 12;
    if (!data || size < kLeastHeaderSize) return false;

    const XIStream in(XBuffer(data, size));
    unsigned headerSize = 0;
    int width = 0;
    int height = 0;
    in >> headerSize >> width >> height;
    if (headerSize < kLeastHeaderSize || width < 0 || height < 0) return false;
    // Multiplied in 64 bits so that huge sides cannot wrap round to a matching size; a 12-byte
    // header with 3 x 2 cells needs exactly 18 bytes.
    if (int64_t{width} * height + headerSize != size) return false;

    in.ReadBytes(headerSize - kLeastHeaderSize);
    mCells = Grid<uint8_t>::Read(in, width, height);
    return true;
}

bool MapMaze::setMask(const unsigned char* block, const CRECT& cells) {
    CRECT inside;
    if (!block || !cells.IsCross({0, 0, getWidth(), getHeight()}, inside)) return false;
    if (inside.Width() <= 0 || inside.Height() <= 0) return false;
    // The stride is the full rectangle's width, so rows stay aligned when clipping narrows the
    // copy.
    const int64_t pitch = int64_t{cells.right} - cells.left;
    for (int row = 0; row < inside.Height(); ++row) {
        std::copy_n(block + row * pitch, inside.Width(), &mCells.At(inside.left, inside.top + row));
    }
    return true;
}

}  // namespace Zandrel
