#pragma once

#include <deque>

#include "world/map/MapResources.h"
#include "world/map/Region.h"

namespace Zandrel {

class MapObject;

/// All that stands on a map, filed under square regions so that a view touches only what is near it. It owns the
/// objects and effects, and holds a reference to every picture. A RegionBuilder fills it.
class RegionMap {
public:
    explicit RegionMap(MapResources& resources);
    RegionMap(const RegionMap&) = delete;
    RegionMap& operator=(const RegionMap&) = delete;
    virtual ~RegionMap();

    /// In pixels.
    CPOINT GetSize() const { return mSize; }
    Grid<RegionInfo>& GetRegions() { return mRegions; }
    /// The regions that a view overlaps and `margin` more on every side, as far as there are any; in columns and rows.
    CRECT GetRegionsAround(const CRECT& view, int margin) const;

    const std::vector<Region::BackGoundInfo>& GetBackgrounds() const { return mBackgrounds; }
    const std::vector<std::vector<Region::TriggerInfo>>& GetTriggers() const { return mTriggers; }
    /// In the order that DrawPicture takes them.
    std::array<QVCOLOR, 4> GetCornerColors(const Region::PicEle& picture) const;

protected:
    MapResources& mResources;

private:
    friend class RegionBuilder;

    CPOINT mSize;
    Grid<RegionInfo> mRegions;
    Grid<uint32_t> mColors;
    std::vector<Region::BackGoundInfo> mBackgrounds;
    std::vector<std::vector<Region::TriggerInfo>> mTriggers;

    // What the regions point to.
    std::vector<PicResrc*> mPictures;  ///< Each entry holds one reference.
    std::deque<Region::OrgPicEleWithBase> mSortBases;
    std::deque<Region::TriggerObjInfo> mTriggerAreas;
    std::vector<std::unique_ptr<MapObject>> mObjects;
    std::vector<std::unique_ptr<IEffect>> mEffects;
};

}  // namespace Zandrel
