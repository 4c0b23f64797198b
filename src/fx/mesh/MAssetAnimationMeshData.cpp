/*
 * Reads an animated model asset from a stream and turns it into scene nodes. Serialize fills the
 * file names and the list of hanging objects, and CreateModelNode builds the mesh node from them
 * and hangs a newly made model from it for each entry. The removal overloads edit that list, so
 * they affect only nodes made afterwards.
 */
#include "fx/mesh/MAssetAnimationMeshData.h"

#include <algorithm>

#include "base/log/MAssert.h"
#include "fx/sprite/MSpriteNodeFactory.h"
#include "mesh/nodes/MMeshNodeFactory.h"
#include "scene/asset/MAssetDataFactory.h"
#include "scene/manager/IMSceneManager.h"

namespace Fennibar {

MAssetAnimationMeshData::MAssetAnimationMeshData() : IMAssetData(kAssetAnimationMesh) {}

void MAssetAnimationMeshData::Serialize(MStream& stream) {
    stream << mCastShadow << mReceiveShadow;
    MAssert(stream.IsReading(), "an animated model asset cannot be written: %s", mSkeletonFile.c_str());
    stream << mSkeletonFile << mMeshFile << mHangingObjects;
}

MRefCountPtr<MModelNode> MAssetAnimationMeshData::CreateModelNode(const MString& nodeName) {
    // Receive-shadow is passed before cast-shadow, the reverse of the stream order in Serialize.
    // Both are bools, so swapping them would compile unnoticed.
    MModelNodePtr node =
        MMeshNodeFactory::CreateAnimMeshNode(nodeName, mSkeletonFile, mMeshFile, GetReceiveShadow(), GetCastShadow());
    if (!node) return node;
    for (const SFixedHangingObject& object : mHangingObjects) {
        MMatrix offset;
        const MModelNodePtr hung = MSpriteNodeFactory::CreateModelNode(object, offset);
        MAssert(hung, "hanging object %s of %s makes no node", object.mThirdName.c_str(), nodeName.c_str());
        IMSceneManager* scene = IMSceneManager::spSceneManager;
        // Without a current scene manager the link counts as failed, so an asset with hanging
        // objects needs the scene manager before its nodes are made.
        const bool linked = scene && scene->LinkSocket(hung, object.mSecondName, node.Get(), object.mFirstName, offset);
        MAssert(linked, "hanging object %s of %s does not link", object.mThirdName.c_str(), nodeName.c_str());
    }
    return node;
}

bool MAssetAnimationMeshData::RmvFixedHangingObj(const MCString& name) {
    const auto found = std::find_if(mHangingObjects.begin(), mHangingObjects.end(),
                                    [&](const SFixedHangingObject& object) { return object.mThirdName == name; });
    if (found == mHangingObjects.end()) return false;
    mHangingObjects.erase(found);
    return true;
}

bool MAssetAnimationMeshData::RmvFixedHangingObj(unsigned index) {
    if (index >= mHangingObjects.size()) return false;
    // Later objects move down one place: after removing index 0 of three, the old index 2 is index
    // 1.
    mHangingObjects.erase(mHangingObjects.begin() + index);
    return true;
}

void RegisterAnimationMeshAssetData() {
    MAssetDataFactory::SetCreator(kAssetAnimationMesh,
                                  [](IMAssetData::Type) -> IMAssetData* { return new MAssetAnimationMeshData; });
}

}  // namespace Fennibar
