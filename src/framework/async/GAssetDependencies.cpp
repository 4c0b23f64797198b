/*
 * Tells a background load which further files an asset needs. RegisterAssetDependencies pairs
 * asset types with listers, and a lister casts the asset to its data class and adds child
 * resources to the owner for the files it names. Effect data embedded in an asset has no file name
 * to add, so it goes back through the owner's ParseEffectInsideRes instead. Attack-effect files
 * have a resource class of their own, which shares its data through MAttackEffectResManager and
 * lists its flight and hit effects itself.
 */
#include "framework/async/GAssetDependencies.h"

#include "base/text/StringUtil.h"
#include "fx/asset/MAssetGroupData.h"
#include "fx/asset/MAssetSubEffectData.h"
#include "fx/attack/MAttackEffectResManager.h"
#include "fx/effect/MAssetEffectAudioData.h"
#include "fx/kinds/MGridEffects.h"
#include "fx/mesh/MAssetAnimationMeshData.h"
#include "fx/particles/MAssetParticleData.h"
#include "fx/sprite/MAssetModelGroupData.h"
#include "fx/sprite/MAssetSkinMeshData.h"
#include "fx/sprite/MAssetSpriteModelData.h"
#include "fx/sprite/MEffectSprite.h"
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

/// The files an action's attack events name, by time and then in order: each event's attack-effect file, then the
/// effects that accompany it at the emit point and at the virtual targets.
void ListAttackEvents(MAResAMD& owner, const TimedAttackEvents& events) {
    for (const auto& [time, descriptors] : events) {
        for (const MAttackEventDescData& event : descriptors) {
            const MString& attack = event.GetAttackEffectDesc().GetAttackEffectFile();
            if (!attack.empty()) owner.AddChildRes<MAResAttackEffect>(attack);
            for (const MAttackAccompaniedEffectDescData* accompanied :
                 {&event.GetEmitPointAccompaniedEffectDesc(), &event.GetVirtualTargetsPointsAccompaniedEffectDesc()}) {
                const MString& file = accompanied->GetAttackAccompaniedEffectData().GetAccompaniedEffectFile();
                if (!file.empty()) owner.AddChildRes<MAResAMD>(file);
            }
        }
    }
}

// Adds the skeleton, main skin, extra skins and the attack and sound files of the actions, then
// the collected effects and last the .col file. The cast is unchecked and relies on the lister
// being registered for kAssetSpriteModel alone.
void ListSpriteModel(MAResAMD& owner, const MAssetDataPtr& asset) {
    const auto& model = static_cast<const MAssetSpriteModelData&>(*asset);
    owner.SetAssetCategory(4);
    owner.AddChildRes<MAResSKEL>(model.GetSkeletonFile());
    // The main skin is read here too, so that making the character reads no file on the main thread.
    if (!model.GetMeshDir().empty()) ListMeshFolder(owner, model.GetMeshDir());
    for (const MString& skin : model.mExtraSkinFiles) owner.AddChildRes<MAResAMD>(skin);

    // Effects are gathered in a set first, so that a file hung on several steps or actions is
    // added once, after the actions have been walked.
    MSet<MString> effects;
    const auto addEffect = [&effects](const MString& file) {
        if (!file.empty()) effects.insert(file);
    };
    for (const SFixedHangingObject& object : model.GetFixedHangingObjects()) addEffect(object.mAsset);
    for (const auto& [name, action] : model.GetActions()) {
        for (const SSequenceBaseAction& step : action.mSteps) {
            for (const SSequenceHangingObject& object : step.mStepObjects) addEffect(object.mFile);
            for (const SSequenceHangingObject& object : step.mCycleObjects) addEffect(object.mFile);
            ListAttackEvents(owner, step.mTimedAttackEvents);
        }
        for (const SSequenceHangingObject& object : action.mActionObjects) {
            // Only action-level objects are tested for sound; sounds are added at once and bypass
            // the set, so each mention adds a child.
            if (object.mIsSound == 0) {
                addEffect(object.mFile);
            } else if (!object.mFile.empty()) {
                owner.AddChildRes<MAResAudioFile>(object.mFile);
            }
        }
        ListAttackEvents(owner, action.mTimedAttackEvents);
    }
    for (const MString& effect : effects) owner.AddChildRes<MAResAMD>(effect);
    // Derived from the asset's own name rather than from the model data: an owner x\hero.abc gets
    // x\hero.col.
    owner.AddChildRes<MAResCOL>(BesideAsset(owner.GetName(), ".col"));
}

// The model comes from the mesh folder but the material from beside the asset file, so skins that
// share a mesh folder can each have their own material. With mesh folder m\body and owner
// s\red.abc the children are m\body\body.mdl and s\red.mat, the latter with material folder s.
void ListSkinMesh(MAResAMD& owner, const MAssetDataPtr& asset) {
    const auto& skin = static_cast<const MAssetSkinMeshData&>(*asset);
    owner.SetAssetCategory(3);
    const MString& folder = skin.GetMeshDir();
    owner.AddChildRes<MAResMDL>(folder + "\\" + AsyncPathLastComponent(folder) + ".mdl");
    const MString materialDir = AsyncPathDir(owner.GetName());
    owner.AddChildRes<MAResMAT>(materialDir + "\\" + GetFileBaseName(AsyncPathLastComponent(owner.GetName())) + ".mat")
        ->SetMaterialDir(materialDir);
}

// GetMeshFile is used as a folder here: for m\gate the model is m\gate\gate.mdl, with the .mat and
// .col beside it.
void ListAnimationMesh(MAResAMD& owner, const MAssetDataPtr& asset) {
    const auto& mesh = static_cast<const MAssetAnimationMeshData&>(*asset);
    owner.SetAssetCategory(2);
    const MString& folder = mesh.GetMeshFile();
    const MString stem = folder + "\\" + AsyncPathLastComponent(folder);
    owner.AddChildRes<MAResMDL>(stem + ".mdl");
    owner.AddChildRes<MAResMAT>(stem + ".mat")->SetMaterialDir(folder);
    owner.AddChildRes<MAResCOL>(stem + ".col");
    for (const SFixedHangingObject& object : mesh.GetFixedHangingObjs()) owner.AddChildRes<MAResAMD>(object.mAsset);
    owner.AddChildRes<MAResSKEL>(mesh.GetSkeletonFile());
}

void ListModelGroup(MAResAMD& owner, const MAssetDataPtr& asset) {
    const auto& group = static_cast<const MAssetModelGroupData&>(*asset);
    owner.SetAssetCategory(6);
    for (int index = 0; index < group.GetChildCount(); ++index) {
        owner.AddChildRes<MAResAMD>(group.GetChild(index).mAssetFile);
    }
}

// The children are effect data held inside the group, not files, so the owner is asked to list
// what they name; null entries are passed over.
void ListEffectGroup(MAResAMD& owner, const MAssetDataPtr& asset) {
    const auto& group = static_cast<const MAssetGroupData&>(*asset);
    owner.SetAssetCategory(5);
    for (const MAssetEffectDataPtr& child : group.GetChildren()) {
        if (child) owner.ParseEffectInsideRes(child);
    }
}

// An effect whose class does not derive from MAssetEffectCommonData has no texture layers to list,
// so a failed cast is a normal case and not an error.
void ListTextures(MAResAMD& owner, const MAssetEffectData& effect) {
    const auto* const textured = dynamic_cast<const MAssetEffectCommonData*>(&effect);
    if (!textured) return;
    for (const STextureLayerData& layer : textured->GetTextureLayers()) {
        if (!layer.mTextureFile.empty()) owner.AddChildRes<MAResImgTexture>(layer.mTextureFile, 0.0f, false);
    }
}

/// An element's own files, then those of its child elements in order.
void ListEffect(MAResAMD& owner, const MAssetDataPtr& asset) {
    // One lister serves sixteen effect types, so the class is checked at run time, and an asset
    // that is null or no effect data lists nothing. The type then decides which static_cast below
    // is valid.
    const auto* const effect = dynamic_cast<const MAssetEffectData*>(asset.Get());
    if (!effect) return;
    switch (effect->GetType()) {
        case kAssetParticle: {
            const auto& particle = static_cast<const MAssetParticleData&>(*effect);
            // A shape file wins over an embedded shape, which is looked at only when the path is
            // empty.
            if (!particle.mShapePath.empty()) {
                owner.AddChildRes<MAResAMD>(particle.mShapePath);
            } else if (particle.mShape) {
                owner.ParseEffectInsideRes(particle.mShape);
            }
            break;
        }
        case kAsset3DGrid: {
            const auto& grid = static_cast<const MAsset3DGridData&>(*effect);
            // This leaves only the switch: without a mesh file the textures are not listed either,
            // but the child elements still are.
            if (grid.GetMeshFile().empty()) break;
            owner.AddChildRes<MAResMDL>(grid.GetMeshFile());
            ListTextures(owner, *effect);
            break;
        }
        case kAssetSubEffect: {
            const auto& sub = static_cast<const MAssetSubEffectData&>(*effect);
            if (!sub.mGroupFile.empty()) owner.AddChildRes<MAResAMD>(sub.mGroupFile);
            break;
        }
        case kAssetEffectAudio: {
            const auto& audio = static_cast<const MAssetEffectAudioData&>(*effect);
            if (!audio.GetAudioFile().empty()) owner.AddChildRes<MAResAudioFile>(audio.GetAudioFile());
            break;
        }
        case kAssetEffectSprite: {
            const auto& sprite = static_cast<const MAssetEffectSpriteData&>(*effect);
            if (!sprite.mSpriteFile.empty()) owner.AddChildRes<MAResAMD>(sprite.mSpriteFile);
            break;
        }
        // These kinds add no file of their own, yet they still reach the loop over the child
        // elements.
        case kAssetLight:
        case kAssetMotionBlur:
        case kAssetCameraShake: break;
        default:  // ribbon, trail, the planes, paraboloid, ring, grid 3D, screen plane
            ListTextures(owner, *effect);
            break;
    }
    for (const MAssetEffectDataPtr& child : effect->mChildren) {
        if (child) owner.ParseEffectInsideRes(child);
    }
}

}  // namespace

// A hit marks the resource as loaded and a miss clears the mark, so the answer and the loaded
// state agree.
bool MAResAttackEffect::GetResourceFromCache() {
    mData = MAttackEffectResManager::GetInstance()->GetData(GetName());
    SetLoaded(static_cast<bool>(mData));
    return IsLoaded();
}

// Reads the object, lists its children, and then shares it in the cache. The null test has to come
// before ParseInsideRes, which dereferences mData. The answer of InsertCache is not used, so data
// that the cache refuses still counts as loaded.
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

// Needs mData to be set. Empty names are passed over, so a file adds at most two children.
void MAResAttackEffect::ParseInsideRes() {
    for (const MString* file :
         {&mData->GetFlightHitData().GetFlightEffectFile(), &mData->GetFlightHitData().GetHitEffectFile()}) {
        if (!file->empty()) AddChild(MakeSafeRefCounted<MAResAMD>(*file, this, nullptr));
    }
}

// The first five listers cast without a check, so each must stay with the type whose data class it
// expects. ListEffect takes the types in the loop and tells them apart itself.
void RegisterAssetDependencies() {
    MAResAMD::SetDependencyLister(kAssetSpriteModel, &ListSpriteModel);
    MAResAMD::SetDependencyLister(kAssetSkinMesh, &ListSkinMesh);
    MAResAMD::SetDependencyLister(kAssetAnimationMesh, &ListAnimationMesh);
    MAResAMD::SetDependencyLister(kAssetModelGroup, &ListModelGroup);
    MAResAMD::SetDependencyLister(kAssetGroup, &ListEffectGroup);
    for (const IMAssetData::Type type :
         {kAssetParticle, kAssetRibbon, kAssetTrail, kAsset2DPlane, kAsset3DPlane, kAssetParaboloid, kAssetRing,
          kAssetSubEffect, kAssetLight, kAsset3DGrid, kAssetGrid3D, kAssetEffectAudio, kAssetEffectSprite,
          kAssetMotionBlur, kAssetCameraShake, kAssetScreenPlane}) {
        MAResAMD::SetDependencyLister(type, &ListEffect);
    }
}

}  // namespace Fennibar
