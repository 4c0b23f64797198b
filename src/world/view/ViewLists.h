#pragma once

#include <array>
#include <vector>

#include "world/map/Region.h"

namespace Zandrel {

class ISprite;
class Map;
class MapObject;
class Renderable;

/// A piece of the map as it is drawn.
struct ViewPic {
    int handle = 0;
    FRECT screen;
    FRECT texture{0, 0, 1, 1};
    std::array<QVCOLOR, 4> colors;  ///< Of the corners.
};

/// Something that is sorted by depth: a drawable, or else a piece of the map.
struct VPic {
    unsigned id = 0;
    SortBaseRectType base;
    Renderable* drawable = nullptr;
    ISprite* sprite = nullptr;  ///< The drawable, if it is one.
    ViewPic picture = {};
};

/// The sort record of an effect that stands at `location`; none for one without a base line.
std::optional<SortBaseRectType> SortBaseOf(IEffect& effect, const CPOINT& location);

/// What the view shows of the map, ready to draw. It is rebuilt only when the view has changed, and points into the
/// map, so it must be cleared when that goes.
class ViewLists {
public:
    /// False when something was left out because it is not loaded yet.
    bool Rebuild(Map& map, const CRECT& view, float scale);
    void ClearCache();

    /// Those in and next to the view, row by row.
    std::vector<RegionInfo*> regions;
    /// By the regions' list index.
    std::array<std::vector<ViewPic>, Region::kListCount> pictures;
    std::array<std::vector<VPic>, Region::kSortedLayerCount> sorted;

private:
    void AddGround(const Map& map, int list);
    void AddObjects(int list);
    void AddSorted(RegionInfo& region, int list);
    void AddSortedObject(int list, MapObject& object);
    bool IsLoaded(const PicResrc& picture);
    std::optional<ViewPic> Cut(const PicResrc& picture, const CRECT& rect, QVCOLOR color);

    CRECT mView;
    float mScale = 1;
    bool mMissing = false;
};

}  // namespace Zandrel
