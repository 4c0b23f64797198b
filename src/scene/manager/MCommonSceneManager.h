#pragma once

#include "base/containers/CMap.h"
#include "scene/manager/IMSceneManager.h"

namespace Fennibar {

/// What both concrete scene managers share: the registries of cameras, lights and space wrappers, the link
/// operations, which keep the root-node map true, and moving model nodes into the space whose portal they walked
/// through. The concrete managers differ in how they keep and cull model nodes.
class MCommonSceneManager : public IMSceneManager {
public:
    MCommonSceneManager();
    ~MCommonSceneManager() override;

    bool AddCameraNode(const MCameraNodePtr& node) override;
    bool RmvCameraNode(const MCameraNodePtr& node) override;
    void RmvAllCameraNode() override;
    MCameraNodePtr GetCameraNodeByName(const MString& name) override;

    /// Asserts on ambient and directional lights, which are the manager's own descriptions. Files the light under
    /// its space.
    bool AddLightNode(const MLightNodePtr& node) override;
    /// Asserts when the light's space holds no lights; switches its fixed-pipeline light off.
    bool RmvLightNode(const MLightNodePtr& node) override;
    void RmvAllLightNode() override;
    MLightNodePtr GetLightNodeByName(const MString& name) override;
    void GetAllLights(MVector<MLightNodePtr>& out, int spaceId) override;
    const MVector<MLightNodePtr>& GetAuxiliaryLight(int spaceId) override;

    bool AddAudioSourceNode(const MAudioSourceNodePtr& node) override;
    bool RmvAudioSourceNode(const MAudioSourceNodePtr& node) override;
    bool AddAudioListenerNode(const MAudioListenerNodePtr& node) override;
    bool RmvAudioListenerNode(const MAudioListenerNodePtr& node) override;
    void RmvAllAudioSourceNode() override;
    void RmvAllAudioListenerNode() override;
    MAudioSourceNodePtr GetAudioSourceNodeByName(const MString& name) override;
    MAudioListenerNodePtr GetAudioListenerNodeByName(const MString& name) override;
    void GetAudioSourceNodesByType(int type, MVector<MAudioSourceNodePtr>& out) override;

    bool AddSpaceWrapperNode(const MSpaceWrapperNodePtr& node) override;
    MSpaceWrapperNodePtr GetSpaceWrapperNodeByName(const MString& name) override;
    bool RmvSpaceWrapperNode(const MSpaceWrapperNodePtr& node) override;
    void RmvAllSpaceWrapperNode() override;

    /// Empties every registry.
    void RemoveAllNodes() override;
    void UpdateNodesByElapseTime(float dt) override;

    void OnModelNodePosUpdated(MModelNode* node) override;
    void OnLightNodePosUpdated(MLightNode*) override {}
    void OnCameraNodePosUpdated(MCameraNode*) override {}
    void OnSpaceWrapperNodePosUpdated(MSpaceWrapperNode*) override {}

    bool LinkSceneNodeToBone(const MSceneNodePtr& child, MSceneNode* parent, bool keepWorld, const MCString& boneName,
                             const MMatrix& offset) override;
    bool UnlinkSceneNodeFromBone(const MSceneNodePtr& child) override;
    bool LinkSceneNode(const MSceneNodePtr& child, MSceneNode* parent, bool keepWorld, const MMatrix& offset) override;
    bool UnlinkSceneNode(const MSceneNodePtr& child) override;
    bool LinkSocket(const MSceneNodePtr& child, const MCString& clientSocket, MSceneNode* parent,
                    const MCString& hostSocket, const MMatrix& offset) override;

protected:
    /// Hangs the child under the parent, following `bone` when given.
    bool LinkSceneNode(const MSceneNodePtr& child, MSceneNode* parent, bool keepWorld, MBone* bone,
                       const MMatrix& offset);
    /// Walks every active root node, over a copy of the root map, in one update pass, in the map's order.
    void UpdateRootNodes(float dt);

    MHashMap<MString, MCameraNodePtr> mCameraNodes;
    MHashMap<MString, MLightNodePtr> mLightNodes;
    MTreeMap<int32_t, MVector<MLightNodePtr>> mLightsBySpace;
    MHashMap<MString, MSpaceWrapperNodePtr> mSpaceWrapperNodes;
    MHashMap<MString, MAudioSourceNodePtr> mAudioSourceNodes;
    MHashMap<MString, MAudioListenerNodePtr> mAudioListenerNodes;
};

}  // namespace Fennibar
