#pragma once

#include "mesh/nodes/MAnimationMeshNode.h"
#include "mesh/nodes/MSkinMeshNode.h"

namespace Fennibar {

/// Static creators that turn model folders into ready mesh nodes, beside the scene's `MSceneNodeFactory`. None
/// registers its node with a scene manager.
class MMeshNodeFactory {
public:
    MMeshNodeFactory() = delete;

    /// The model file of a folder F whose last part is N: F, a backslash, N and ".mdl"; the material file ends in
    /// ".mat". The folder is used as it stands; N is found from its end, past trailing spaces and separators.
    static MString ModelFileOf(const MString& folder);
    static MString MaterialFileOf(const MString& folder);
    /// A skinned mesh node showing the model of a folder, with its shadow flags; empty when the model has no mesh or
    /// the node refuses it.
    static MRefCountPtr<MSkinMeshNode> CreateSkinMeshNode(const MString& name, const MString& folder,
                                                          bool receiveShadow, bool castShadow);
    /// The same with the material taken from its own folder.
    static MRefCountPtr<MSkinMeshNode> CreateSkinMeshNode(const MString& name, const MString& meshFolder,
                                                          const MString& materialFolder, bool receiveShadow,
                                                          bool castShadow);
    /// Only skinned meshes: asserts when the folder's mesh does not load or is of another kind.
    static MRefCountPtr<MSkinMeshNode> CreateMeshNode(const MString& name, const MString& folder, bool receiveShadow,
                                                      bool castShadow);
    /// An animation mesh node over the skeleton template of the file (through the template cache) and the skinned
    /// mesh of the folder, with its shadow flags; empty when the template or the skin cannot be had.
    static MRefCountPtr<MAnimationMeshNode> CreateAnimMeshNode(const MString& name, const MString& skeletonFile,
                                                               const MString& meshFolder, bool receiveShadow,
                                                               bool castShadow);
};

}  // namespace Fennibar
