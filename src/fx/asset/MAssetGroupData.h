#pragma once

#include "fx/effect/MAssetEffectData.h"

namespace Fennibar {

class MAssetGroupData;
using MAssetGroupDataPtr = MSafeRefCountPtr<MAssetGroupData>;

/// The content of an effect asset file (asset type 0): a list of effect elements. Its node is an MAssetNode, which
/// makes one node per element and plays them together. Read on a loading thread, shared read-only afterwards.
class MAssetGroupData final : public IMAssetData {
public:
    MAssetGroupData() : IMAssetData(kAssetGroup) {}

    /// The children as a count and whole nested asset records; a record that is not an effect element raises the
    /// engine assertion.
    void Serialize(MStream& stream) override;
    /// An asset node over the group; it is left empty when it would hold more effect nodes than the application's
    /// limit for one asset.
    MModelNodePtr CreateModelNode(const MString& nodeName) override;

    /// Asserts for an index out of range.
    MAssetEffectDataPtr GetChildAt(int index) const;
    void AddChild(MAssetEffectDataPtr child);
    /// Inserts before index; an index of the count appends. Asserts beyond.
    void InsertChild(MAssetEffectDataPtr child, int index);
    /// Asserts for an index out of range.
    void RmvChildAt(int index);
    void RmvAll() { mChildren.clear(); }
    int GetChildCount() const { return static_cast<int>(mChildren.size()); }
    const MVector<MAssetEffectDataPtr>& GetChildren() const { return mChildren; }

    /// A group at the origin, without animation data, holding a clone of every child.
    MAssetGroupDataPtr Clone() const;

private:
    MVector<MAssetEffectDataPtr> mChildren;
};

/// Enters the asset kinds of this module (groups and sub-effects) into MAssetDataFactory. Run once at start-up,
/// before any effect file is read.
void RegisterEffectAssetData();

}  // namespace Fennibar
