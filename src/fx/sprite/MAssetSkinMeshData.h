#pragma once

#include "scene/asset/IMAssetData.h"

namespace Fennibar {

/// The asset of one skinned mesh (asset type 67): the folder of its model. Its node is a skinned mesh node whose
/// material comes from the folder of the asset file itself. The further skins of a sprite model are such assets.
class MAssetSkinMeshData : public IMAssetData {
public:
    MAssetSkinMeshData();

    /// The mesh folder.
    void Serialize(MStream& stream) override;
    /// A skinned mesh node, both shadow flags on; asserts when the folder makes none.
    MRefCountPtr<MModelNode> CreateModelNode(const MString& nodeName) override;

    /// Asserts on an empty name.
    void SetMeshDir(const MString& folder);
    const MString& GetMeshDir() const { return mMeshDir; }

    /// The asset file's folder: its name up to the last '/' or '\', or the whole name without either.
    static MString MaterialDirOf(const MString& assetFile);

private:
    MString mMeshDir;
};

}  // namespace Fennibar
