/*
 * Keeps an editable list of member models and builds a node tree from it. Serialize moves the list
 * to or from a stream, and the child methods edit it by index. CreateModelNode makes fresh nodes
 * on each call and leaves the list as it is, so later edits affect only groups made afterwards.
 */
#include "fx/sprite/MAssetModelGroupData.h"

#include "base/log/MAssert.h"
#include "base/stream/MStream.h"
#include "fx/sprite/MSpriteNode.h"
#include "scene/asset/MAssetDataFactory.h"
#include "scene/nodes/MGroupNode.h"

namespace Fennibar {

MAssetModelGroupData::MAssetModelGroupData() : IMAssetData(kAssetModelGroup) {}

// Reads or writes depending on the stream, hence the non-const member. The order of the fields is
// the file format.
MStream& operator<<(MStream& stream, MAssetModelGroupData::_SChildModel& child) {
    return stream << child.mAssetFile << child.mTransform << child.mLoop << child.mAction;
}

void MAssetModelGroupData::Serialize(MStream& stream) {
    stream << mChildren;
}

const MAssetModelGroupData::_SChildModel& MAssetModelGroupData::GetChild(int index) const {
    MAssert(index >= 0 && index < GetChildCount(), "member %d of %d", index, GetChildCount());
    return mChildren[index];
}

MAssetModelGroupData::_SChildModel& MAssetModelGroupData::GetChild(int index) {
    MAssert(index >= 0 && index < GetChildCount(), "member %d of %d", index, GetChildCount());
    return mChildren[index];
}

MString MAssetModelGroupData::GenerateChildName(const MString& groupName, int index) {
    return MString::Printf("%s_child_%d", groupName.c_str(), index);
}

void MAssetModelGroupData::InsertChild(const _SChildModel& child, int index) {
    // The count itself is a valid place here, being the end of the list, unlike in RmvChild.
    if (index < 0 || index > GetChildCount()) return;
    mChildren.insert(mChildren.begin() + index, child);
}

void MAssetModelGroupData::RmvChild(int index) {
    if (index < 0 || index >= GetChildCount()) return;
    mChildren.erase(mChildren.begin() + index);
}

MRefCountPtr<MModelNode> MAssetModelGroupData::CreateModelNode(const MString& nodeName) {
    const auto group = MakeRefCounted<MGroupNode>(nodeName);
    for (int i = 0; i < GetChildCount(); ++i) {
        const _SChildModel& member = mChildren[i];
        const MModelNodePtr node = IMAssetData::SCreateModelNode(member.mAssetFile, GenerateChildName(nodeName, i));
        // A member without a node is skipped and the rest are still built. Names keep the list
        // index, so if the second of three fails, the names end in 0 and 2.
        if (!node) continue;
        group->AddChildNode(node, true);
        node->SetLocalRotation(member.mTransform);
        // The translation is taken from the matrix's fourth row and set separately from the
        // rotation.
        node->SetLocalTrans(MVector3(member.mTransform.m[3][0], member.mTransform.m[3][1], member.mTransform.m[3][2]));
        // The type test must come first, because the static cast does not check. The action is
        // selected before playback starts below.
        if (node->GetNodeType() == SNT_Sprite && !member.mAction.empty())
            static_cast<MSpriteNode&>(*node).SelectAction(member.mAction);
        if (member.mLoop) {
            node->SetRepeatTime(IMAnimationController::kEndless);
            node->Play();
        }
    }
    return group;
}

}  // namespace Fennibar
