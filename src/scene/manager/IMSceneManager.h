#pragma once

#include "base/containers/CMap.h"
#include "base/containers/MHashMap.h"
#include "base/containers/MVector.h"
#include "base/geometry/Primitives.h"
#include "base/math/MMatrix.h"
#include "base/memory/MRefCountPtr.h"
#include "base/text/MString.h"
#include "render/LightData.h"
#include "scene/tasks/IMTask.h"

namespace Fennibar {

class IMRenderTarget;
class MAudioListenerNode;
class MAudioSourceNode;
class MBone;
class MCameraNode;
class MLightNode;
class MModelNode;
class MSceneNode;
class MSpaceWrapperNode;
class MTaskQueue;

using MSceneNodePtr = MRefCountPtr<MSceneNode>;
using MModelNodePtr = MRefCountPtr<MModelNode>;
using MCameraNodePtr = MRefCountPtr<MCameraNode>;
using MLightNodePtr = MRefCountPtr<MLightNode>;
using MSpaceWrapperNodePtr = MRefCountPtr<MSpaceWrapperNode>;
using MAudioSourceNodePtr = MRefCountPtr<MAudioSourceNode>;
using MAudioListenerNodePtr = MRefCountPtr<MAudioListenerNode>;

/// The one registry of the 3D scene: nodes register here by kind, are linked under one another, found by name, culled
/// for a view and picked with lines. Exactly one manager exists at a time, reachable as spSceneManager; the concrete
/// managers are MDefaultSceneManager (flat lists) and MOctreeSceneManager (a loose octree). The manager holds the
/// scene's main and ambient light descriptions, which are never light nodes. Main thread only.
class IMSceneManager {
public:
    /// Decides which of the nodes that pass culling a visibility query keeps.
    class INodeFilter {
    public:
        virtual ~INodeFilter() = default;
        virtual bool IsOK(const MModelNodePtr& node) const = 0;
    };
    /// Keeps every node.
    class MNoFilter : public INodeFilter {
    public:
        bool IsOK(const MModelNodePtr&) const override { return true; }
    };

    /// The current manager, or null.
    static IMSceneManager* spSceneManager;

    /// Asserts when another manager exists; becomes the current one.
    IMSceneManager();
    IMSceneManager(const IMSceneManager&) = delete;
    IMSceneManager& operator=(const IMSceneManager&) = delete;
    virtual ~IMSceneManager();

    /// The queue on whose thread AsyncRmvSceneNode removes nodes later: the 3D application's main-thread queue, set
    /// when it starts. Not owned.
    static void SetMainThreadQueue(MTaskQueue* queue) { spMainThreadQueue = queue; }
    static MTaskQueue* GetMainThreadQueue() { return spMainThreadQueue; }

    // Registries by kind; each refuses an empty or dead node and a name already registered.

    virtual bool AddModelNode(const MModelNodePtr& node) = 0;
    virtual bool RmvModelNode(const MModelNodePtr& node) = 0;
    virtual bool AddLightNode(const MLightNodePtr& node) = 0;
    virtual bool RmvLightNode(const MLightNodePtr& node) = 0;
    virtual bool AddCameraNode(const MCameraNodePtr& node) = 0;
    virtual bool RmvCameraNode(const MCameraNodePtr& node) = 0;
    virtual bool AddSpaceWrapperNode(const MSpaceWrapperNodePtr& node) = 0;
    /// Asserts on an empty name.
    virtual MSpaceWrapperNodePtr GetSpaceWrapperNodeByName(const MString& name) = 0;
    virtual bool RmvSpaceWrapperNode(const MSpaceWrapperNodePtr& node) = 0;
    virtual void RmvAllCameraNode() = 0;
    virtual void RmvAllSpaceWrapperNode() = 0;
    virtual void RmvAllModelNode() = 0;
    virtual void RmvAllLightNode() = 0;
    virtual MCameraNodePtr GetCameraNodeByName(const MString& name) = 0;
    virtual MModelNodePtr GetModelNodeByName(const MString& name) = 0;
    virtual MLightNodePtr GetLightNodeByName(const MString& name) = 0;
    /// Appends the lights of space `spaceId` and those in no space; every light for -1.
    virtual void GetAllLights(MVector<MLightNodePtr>& out, int spaceId) = 0;
    /// The lights registered in that space, in registration order.
    virtual const MVector<MLightNodePtr>& GetAuxiliaryLight(int spaceId) = 0;
    virtual bool AddAudioSourceNode(const MAudioSourceNodePtr& node) = 0;
    /// True when a node of that name was registered.
    virtual bool RmvAudioSourceNode(const MAudioSourceNodePtr& node) = 0;
    virtual bool AddAudioListenerNode(const MAudioListenerNodePtr& node) = 0;
    virtual bool RmvAudioListenerNode(const MAudioListenerNodePtr& node) = 0;
    virtual void RmvAllAudioSourceNode() = 0;
    virtual void RmvAllAudioListenerNode() = 0;
    virtual MAudioSourceNodePtr GetAudioSourceNodeByName(const MString& name) = 0;
    virtual MAudioListenerNodePtr GetAudioListenerNodeByName(const MString& name) = 0;
    /// Appends every audio source node of that audio type.
    virtual void GetAudioSourceNodesByType(int type, MVector<MAudioSourceNodePtr>& out) = 0;

    // Queries.

    /// The model nodes to draw for a view, in draw order: by depth priority group, translucent nodes in group 5.
    void GetVisibleSceneNode(const MMatrix& view, const MMatrix& projection, MVector<MModelNodePtr>& out);
    virtual void GetVisibleSceneNode(const MMatrix& view, const MMatrix& projection, MVector<MModelNodePtr>& out,
                                     const INodeFilter& filter) = 0;
    /// The nearest node the line hits, or empty; `distance` and `point` may be null.
    virtual MModelNodePtr GetFirstIntersectNode(const MMathLine& line, float* distance, MVector3* point) = 0;
    /// Every node whose box the line meets, by distance along it.
    virtual void GetIntersectNodes(const MMathLine& line, MTreeMap<float, MVector<MModelNodePtr>>& out) = 0;
    virtual bool IsIntersectNode(const MVector3& from, const MVector3& to) = 0;

    // The frame.

    /// Every registered model node makes (or drops) its node render for the target.
    virtual void OnAddRenderTarget2(IMRenderTarget* target) = 0;
    virtual void OnRmvRenderTarget2(IMRenderTarget* target) = 0;
    /// Updates every active root node and its subtree.
    virtual void UpdateNodesByElapseTime(float dt) = 0;
    virtual void RemoveAllNodes();

    // Told by nodes whose world transform changed.

    virtual void OnModelNodePosUpdated(MModelNode* node) = 0;
    virtual void OnLightNodePosUpdated(MLightNode* node) = 0;
    virtual void OnCameraNodePosUpdated(MCameraNode* node) = 0;
    virtual void OnSpaceWrapperNodePosUpdated(MSpaceWrapperNode* node) = 0;

    // Links. Linking keeps the root-node map true: a node in the scene is a root exactly while it has no parent.

    /// Hangs the child from the parent's bone of that name. Asserts unless the child is set and the parent is given;
    /// false, linking nothing, when the parent is neither a sprite nor an animation mesh node or has no such bone.
    virtual bool LinkSceneNodeToBone(const MSceneNodePtr& child, MSceneNode* parent, bool keepWorld,
                                     const MCString& boneName, const MMatrix& offset) = 0;
    /// Asserts on an empty child.
    virtual bool UnlinkSceneNodeFromBone(const MSceneNodePtr& child) = 0;
    /// Asserts unless the child is set, the parent is given and both are in the scene or both are out.
    virtual bool LinkSceneNode(const MSceneNodePtr& child, MSceneNode* parent, bool keepWorld,
                               const MMatrix& offset) = 0;
    /// Asserts on an empty child; the child becomes a root, keeping its world placement.
    virtual bool UnlinkSceneNode(const MSceneNodePtr& child) = 0;
    /// Hangs the child's client socket under the parent's host socket (either name may be empty for the node's
    /// origin), with offset between them. False when a named socket is missing.
    virtual bool LinkSocket(const MSceneNodePtr& child, const MCString& clientSocket, MSceneNode* parent,
                            const MCString& hostSocket, const MMatrix& offset) = 0;

    /// Of every model node in the scene, the roots and their model descendants.
    virtual void CreateCollision();
    virtual void RemoveCollision();

    /// Registers a node by its kind and then its children (in space 0); model nodes also enter space spaceId. Asserts
    /// on an empty node and on kinds that are never registered on their own; false for skinned meshes and particle
    /// emitters, which live inside their owners, and when the kind's registry refuses.
    bool AddSceneNode(const MSceneNodePtr& node, int spaceId);
    /// Takes the node and its children out of the registries and their spaces; it stays linked.
    bool RmvSceneNodeFromRenderList(const MSceneNodePtr& node);
    /// RmvSceneNodeFromRenderList, then unlinks the node.
    bool RmvSceneNode(const MSceneNodePtr& node);
    /// Removes the node in a later frame, on the main-thread queue, which keeps it alive until then. False when no
    /// queue is set or it refuses.
    bool AsyncRmvSceneNode(const MSceneNodePtr& node);

    const LightDataPtr& GetMainLight() const { return mMainLight; }
    const LightDataPtr& GetAmbientLight() const { return mAmbientLight; }
    const LightDataPtr& GetMainLight2() const { return mMainLight2; }
    const LightDataPtr& GetAmbientLight2() const { return mAmbientLight2; }

    /// Every registered node without a parent, by name.
    const MHashMap<MString, MSceneNodePtr>& GetRootNodes() const { return mRootNodes; }

protected:
    // Every change of the root map goes through these, so that the update's copy of it is known to be current.
    void SetRootNode(const MSceneNodePtr& node);
    void EraseRootNode(const MString& name);
    void ClearRootNodes();

    MHashMap<MString, MSceneNodePtr> mRootNodes;
    /// The root nodes in the map's order, as the update walks them: kept from frame to frame while the map does not
    /// change, so that a steady frame neither walks the map nor allocates. It is let go as soon as the map changes,
    /// so it keeps no node alive longer, except while a walk over it runs.
    MVector<MSceneNodePtr> mRootWalk;
    bool mRootWalkCurrent = false;
    bool mWalkingRoots = false;
    LightDataPtr mMainLight;
    LightDataPtr mAmbientLight;
    LightDataPtr mMainLight2;
    LightDataPtr mAmbientLight2;

private:
    void RootNodesChanged();

    static MTaskQueue* spMainThreadQueue;
};

/// Removes one node through the current scene manager when the main-thread queue runs it.
class RmvSceneNodeTask : public IMTask {
public:
    explicit RmvSceneNodeTask(MSceneNodePtr node);
    void Do() override;

private:
    MSceneNodePtr mNode;
};

}  // namespace Fennibar
