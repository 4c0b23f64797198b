/*
 * Maps an asset type code to the function that makes its kind. A fixed list says which codes
 * exist, and a table indexed by code holds the creators; creating and entering both check the list
 * before touching the table.
 */
#include "scene/asset/MAssetDataFactory.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>

#include "base/log/MAssert.h"

namespace Fennibar {
namespace {

constexpr std::array kAssetTypes{
    kAssetGroup,       kAssetParticle,     kAssetRibbon,      kAssetTrail,         kAsset2DPlane,  kAsset3DPlane,
    kAssetParaboloid,  kAssetRing,         kAssetSubEffect,   kAssetLight,         kAsset3DGrid,   kAssetGrid3D,
    kAssetEffectAudio, kAssetEffectSprite, kAssetSpriteModel, kAssetAnimationMesh, kAssetSkinMesh, kAssetAudio,
    kAssetModelGroup,  kAssetMotionBlur,   kAssetCameraShake, kAssetScreenPlane,
};

// Must stay the largest listed code, because it sizes the table below: 72 gives 73 slots, and the
// gaps between codes simply stay null.
constexpr IMAssetData::Type kLastAssetType = kAssetScreenPlane;

std::array<std::atomic<MAssetDataFactory::Creator>, kLastAssetType + 1> gCreators{};

}  // namespace

IMAssetData* MAssetDataFactory::CreateAssetData(IMAssetData::Type type) {
    MAssert(IsAssetType(type));
    // Pairs with the exchange in SetCreator: a thread that sees a creator also sees what was
    // written before it was entered.
    const Creator creator = gCreators[type].load(std::memory_order_acquire);
    MAssert(creator, "assets of type %u are not available", type);
    std::unique_ptr<IMAssetData> asset(creator(type));
    MAssert(asset && asset->GetType() == type);
    return asset.release();
}

MAssetDataFactory::Creator MAssetDataFactory::SetCreator(IMAssetData::Type type, Creator creator) {
    MAssert(IsAssetType(type), "no asset of type %u", type);
    return gCreators[type].exchange(creator, std::memory_order_acq_rel);
}

bool MAssetDataFactory::IsAssetType(IMAssetData::Type type) {
    return std::find(kAssetTypes.begin(), kAssetTypes.end(), type) != kAssetTypes.end();
}

}  // namespace Fennibar
