/*
 * Holds the ordered element list of an effect and turns it into a playable node. Serialize fills
 * the list, the index-based calls edit it, and CreateModelNode builds an MAssetNode that reads it
 * through a raw pointer, so the group has to outlive that node.
 */
#include "fx/asset/MAssetGroupData.h"

#include "base/log/MAssert.h"
#include "fx/asset/MAssetNode.h"
#include "render/AppSettings.h"

namespace Fennibar {

void MAssetGroupData::Serialize(MStream& stream) {
    SerializeEffectChildren(stream, mChildren);
}

MModelNodePtr MAssetGroupData::CreateModelNode(const MString& nodeName) {
    auto node = MakeRefCounted<MAssetNode>(nodeName, this);
    MVector<MModelNodePtr> descendants;
    // The limit is tested on the finished tree, because nested sub-effects bring effect nodes of
    // their own. With a limit of 100, a tree of 100 passes and one of 101 is emptied.
    node->GetAllChildModelNode(descendants);
    uint32_t effectNodes = 0;
    for (const MModelNodePtr& descendant : descendants) effectNodes += descendant->IsEffectNode() ? 1 : 0;
    if (effectNodes > gSAppSettings.mEffectComponentLimit) node->RmvAllChildNodes();
    return node;
}

MAssetEffectDataPtr MAssetGroupData::GetChildAt(int index) const {
    MAssert(index >= 0 && index < GetChildCount(), "child %d of %d", index, GetChildCount());
    return mChildren[index];
}

void MAssetGroupData::AddChild(MAssetEffectDataPtr child) {
    mChildren.push_back(std::move(child));
}

void MAssetGroupData::InsertChild(MAssetEffectDataPtr child, int index) {
    MAssert(index >= 0 && index <= GetChildCount(), "insert at %d of %d", index, GetChildCount());
    mChildren.insert(mChildren.begin() + index, std::move(child));
}

void MAssetGroupData::RmvChildAt(int index) {
    MAssert(index >= 0 && index < GetChildCount(), "child %d of %d", index, GetChildCount());
    mChildren.erase(mChildren.begin() + index);
}

MAssetGroupDataPtr MAssetGroupData::Clone() const {
    auto copy = MakeSafeRefCounted<MAssetGroupData>();
    // Elements are cloned one by one, so the copy shares no element with this group.
    for (const MAssetEffectDataPtr& child : mChildren) copy->mChildren.push_back(child->Clone());
    return copy;
}

}  // namespace Fennibar
