#pragma once

#include "base/containers/CMap.h"
#include "base/containers/MHashMap.h"
#include "base/containers/MVector.h"
#include "fx/sprite/MSequenceCombineAction.h"
#include "fx/sprite/MSpriteNode.h"
#include "mesh/animation/MCombineActionAnimData.h"
#include "scene/asset/IMAssetData.h"

namespace Fennibar {

/// A group of bones under a name, kept with a sprite model for the tools; nothing reads it at run time.
struct SBoneChannel {
    int mID = 0;
    MCString mName;
    MVector<int> mBoneIDs;
};

/// The asset of a 3D character (asset type 64): its skeleton file, the folder of its main skin and the asset files of
/// further skins, the models fixed on its sockets, and the combine actions it can play. Read once, possibly on the
/// loading thread, and shared read-only; each CreateSpriteNode makes an independent character that refers to the
/// asset's actions, so the asset must outlive its nodes (the nodes made through IMAssetData::SCreateModelNode keep it).
class MAssetSpriteModelData : public IMAssetData {
public:
    using ActionMap = SpriteActionMap;

    MAssetSpriteModelData();

    /// Mesh folder, skeleton file, actions, fixed hanging objects, bone channels, cast and receive shadow, extra skins.
    void Serialize(MStream& stream) override;
    /// CreateSpriteNode, seen as a model node.
    MRefCountPtr<MModelNode> CreateModelNode(const MString& nodeName) override;
    /// A character with its skeleton instance, controller, skins and fixed hanging objects; empty when the skeleton
    /// file cannot be loaded. Asserts when a fixed object makes no node or cannot be hung on its socket.
    MSpriteNodePtr CreateSpriteNode(const MString& nodeName);

    /// Both assert on an empty name.
    void SetMeshDir(const MString& folder);
    void SetSkeletonFile(const MString& file);
    const MString& GetMeshDir() const { return mMeshDir; }
    const MString& GetSkeletonFile() const { return mSkeletonFile; }
    void SetUseSkeleton(bool on) { mUseSkeleton = on; }
    bool GetUseSkeleton() const { return mUseSkeleton; }

    void AddFixedHangingObj(const SFixedHangingObject& object) { mFixedHangingObjects.push_back(object); }
    /// The first object of that name (its third name); false when there is none.
    bool RmvFixedHangingObj(const MCString& name);
    /// False when out of range.
    bool RmvFixedHangingObj(int index);
    const MVector<SFixedHangingObject>& GetFixedHangingObjects() const { return mFixedHangingObjects; }

    /// False, changing nothing, when an action of that name exists.
    bool AddCombineAction(const SSquenceCombineAction& action);
    /// Null when absent.
    const SSquenceCombineAction* GetCombineActionByName(const MCString& name) const;
    bool GetCombineActionByName(const MCString& name, SSquenceCombineAction& out) const;
    bool DeleteActionByName(const MCString& name);
    void ClearActions() { mActions.clear(); }
    /// Appends every action name.
    void GetActionNames(MVector<MCString>& out) const;
    const ActionMap& GetActions() const { return mActions; }

    int mCastShadow = 0;
    int mReceiveShadow = 0;
    MTreeMap<int, SBoneChannel> mBoneChannels;
    MVector<MString> mExtraSkinFiles;

private:
    MString mMeshDir;
    MString mSkeletonFile;
    bool mUseSkeleton = false;
    MVector<SFixedHangingObject> mFixedHangingObjects;
    ActionMap mActions;
};

}  // namespace Fennibar
