/*
 * Brings the framework up and down in a fixed order. Create registers the kinds, makes the game,
 * hands it to the mesh caches and attack effects, and makes the camera last; Destroy takes camera,
 * game and facade down in that order. A second Create needs a Destroy first, since GGame asserts
 * that it is the only one.
 */
#include "framework/game/GGlobal.h"

#include "framework/async/GAssetDependencies.h"
#include "framework/camera/GCamera.h"
#include "framework/game/GGame.h"
#include "framework/game/GGameFramework.h"
#include "fx/asset/MAssetGroupData.h"
#include "fx/attack/RegisterAttackEffects.h"
#include "fx/collision/MCollisionSpriteWrapper.h"
#include "fx/effect/MAssetLightData.h"
#include "fx/kinds/EffectKinds.h"
#include "fx/mesh/MAssetAnimationMeshData.h"
#include "fx/particles/MAssetParticleData.h"
#include "fx/sprite/SpriteAssetKinds.h"
#include "mesh/animation/MAnimDataTSR.h"
#include "mesh/animation/MAnimMovement.h"
#include "mesh/animation/MLightAnimation.h"
#include "mesh/app/RegisterMeshCaches.h"
#include "mesh/debug/MConvexRender.h"
#include "mesh/skeleton/MSkeleton.h"
#include "mesh/skeleton/MSkeletonAnimData.h"
#include "scene/audio/MAssetAudioData.h"
#include "scene/material/MMaterialAnimation.h"
#include "scene/material/MMaterialColorAnimation.h"

namespace Fennibar {

// The collision roles' frame clock and node placer come with the 3D application (MGameApp).
void GGlobal::RegisterKinds() {
    RegisterTSRAnimationData();
    RegisterSkeletonAnimationData();
    RegisterLightAnimationData();
    RegisterMaterialAnimationData();
    RegisterMovementAnimationData();
    RegisterMaterialColorAnimationData();
    RegisterAudioAssetData();
    RegisterEffectAssetData();
    RegisterEffectKinds();
    RegisterLightAndAudioElements();
    RegisterParticleAssets();
    RegisterAnimationMeshAssetData();
    RegisterSpriteAssetKinds();
    RegisterSpriteCollisionWrapper();
    RegisterAssetDependencies();
    RegisterShapeDrawer();
    RegisterBoneLink();
}

GGame* GGlobal::mGame = nullptr;
GCamera* GGlobal::mCamera = nullptr;
GGameFramework* GGlobal::mInterface = nullptr;

bool GGlobal::Create() {
    RegisterKinds();
    mGame = new GGame;
    RegisterMeshCaches(*mGame);
    RegisterAttackEffects(*mGame);
    mCamera = new GCamera;
    return mCamera != nullptr;
}

void GGlobal::Destroy() {
    // Released while the game still exists, before the application shuts down in GGame's
    // destructor.
    MConvexRender::GetInstance().Release();
    delete mCamera;
    // Each pointer is cleared after its delete, so a repeated Destroy deletes only nulls.
    mCamera = nullptr;
    delete mGame;
    mGame = nullptr;
    delete mInterface;
    mInterface = nullptr;
}

IGameFramework* GGlobal::GetInterface() {
    // Destroy deletes this object too, so a pointer fetched earlier is then dead and the next call
    // makes a new facade.
    if (!mInterface) mInterface = new GGameFramework;
    return mInterface;
}

bool GGlobal::Initialize(int, const MString&, const MString&, const CVector<MString>&) {
    return true;
}

}  // namespace Fennibar
