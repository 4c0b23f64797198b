// The tile-name table that all maps share: a damaged one may be refused, and names only what it holds.

#include <cstdlib>

#include "support/pfs/MountedRoot.h"
#include "world/map/format/PPathMap.h"

using namespace Zandrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MountedRoot files;
    files.Write("/map/tiles/pro.dat", std::string_view(reinterpret_cast<const char*>(data), size));
    SubMap::PPathMap tiles(nullptr);
    if (!tiles.Load()) return 0;
    for (const uint16_t tile : {0x0000, 0x0112, 0xffff}) tiles.GetTileFileName(tile);
    for (const auto kind : {TILE_SIZE_SMALL, TILE_SIZE_MIDDLE, TILE_SIZE_BIG}) {
        for (const SubMap::BiggerTileType tile : {0, 0x21, 0xffff}) tiles.GetTileFileName(kind, tile);
    }
    if (tiles.IsChanged()) std::abort();  // reading is no change
    return 0;
}
