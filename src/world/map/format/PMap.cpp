/*
 * Reads and writes a whole map by handing the stream to its parts in a fixed order, and gives
 * checked access to the tiles. The header comes first because the ground needs the size, and
 * several parts need the version, to know their layout. Reading and writing must list the parts in
 * the same order, as nothing in between marks where one ends.
 */
#include "world/map/format/PMap.h"

#include "world/map/format/MapStream.h"

namespace Zandrel {
namespace {

constexpr std::string_view kMagic = "RMAP";
constexpr unsigned kFirstVersionWithFlags = 42;
constexpr size_t kLeastBackgroundSize = 54;

// Guards the array index: layer 2 exists among the four small layers but not among the two middle
// ones.
bool HasLayer(const auto& layers, int layer) {
    return layer >= 0 && layer < std::ssize(layers);
}

}  // namespace

void SubMap::PBackGround::unmarshal(const XIStream& in) {
    // Replaces all former entries with default ones, so none that was read counts as deleted.
    entries.assign(in.ReadCount(kLeastBackgroundSize), {});
    count = static_cast<int>(entries.size());
    for (_PBackGoundInfo& entry : entries) {
        int columns = 0;
        int rows = 0;
        in >> entry.name >> entry.anchor >> entry.parallax.x >> entry.parallax.y >> entry.area;
        in >> entry.cellWidth >> entry.cellHeight >> columns >> rows >> entry.repeatX >> entry.repeatY;
        // The cells come last, after the repeat flags, though their dimensions were read before
        // these.
        entry.pictures = Grid<unsigned>::Read(in, columns, rows);
    }
}

void SubMap::PBackGround::marshal(XOStream& out) const {
    int written = 0;
    // The count goes out ahead of the entries, so a mismatch shows only at the end, when the bytes
    // are already in the stream. With three entries, one of them deleted, it must be 2.
    out << count;
    for (const _PBackGoundInfo& entry : entries) {
        if (entry.deleted) continue;
        out.WriteUnitString(entry.name) << entry.anchor << entry.parallax.x << entry.parallax.y << entry.area;
        out << entry.cellWidth << entry.cellHeight << entry.pictures.Columns() << entry.pictures.Rows();
        entry.pictures.WriteCells(out << entry.repeatX << entry.repeatY);
        ++written;
    }
    if (written != count) throw XMarshal::Exception();
}

bool PMap::Init(int width, int height) {
    // The ground checks the size first, so a refused one leaves the map's own sides as they were.
    if (!ground.Init(width, height)) return false;
    mWidth = width;
    mHeight = height;
    return true;
}

void PMap::unmarshal(const XIStream& in) {
    MapStream::ExpectMagic(in, kMagic, "rmap");
    in >> mVersion >> mWidth >> mHeight;
    // Set for old versions too, or the flags of a map read earlier into this object would stay.
    flags = mVersion >= kFirstVersionWithFlags ? in.pop_byte_32() : 0;
    ground.unmarshal(in, mVersion, mWidth, mHeight);
    waterAreas.unmarshal(in);
    // The tables follow each other in the order of MAP_OBJ_TYPE.
    for (Table& table : objects) table.unmarshal(in, mVersion);
    transObjs.unmarshal(in);
    timeEffects.unmarshal(in);
    masks.unmarshal(in, mVersion);
    triggers.unmarshal(in);
    backgrounds.unmarshal(in);
}

void PMap::marshal(XOStream& out) const {
    // Writes the newest version, whatever mVersion says, because the parts below write only that
    // layout.
    out.push_byte(kMagic.data(), kMagic.size()) << kNewestVersion << mWidth << mHeight << flags;
    ground.marshal(out);
    waterAreas.marshal(out);
    for (const Table& table : objects) table.marshal(out);
    transObjs.marshal(out);
    timeEffects.marshal(out);
    masks.marshal(out);
    triggers.marshal(out);
    backgrounds.marshal(out);
}

uint16_t PMap::GetSmlTileData(int layer, int x, int y) const {
    return HasLayer(ground.smallTiles, layer) ? ground.smallTiles[layer].Get(x, y) : 0;
}

// The layer test has to come first, since it keeps the array from being indexed out of range.
bool PMap::SetSmlTileData(int layer, int x, int y, uint16_t tile) {
    return HasLayer(ground.smallTiles, layer) && ground.smallTiles[layer].Set(x, y, tile);
}

SubMap::BiggerTileType PMap::GetMidTileData(int layer, int x, int y) const {
    return HasLayer(ground.midTiles, layer) ? ground.midTiles[layer].Get(x, y) : SubMap::PGround::BIGGER_TILE_NULL;
}

bool PMap::SetMidTileData(int layer, int x, int y, SubMap::BiggerTileType tile) {
    return HasLayer(ground.midTiles, layer) && ground.midTiles[layer].Set(x, y, tile);
}

}  // namespace Zandrel
