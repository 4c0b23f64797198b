/*
 * Routes nodes to the per-kind registries that derived managers implement, and keeps what all
 * kinds share in step with them: the root map, the space and the in-scene flag. AddSceneNode
 * registers first, updates the rest only on success and then descends to the children;
 * RmvSceneNodeFromRenderList takes this back, and RmvSceneNode also unlinks. AsyncRmvSceneNode
 * defers that removal through a queued task.
 */
#include "scene/manager/IMSceneManager.h"

#include "base/log/MAssert.h"
#include "scene/audio/MAudioSourceNode.h"
#include "scene/camera/MCameraNode.h"
#include "scene/clip/MClipManager.h"
#include "scene/lights/MLightNode.h"
#include "scene/manager/MSpaceWrapperNode.h"
#include "scene/nodes/MModelNode.h"
#include "scene/tasks/MTaskQueue.h"

namespace Fennibar {

IMSceneManager* IMSceneManager::spSceneManager = nullptr;
MTaskQueue* IMSceneManager::spMainThreadQueue = nullptr;

namespace {

constexpr unsigned kRemovalPriority = 2;

LightDataPtr DefaultMainLight() {
    LightDataPtr light = MakeDirectionalLight({1, 1, 1, 0.5f}, {0, -1, 0});
    light->mRange = 0;
    light->mFalloff = 0;
    light->mAttenuation[0] = 0;
    return light;
}

// Kinds that only ever exist inside other nodes or are no nodes of their own: registering one is a mistake.
bool IsNeverRegistered(int type) {
    return type == 2 || type == 3 || type == 6 || type == 25 || type == 32 || type > SNT_AudioListener;
}

}  // namespace

IMSceneManager::IMSceneManager()
    : mMainLight(DefaultMainLight()),
      mAmbientLight(MakeAmbientLight({0, 0, 0, 1})),
      mMainLight2(DefaultMainLight()),
      mAmbientLight2(MakeAmbientLight({0, 0, 0, 1})) {
    MAssert(!spSceneManager, "IMSceneManager: another scene manager exists");
    spSceneManager = this;
}

IMSceneManager::~IMSceneManager() {
    // Cleared before the roots are let go, so node destructors that run from here do not find a
    // half-destroyed manager as the current one.
    if (spSceneManager == this) spSceneManager = nullptr;
    ClearRootNodes();
}

void IMSceneManager::GetVisibleSceneNode(const MMatrix& view, const MMatrix& projection, MVector<MModelNodePtr>& out) {
    GetVisibleSceneNode(view, projection, out, MNoFilter());
}

void IMSceneManager::RemoveAllNodes() {
    ClearRootNodes();
}

void IMSceneManager::SetRootNode(const MSceneNodePtr& node) {
    // The name is the key, so EraseRootNode has to be given the same name the node had here.
    mRootNodes[node->GetName()] = node;
    RootNodesChanged();
}

void IMSceneManager::EraseRootNode(const MString& name) {
    // A name that is not in the map changes nothing, so the update's copy stays valid.
    if (mRootNodes.erase(name) != 0) RootNodesChanged();
}

void IMSceneManager::ClearRootNodes() {
    mRootNodes.clear();
    RootNodesChanged();
}

void IMSceneManager::RootNodesChanged() {
    // The copy is stale at once, but it is emptied only when no walk is running: clearing it
    // during one would pull the vector from under the loop.
    mRootWalkCurrent = false;
    if (!mWalkingRoots) mRootWalk.clear();
}

bool IMSceneManager::AddSceneNode(const MSceneNodePtr& node, int spaceId) {
    MAssert(node, "IMSceneManager::AddSceneNode: no node");
    const int type = node->GetNodeType();
    bool added = false;
    switch (type) {
        case SNT_Camera: added = AddCameraNode(StaticPointerCast<MCameraNode>(node)); break;
        case SNT_Light: {
            // A light is filed under its space as it is added, so it must be in the space it is added to by then,
            // or its removal would look for it in the wrong one.
            const int oldSpace = node->GetSpaceId();
            node->SetSpaceId(spaceId);
            added = AddLightNode(StaticPointerCast<MLightNode>(node));
            // A refused light gets its former space back, so the failed call leaves it as it was.
            if (!added) node->SetSpaceId(oldSpace);
            break;
        }
        case SNT_SpaceWrapper: added = AddSpaceWrapperNode(StaticPointerCast<MSpaceWrapperNode>(node)); break;
        case SNT_SkinMesh:
        case SNT_ParticleEmitter: return false;
        case SNT_AudioSource: added = AddAudioSourceNode(StaticPointerCast<MAudioSourceNode>(node)); break;
        case SNT_AudioListener: added = AddAudioListenerNode(StaticPointerCast<MAudioListenerNode>(node)); break;
        default: {
            MAssert(!IsNeverRegistered(type), "IMSceneManager::AddSceneNode: nodes of type %d are not registered",
                    type);
            const MModelNodePtr model = StaticPointerCast<MModelNode>(node);
            added = AddModelNode(model);
            if (added) {
                // A space id that finds no space is not an error: the model stays registered and
                // simply enters none.
                if (const MSpacePtr space = MClipManager::GetInstance().GetSpace(spaceId)) space->AddNode(model.Get());
            }
        }
    }
    // On refusal the flag, the hook, the root map and the children are all left untouched.
    if (!added) return false;
    // Space and flag are set before the hook, so OnAddToSceneManager meets a node that already
    // counts as in the scene.
    node->SetSpaceId(spaceId);
    node->SetInScene(true);
    node->OnAddToSceneManager(this);
    // Only parentless nodes become roots; the others are reached through their parents.
    if (!node->GetParent()) SetRootNode(node);
    node->AddChildrenToSceneManager(this);
    return true;
}

bool IMSceneManager::RmvSceneNodeFromRenderList(const MSceneNodePtr& node) {
    if (!node) return false;
    // The hook runs first, while the node still has its registration, space and in-scene flag.
    node->OnRmvFromSceneManager(this);
    const int type = node->GetNodeType();
    bool removed = false;
    switch (type) {
        case SNT_Camera: removed = RmvCameraNode(StaticPointerCast<MCameraNode>(node)); break;
        case SNT_Light: removed = RmvLightNode(StaticPointerCast<MLightNode>(node)); break;
        case SNT_SpaceWrapper: removed = RmvSpaceWrapperNode(StaticPointerCast<MSpaceWrapperNode>(node)); break;
        case SNT_AudioSource: removed = RmvAudioSourceNode(StaticPointerCast<MAudioSourceNode>(node)); break;
        case SNT_AudioListener: removed = RmvAudioListenerNode(StaticPointerCast<MAudioListenerNode>(node)); break;
        default: {
            MAssert(!IsNeverRegistered(type) && type != SNT_SkinMesh && type != SNT_ParticleEmitter,
                    "IMSceneManager::RmvSceneNodeFromRenderList: nodes of type %d are not registered", type);
            const MModelNodePtr model = StaticPointerCast<MModelNode>(node);
            removed = RmvModelNode(model);
            // Renders and space membership are dropped only if the registry really held the model.
            // A space id of -1 means it is in no space.
            if (removed) {
                model->RmvAllNodeRender();
                if (node->GetSpaceId() != -1) {
                    if (const MSpacePtr space = MClipManager::GetInstance().GetSpace(node->GetSpaceId())) {
                        space->RemoveNode(model.Get());
                    }
                }
            }
        }
    }
    // From here on the steps run whatever the registry answered; that answer only decides the
    // return value.
    if (!node->GetParent()) EraseRootNode(node->GetName());
    node->SetInScene(false);
    node->RmvChildrenFromSceneManager(this);
    return removed;
}

bool IMSceneManager::RmvSceneNode(const MSceneNodePtr& node) {
    if (!node) return false;
    const MSceneNodePtr keep = node;  // the registries may hold the last other reference
    // The order matters: the node is unlinked only after a successful removal, so a false from the
    // first call leaves its links in place.
    return RmvSceneNodeFromRenderList(keep) && UnlinkSceneNode(keep);
}

bool IMSceneManager::AsyncRmvSceneNode(const MSceneNodePtr& node) {
    if (!spMainThreadQueue) return false;
    auto* task = new RmvSceneNodeTask(node);
    // An accepted task belongs to the queue; a refused one is still owned here and has to be
    // deleted.
    if (spMainThreadQueue->AddTask(task)) return true;
    delete task;
    return false;
}

void IMSceneManager::CreateCollision() {
    // Walks a copy of the map, so a root added or erased during the calls cannot invalidate the
    // loop, and the copy's references keep the roots alive meanwhile.
    for (const auto& [name, root] : MHashMap<MString, MSceneNodePtr>(mRootNodes)) {
        // The static_cast below relies on this check of the macro type.
        if (root->GetMacroType() != SNMT_Model) continue;
        auto& model = static_cast<MModelNode&>(*root);
        model.CreateCollision();
        MVector<MModelNodePtr> descendants;
        model.GetAllChildModelNode(descendants);
        for (const auto& d : descendants) d->CreateCollision();
    }
}

void IMSceneManager::RemoveCollision() {
    // Loops over a copy for the same reason as CreateCollision, and visits the same nodes: each
    // model root, then its model descendants.
    for (const auto& [name, root] : MHashMap<MString, MSceneNodePtr>(mRootNodes)) {
        if (root->GetMacroType() != SNMT_Model) continue;
        auto& model = static_cast<MModelNode&>(*root);
        model.RemoveCollision();
        MVector<MModelNodePtr> descendants;
        model.GetAllChildModelNode(descendants);
        for (const auto& d : descendants) d->RemoveCollision();
    }
}

RmvSceneNodeTask::RmvSceneNodeTask(MSceneNodePtr node)
    : IMTask(MThreadPool::kMainThread, kRemovalPriority), mNode(std::move(node)) {}

void RmvSceneNodeTask::Do() {
    // The manager is looked up when the task runs, not when it was queued. If none exists by then,
    // the removal is dropped and the task merely releases its reference when destroyed.
    if (IMSceneManager::spSceneManager) IMSceneManager::spSceneManager->RmvSceneNode(mNode);
}

}  // namespace Fennibar
