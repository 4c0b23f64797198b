/*
 * Ties a light's presence in the scene to the playing state of its model node. InitNode builds the
 * light and links it below the node, Play registers it with the scene manager, and Stop takes it
 * off the render lists. The two child walks skip the light, so adding the node's children to a
 * scene does not light it early.
 */
#include "fx/effect/MLightModelNode.h"

#include <algorithm>

#include "base/log/MAssert.h"
#include "scene/manager/IMSceneManager.h"
#include "scene/nodes/MSceneNodeFactory.h"

namespace Fennibar {
namespace {

/// The attribute bits of a light model: not kept in the octree.
constexpr uint8_t kLightModelAttributes = 1u << 2;
constexpr uint8_t kLowAttributeBits = 7;

}  // namespace

MLightModelNode::MLightModelNode(const MString& name, MAssetEffectData* element, const SLightData* light)
    : MModelNode(name, SNT_LightModel), mElement(element), mLight(light) {
    MAssert(element && light, "light model %s without its element", name.c_str());
    // Replaces the low three bits and keeps the upper five: 0x13 becomes 0x14.
    SetAttributes(static_cast<uint8_t>((GetAttributes() & ~kLowAttributeBits) | kLightModelAttributes));
    InitNode();
}

MLightModelNode::~MLightModelNode() = default;

void MLightModelNode::InitNode() {
    Stop();
    mMeshAnimCtrls.clear();
    mMatlAnimCtrls.clear();
    mMaxAnimTime = mElement->CreateAnimationCtrl(this);
    SetRepeatTime(static_cast<int>(std::min<uint32_t>(mElement->mRepeatCount, MAssetEffectData::kEndlessRepeat)));
    // On a rebuild the earlier light is unlinked first, or the node would keep two. Stop above has
    // already taken it off the render lists while mLightNode still pointed to it.
    if (mLightNode) _RmvChild(MSceneNodePtr(mLightNode));
    mLightNode = MSceneNodeFactory::CreateLightNode(mName, *mLight);
    mLightNode->SetLocalTrans({0, 0, 0});
    mLightNode->_SetParent(this, false, nullptr, MMatrix::Identity);
    _AddChild(MSceneNodePtr(mLightNode));
}

void MLightModelNode::Play() {
    if (mLightNode && IMSceneManager::spSceneManager) IMSceneManager::spSceneManager->AddSceneNode(mLightNode, 0);
    MSceneNode::Play();
}

void MLightModelNode::Stop() {
    MSceneNode::Stop();
    if (mLightNode && IMSceneManager::spSceneManager && mLightNode->IsInScene()) {
        // Out of the render lists only: the light stays linked below this node for the next Play.
        IMSceneManager::spSceneManager->RmvSceneNodeFromRenderList(mLightNode);
    }
}

void MLightModelNode::AddChildrenToSceneManager(IMSceneManager* manager) {
    ForEachChild([&](const MSceneNodePtr& child) {
        if (child != MSceneNodePtr(mLightNode)) manager->AddSceneNode(child, 0);
    });
}

void MLightModelNode::RmvChildrenFromSceneManager(IMSceneManager* manager) {
    // Works on a copy of the child list, so a removal that changes the list cannot disturb the
    // loop.
    MVector<MSceneNodePtr> children;
    GetChildren(children);
    for (const MSceneNodePtr& child : children) {
        if (child != MSceneNodePtr(mLightNode)) manager->RmvSceneNode(child);
    }
}

}  // namespace Fennibar
