#pragma once

#include "scene/asset/IMAssetData.h"

namespace Fennibar {

/// The asset type codes of the files. 0 to 15 and 70 to 72 are effect elements, the rest whole assets.
enum EAssetType : IMAssetData::Type {
    kAssetGroup = 0,
    kAssetParticle = 1,
    kAssetRibbon = 2,
    kAssetTrail = 4,
    kAsset2DPlane = 5,
    kAsset3DPlane = 7,
    kAssetParaboloid = 8,
    kAssetRing = 9,
    kAssetSubEffect = 10,
    kAssetLight = 11,
    kAsset3DGrid = 12,
    kAssetGrid3D = 13,
    kAssetEffectAudio = 14,
    kAssetEffectSprite = 15,
    kAssetSpriteModel = 64,
    kAssetAnimationMesh = 66,
    kAssetSkinMesh = 67,
    kAssetAudio = 68,
    kAssetModelGroup = 69,
    kAssetMotionBlur = 70,
    kAssetCameraShake = 71,
    kAssetScreenPlane = 72,
};

/// Makes the empty asset of a type code, for the asset-file reader to fill. The kinds live in the modules above the
/// scene; each enters its creators at start-up, before any file is read, and from then on any thread may create.
class MAssetDataFactory {
public:
    /// A new asset with its kind's defaults, carrying the type; the caller owns it.
    using Creator = IMAssetData* (*)(IMAssetData::Type type);

    /// A new asset of the code's kind, owned by the caller. Raises the engine assertion, and makes nothing, for a code
    /// that no kind has (3, 6, 16 to 63, 65, above 72) and for one whose kind has not been entered.
    static IMAssetData* CreateAssetData(IMAssetData::Type type);

    /// Enters the kind of a code; null takes it out again. Answers the creator it replaces. Asserts for a code that no
    /// kind has.
    static Creator SetCreator(IMAssetData::Type type, Creator creator);
    /// Whether the code is one of EAssetType.
    static bool IsAssetType(IMAssetData::Type type);
};

}  // namespace Fennibar
