#pragma once

#include "scene/camera/MCameraNode.h"
#include "scene/lights/MLightNode.h"

namespace Fennibar {

class MSkinMeshNode;

/// Static creators that turn names and files into ready scene nodes. None registers its node with a scene manager.
class MSceneNodeFactory {
public:
    MSceneNodeFactory() = delete;

    /// A camera node of that name, not yet placed.
    static MCameraNodePtr CreateCameraNode(const MString& name);
    static MRefCountPtr<MLightNode> CreateLightNode(const MString& name, const SLightData& light);

    // The mesh module makes these.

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
};

}  // namespace Fennibar
