/*
 * Gathers what the view shows of the map into lists that can be drawn without walking the map
 * again. Rebuild collects the regions around the view, then fills the ground, object and depth
 * lists from them, with mView and mScale as shared input. Across these steps mMissing notes
 * whether something in view was not loaded, which decides the result. Entries of the depth lists
 * get their sort base here but are not put in order.
 */
#include "world/view/ViewLists.h"

#include "world/effects/IEffect.h"
#include "world/map/Coordinates.h"
#include "world/map/Distort.h"
#include "world/map/LkoTree.h"
#include "world/map/Map.h"

namespace Zandrel {

std::optional<SortBaseRectType> SortBaseOf(IEffect& effect, const CPOINT& location) {
    constexpr int kBoundingMargin = 20;
    QVBase base = kDefaultBase;
    if (!effect.GetBase(base)) return {};
    // The bounding box is relative to the effect, so it is moved to this origin before the margin
    // is added.
    const CPOINT origin = Bounded(location);
    return SortBaseAt(origin, base.left, base.right,
                      Grown(Bounded(effect.GetRelBouningBox()) + origin, kBoundingMargin));
}

void ViewLists::ClearCache() {
    regions.clear();
    for (auto& list : pictures) list.clear();
    for (auto& list : sorted) list.clear();
}

bool ViewLists::Rebuild(Map& map, const CRECT& view, float scale) {
    ClearCache();
    mView = view;
    mScale = scale;
    mMissing = false;

    // A picture is filed by its centre, so it may reach in from the next region.
    const CRECT cells = map.GetRegionsAround(view, 1);
    for (int y = cells.top; y < cells.bottom; ++y) {
        for (int x = cells.left; x < cells.right; ++x) regions.push_back(&map.GetRegions().At(x, y));
    }

    // The steps from here on walk the collected regions, so those must be complete by now.
    for (int list = 0; list < Region::kGroundListCount; ++list) AddGround(map, list);
    for (int list = Region::kGroundListCount; list < Region::kListCount; ++list) AddObjects(list);
    for (int list = 0; list < Region::kSortedLayerCount; ++list) {
        for (RegionInfo* region : regions) AddSorted(*region, list);
    }
    return !mMissing;
}

bool ViewLists::IsLoaded(const PicResrc& picture) {
    mMissing |= picture.handle == 0;
    return picture.handle != 0;
}

void ViewLists::AddGround(const Map& map, int list) {
    for (const RegionInfo* region : regions) {
        for (const Region::PicEle& tile : region->pictures[list]) {
            // The view test comes first: a picture outside the view must not reach IsLoaded, or it
            // would count as missing and make Rebuild return false.
            if (!tile.rect.IsCross(mView) || !IsLoaded(*tile.picture)) continue;
            pictures[list].push_back({.handle = tile.picture->handle,
                                      .screen = Scaled((tile.rect - mView.LeftTop()).ToFloat(), mScale),
                                      .colors = map.GetCornerColors(tile)});
        }
    }
    // The tiles of one layer never overlap, so they may be drawn picture by picture, in batches.
    std::sort(pictures[list].begin(), pictures[list].end(),
              [](const ViewPic& a, const ViewPic& b) { return a.handle < b.handle; });
}

// Gives just the part of a picture inside the view, with the matching part of its texture, or
// nothing when the two do not meet or the picture is not loaded.
std::optional<ViewPic> ViewLists::Cut(const PicResrc& picture, const CRECT& rect, QVCOLOR color) {
    CRECT visible;
    FRECT texture;
    if (!rect.Cut(mView, visible, texture) || !IsLoaded(picture)) return {};
    return ViewPic{picture.handle, Scaled(visible.ToFloat(), mScale), texture, {color, color, color, color}};
}

void ViewLists::AddObjects(int list) {
    for (const RegionInfo* region : regions) {
        for (const Region::PicEle& piece : region->pictures[list]) {
            if (const auto shown = Cut(*piece.picture, piece.rect, piece.color)) pictures[list].push_back(*shown);
        }
    }
}

void ViewLists::AddSorted(RegionInfo& region, int list) {
    for (const Region::PicEleWithBase& piece : region.sortedPictures[list]) {
        if (const auto shown = Cut(*piece.picture, piece.rect, piece.color)) {
            sorted[list].push_back({.id = piece.id, .base = *piece.base, .picture = *shown});
        }
    }

    const int layer = Region::kFirstSortedLayer + list;
    for (Region::EffectInfo& record : region.effects[layer]) {
        // Worked out once and kept in the record for later rebuilds, so a changed anchor takes
        // effect only after sortBase is reset. An effect without a base line is asked again at the
        // next rebuild and listed with a default record.
        if (!record.sortBase) record.sortBase = SortBaseOf(*record.effect, record.anchor);
        if (!record.rect.IsCross(mView)) continue;
        // An empty effect is still listed, but makes Rebuild report that something is missing.
        mMissing |= record.effect->GetPlayState() == QVES_EMPTY;
        sorted[list].push_back({record.effect->GetGUID(), record.sortBase.value_or(SortBaseRectType()), record.effect});
    }
    for (LkoTree* tree : region.trees[layer]) AddSortedObject(list, *tree);
    for (Distort* distort : region.distorts[layer]) AddSortedObject(list, *distort);
}

void ViewLists::AddSortedObject(int list, MapObject& object) {
    // An object held by several regions is listed once. Pieces of the map have a null drawable and
    // so never match.
    const auto isIt = [&](const VPic& listed) { return listed.drawable == &object; };
    if (object.GetRect().IsCross(mView) && std::none_of(sorted[list].begin(), sorted[list].end(), isIt)) {
        sorted[list].push_back({object.GetGUID(), object.GetSortBase(), &object});
    }
}

}  // namespace Zandrel
