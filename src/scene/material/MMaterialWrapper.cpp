/*
 * Gives a model instance its own view of shared material passes: a value is read from the shared
 * pass until the instance holds one itself. Building an instance material goes through the levels
 * of the shared one and then its pass ids, making one wrapper per pass. Replacing a map takes the
 * same path and stores the new map in the wrappers, so the shared pass keeps its own. The wrappers
 * hold plain pointers into the shared material, which therefore has to stay in place while they
 * live. The mip bias is the exception: it is passed on and changes the shared pass.
 */
#include "scene/material/MMaterialWrapper.h"

#include "base/log/MAssert.h"
#include "render/textures/MImageTextureManager.h"
#include "scene/material/MMaterialAnimation.h"

namespace Fennibar {
namespace {

// The limit is the size of the list itself, not the layer count of the pass, so a list that was
// never filled asserts even for layer 0. A const list gives a const entry.
template <class List>
auto& LayerEntry(List& list, int layer) {
    MAssert(layer >= 0 && layer < std::ssize(list), "texture layer %d", layer);
    return list[layer];
}

MTexturePtr TextureOfFile(const MString& file) {
    return MImageTextureManager::GetInstance()->CreateOrRetrieveTex(file, 0, true);
}

}  // namespace

// Writing through a shared wrapper would change the value for every instance of the pass, so this
// and the two specialisations below assert instead. The instance needs a wrapper of its own before
// it can write.
template <>
void MShareBlendColorWrapper::SetValue(const MLinearColor&) {
    MAssertFail("a shared blend colour cannot be written");
}

template <>
void MShareUVTransform0Wrapper::SetValue(const MVector4&) {
    MAssertFail("a shared UV transform cannot be written");
}

template <>
void MShareUVTransform1Wrapper::SetValue(const MVector4&) {
    MAssertFail("a shared UV transform cannot be written");
}

// The alpha-clip wrapper and the three layer lists start empty; their users assert until a
// subclass fills them. The initialisers only store the pointer, so a null pass is not read before
// the assertion.
MMaterialPassDataWrapper::MMaterialPassDataWrapper(const IMMaterialPassData* pass)
    : mPass(pass),
      mUVTransform0(new MShareUVTransform0Wrapper(pass)),
      mUVTransform1(new MShareUVTransform1Wrapper(pass)),
      mBlendColor(new MShareBlendColorWrapper(pass)) {
    MAssert(pass);
}

// The samplers belong to the shared pass, hence the cast: a new bias shows in the other instances
// of that pass too.
bool MMaterialPassDataWrapper::SetDifuseMipMapBias(ESamplerMipMapLODBias bias) {
    return const_cast<IMMaterialPassData*>(mPass)->SetDifuseMipMapBias(bias);
}

// Works only once the shared wrapper has been replaced, for example through
// SetUVTransformWrapper0.
void MMaterialPassDataWrapper::SetUVTransform0(const SVector2& offset) {
    mUVTransform0->SetValue({offset.x, offset.y, 0, 0});
}

void MMaterialPassDataWrapper::SetUVTransform1(const SVector2& offset) {
    mUVTransform1->SetValue({offset.x, offset.y, 0, 0});
}

void MMaterialPassDataWrapper::SetAlphaClipRef(float reference) {
    MAssert(mAlphaClipRef);
    mAlphaClipRef->SetValue({reference, 0, 0, 0});
}

void MMaterialPassDataWrapper::SetBlendColor(const MLinearColor& color) {
    mBlendColor->SetValue(color);
}

void MMaterialPassDataWrapper::SetTextureLayerUVTrans(int layer, const SVector2& offset) {
    LayerEntry(mLayerUVTrans, layer)->SetValue({offset.x, offset.y, 0, 0});
}

const MVector4& MMaterialPassDataWrapper::GetTextureLayerUVTrans(int layer) const {
    return LayerEntry(mLayerUVTrans, layer)->GetValue();
}

const MMatrix& MMaterialPassDataWrapper::GetTextureLayerUVRotate(int layer) const {
    return LayerEntry(mLayerUVRotations, layer);
}

// Rotations are held as plain matrices and not in shared wrappers, so they are written directly
// and need no wrapper of the instance's own.
void MMaterialPassDataWrapper::SetTextureLayerUVRotate(int layer, const MMatrix& rotation) {
    LayerEntry(mLayerUVRotations, layer) = rotation;
}

// Clears the second component too: after a range of (0.2, 0.8), a reference of 0.3 leaves (0.3, 0,
// 0, 0).
void MMaterialPassDataWrapper::SetTextureLayerAlphaClipRef(int layer, float reference) {
    LayerEntry(mLayerAlphaClipRefs, layer)->SetValue({reference, 0, 0, 0});
}

void MMaterialPassDataWrapper::SetTextureLayerAlphaClipRef(int layer, float minimum, float maximum) {
    LayerEntry(mLayerAlphaClipRefs, layer)->SetValue({minimum, maximum, 0, 0});
}

const MLinearColor& MMaterialPassDataWrapper::GetTextureLayerAlphaClipRef(int layer) const {
    return LayerEntry(mLayerAlphaClipRefs, layer)->GetValue();
}

void MMaterialPassDataWrapper::CreateAnimationController(MVector<MRefCountPtr<IMAnimationController>>& controllers,
                                                         MSceneNode* node) const {
    // Collected in a separate list first, because the caller's list may already hold controllers
    // of other passes, which must keep their targets.
    MVector<MRefCountPtr<IMAnimationController>> made;
    mPass->CreateAnimationController(made, node);
    for (const MRefCountPtr<IMAnimationController>& controller : made) {
        // The instance's own values are what its controllers write.
        if (auto* const material = dynamic_cast<IMaterialAnimationController*>(controller.Get())) {
            material->SetTarget(const_cast<MMaterialPassDataWrapper*>(this));
        }
        // Controllers that are not material controllers are handed on as the pass made them.
        controllers.push_back(controller);
    }
}

// Only this object changes its source; a copy that shared the former wrapper keeps using that one.
void MMaterialPassDataWrapper::SetUVTransformWrapper0(const MRefCountPtr<IMVector4ParameterWrapper>& wrapper) {
    if (wrapper) {
        mUVTransform0 = wrapper;
    } else {
        mUVTransform0 = MRefCountPtr<IMVector4ParameterWrapper>(new MShareUVTransform0Wrapper(mPass));
    }
}

// A map whose flag is set is copied here, so a later change of the pass's map does not reach the
// instance. Without the flag the wrapper stays empty and the getters keep following the pass.
MStandardMaterialPassDataWrapper::MStandardMaterialPassDataWrapper(const MStandardMaterialPassData* pass)
    : MMaterialPassDataWrapper(pass) {
    if (pass->GetFlags() & MStandardMaterialPassData::kLightMap) {
        mLightMap = MRefCountPtr<IMTextureParameterWrapper>(new MInstanceTextureWrapper(pass->GetLightMapRenderData()));
    }
    if (pass->GetFlags() & MStandardMaterialPassData::kReflectMap) {
        mReflectMap =
            MRefCountPtr<IMTextureParameterWrapper>(new MInstanceTextureWrapper(pass->GetReflectMapRenderData()));
    }
}

// The test is whether a wrapper exists, not whether it holds a texture: an empty map set by the
// instance still hides the pass's.
const STextureRenderData& MStandardMaterialPassDataWrapper::GetLightMapRenderData() const {
    return mLightMap ? mLightMap->GetValue() : mPass->GetLightMapRenderData();
}

const STextureRenderData& MStandardMaterialPassDataWrapper::GetReflectMapRenderData() const {
    return mReflectMap ? mReflectMap->GetValue() : mPass->GetReflectMapRenderData();
}

void MStandardMaterialPassDataWrapper::SetLightMap(const STextureRenderData& map) {
    // An existing wrapper is written in place, so copies of this object that share it see the new
    // map as well.
    if (!mLightMap) mLightMap = MRefCountPtr<IMTextureParameterWrapper>(new MInstanceTextureWrapper);
    mLightMap->SetValue(map);
}

void MStandardMaterialPassDataWrapper::SetReflectMap(const STextureRenderData& map) {
    if (!mReflectMap) mReflectMap = MRefCountPtr<IMTextureParameterWrapper>(new MInstanceTextureWrapper);
    mReflectMap->SetValue(map);
}

MInstanceStandardMaterialData::MInstanceStandardMaterialData(const MStandardMaterialData* shared) : mShared(shared) {
    MAssert(shared);
    MVector<int> ids;
    shared->GetMatIDs(ids);
    // The ids come from the same material, so the lookup cannot assert. Each wrapper keeps the
    // address of the pass.
    for (const int id : ids) mPasses.emplace(id, &shared->GetPassData(id));
}

MStandardMaterialPassDataWrapper* MInstanceStandardMaterialData::GetPassData(int id) {
    const auto pass = mPasses.find(id);
    return pass == mPasses.end() ? nullptr : &pass->second;
}

void MInstanceStandardMaterialData::ReplaceLightMap(const MTexturePtr& texture, int id) {
    const STextureRenderData map{texture, {}};
    // Since -1 stands for all passes, a pass with that id could not be addressed alone.
    if (id != kAllPasses) {
        MStandardMaterialPassDataWrapper* const pass = GetPassData(id);
        MAssert(pass, "no pass %d", id);
        pass->SetLightMap(map);
        return;
    }
    for (auto& pass : mPasses) pass.second.SetLightMap(map);
}

void MInstanceStandardMaterialData::ReplaceLightMap(const MString& file, int id) {
    ReplaceLightMap(TextureOfFile(file), id);
}

void MInstanceStandardMaterialData::ReplaceReflectMap(const MTexturePtr& texture) {
    const STextureRenderData map{texture, {}};
    for (auto& pass : mPasses) pass.second.SetReflectMap(map);
}

void MInstanceStandardMaterialData::ReplaceReflectMap(const MString& file) {
    ReplaceReflectMap(TextureOfFile(file));
}

MTexturePtr MInstanceStandardMaterialData::GetLightMap() const {
    // Only the pass with the lowest id is asked. With passes 1 and 3, a light map replaced for
    // pass 3 alone does not show here.
    return mPasses.empty() ? MTexturePtr() : mPasses.begin()->second.GetLightMapRenderData().mTexture;
}

MTexturePtr MInstanceStandardMaterialData::GetReflectMap() const {
    return mPasses.empty() ? MTexturePtr() : mPasses.begin()->second.GetReflectMapRenderData().mTexture;
}

MInstanceFullLodMaterialData::MInstanceFullLodMaterialData(const MFullLodMaterialData* shared) : mShared(shared) {
    MAssert(shared);
    mLevels.reserve(shared->GetLodCount());
    for (int level = 0; level < shared->GetLodCount(); ++level) {
        const SLodMaterialData& data = shared->GetLevel(level);
        // The instance points into the shared list of levels, so that list must not gain or lose
        // levels while the instance lives.
        mLevels.push_back({data.mLodMetric, MInstanceStandardMaterialData(&data.mMaterial)});
    }
}

const SInstanceLodMaterialData& MInstanceFullLodMaterialData::GetLodMetric(int level) const {
    MAssert(level >= 0 && level < GetLodCount(), "no level %d", level);
    return mLevels[level];
}

// A wrong level asserts, but an id that the level lacks gives null, which the caller has to check.
MStandardMaterialPassDataWrapper* MInstanceFullLodMaterialData::GetPassData(int level, int id) {
    MAssert(level >= 0 && level < GetLodCount(), "no level %d", level);
    return mLevels[level].mMaterial.GetPassData(id);
}

// Unless it means all passes, the id must exist in every level, because each level asserts on its
// own.
void MInstanceFullLodMaterialData::ReplaceLightMap(const MTexturePtr& texture, int id) {
    for (SInstanceLodMaterialData& level : mLevels) level.mMaterial.ReplaceLightMap(texture, id);
}

void MInstanceFullLodMaterialData::ReplaceLightMap(const MString& file, int id) {
    // The texture is fetched once here and then shared by all levels.
    ReplaceLightMap(TextureOfFile(file), id);
}

void MInstanceFullLodMaterialData::ReplaceReflectMap(const MTexturePtr& texture) {
    for (SInstanceLodMaterialData& level : mLevels) level.mMaterial.ReplaceReflectMap(texture);
}

void MInstanceFullLodMaterialData::ReplaceReflectMap(const MString& file) {
    ReplaceReflectMap(TextureOfFile(file));
}

MTexturePtr MInstanceFullLodMaterialData::GetLightMap() const {
    return mLevels.empty() ? MTexturePtr() : mLevels.front().mMaterial.GetLightMap();
}

MTexturePtr MInstanceFullLodMaterialData::GetReflectMap() const {
    return mLevels.empty() ? MTexturePtr() : mLevels.front().mMaterial.GetReflectMap();
}

}  // namespace Fennibar
