/*
 * Loads the names of tile folders from an XML table and builds picture paths from them. A tile
 * number splits into a key, which finds the folder name in the map for its size, and a picture
 * number within that folder.
 */
#include "world/map/format/PPathMap.h"

#include "pfs/FileSystemManager.h"
#include "xml/XMLIO.h"

namespace Zandrel::SubMap {
namespace {

// Indexed by TILE_SIZE_TYPE, so the rows must keep the order of that enum.
constexpr struct {
    const char* element;
    const char* folder;
} kSizes[TILE_SIZE_COUNT] = {
    {"small", "/map/tiles/smalltile/"}, {"middle", "/map/tiles/midtile/"}, {"big", "/map/tiles/bigtile/"}};

void ReadItems(const XMLIO::CINode& group, std::map<int, std::string>& names) {
    for (const XMLIO::CINode& item : group.GetChildren()) {
        const std::string name = item.GetAttribute("name");
        // Of two items with the same key the later one wins; one without a name is skipped.
        if (item.GetName() == "item" && !name.empty()) names[item.GetAttributeInteger("key")] = name;
    }
}

}  // namespace

bool PPathMap::Load() {
    XBuffer file;
    XMLIO::CFileReader reader;
    XMLIO::CINode root;
    if (!FileSystemManager::GetInstance().GetFileImage("/map/tiles/pro.dat", file) ||
        reader.OpenData(file.constbegin(), file.size()) != XMLIO::kOk || !reader.GetRootNode(root)) {
        return false;
    }
    // Adds to the names already held. Groups with other element names are ignored, and several for
    // one size are merged.
    for (const XMLIO::CINode& group : root.GetChildren()) {
        for (int size = 0; size < TILE_SIZE_COUNT; ++size) {
            if (group.GetName() == kSizes[size].element) ReadItems(group, mNames[size]);
        }
    }
    return true;
}

std::string PPathMap::GetTileFileName(uint16_t smallTile) const {
    // The high byte is the key and the two low half-bytes name the picture: 0x1234 has key 18 and
    // picture "3-4".
    return PathOf(TILE_SIZE_SMALL, smallTile >> 8,
                  std::to_string(smallTile >> 4 & 15) + "-" + std::to_string(smallTile & 15));
}

std::string PPathMap::GetTileFileName(TILE_SIZE_TYPE size, BiggerTileType tile) const {
    // Small tiles are refused because their bits are divided differently. For the others, 69 means
    // key 2 and picture 5.
    if (size != TILE_SIZE_MIDDLE && size != TILE_SIZE_BIG) return {};
    return PathOf(size, tile >> 5, std::to_string(tile & 31));
}

// `size` indexes the arrays unchecked, so callers must pass a real size.
std::string PPathMap::PathOf(TILE_SIZE_TYPE size, int key, const std::string& picture) const {
    const auto found = mNames[size].find(key);
    return found == mNames[size].end() ? "" : kSizes[size].folder + found->second + "/" + picture + ".png";
}

bool PPathMap::Insert(TILE_SIZE_TYPE size, int key, const std::string& name) {
    // An existing key keeps its old name here, which the next lines compare and replace. A size
    // out of range throws.
    const auto [entry, isNew] = mNames.at(size).emplace(key, name);
    if (!isNew && entry->second == name) return false;
    entry->second = name;
    mChanged = true;
    return true;
}

}  // namespace Zandrel::SubMap
