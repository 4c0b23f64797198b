/*
 * Keeps the registries of cameras, lights, audio nodes and space wrappers by name, links and
 * unlinks scene nodes, and drives the per-frame update from the root nodes. Adding and removing go
 * through shared name helpers; lights are also filed by space, and both light registries must
 * change together. Each link operation ends in one protected overload that takes the child out of
 * the root map, while unlinking an in-scene node puts it back, so the update walk starts from
 * parentless nodes. The walk runs over a cached copy of the root map, because listeners may change
 * the map while it is under way.
 */
#include "scene/manager/MCommonSceneManager.h"

#include <algorithm>

#include "base/log/MAssert.h"
#include "scene/audio/MAudioSourceNode.h"
#include "scene/camera/MCameraNode.h"
#include "scene/clip/MClipManager.h"
#include "scene/lights/MLightNode.h"
#include "scene/manager/MSpaceWrapperNode.h"
#include "scene/manager/SSceneSockets.h"
#include "scene/nodes/MModelNode.h"

namespace Fennibar {

namespace {

// Returns false for a null node and for a name already taken; emplace leaves the earlier entry in
// place, so a second node of the same name never replaces the first.
template <class Map, class Node>
bool InsertByName(Map& map, const Node& node) {
    return node && map.emplace(node->GetName(), node).second;
}

// The lookup goes by the node's current name alone, so a node has to keep its name for as long as
// it is registered. A null or unregistered node gives false.
template <class Map, class Node>
bool EraseByName(Map& map, const Node& node) {
    return node && map.erase(node->GetName()) > 0;
}

// An unknown name yields a default-constructed pointer, that is null, and adds nothing to the map.
template <class Map>
typename Map::mapped_type FindByName(const Map& map, const MString& name) {
    const auto found = map.find(name);
    return found == map.end() ? typename Map::mapped_type() : found->second;
}

}  // namespace

MCommonSceneManager::MCommonSceneManager() = default;

// RemoveAllNodes would not do here: by now the concrete manager is already destroyed and its
// RmvAllModelNode override can no longer be reached, so the maps are cleared directly.
MCommonSceneManager::~MCommonSceneManager() {
    mAudioSourceNodes.clear();
    mAudioListenerNodes.clear();
    mCameraNodes.clear();
    mLightNodes.clear();
    mLightsBySpace.clear();
    mSpaceWrapperNodes.clear();
}

// Walks a copy, so that RmvSceneNode may erase from the map itself without invalidating the
// iteration. The final clear drops whatever entries the removals left behind.
template <class Map>
static void RemoveEvery(IMSceneManager& manager, Map& map) {
    const Map copy = map;
    for (const auto& [name, node] : copy) manager.RmvSceneNode(node);
    map.clear();
}

bool MCommonSceneManager::AddCameraNode(const MCameraNodePtr& node) {
    return InsertByName(mCameraNodes, node);
}

bool MCommonSceneManager::RmvCameraNode(const MCameraNodePtr& node) {
    return EraseByName(mCameraNodes, node);
}

void MCommonSceneManager::RmvAllCameraNode() {
    RemoveEvery(*this, mCameraNodes);
}

MCameraNodePtr MCommonSceneManager::GetCameraNodeByName(const MString& name) {
    return FindByName(mCameraNodes, name);
}

// The name map decides first: a null light or a duplicate name returns before the space list is
// touched, so no light is filed there twice.
bool MCommonSceneManager::AddLightNode(const MLightNodePtr& node) {
    if (!node) return false;
    const uint32_t type = node->GetWorldLightData().mType;
    MAssert(type != LT_Ambient, "不允许添加动态环境光源，必须使用专用接口添加GetAmbientLight");
    MAssert(type != LT_Directional, "不允许添加动态直线光源，必须使用专用接口添加GetMainLight");
    if (!InsertByName(mLightNodes, node)) return false;
    mLightsBySpace[node->GetSpaceId()].push_back(node);
    return true;
}

// Erasing by name comes first, so an unregistered light returns false without reaching the assert
// or the fixed-pipeline release. The space list is found through the light's current space id,
// which must therefore be one that has been filed. A list that becomes empty stays in the map, so
// removing the last light of a space does not make a later lookup of that space fail.
bool MCommonSceneManager::RmvLightNode(const MLightNodePtr& node) {
    if (!EraseByName(mLightNodes, node)) return false;
    const auto space = mLightsBySpace.find(node->GetSpaceId());
    MAssert(space != mLightsBySpace.end(), "MCommonSceneManager::RmvLightNode: no lights filed in space %d",
            node->GetSpaceId());
    auto& lights = space->second;
    const auto found = std::find(lights.begin(), lights.end(), node);
    if (found != lights.end()) lights.erase(found);
    if (node->IsFixPipeLineLightEnabled()) node->ReleaseFixPipeLineLight();
    return true;
}

// The space lists are cleared last, because RmvLightNode asserts that the light's space is still
// present.
void MCommonSceneManager::RmvAllLightNode() {
    RemoveEvery(*this, mLightNodes);
    mLightsBySpace.clear();
}

MLightNodePtr MCommonSceneManager::GetLightNodeByName(const MString& name) {
    return FindByName(mLightNodes, name);
}

// Space -1 matches from either side: a light in -1 is returned for every query, and a query for -1
// returns every light. A query for 3 thus gets the lights of 3 and of -1. Results are appended;
// out is not cleared.
void MCommonSceneManager::GetAllLights(MVector<MLightNodePtr>& out, int spaceId) {
    for (const auto& [name, light] : mLightNodes) {
        if (light->GetSpaceId() == -1 || spaceId == -1 || light->GetSpaceId() == spaceId) out.push_back(light);
    }
}

// Returns just the lights filed under this exact id, so unlike GetAllLights it gives -1 no special
// meaning. The reference is to the live list, which changes as lights are added or removed; an
// unknown space gets a shared empty list.
const MVector<MLightNodePtr>& MCommonSceneManager::GetAuxiliaryLight(int spaceId) {
    static const MVector<MLightNodePtr> kNone;
    const auto found = mLightsBySpace.find(spaceId);
    return found == mLightsBySpace.end() ? kNone : found->second;
}

bool MCommonSceneManager::AddAudioSourceNode(const MAudioSourceNodePtr& node) {
    return InsertByName(mAudioSourceNodes, node);
}

bool MCommonSceneManager::RmvAudioSourceNode(const MAudioSourceNodePtr& node) {
    return EraseByName(mAudioSourceNodes, node);
}

bool MCommonSceneManager::AddAudioListenerNode(const MAudioListenerNodePtr& node) {
    return InsertByName(mAudioListenerNodes, node);
}

bool MCommonSceneManager::RmvAudioListenerNode(const MAudioListenerNodePtr& node) {
    return EraseByName(mAudioListenerNodes, node);
}

void MCommonSceneManager::RmvAllAudioSourceNode() {
    RemoveEvery(*this, mAudioSourceNodes);
}

void MCommonSceneManager::RmvAllAudioListenerNode() {
    RemoveEvery(*this, mAudioListenerNodes);
}

MAudioSourceNodePtr MCommonSceneManager::GetAudioSourceNodeByName(const MString& name) {
    return FindByName(mAudioSourceNodes, name);
}

MAudioListenerNodePtr MCommonSceneManager::GetAudioListenerNodeByName(const MString& name) {
    return FindByName(mAudioListenerNodes, name);
}

// Scans every registered source and appends the matches, leaving what out already holds.
void MCommonSceneManager::GetAudioSourceNodesByType(int type, MVector<MAudioSourceNodePtr>& out) {
    for (const auto& [name, node] : mAudioSourceNodes) {
        if (node->GetAudioType() == type) out.push_back(node);
    }
}

bool MCommonSceneManager::AddSpaceWrapperNode(const MSpaceWrapperNodePtr& node) {
    return InsertByName(mSpaceWrapperNodes, node);
}

MSpaceWrapperNodePtr MCommonSceneManager::GetSpaceWrapperNodeByName(const MString& name) {
    MAssert(!name.empty(), "MCommonSceneManager::GetSpaceWrapperNodeByName: no name");
    return FindByName(mSpaceWrapperNodes, name);
}

bool MCommonSceneManager::RmvSpaceWrapperNode(const MSpaceWrapperNodePtr& node) {
    return EraseByName(mSpaceWrapperNodes, node);
}

void MCommonSceneManager::RmvAllSpaceWrapperNode() {
    RemoveEvery(*this, mSpaceWrapperNodes);
}

// RmvAllModelNode is virtual and lands in the concrete manager, which owns the model nodes. A
// registry that an earlier step has already emptied costs nothing, since RemoveEvery then walks an
// empty copy.
void MCommonSceneManager::RemoveAllNodes() {
    IMSceneManager::RemoveAllNodes();
    RmvAllCameraNode();
    RmvAllLightNode();
    RmvAllModelNode();
    RmvAllSpaceWrapperNode();
    RmvAllAudioSourceNode();
    RmvAllAudioListenerNode();
}

void MCommonSceneManager::UpdateNodesByElapseTime(float dt) {
    UpdateRootNodes(dt);
}

// Tests the step from the previous to the current world position against the portals of the node's
// space. A node in space 2 that steps through a portal to 5 is taken out of 2, given id 5 and
// added to 5. Id -1 means the node is in no space and is not tracked.
void MCommonSceneManager::OnModelNodePosUpdated(MModelNode* node) {
    if (node->GetSpaceId() == -1) return;
    const MSpacePtr space = MClipManager::GetInstance().GetSpace(node->GetSpaceId());
    if (!space) return;
    int target = -1;
    if (space->CrossPortal(node->GetPrevWorldPos(), node->GetCurWorldPos(), target) && target != -1) {
        space->RemoveNode(node);
        node->SetSpaceId(target);
        if (const MSpacePtr entered = MClipManager::GetInstance().GetSpace(target)) entered->AddNode(node);
    }
}

bool MCommonSceneManager::LinkSceneNode(const MSceneNodePtr& child, MSceneNode* parent, bool keepWorld,
                                        const MMatrix& offset) {
    MAssert(child && parent && child->IsInScene() == parent->IsInScene(),
            "MCommonSceneManager::LinkSceneNode: needs a child and a parent both in the scene or both out");
    return LinkSceneNode(child, parent, keepWorld, nullptr, offset);
}

// The root entry has to go before _SetParent, since a null parent is what marks the child as a
// root. Both pointers are used unchecked, so the callers assert them first.
bool MCommonSceneManager::LinkSceneNode(const MSceneNodePtr& child, MSceneNode* parent, bool keepWorld, MBone* bone,
                                        const MMatrix& offset) {
    if (child->IsInScene() && !child->GetParent()) EraseRootNode(child->GetName());
    child->_SetParent(parent, keepWorld, bone, offset);
    parent->_AddChild(child);
    child->SetLocalDirty();
    return true;
}

// Both refusals come before anything is changed, so on false the child keeps its present parent.
bool MCommonSceneManager::LinkSceneNodeToBone(const MSceneNodePtr& child, MSceneNode* parent, bool keepWorld,
                                              const MCString& boneName, const MMatrix& offset) {
    MAssert(child && parent, "MCommonSceneManager::LinkSceneNodeToBone: needs a child and a parent");
    // Only these kinds carry skeletons.
    const int type = parent->GetNodeType();
    if (type != SNT_Sprite && type != SNT_AnimationMesh) return false;
    MBone* const bone = parent->GetBoneByName(boneName);
    if (!bone) return false;
    return LinkSceneNode(child, parent, keepWorld, bone, offset);
}

// Passes keepWorld as true, so the node is asked to stay where it is in the world. Only an
// in-scene node becomes a root again; without that the update walk would no longer reach it.
bool MCommonSceneManager::UnlinkSceneNode(const MSceneNodePtr& child) {
    MAssert(child, "MCommonSceneManager::UnlinkSceneNode: no node");
    child->_SetParent(nullptr, true, nullptr, MMatrix::Identity);
    if (child->IsInScene()) SetRootNode(child);
    return true;
}

bool MCommonSceneManager::UnlinkSceneNodeFromBone(const MSceneNodePtr& child) {
    MAssert(child, "MCommonSceneManager::UnlinkSceneNodeFromBone: no node");
    return UnlinkSceneNode(child);
}

// An empty socket name means no socket on that side and leaves its matrix as constructed; a name
// that is not found returns false before any linking.
bool MCommonSceneManager::LinkSocket(const MSceneNodePtr& child, const MCString& clientSocket, MSceneNode* parent,
                                     const MCString& hostSocket, const MMatrix& offset) {
    MAssert(parent, "MCommonSceneManager::LinkSocket: no parent");
    MAssert(child, "MCommonSceneManager::LinkSocket: no child");
    MMatrix clientMatrix, hostMatrix;
    MCString boneName;
    if (!clientSocket.empty()) {
        SClientSocket socket;
        if (!child->GetClientSocket(clientSocket, socket)) return false;
        clientMatrix = socket.mMatrix;
    }
    if (!hostSocket.empty()) {
        SHostSocket socket;
        if (!parent->GetHostSocket(hostSocket, socket)) return false;
        hostMatrix = socket.mMatrix;
        boneName = socket.mBoneName;
    }
    // The product is client, then offset, then host, applied in that order to row vectors. With
    // pure translations of (1,0,0), (0,2,0) and (0,0,3) the link offset is (1,2,3). The second
    // call passes linkOffset as both output and left input.
    MMatrix linkOffset;
    MatrixMultiply(linkOffset, clientMatrix, offset);
    MatrixMultiply(linkOffset, linkOffset, hostMatrix);
    if (boneName.empty()) return LinkSceneNode(child, parent, false, linkOffset);
    MAssert(child->IsInScene() == parent->IsInScene(),
            "MCommonSceneManager::LinkSocket: needs a child and a parent both in the scene or both out");
    return LinkSceneNodeToBone(child, parent, false, boneName, linkOffset);
}

namespace {

/// How many roots ahead the walk fetches a node's head, which the check and the update of a still node read.
constexpr size_t kRootsAhead = 8;
// At 64 bytes a step this makes three prefetches per node.
constexpr size_t kHeadBytes = 192;

// The vector must not change during the walk, as root is a reference into it. With 20 roots, step
// 0 prefetches root 8 and step 11 the last one, root 19.
void UpdateEach(const MVector<MSceneNodePtr>& roots, float dt) {
    for (size_t i = 0; i < roots.size(); ++i) {
        if (i + kRootsAhead < roots.size()) {
            const auto* head = reinterpret_cast<const char*>(roots[i + kRootsAhead].Get());
            for (size_t line = 0; line < kHeadBytes; line += 64) __builtin_prefetch(head + line);
        }
        const MSceneNodePtr& root = roots[i];
        // A listener may have taken a later root out of the scene or hung it under another node meanwhile.
        if (!root->IsActive() || !root->IsInScene() || root->GetParent()) continue;
        root->UpdateNodeByElapseTime(dt, false);
    }
}

}  // namespace

void MCommonSceneManager::UpdateRootNodes(float dt) {
    const MSceneNode::UpdatePass pass;
    // An update started from inside one (a listener that updates the scene) walks a copy of its own.
    if (mWalkingRoots) {
        MVector<MSceneNodePtr> nested;
        for (const auto& [name, root] : mRootNodes) nested.push_back(root);
        UpdateEach(nested, dt);
        return;
    }
    // The copy is rebuilt only when it is no longer current, so frames with an unchanged root map
    // reuse it.
    if (!mRootWalkCurrent) {
        mRootWalk.clear();
        for (const auto& [name, root] : mRootNodes) mRootWalk.push_back(root);
        mRootWalkCurrent = true;
    }
    // While this is set, a nested call leaves mRootWalk alone; rebuilding it there would pull the
    // vector out from under this loop.
    mWalkingRoots = true;
    UpdateEach(mRootWalk, dt);
    mWalkingRoots = false;
    if (!mRootWalkCurrent) mRootWalk.clear();  // the map changed during the walk
}

}  // namespace Fennibar
