#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "world/map/format/Grid.h"

namespace Zandrel::SubMap {

/// A middle or big tile: its key in the tile table above bit 5, its picture's number below.
using BiggerTileType = uint16_t;

/// The order of the ground's layers, as four 2-bit codes. Position 3 is drawn first.
struct GroundLayers {
    enum Code { kBig, kMid0, kMid1, kSmall };
    static constexpr int kCount = 4;

    uint8_t codes = kBig | kMid0 << 2 | kMid1 << 4 | kSmall << 6;

    Code At(int position) const { return static_cast<Code>(codes >> 2 * position & 3); }
};

/// The tiles, colours and water of a map.
class PGround {
public:
    static constexpr BiggerTileType BIGGER_TILE_NULL = 0;

    // Cell sizes in pixels.
    static constexpr int kSmallTileWidth = 128;
    static constexpr int kSmallTileHeight = 64;
    static constexpr int kMidTileSize = 256;
    static constexpr int kBigTileSize = 512;
    static constexpr int kWaterCellSize = 128;

    static constexpr int kSmallLayerCount = 4;
    static constexpr int kMidLayerCount = 2;
    static constexpr int kWaterKindCount = 3;
    /// The longest side of a map; it keeps all sums of coordinates far from overflowing.
    static constexpr int kMaxSide = 1 << 20;

    /// Whether the sides are positive and whole numbers of small tiles.
    static bool IsValidSize(int width, int height);
    /// Makes empty grids for that size in pixels; false, changing nothing, when it is not valid.
    bool Init(int width, int height);

    /// Reads a ground of the given size, with the colour block size that old versions put in front of it.
    void unmarshal(const XIStream& in, unsigned version, int width, int height);
    /// Throws for a ground without grids.
    void marshal(XOStream& out) const;

    int GetMidTileCount() const { return midTiles[0].Count(); }
    int GetBigTileCount() const { return bigTiles.Count(); }
    int GetColorCount() const { return colors.Count(); }
    int GetWaterCount() const { return water.Count(); }

    // Positions are in cells; an index outside the grid is -1.
    bool IsPointInMapForSmlTiles(int x, int y) const { return smallTiles[0].Contains(x, y); }
    bool IsPointInMapForMidTiles(int x, int y) const { return midTiles[0].Contains(x, y); }
    bool IsPointInMapForBigTiles(int x, int y) const { return bigTiles.Contains(x, y); }
    int GetSmlTilePos(int x, int y) const { return smallTiles[0].IndexOf(x, y); }
    int GetMidTilePos(int x, int y) const { return midTiles[0].IndexOf(x, y); }
    int GetBigTilePos(int x, int y) const { return bigTiles.IndexOf(x, y); }

    /// The animation pack of each kind of water.
    std::array<std::string, kWaterKindCount> waterAnimations;
    /// 16 times the kind (from 1) plus the variant; below 16 is dry.
    Grid<uint8_t> water;
    /// At the corners of the small tiles.
    Grid<uint32_t> colors;
    GroundLayers layers;
    std::array<Grid<uint16_t>, kSmallLayerCount> smallTiles;
    std::array<Grid<BiggerTileType>, kMidLayerCount> midTiles;
    Grid<BiggerTileType> bigTiles;

private:
    void ReadColorBlocks(const XIStream& in, unsigned blockWidth, unsigned blockHeight);
};

}  // namespace Zandrel::SubMap
