#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/XHardRef.h"
#include "engine/geometry/Color.h"
#include "engine/geometry/RectTopologyList.h"
#include "world/map/format/Grid.h"
#include "world/map/format/MapAreas.h"
#include "world/map/format/MapObjs.h"

namespace Zandrel {

class Distort;
class IEffect;
class LkoTree;
struct PicResrc;

/// The records that a map files under its regions. Rectangles are in world pixels, and all that the records point to
/// belongs to the map.
namespace Region {

struct LkoEle;

inline constexpr int kSize = 256;

// A region's picture lists: the ground's, then one for each object layer.
inline constexpr int kGroundListCount = 7;
inline constexpr int kListCount = kGroundListCount + SubMap::kObjectLayerCount;
/// Object layers from this one on lie above the water.
inline constexpr int kFirstUpperLayer = 2;
/// This layer and the next are sorted with the sprites.
inline constexpr int kFirstSortedLayer = 8;
inline constexpr int kSortedLayerCount = 2;

constexpr int ListOfLayer(int layer) {
    return kGroundListCount + layer;
}

/// A tile, or a piece of an element.
struct PicEle {
    CRECT rect;
    PicResrc* picture = nullptr;
    QVCOLOR color = kOpaqueWhite;
    /// For a small tile whose corners differ in colour: the map's colour vertex at its top left.
    std::optional<int> colorVertex = {};
};

/// What the pieces of one sorted element share.
using OrgPicEleWithBase = SortBaseRectType;

struct PicEleWithBase {
    CRECT rect;
    PicResrc* picture = nullptr;
    QVCOLOR color;
    const OrgPicEleWithBase* base = nullptr;
    unsigned id = 0;  ///< From the same series as the ids of sprites and effects.
};

struct EffectInfo {
    IEffect* effect = nullptr;
    CRECT rect;
    CPOINT anchor;
    /// Known once the effect has loaded.
    std::optional<SortBaseRectType> sortBase = {};
};

struct WaterArea {
    unsigned first = 0;
    unsigned second = 0;
    CRECT rect;
};

struct TriggerInfo {
    std::string effectName;
    SubMap::TriggerInfo values;
};

struct TriggerObjInfo {
    int trigger = 0;  ///< An index of the map's triggers.
    CRECT rect;
};

/// A grid of pictures behind the ground.
struct BackGoundInfo {
    /// Calls `visit(picture, rect)` for each cell with a picture that overlaps `clip` while the camera shows `view`.
    template <class Visit>
    void ForEachCell(const CRECT& view, const CRECT& clip, Visit visit) const {
        CPOINT origin;
        const CRECT range = FindCells(view, clip, origin);
        for (int y = range.top; y < range.bottom; ++y) {
            for (int x = range.left; x < range.right; ++x) {
                PicResrc* const picture = cells.At(x % cells.Columns(), y % cells.Rows());
                const CPOINT corner = origin + CPOINT(x * cellSize.x, y * cellSize.y);
                if (picture) visit(picture, CRECT(0, 0, cellSize.x, cellSize.y) + corner);
            }
        }
    }
    /// The cells, counted on past the grid where it repeats, and where cell (0, 0) of that count lies.
    CRECT FindCells(const CRECT& view, const CRECT& clip, CPOINT& origin) const;

    CPOINT anchor;
    FPOINT parallax;
    CRECT area;
    CPOINT cellSize;  ///< Positive.
    Grid<PicResrc*> cells;
    bool repeatX = false;
    bool repeatY = false;
};

}  // namespace Region

/// What lies in one square of a map. A picture or an effect is filed where its centre is, anything else wherever it
/// reaches.
struct RegionInfo {
    template <class T>
    using ByLayer = std::array<std::vector<T>, SubMap::kObjectLayerCount>;

    /// Layers 0 and 1 share the list of layer 0; those of the sorted layers stay empty.
    std::array<std::vector<Region::PicEle>, Region::kListCount> pictures;
    std::array<std::vector<Region::PicEleWithBase>, Region::kSortedLayerCount> sortedPictures;
    ByLayer<LkoTree*> trees;
    ByLayer<const Region::LkoEle*> treePictures;
    ByLayer<Distort*> distorts;
    std::vector<PicResrc*> distortPictures;
    ByLayer<Region::EffectInfo> effects;
    std::vector<const Region::TriggerObjInfo*> triggerAreas;
    std::vector<Region::WaterArea> waterAreas;
};

}  // namespace Zandrel
