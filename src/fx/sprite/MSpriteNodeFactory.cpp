#include "fx/sprite/MSpriteNodeFactory.h"

#include "base/log/MAssert.h"
#include "fx/sprite/MAssetSpriteModelData.h"
#include "mesh/skeleton/MSkeletonTmpl.h"
#include "render/AppSettings.h"
#include "scene/audio/MAudioSource.h"
#include "scene/audio/MAudioSourceNode.h"
#include "scene/nodes/MSceneNodeFactory.h"

namespace Fennibar {
namespace {

/// The audio type of the sounds that hang on characters.
constexpr int kEffectSound = 1;

/// The rotation of pitch (x), yaw (y) and roll (z) with the translation in the fourth row.
MMatrix PlacementOf(const MVector3& rotation, const MVector3& position) {
    MMatrix m;
    MatrixRotationYawPitchRoll(m, rotation.y, rotation.x, rotation.z);
    m.m[3][0] = position.x;
    m.m[3][1] = position.y;
    m.m[3][2] = position.z;
    return m;
}

void SelectIfSprite(const MModelNodePtr& node, const MCString& action) {
    if (node->GetNodeType() == SNT_Sprite) static_cast<MSpriteNode&>(*node).SelectAction(action);
}

}  // namespace

MSpriteNodePtr MSpriteNodeFactory::CreateSpriteNode(const MString& name, const MString& skeletonFile) {
    MSkeletonTmplPtr tmpl;
    if (!MSkeletonTmplResManager::GetInstance()->CreateOrRetrieve(skeletonFile, tmpl) || !tmpl) return {};
    const MSkeletonPtr skeleton = MSkeletonTmpl::SCreateSkeletonInstance(tmpl);
    MAssert(skeleton, "no skeleton instance of %s", skeletonFile.c_str());

    const MSafeRefCountPtr<MAssetSpriteModelData> asset(new MAssetSpriteModelData);
    asset->SetSkeletonFile(skeletonFile);
    asset->SetUseSkeleton(true);
    MVector<MSkeleton::ActionDescription> actions;
    skeleton->GetActionList(actions);
    for (const auto& action : actions) {
        SSquenceCombineAction combined;
        combined.mName = action.mName;
        combined.mSteps.emplace_back().mBaseAction = action.mName;
        asset->AddCombineAction(combined);
    }
    return StaticPointerCast<MSpriteNode>(IMAssetData::SCreateModelNode(asset, name));
}

MModelNodePtr MSpriteNodeFactory::CreateModelNode(const SFixedHangingObject& object, MMatrix& offset) {
    MModelNodePtr node = IMAssetData::SCreateModelNode(object.mAsset, MSceneNode::NextName());
    if (!node) return node;
    if (object.mAnimate) {
        SelectIfSprite(node, object.mAction);
        node->SetPlaySpeed(object.mSpeed);
        node->SetRepeatTime(IMAnimationController::kEndless);
        node->Play();
    }
    offset = PlacementOf(object.mRotation, object.mPosition);
    return node;
}

MModelNodePtr MSpriteNodeFactory::CreateModelNode(const SVariableHangingObject& object, MMatrix& offset) {
    // Of the variable record: the asset, its action (third name), speed (first), repeat (third value), position and
    // rotation (the two vectors), and whether it is animated (the last value).
    MModelNodePtr node = IMAssetData::SCreateModelNode(object.mAsset, MSceneNode::NextName());
    if (!node) return node;
    if (object.mLast) {
        SelectIfSprite(node, object.mThirdName);
        node->SetPlaySpeed(object.mFirst);
        node->SetRepeatTime(object.mThird);
    }
    offset = PlacementOf(object.mSecondVector, object.mFirstVector);
    return node;
}

MModelNodePtr MSpriteNodeFactory::CreateModelNode(const SHangingObject& object, MMatrix& offset) {
    const MString name = MSceneNode::NextName();
    MModelNodePtr node;
    if (object.mIsSound) {
        const MAudioSourceNodePtr sound =
            MSceneNodeFactory::CreateAudioSourceNode(name, object.mFile, gSAppSettings.mEffectAudio, kEffectSound);
        sound->GetAudioSource()->SetVolume(object.mVolume);
        sound->GetAudioSource()->SetRange(object.mMinDistance, object.mMaxDistance);
        // A sound that fades with its object also restarts and stops with it.
        sound->SetFollowPlayback(object.mFadeOutTime != 0);
        node = sound;
    } else {
        node = IMAssetData::SCreateModelNode(object.mFile, name);
    }
    if (!node) return node;
    if (object.mPlayAction) {
        SelectIfSprite(node, object.mAction);
        node->SetPlaySpeed(object.mPlaySpeed);
        node->SetRepeatTime(object.mRepeat);
    }
    node->SetVertexColorMask(object.mColorMask, true);
    MMatrix scale;
    scale.m[0][0] = object.mScale.x;
    scale.m[1][1] = object.mScale.y;
    scale.m[2][2] = object.mScale.z;
    MatrixMultiply(offset, scale, PlacementOf(object.mRotation, object.mTranslation));
    return node;
}

}  // namespace Fennibar
