#include "fx/sprite/SpriteAssetKinds.h"

#include "fx/sprite/MAssetSkinMeshData.h"
#include "fx/sprite/MAssetSpriteModelData.h"
#include "scene/asset/MAssetDataFactory.h"

namespace Fennibar {

void RegisterSpriteAssetKinds() {
    MAssetDataFactory::SetCreator(kAssetSpriteModel,
                                  [](IMAssetData::Type) -> IMAssetData* { return new MAssetSpriteModelData; });
    MAssetDataFactory::SetCreator(kAssetSkinMesh,
                                  [](IMAssetData::Type) -> IMAssetData* { return new MAssetSkinMeshData; });
}

void UnregisterSpriteAssetKinds() {
    MAssetDataFactory::SetCreator(kAssetSpriteModel, nullptr);
    MAssetDataFactory::SetCreator(kAssetSkinMesh, nullptr);
}

}  // namespace Fennibar
