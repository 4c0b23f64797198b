/*
 * Lets go of what a map holds when it is destroyed, and works out for drawing which regions a view
 * touches and which colors a picture's corners take.
 */
#include "world/map/RegionMap.h"

#include "world/effects/IEffect.h"
#include "world/map/MapObject.h"

namespace Zandrel {

RegionMap::RegionMap(MapResources& resources) : mResources(resources) {}

RegionMap::~RegionMap() {
    KeepSet<IEffect> effects;
    for (const auto& effect : mEffects) {
        effect->Stop();
        // mEffects still owns the effects here, as members are destroyed only after this body.
        effects.Insert(effect.get());
    }
    mResources.Release(mPictures, effects);
}

CRECT RegionMap::GetRegionsAround(const CRECT& view, int margin) const {
    // Right and bottom are exclusive: a view that ends at 2 * kSize has its last pixel in column
    // 1, and the + 1 makes the answer's edge 2, plus the margin.
    return {std::max(0, view.left / Region::kSize - margin), std::max(0, view.top / Region::kSize - margin),
            std::min(mRegions.Columns(), (view.right - 1) / Region::kSize + margin + 1),
            std::min(mRegions.Rows(), (view.bottom - 1) / Region::kSize + margin + 1)};
}

std::array<QVCOLOR, 4> RegionMap::GetCornerColors(const Region::PicEle& picture) const {
    if (!picture.colorVertex) return {picture.color, picture.color, picture.color, picture.color};
    // The index names the top left corner, so a row and a column must follow it.
    const uint32_t* const top = &mColors.Cells()[*picture.colorVertex];
    const uint32_t* const bottom = top + mColors.Columns();
    return {top[0], top[1], bottom[0], bottom[1]};
}

}  // namespace Zandrel
