#include "framework/game/GGlobal.h"

#include "framework/async/GAssetDependencies.h"
#include "framework/camera/GCamera.h"
#include "framework/game/GGame.h"
#include "fx/sprite/SpriteAssetKinds.h"
#include "mesh/animation/MAnimDataTSR.h"
#include "mesh/animation/MLightAnimation.h"
#include "mesh/skeleton/MSkeletonAnimData.h"
#include "scene/material/MMaterialAnimation.h"

namespace Fennibar {

void GGlobal::RegisterKinds() {
    RegisterTSRAnimationData();
    RegisterSkeletonAnimationData();
    RegisterLightAnimationData();
    RegisterMaterialAnimationData();
    RegisterSpriteAssetKinds();
    RegisterAssetDependencies();
}

GGame* GGlobal::mGame = nullptr;
GCamera* GGlobal::mCamera = nullptr;

bool GGlobal::Create() {
    RegisterKinds();
    mGame = new GGame;
    mCamera = new GCamera;
    return mCamera != nullptr;
}

void GGlobal::Destroy() {
    delete mCamera;
    mCamera = nullptr;
    delete mGame;
    mGame = nullptr;
}

bool GGlobal::Initialize(int, const MString&, const MString&, const CVector<MString>&) {
    return true;
}

}  // namespace Fennibar
