#include "framework/game/GGlobal.h"

#include "framework/async/GAssetDependencies.h"
#include "framework/game/GGame.h"
#include "fx/effect/MAssetLightData.h"
#include "fx/mesh/MAssetAnimationMeshData.h"
#include "fx/sprite/SpriteAssetKinds.h"
#include "mesh/animation/MAnimDataTSR.h"
#include "mesh/animation/MAnimMovement.h"
#include "mesh/animation/MLightAnimation.h"
#include "mesh/skeleton/MSkeletonAnimData.h"
#include "scene/audio/MAssetAudioData.h"
#include "scene/material/MMaterialAnimation.h"
#include "scene/material/MMaterialColorAnimation.h"

namespace Fennibar {
namespace {

/// Enters into the factories of the scene module the kinds that the modules above it define, before any file is read.
void EnterKinds() {
    RegisterTSRAnimationData();
    RegisterSkeletonAnimationData();
    RegisterLightAnimationData();
    RegisterMaterialAnimationData();
    RegisterMovementAnimationData();
    RegisterMaterialColorAnimationData();
    RegisterAudioAssetData();
    RegisterLightAndAudioElements();
    RegisterAnimationMeshAssetData();
    RegisterSpriteAssetKinds();
    RegisterAssetDependencies();
}

}  // namespace

GGame* GGlobal::mGame = nullptr;

bool GGlobal::Create() {
    EnterKinds();
    mGame = new GGame;
    return mGame != nullptr;
}

void GGlobal::Destroy() {
    delete mGame;
    mGame = nullptr;
}

bool GGlobal::Initialize(int, const MString&, const MString&, const CVector<MString>&) {
    return true;
}

}  // namespace Fennibar
