#pragma once

#include <memory>

#include "mesh/IMBaseMesh.h"
#include "scene/material/MMaterialWrapper.h"
#include "scene/material/MStandardMaterialData.h"

namespace Fennibar {

class IMRenderTarget;
class MModelNode;

/// A shared mesh joined with a material: the material's levels from the material cache and an instance of them of
/// its own, whose light and reflection maps can be replaced without touching the shared material. Main thread only.
class MModel {
public:
    /// Either name may be null. The mesh comes from the mesh cache, the material from the material cache.
    MModel(const char* meshFile, const char* materialFile);
    virtual ~MModel() = default;

    const MBaseMeshPtr& GetMesh() const { return mMesh; }
    const MFullLodMaterialDataPtr& GetMaterial() const { return mMaterial; }
    const MString& GetMaterialFile() const { return mMaterialFile; }

    /// Fetches the material again from its cache; the instance stays.
    void UpdateMaterial();
    /// 0 without a material.
    int GetMatLodCount() const;
    float GetMaterialLodMetric(int level) const;
    /// The pass data of a material level for the material id of a sub-mesh of mesh LOD 0.
    MStandardMaterialPassDataWrapper* GetPassData(int level, int subMesh);
    /// The material's preprocessor text for a level and the material id at that place of the mesh's material ids.
    MString GetMaterialShaderMacros(int level, IMRenderTarget* target, MModelNode* node, int subMesh) const;

    void ReplaceLightMap(const MString& file, int id);
    void ReplaceLightMap(const MTexturePtr& texture, int id);
    MTexturePtr GetLightMap() const;
    void ReplaceReflectMap(const MString& file);
    void ReplaceReflectMap(const MTexturePtr& texture);
    MTexturePtr GetReflectMap() const;

private:
    MBaseMeshPtr mMesh;
    MFullLodMaterialDataPtr mMaterial;
    /// The material the instance was made from, which it points into: kept alive when UpdateMaterial moves on.
    MFullLodMaterialDataPtr mInstanceMaterial;
    std::unique_ptr<MInstanceFullLodMaterialData> mInstance;
    MString mMaterialFile;
};

}  // namespace Fennibar
