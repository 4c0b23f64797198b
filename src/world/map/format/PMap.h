#pragma once

#include "world/map/format/MapAreas.h"
#include "world/map/format/MapObjs.h"
#include "world/map/format/PGround.h"
#include "world/map/format/TimeOfDay.h"

namespace Zandrel {
namespace SubMap {

/// A grid of pictures behind the ground, which may scroll at its own pace.
struct _PBackGoundInfo {
    std::string name;
    CPOINT anchor;
    FPOINT parallax;  ///< How much of the view's movement it follows.
    CRECT area;       ///< It shows while the view overlaps this.
    int cellWidth = 0;
    int cellHeight = 0;
    bool repeatX = false;
    bool repeatY = false;
    Grid<unsigned> pictures;  ///< Keys of the element table's names; 0 is empty.
    bool deleted = false;     ///< Never written.
};

class PBackGround {
public:
    void ClearAll() { *this = {}; }

    void unmarshal(const XIStream& in);
    /// Throws when `count` is not the number of entries that are not deleted.
    void marshal(XOStream& out) const;

    std::vector<_PBackGoundInfo> entries;
    int count = 0;
};

}  // namespace SubMap

/// A map file, "map.rmp"; see docs/formats/maps.md. Reads every version and writes the newest.
class PMap : public PObject {
public:
    static constexpr unsigned kNewestVersion = 50;
    /// In `flags`: the night uses the second kind of colour balance.
    static constexpr unsigned kSecondNightEffect = 1;

    enum MAP_OBJ_TYPE : int { kElements, kEffects, kLinkedObjects, kDistortions, kObjectTypeCount };

    /// Gives the ground empty grids of a size in pixels, which must be whole small tiles.
    bool Init(int width, int height);
    bool Init() { return Init(mWidth, mHeight); }

    void unmarshal(const XIStream& in) override;
    void marshal(XOStream& out) const override;

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    /// Of the file that was read.
    unsigned GetVersion() const { return mVersion; }

    // Tiles by cell. Outside the grids and layers a tile reads as empty and cannot be set.
    uint16_t GetSmlTileData(int layer, int x, int y) const;
    bool SetSmlTileData(int layer, int x, int y, uint16_t tile);
    SubMap::BiggerTileType GetMidTileData(int layer, int x, int y) const;
    bool SetMidTileData(int layer, int x, int y, SubMap::BiggerTileType tile);
    SubMap::BiggerTileType GetBigTileData(int x, int y) const { return ground.bigTiles.Get(x, y); }
    bool SetBigTileData(int x, int y, SubMap::BiggerTileType tile) { return ground.bigTiles.Set(x, y, tile); }

    // False when there is no such layer or object.
    bool DeleteObj(MAP_OBJ_TYPE type, int layer, int index) { return objects.at(type).DeleteObj(layer, index); }
    bool ReAddObj(MAP_OBJ_TYPE type, int layer, int index) { return objects.at(type).ReAddObj(layer, index); }
    bool DestoryLastObj(MAP_OBJ_TYPE type, int layer) { return objects.at(type).DestoryLastObj(layer); }

    unsigned flags = 0;
    SubMap::PGround ground;
    SubMap::PWaterArea waterAreas;
    std::array<SubMap::MapObjs, kObjectTypeCount> objects{
        Table(Table::kNoAnchor | Table::kNoScale | Table::kNoRotation), Table(0),
        Table(Table::kNoScale | Table::kNoRotation), Table(Table::kNoScale | Table::kNoRotation)};
    SubMap::PTransObjs transObjs;
    SubMap::PTimeEffect timeEffects;
    SubMap::PMask masks;
    SubMap::PTriggerObjs triggers;
    SubMap::PBackGround backgrounds;

private:
    using Table = SubMap::MapObjs;

    unsigned mVersion = kNewestVersion;
    int mWidth = 0;
    int mHeight = 0;
};

}  // namespace Zandrel
