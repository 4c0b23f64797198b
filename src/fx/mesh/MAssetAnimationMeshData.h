#pragma once

#include "mesh/animation/MCombineActionAnimData.h"
#include "scene/asset/IMAssetData.h"

namespace Fennibar {

/// An animated model asset (type 66): a skinned mesh driven by a skeleton, its shadow settings and the models hung
/// from its sockets whenever a node is made from it.
class MAssetAnimationMeshData final : public IMAssetData {
public:
    MAssetAnimationMeshData();

    /// The u32 cast-shadow and receive-shadow flags, the skeleton file, the mesh folder, then a u32 count of hanging
    /// objects and each object. The names of asset files are only ever read: writing stops with the engine assertion
    /// after the two flags.
    void Serialize(MStream& stream) override;
    /// The animation mesh node with every hanging object linked to its socket in the current scene manager. Asserts
    /// when a hanging object makes no node or its sockets do not link.
    MRefCountPtr<MModelNode> CreateModelNode(const MString& nodeName) override;

    void AddFixedHangingObj(const SFixedHangingObject& object) { mHangingObjects.push_back(object); }
    /// Removes the first object of that name (its third name); false when there is none.
    bool RmvFixedHangingObj(const MCString& name);
    /// False past the end.
    bool RmvFixedHangingObj(unsigned index);
    const MVector<SFixedHangingObject>& GetFixedHangingObjs() const { return mHangingObjects; }

    bool GetCastShadow() const { return mCastShadow != 0; }
    bool GetReceiveShadow() const { return mReceiveShadow != 0; }
    const MString& GetSkeletonFile() const { return mSkeletonFile; }
    const MString& GetMeshFile() const { return mMeshFile; }

private:
    uint32_t mReceiveShadow = 0;
    uint32_t mCastShadow = 0;
    MString mSkeletonFile;
    MString mMeshFile;
    MVector<SFixedHangingObject> mHangingObjects;
};

/// Enters the animated model asset into the asset-data factory. Once, at start-up.
void RegisterAnimationMeshAssetData();

}  // namespace Fennibar
