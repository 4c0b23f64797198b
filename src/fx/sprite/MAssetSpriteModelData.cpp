/*
 * Stores what makes up a character and assembles independent sprite nodes from it. Serialize fills
 * or writes the stored data, and the setters and action methods edit it. CreateSpriteNode then
 * builds in dependency order: skeleton, node, animation controller, transform, shadow flags, skins
 * and finally the objects on sockets. The controller receives the address of this asset's action
 * map, so the nodes share the actions, and the map must not be changed or destroyed while they use
 * it.
 */
#include "fx/sprite/MAssetSpriteModelData.h"

#include <algorithm>

#include "base/log/MAssert.h"
#include "base/stream/MStream.h"
#include "fx/sprite/MSequenceCombineActionAnimCtrl.h"
#include "fx/sprite/MSpriteNodeFactory.h"
#include "mesh/nodes/MMeshNodeFactory.h"
#include "mesh/skeleton/MSkeletonTmpl.h"
#include "scene/asset/MAssetDataFactory.h"
#include "scene/manager/IMSceneManager.h"

namespace Fennibar {
namespace {

/// What the file holds of the actions: a count, then each name and record.
void SerializeActions(MStream& stream, MAssetSpriteModelData::ActionMap& actions) {
    const unsigned count = stream.SerializeCount(actions.size(), 2 * kMinStreamSize<MCString>);
    // Writing sorts pointers to the entries, so neither the map nor the action records are copied
    // or reordered.
    if (!stream.IsReading()) {
        // By name, so that the same actions always make the same file.
        MVector<MAssetSpriteModelData::ActionMap::value_type*> sorted;
        sorted.reserve(actions.size());
        for (auto& entry : actions) sorted.push_back(&entry);
        std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
        for (auto* entry : sorted) {
            // The map's key is const while the stream operator also serves reading and needs a
            // variable, so a copy is written.
            MCString key = entry->first;
            stream << key << entry->second;
        }
        return;
    }
    for (unsigned i = 0; i < count; ++i) {
        MCString name;
        SSquenceCombineAction action;
        stream << name << action;
        // The key is the streamed name, not the name inside the record. A name that occurs twice
        // keeps its last record, and entries already in the map stay unless replaced.
        actions.insert_or_assign(name, std::move(action));
    }
}

void SerializeBoneChannels(MStream& stream, MTreeMap<int, SBoneChannel>& channels) {
    const unsigned count = stream.SerializeCount(channels.size(), sizeof(int) + 2 * kMinStreamSize<MCString>);
    if (!stream.IsReading()) {
        // The tree map iterates in id order, so this output is already repeatable without a sort.
        for (auto& [key, channel] : channels) {
            int id = key;
            stream << id << channel.mName << channel.mBoneIDs;
        }
        return;
    }
    for (unsigned i = 0; i < count; ++i) {
        int id = 0;
        SBoneChannel channel;
        stream << id << channel.mName << channel.mBoneIDs;
        // The id is streamed only as the key, so the channel's own copy is restored from it here.
        channel.mID = id;
        channels.insert_or_assign(id, std::move(channel));
    }
}

}  // namespace

MAssetSpriteModelData::MAssetSpriteModelData() : IMAssetData(kAssetSpriteModel) {
    mActions.reserve(10);
}

// One sequence serves both directions, so its order is the file format and a change makes existing
// files unreadable. The use-skeleton flag is not part of it and keeps its value.
void MAssetSpriteModelData::Serialize(MStream& stream) {
    stream << mMeshDir << mSkeletonFile;
    SerializeActions(stream, mActions);
    stream << mFixedHangingObjects;
    SerializeBoneChannels(stream, mBoneChannels);
    stream << mCastShadow << mReceiveShadow << mExtraSkinFiles;
}

MRefCountPtr<MModelNode> MAssetSpriteModelData::CreateModelNode(const MString& nodeName) {
    return CreateSpriteNode(nodeName);
}

MSpriteNodePtr MAssetSpriteModelData::CreateSpriteNode(const MString& nodeName) {
    MSkeletonTmplPtr tmpl;
    // A skeleton that cannot be loaded is the failure reported to the caller, as an empty pointer;
    // the later checks assert instead.
    if (!MSkeletonTmplResManager::GetInstance()->CreateOrRetrieve(mSkeletonFile, tmpl)) return {};
    MAssert(tmpl, "no skeleton template %s", mSkeletonFile.c_str());
    const MSkeletonPtr skeleton = MSkeletonTmpl::SCreateSkeletonInstance(tmpl);
    MAssert(skeleton, "no skeleton instance of %s", mSkeletonFile.c_str());

    const MSpriteNodePtr node = MSpriteNode::Create(nodeName, skeleton);
    node->SetModelData(this);

    const auto ctrl = MakeRefCounted<MSequenceCombineActionAnimCtrl>();
    ctrl->AttachSkeleton(skeleton.Get());
    // Passes the address of the map, not a copy, which is why the asset must outlive the
    // character.
    ctrl->AttachAnimData(&mActions);
    node->AttachBoneAnimCtrl(ctrl);

    node->SetLocalTrans(GetTranslation());
    node->SetLocalRotation(GetRotation());
    node->SetLocalScale(GetScale());
    // Follows the three setters above, so that the matrix is computed from the new translation,
    // rotation and scale together.
    node->UpdateTransformMatrix();
    node->UpdateMaxAnimTime();

    node->SetAsShadowReceiver(mReceiveShadow != 0);
    node->SetAsShadowCaster(mCastShadow != 0);

    // An empty folder means no main skin, and the extra skins below are still attached. The setter
    // refuses an empty folder, but one can remain from a default or a read.
    if (!mMeshDir.empty()) {
        const auto skin =
            MMeshNodeFactory::CreateSkinMeshNode(nodeName + "_mesh", mMeshDir, mReceiveShadow != 0, mCastShadow != 0);
        node->AttachSkin(skin);
    }
    for (const MString& file : mExtraSkinFiles) {
        const MModelNodePtr skin = IMAssetData::SCreateModelNode(file, nodeName + "_" + file);
        // This check is what permits the unchecked static cast below.
        MAssert(skin->GetNodeType() == SNT_SkinMesh, "skin %s of %s is not a skinned mesh", file.c_str(),
                nodeName.c_str());
        node->AttachSkin(StaticPointerCast<MSkinMeshNode>(skin));
    }
    for (const SFixedHangingObject& object : mFixedHangingObjects) {
        MMatrix offset;
        // Fills the offset as well as making the node, so it must precede the link that uses the
        // offset. The first name is the socket on the character and the second name goes with the
        // hung model.
        const MModelNodePtr hung = MSpriteNodeFactory::CreateModelNode(object, offset);
        MAssert(hung, "fixed object %s of %s made no node", object.mAsset.c_str(), nodeName.c_str());
        IMSceneManager* const manager = IMSceneManager::spSceneManager;
        MAssert(manager && manager->LinkSocket(hung, object.mSecondName, node.Get(), object.mFirstName, offset),
                "fixed object %s cannot hang on socket %s of %s", object.mAsset.c_str(), object.mFirstName.c_str(),
                nodeName.c_str());
        node->AddFixedHaningModel(hung);
    }
    return node;
}

void MAssetSpriteModelData::SetMeshDir(const MString& folder) {
    MAssert(!folder.empty(), "a sprite model without a mesh folder name");
    mMeshDir = folder;
}

void MAssetSpriteModelData::SetSkeletonFile(const MString& file) {
    MAssert(!file.empty(), "a sprite model without a skeleton file name");
    mSkeletonFile = file;
}

bool MAssetSpriteModelData::RmvFixedHangingObj(const MCString& name) {
    const auto found = std::find_if(mFixedHangingObjects.begin(), mFixedHangingObjects.end(),
                                    [&](const SFixedHangingObject& object) { return object.mThirdName == name; });
    // Removes one match per call. Adding does not check names, so another object of the same name
    // may remain.
    if (found == mFixedHangingObjects.end()) return false;
    mFixedHangingObjects.erase(found);
    return true;
}

bool MAssetSpriteModelData::RmvFixedHangingObj(int index) {
    if (index < 0 || index >= static_cast<int>(mFixedHangingObjects.size())) return false;
    // Later objects move down by one, so indices held by a caller shift.
    mFixedHangingObjects.erase(mFixedHangingObjects.begin() + index);
    return true;
}

bool MAssetSpriteModelData::AddCombineAction(const SSquenceCombineAction& action) {
    // An existing action of that name is left as it is; replacing one takes DeleteActionByName
    // first.
    return mActions.emplace(action.mName, action).second;
}

const SSquenceCombineAction* MAssetSpriteModelData::GetCombineActionByName(const MCString& name) const {
    const auto found = mActions.find(name);
    // Points into the map, so the result must not be used after that action is deleted or the
    // actions are cleared.
    return found == mActions.end() ? nullptr : &found->second;
}

bool MAssetSpriteModelData::GetCombineActionByName(const MCString& name, SSquenceCombineAction& out) const {
    const SSquenceCombineAction* action = GetCombineActionByName(name);
    // When the name is absent, the caller's record is left untouched.
    if (action) out = *action;
    return action != nullptr;
}

bool MAssetSpriteModelData::DeleteActionByName(const MCString& name) {
    return mActions.erase(name) > 0;
}

void MAssetSpriteModelData::GetActionNames(MVector<MCString>& out) const {
    // Names come in the map's own order; a caller that needs a stable order must sort them, as
    // SerializeActions does.
    for (const auto& entry : mActions) out.push_back(entry.first);
}

}  // namespace Fennibar
