#include "framework/async/GAssetDependencies.h"

#include "base/text/StringUtil.h"
#include "fx/attack/MAttackEffectResManager.h"
#include "fx/sprite/MAssetSkinMeshData.h"
#include "fx/sprite/MAssetSpriteModelData.h"
#include "mesh/async/MAsyncMeshResources.h"
#include "scene/asset/MAssetDataFactory.h"

namespace Fennibar {
namespace {

/// The model and material of a mesh folder F whose last part is N: F\N.mdl and F\N.mat.
void ListMeshFolder(MAResAMD& owner, const MString& folder) {
    const MString stem = folder + "\\" + AsyncPathLastComponent(folder);
    owner.AddChildRes<MAResMDL>(stem + ".mdl");
    owner.AddChildRes<MAResMAT>(stem + ".mat")->SetMaterialDir(folder);
}

/// The files beside an asset file: its folder, a backslash and its base name, with `extension`.
MString BesideAsset(const MString& asset, const char* extension) {
    return AsyncPathDir(asset) + "\\" + GetFileBaseName(asset) + extension;
}

void ListSpriteModel(MAResAMD& owner, const MAssetDataPtr& asset) {
    const auto& model = static_cast<const MAssetSpriteModelData&>(*asset);
    owner.SetAssetCategory(4);
    owner.AddChildRes<MAResSKEL>(model.GetSkeletonFile());
    // The main skin is read here too, so that making the character reads no file on the main thread.
    if (!model.GetMeshDir().empty()) ListMeshFolder(owner, model.GetMeshDir());
    for (const MString& skin : model.mExtraSkinFiles) owner.AddChildRes<MAResAMD>(skin);

    MSet<MString> effects;
    const auto addEffect = [&effects](const MString& file) {
        if (!file.empty()) effects.insert(file);
    };
    for (const SFixedHangingObject& object : model.GetFixedHangingObjects()) addEffect(object.mAsset);
    for (const auto& [name, action] : model.GetActions()) {
        for (const SSequenceBaseAction& step : action.mSteps) {
            for (const SSequenceHangingObject& object : step.mStepObjects) addEffect(object.mFile);
            for (const SSequenceHangingObject& object : step.mCycleObjects) addEffect(object.mFile);
        }
        for (const SSequenceHangingObject& object : action.mActionObjects) {
            if (object.mIsSound == 0) {
                addEffect(object.mFile);
            } else if (!object.mFile.empty()) {
                owner.AddChildRes<MAResAudioFile>(object.mFile);
            }
        }
    }
    for (const MString& effect : effects) owner.AddChildRes<MAResAMD>(effect);
    owner.AddChildRes<MAResCOL>(BesideAsset(owner.GetName(), ".col"));
}

void ListSkinMesh(MAResAMD& owner, const MAssetDataPtr& asset) {
    const auto& skin = static_cast<const MAssetSkinMeshData&>(*asset);
    owner.SetAssetCategory(3);
    const MString& folder = skin.GetMeshDir();
    owner.AddChildRes<MAResMDL>(folder + "\\" + AsyncPathLastComponent(folder) + ".mdl");
    const MString materialDir = AsyncPathDir(owner.GetName());
    owner.AddChildRes<MAResMAT>(materialDir + "\\" + GetFileBaseName(AsyncPathLastComponent(owner.GetName())) + ".mat")
        ->SetMaterialDir(materialDir);
}

}  // namespace

bool MAResAttackEffect::GetResourceFromCache() {
    mData = MAttackEffectResManager::GetInstance()->GetData(GetName());
    SetLoaded(static_cast<bool>(mData));
    return IsLoaded();
}

bool MAResAttackEffect::LoadResource(MStream& stream, unsigned size) {
    stream << mData;
    if (!mData) return false;
    ParseInsideRes();
    CountLoaded(size, &SAppStats::mAsyncAssetBytes);
    SetLoaded(true);
    InsertCache();
    return true;
}

bool MAResAttackEffect::InsertCache() {
    return mData && MAttackEffectResManager::GetInstance()->InsertData(GetName(), mData, true);
}

void MAResAttackEffect::ParseInsideRes() {
    for (const MString* file :
         {&mData->GetFlightHitData().GetFlightEffectFile(), &mData->GetFlightHitData().GetHitEffectFile()}) {
        if (!file->empty()) AddChild(MakeSafeRefCounted<MAResAMD>(*file, this, nullptr));
    }
}

void RegisterAssetDependencies() {
    MAResAMD::SetDependencyLister(kAssetSpriteModel, &ListSpriteModel);
    MAResAMD::SetDependencyLister(kAssetSkinMesh, &ListSkinMesh);
}

}  // namespace Fennibar
