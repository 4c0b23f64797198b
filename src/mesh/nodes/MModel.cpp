/*
 * Joins a cached mesh with a cached material and makes a private instance of the material's
 * levels. Level metrics, pass data and map replacements go through that instance, while shader
 * macros come from the shared material. A load that yields nothing leaves a null pointer, so
 * callers test GetMesh and GetMatLodCount before they use the rest.
 */
#include "mesh/nodes/MModel.h"

#include "scene/material/MStandardMatlResManager.h"

namespace Fennibar {

MModel::MModel(const char* meshFile, const char* materialFile) {
    if (meshFile) MMeshResManager::GetInstance()->CreateOrRetrieve(meshFile, mMesh);
    if (!materialFile) return;
    mMaterialFile = materialFile;
    MStandardMatlResManager::GetInstance()->CreateOrRetrieve(mMaterialFile, mMaterial, true);
    if (!mMaterial) return;
    mInstanceMaterial = mMaterial;
    mInstance = std::make_unique<MInstanceFullLodMaterialData>(mInstanceMaterial.Get());
}

// Does nothing for a model made without a material name. Pass data still comes from the
// constructor's instance afterwards; only GetMaterial and the shader macros see the newly fetched
// material.
void MModel::UpdateMaterial() {
    if (mMaterialFile.empty()) return;
    MStandardMatlResManager::GetInstance()->CreateOrRetrieve(mMaterialFile, mMaterial, true);
}

int MModel::GetMatLodCount() const {
    return mInstance ? mInstance->GetLodCount() : 0;
}

// Needs an instance, so ask only for levels below GetMatLodCount.
float MModel::GetMaterialLodMetric(int level) const {
    return mInstance->GetLodMetric(level).mLodMetric;
}

MStandardMaterialPassDataWrapper* MModel::GetPassData(int level, int subMesh) {
    return mInstance->GetPassData(level, mMesh->GetMatID(subMesh, 0));
}

MString MModel::GetMaterialShaderMacros(int level, IMRenderTarget* target, MModelNode* node, int subMesh) const {
    return mMaterial->GetShaderMacros(level, mMesh->GetSubMeshMaterialIDs().at(subMesh), node, target);
}

void MModel::ReplaceLightMap(const MString& file, int id) {
    mInstance->ReplaceLightMap(file, id);
}
void MModel::ReplaceLightMap(const MTexturePtr& texture, int id) {
    mInstance->ReplaceLightMap(texture, id);
}
MTexturePtr MModel::GetLightMap() const {
    return mInstance ? mInstance->GetLightMap() : MTexturePtr();
}
void MModel::ReplaceReflectMap(const MString& file) {
    mInstance->ReplaceReflectMap(file);
}
void MModel::ReplaceReflectMap(const MTexturePtr& texture) {
    mInstance->ReplaceReflectMap(texture);
}
MTexturePtr MModel::GetReflectMap() const {
    return mInstance ? mInstance->GetReflectMap() : MTexturePtr();
}

}  // namespace Fennibar
