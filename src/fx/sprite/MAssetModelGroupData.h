#pragma once

#include "base/containers/MVector.h"
#include "base/math/MMatrix.h"
#include "scene/asset/IMAssetData.h"

namespace Fennibar {

/// A group of ready-made models placed together (asset type 69): each member an asset file with its own transform,
/// action and looping, all under one group node.
class MAssetModelGroupData : public IMAssetData {
public:
    /// One member of the group.
    struct _SChildModel {
        MString mAssetFile;
        /// Its rotation part and its translation (elements 12 to 14) place the member under the group.
        MMatrix mTransform;
        int mLoop = 1;     ///< Non-zero: the member plays endlessly.
        MCString mAction;  ///< What a sprite member selects; empty: none.
    };

    MAssetModelGroupData();

    /// The member count, then the members.
    void Serialize(MStream& stream) override;
    /// The group node with every member's node under it, named after the group and the member's index.
    MRefCountPtr<MModelNode> CreateModelNode(const MString& nodeName) override;

    /// Both assert on an index out of range.
    const _SChildModel& GetChild(int index) const;
    _SChildModel& GetChild(int index);
    int GetChildCount() const { return static_cast<int>(mChildren.size()); }
    /// "<group>_child_<index>".
    static MString GenerateChildName(const MString& groupName, int index);
    void AddChild(const _SChildModel& child) { mChildren.push_back(child); }
    /// Before the index; at the count it appends; any other index changes nothing.
    void InsertChild(const _SChildModel& child, int index);
    /// An index out of range changes nothing.
    void RmvChild(int index);
    void RmvAllChildren() { mChildren.clear(); }

private:
    MVector<_SChildModel> mChildren;
};

MStream& operator<<(MStream& stream, MAssetModelGroupData::_SChildModel& child);

}  // namespace Fennibar
