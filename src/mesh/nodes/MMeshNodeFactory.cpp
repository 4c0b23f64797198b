/*
 * Builds mesh nodes from folder names: a model file and a material file are derived from a
 * folder's last part and loaded through MModel. The longer CreateSkinMeshNode does the common
 * work; CreateMeshNode puts two assertions in front of it, and CreateAnimMeshNode joins its result
 * with a skeleton made from a template. Shadow flags are set after construction and before a node
 * is returned.
 */
#include "mesh/nodes/MMeshNodeFactory.h"

#include <string_view>

#include "base/log/MAssert.h"
#include "mesh/skeleton/MSkeletonTmpl.h"

namespace Fennibar {

namespace {

/// The folder's last part: from its end, past trailing spaces and separators, back to the previous separator.
std::string_view LastComponent(std::string_view folder) {
    size_t end = folder.size();
    while (end > 0 && (folder[end - 1] == ' ' || folder[end - 1] == '/' || folder[end - 1] == '\\')) --end;
    // For "a/hero/ " end has stopped at 6 and begin walks back to 2, which leaves "hero". A folder
    // of nothing but separators and spaces gives an empty part.
    size_t begin = end;
    while (begin > 0 && folder[begin - 1] != '/' && folder[begin - 1] != '\\') --begin;
    return folder.substr(begin, end - begin);
}

// The folder "data/hero" with ".mdl" gives "data/hero\hero.mdl". The last part is only a view into
// the folder's characters, so it is copied into a string of its own before joining.
MString FileOf(const MString& folder, const char* extension) {
    const std::string_view path(folder.c_str(), folder.size());
    const std::string_view last = LastComponent(path);
    return folder + "\\" + MString(last.data(), last.size()) + extension;
}

}  // namespace

MString MMeshNodeFactory::ModelFileOf(const MString& folder) {
    return FileOf(folder, ".mdl");
}

MString MMeshNodeFactory::MaterialFileOf(const MString& folder) {
    return FileOf(folder, ".mat");
}

MRefCountPtr<MSkinMeshNode> MMeshNodeFactory::CreateSkinMeshNode(const MString& name, const MString& folder,
                                                                 bool receiveShadow, bool castShadow) {
    return CreateSkinMeshNode(name, folder, folder, receiveShadow, castShadow);
}

MRefCountPtr<MSkinMeshNode> MMeshNodeFactory::CreateSkinMeshNode(const MString& name, const MString& meshFolder,
                                                                 const MString& materialFolder, bool receiveShadow,
                                                                 bool castShadow) {
    // MModel reports no failure, so the mesh is tested here. A missing material is not tested and
    // does not by itself empty the result.
    const auto model = MakeRefCounted<MModel>(ModelFileOf(meshFolder).c_str(), MaterialFileOf(materialFolder).c_str());
    if (!model->GetMesh()) return {};
    auto node = MakeRefCounted<MSkinMeshNode>(name);
    node->SetAsShadowReceiver(receiveShadow);
    node->SetAsShadowCaster(castShadow);
    // A skinned mesh with too many bones in one sub-mesh is refused here, and the new node is
    // dropped with its last reference.
    if (!node->AttachModel(model)) return {};
    return node;
}

MRefCountPtr<MSkinMeshNode> MMeshNodeFactory::CreateMeshNode(const MString& name, const MString& folder,
                                                             bool receiveShadow, bool castShadow) {
    // This model serves only the two checks; CreateSkinMeshNode makes another for the node. The
    // mesh must be tested first, since its type is read through it.
    const MModel model(ModelFileOf(folder).c_str(), MaterialFileOf(folder).c_str());
    MAssert(model.GetMesh(), "no mesh in %s", folder.c_str());
    MAssert(model.GetMesh()->GetType() == IMBaseMesh::kSkinnedMesh, "the mesh of %s is not skinned", folder.c_str());
    return CreateSkinMeshNode(name, folder, receiveShadow, castShadow);
}

MRefCountPtr<MAnimationMeshNode> MMeshNodeFactory::CreateAnimMeshNode(const MString& name, const MString& skeletonFile,
                                                                      const MString& meshFolder, bool receiveShadow,
                                                                      bool castShadow) {
    MSkeletonTmplPtr tmpl;
    if (!MSkeletonTmplResManager::GetInstance()->CreateOrRetrieve(skeletonFile, tmpl) || !tmpl) return {};
    const MSkeletonPtr skeleton = MSkeletonTmpl::SCreateSkeletonInstance(tmpl);
    MAssert(skeleton, "no skeleton from %s", skeletonFile.c_str());
    const MRefCountPtr<MSkinMeshNode> skin = CreateSkinMeshNode(name, meshFolder, receiveShadow, castShadow);
    if (!skin) return {};
    auto node = MakeRefCounted<MAnimationMeshNode>(name, skeleton, skin);
    // The skin got the same flags in CreateSkinMeshNode; the animation node is a separate node and
    // needs its own.
    node->SetAsShadowCaster(castShadow);
    node->SetAsShadowReceiver(receiveShadow);
    return node;
}

}  // namespace Fennibar
