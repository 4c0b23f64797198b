#pragma once

#include <map>

#include "world/map/Distort.h"
#include "world/map/LkoTree.h"
#include "world/map/RegionMap.h"
#include "world/map/format/PMap.h"
#include "world/map/format/PPathMap.h"

namespace Zandrel {

/// Turns a map file into the records of a RegionMap, a step at a time so that progress can be reported between them.
/// Tiles and files that are missing are logged and left out. A step throws XMarshal::Exception once the file has
/// asked for more records than any real map has.
class RegionBuilder {
public:
    RegionBuilder(EngineBase* engine, const PMap& file, RegionMap& map) : mEngine(engine), mFile(file), mMap(map) {}

    /// Comes first.
    void LoadBaseInfo();
    void LoadGround(const SubMap::PPathMap& tiles);
    /// Reads the files of elements, linked objects and distortion objects, ahead of the steps that place them.
    void LoadElementPicMap();
    void LoadElements();
    /// Also the triggers.
    void LoadEffects();
    void LoadWaterArea();
    void LoadLinkedObjs();
    void LoadDistortObjs();
    void LoadBackGround();

private:
    /// The pictures of tile numbers; null for a tile that has none.
    using TileCache = std::unordered_map<uint16_t, PicResrc*>;

    void LoadTiles(const SubMap::PPathMap& table, TILE_SIZE_TYPE size, const Grid<uint16_t>& tiles, int list);
    PicResrc* FindTile(const SubMap::PPathMap& table, TILE_SIZE_TYPE size, uint16_t tile);
    void ColorTile(Region::PicEle& tile, int x, int y) const;

    const LoadingPicResrc* LoadImg(const std::string& path);
    const LoadingPicResrc* FindElement(unsigned fileId) const;
    bool LightMatches(const PDistortionObject& distortion, const std::string& path);
    void PlaceElement(int layer, const SubMap::ObjInfo& object, const LoadingPicResrc& image);
    void LoadTriggers();
    std::vector<DistortImgInfo> PlaceDistortPictures(const LoadingPicResrc& image, const CPOINT& origin);
    void PlaceBackground(const SubMap::_PBackGoundInfo& entry, const PImg& first);

    PicResrc* UsePicture(const std::string& path);
    /// The region of a rectangle's centre, for one more record.
    RegionInfo& RegionOf(const CRECT& rect);
    template <class Visit>
    void ForEachRegionOf(const CRECT& rect, Visit visit);
    CPOINT CellOf(const CPOINT& point) const;
    void CountRecords(int64_t count);

    EngineBase* mEngine;
    const PMap& mFile;
    RegionMap& mMap;
    int64_t mRecordCount = 0;

    std::array<TileCache, TILE_SIZE_COUNT> mTiles;
    std::map<std::string, LoadingPicResrc> mImages;  ///< By path.
    // By file id.
    std::map<unsigned, const LoadingPicResrc*> mElements;
    std::map<unsigned, PLinkedObject> mLinkedObjects;
    std::map<unsigned, PDistortionObject> mDistortions;
};

}  // namespace Zandrel
