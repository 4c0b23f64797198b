/*
 * Gives the asset factory one creator function for groups and one for sub-effects, each returning
 * a new object to read into.
 */
#include "fx/asset/MAssetGroupData.h"
#include "fx/asset/MAssetSubEffectData.h"

namespace Fennibar {

void RegisterEffectAssetData() {
    MAssetDataFactory::SetCreator(kAssetGroup, [](IMAssetData::Type) -> IMAssetData* { return new MAssetGroupData; });
    MAssetDataFactory::SetCreator(kAssetSubEffect,
                                  [](IMAssetData::Type) -> IMAssetData* { return new MAssetSubEffectData; });
}

}  // namespace Fennibar
