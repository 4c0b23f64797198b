/*
 * Sizes the grids of a map's ground and moves them between memory and the map stream. Init derives
 * the dimensions of all grids from one size in pixels; unmarshal calls it first and then fills the
 * grids in stream order. Old streams hold colours by block, which ReadColorBlocks spreads over the
 * vertex grid, so that marshal has a single layout to write.
 */
#include "world/map/format/PGround.h"

#include "base/log/MLogManager.h"
#include "engine/geometry/Color.h"

namespace Zandrel::SubMap {
namespace {

constexpr unsigned kLastVersionWithColorBlocks = 44;

// Rounds up so that a partly covered last cell still exists: 640 pixels in cells of 256 give 3
// columns.
template <class T>
Grid<T> SquareGrid(int width, int height, int cellSize) {
    return {CeilDiv(width, cellSize), CeilDiv(height, cellSize)};
}

[[noreturn]] void FailWithoutGrids() {
    Fennibar::MLogManager::Log(Fennibar::kEngineLog, Fennibar::ELogLevel::Error, "m_pTiles[%d] == NULL\n", 0);
    throw XMarshal::Exception();
}

}  // namespace

bool PGround::IsValidSize(int width, int height) {
    return width > 0 && width <= kMaxSide && width % kSmallTileWidth == 0 && height > 0 && height <= kMaxSide &&
           height % kSmallTileHeight == 0;
}

bool PGround::Init(int width, int height) {
    if (!IsValidSize(width, height)) return false;
    const int columns = width / kSmallTileWidth;
    const int rows = height / kSmallTileHeight;
    smallTiles.fill({columns, rows});
    // Vertices outnumber tiles by one in both directions: a map of 1024 x 512 has 8 x 8 tiles and
    // 9 x 9 colours.
    colors = {columns + 1, rows + 1, kOpaqueWhite};
    water = SquareGrid<uint8_t>(width, height, kWaterCellSize);
    midTiles.fill(SquareGrid<BiggerTileType>(width, height, kMidTileSize));
    bigTiles = SquareGrid<BiggerTileType>(width, height, kBigTileSize);
    return true;
}

void PGround::unmarshal(const XIStream& in, unsigned version, int width, int height) {
    if (!IsValidSize(width, height)) throw XMarshal::Exception();
    // The small tiles are most of the ground: a size that the data cannot fill allocates nothing.
    in.Require(static_cast<uint64_t>(width / kSmallTileWidth) * (height / kSmallTileHeight),
               kSmallLayerCount * sizeof(uint16_t));
    // The result can be ignored, as the size was checked above.
    Init(width, height);

    const bool inBlocks = version <= kLastVersionWithColorBlocks;
    unsigned blockWidth = 0;
    unsigned blockHeight = 0;
    // The block size, counted in small tiles, precedes the animation names although it is needed
    // only after the water.
    if (inBlocks) in >> blockWidth >> blockHeight;

    for (std::string& name : waterAnimations) in >> name;
    water.ReadCells(in);
    if (inBlocks) {
        ReadColorBlocks(in, blockWidth, blockHeight);
    } else {
        colors.ReadCells(in);
    }
    layers.codes = in.pop_byte_8();
    for (auto& layer : smallTiles) layer.ReadCells(in);
    for (auto& layer : midTiles) layer.ReadCells(in);
    bigTiles.ReadCells(in);
}

/// Neighbouring blocks share the vertices of their common edge, where the later one wins unless it is white.
void PGround::ReadColorBlocks(const XIStream& in, unsigned blockWidth, unsigned blockHeight) {
    // A zero step would keep the loops below from ever advancing.
    if (blockWidth == 0 || blockHeight == 0) throw XMarshal::Exception();
    const int columns = smallTiles[0].Columns();
    const int rows = smallTiles[0].Rows();
    // A block larger than the grid covers it whole, and the clamped step fits an int and keeps the
    // sums below small.
    const int stepX = static_cast<int>(std::min<unsigned>(blockWidth, columns));
    const int stepY = static_cast<int>(std::min<unsigned>(blockHeight, rows));

    for (int top = 0; top < rows; top += stepY) {
        for (int left = 0; left < columns; left += stepX) {
            // Taken from the stream even for a white block, or the following blocks would get the
            // wrong colours.
            const uint32_t color = in.pop_byte_32();
            if (color == kOpaqueWhite) continue;
            // Both ends are included, since a block of 4 tiles has 5 vertices a side. With 10
            // columns the last block starts at 8 and runs to 12, past the last vertex at 10, where
            // Set has no cell to change.
            for (int y = top; y <= top + stepY; ++y) {
                for (int x = left; x <= left + stepX; ++x) colors.Set(x, y, color);
            }
        }
    }
}

void PGround::marshal(XOStream& out) const {
    if (smallTiles[0].Count() == 0) FailWithoutGrids();
    // Must keep the order in which unmarshal reads, without a block size.
    for (const std::string& name : waterAnimations) out.WriteUnitString(name);
    water.WriteCells(out);
    colors.WriteCells(out);
    out.push_byte(layers.codes);
    for (const auto& layer : smallTiles) layer.WriteCells(out);
    for (const auto& layer : midTiles) layer.WriteCells(out);
    bigTiles.WriteCells(out);
}

}  // namespace Zandrel::SubMap
