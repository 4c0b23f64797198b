#pragma once

#include <array>
#include <map>
#include <string>

#include "world/map/format/PGround.h"

namespace Zandrel {

class FileIOManager;

enum TILE_SIZE_TYPE : int { TILE_SIZE_SMALL, TILE_SIZE_MIDDLE, TILE_SIZE_BIG, TILE_SIZE_COUNT };

namespace SubMap {

/// The tile table, which all maps share: it turns their tile numbers into the paths of pictures.
class PPathMap {
public:
    explicit PPathMap(FileIOManager*) {}

    /// Reads "/map/tiles/pro.dat"; false when that is missing or not XML.
    bool Load();
    bool Save() const { return false; }

    /// Empty for a tile whose key is not in the table.
    std::string GetTileFileName(uint16_t smallTile) const;
    std::string GetTileFileName(TILE_SIZE_TYPE size, BiggerTileType tile) const;

    /// False when the key has that name already.
    bool Insert(TILE_SIZE_TYPE size, int key, const std::string& name);
    bool IsChanged() const { return mChanged; }

private:
    std::string PathOf(TILE_SIZE_TYPE size, int key, const std::string& picture) const;

    std::array<std::map<int, std::string>, TILE_SIZE_COUNT> mNames;
    bool mChanged = false;
};

}  // namespace SubMap
}  // namespace Zandrel
