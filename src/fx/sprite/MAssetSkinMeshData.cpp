/*
 * Stores a mesh folder and builds a skinned mesh node from it. The mesh comes from the stored
 * folder but the material from the folder of the asset's own name, so that name must be set before
 * CreateModelNode runs.
 */
#include "fx/sprite/MAssetSkinMeshData.h"

#include <string_view>

#include "base/log/MAssert.h"
#include "base/stream/MStream.h"
#include "mesh/nodes/MMeshNodeFactory.h"
#include "scene/asset/MAssetDataFactory.h"

namespace Fennibar {

MAssetSkinMeshData::MAssetSkinMeshData() : IMAssetData(kAssetSkinMesh) {}

void MAssetSkinMeshData::Serialize(MStream& stream) {
    stream << mMeshDir;
}

void MAssetSkinMeshData::SetMeshDir(const MString& folder) {
    MAssert(!folder.empty(), "a skin mesh without a mesh folder name");
    mMeshDir = folder;
}

MString MAssetSkinMeshData::MaterialDirOf(const MString& assetFile) {
    // The view only avoids a copy while searching; the result owns its text. "a/b/c.x" gives
    // "a/b", and "/c.x" gives an empty name.
    const std::string_view file(assetFile.c_str(), assetFile.size());
    const size_t slash = file.find_last_of("/\\");
    return slash == std::string_view::npos ? assetFile : MString(file.data(), slash);
}

MRefCountPtr<MModelNode> MAssetSkinMeshData::CreateModelNode(const MString& nodeName) {
    const auto node = MMeshNodeFactory::CreateSkinMeshNode(nodeName, mMeshDir, MaterialDirOf(GetName()), true, true);
    MAssert(node, "skin mesh %s makes no node from %s", GetName().c_str(), mMeshDir.c_str());
    return node;
}

}  // namespace Fennibar
