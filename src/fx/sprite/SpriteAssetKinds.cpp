#include "fx/sprite/SpriteAssetKinds.h"

#include "fx/sprite/MAssetModelGroupData.h"
#include "fx/sprite/MAssetSkinMeshData.h"
#include "fx/sprite/MAssetSpriteModelData.h"
#include "fx/sprite/MEffectSprite.h"
#include "scene/asset/MAssetDataFactory.h"

namespace Fennibar {

void RegisterSpriteAssetKinds() {
    MAssetDataFactory::SetCreator(kAssetSpriteModel,
                                  [](IMAssetData::Type) -> IMAssetData* { return new MAssetSpriteModelData; });
    MAssetDataFactory::SetCreator(kAssetSkinMesh,
                                  [](IMAssetData::Type) -> IMAssetData* { return new MAssetSkinMeshData; });
    MAssetDataFactory::SetCreator(kAssetModelGroup,
                                  [](IMAssetData::Type) -> IMAssetData* { return new MAssetModelGroupData; });
    MAssetDataFactory::SetCreator(kAssetEffectSprite,
                                  [](IMAssetData::Type) -> IMAssetData* { return new MAssetEffectSpriteData; });
}

void UnregisterSpriteAssetKinds() {
    MAssetDataFactory::SetCreator(kAssetSpriteModel, nullptr);
    MAssetDataFactory::SetCreator(kAssetSkinMesh, nullptr);
    MAssetDataFactory::SetCreator(kAssetModelGroup, nullptr);
    MAssetDataFactory::SetCreator(kAssetEffectSprite, nullptr);
}

}  // namespace Fennibar
