/*
 * Gives a material pass its default behaviour, so that a kind of pass overrides just the
 * operations it supports. Colours, maps, UV transforms and access to single texture layers raise
 * the engine assertion, while the state descriptions, the layer count and the controller hook
 * answer harmless defaults. The blend, rasterizer and stencil getters hand out the addresses of
 * the shared descriptions defined first, so passes that keep the defaults all point at the same
 * three objects.
 */
#include "scene/material/IMMaterialData.h"

#include "base/log/MAssert.h"

namespace Fennibar {

// A function-local static is built at the first call and keeps its address from then on, which
// lets GetBlendStateData return a pointer to it without any ownership.
const SBlendStateData& DefaultDXBlendData() {
    static const SBlendStateData data{BO_Add, BF_SourceAlpha, BF_InverseSourceAlpha, BO_Add, BF_One, BF_One, CF_Always,
                                      0};
    return data;
}

const SRasterizerStateData& DefaultRasterizerStateData() {
    static const SRasterizerStateData data{FM_Solid, CM_CCW, 0, 0};
    return data;
}

const SStencilStateData& DefaultDXStencilStateData() {
    static const SStencilStateData data{0,       CF_Always, SO_Keep, SO_Keep,    SO_Keep,    0, CF_Always,
                                        SO_Keep, SO_Keep,   SO_Keep, 0xFFFFFFFF, 0xFFFFFFFF, 0};
    return data;
}

// What only some kinds of pass can answer.

const MLinearColor& IMMaterialPassData::GetAmbientColor() const {
    // No return statement follows, here or in the other asserting bodies, so they rely on
    // MAssertFail not coming back.
    MAssertFail();
}
const MLinearColor& IMMaterialPassData::GetDiffuseColor() const {
    MAssertFail();
}
const MLinearColor& IMMaterialPassData::GetBlendColor() const {
    MAssertFail();
}
const MLinearColor& IMMaterialPassData::GetSpecularColor() const {
    MAssertFail();
}
const float& IMMaterialPassData::GetSpecularExpon() const {
    MAssertFail();
}
const MVector4& IMMaterialPassData::GetUVTransform0() const {
    MAssertFail();
}
const MVector4& IMMaterialPassData::GetUVTransform1() const {
    MAssertFail();
}
// Asserts instead of answering false, so it cannot serve as a probe on a pass that does not
// override it.
bool IMMaterialPassData::HasAlphaBlend() const {
    MAssertFail();
}
bool IMMaterialPassData::HasAlphaClip() const {
    MAssertFail();
}
const MLinearColor& IMMaterialPassData::GetAlphaClipRef() const {
    MAssertFail();
}
const STextureRenderData& IMMaterialPassData::GetDiffuseMapRenderData() const {
    MAssertFail();
}
const STextureRenderData& IMMaterialPassData::GetAlphaClipMapRenderData() const {
    MAssertFail();
}
const STextureRenderData& IMMaterialPassData::GetSpecularMapRenderData() const {
    MAssertFail();
}
const STextureRenderData& IMMaterialPassData::GetLightMapRenderData() const {
    MAssertFail();
}
const STextureRenderData& IMMaterialPassData::GetNormalMapRenderData() const {
    MAssertFail();
}
const STextureRenderData& IMMaterialPassData::GetReflectMapRenderData() const {
    MAssertFail();
}
const STextureRenderData& IMMaterialPassData::GetEmissiveMapRenderData() const {
    MAssertFail();
}
const STextureRenderData& IMMaterialPassData::GetColorMaskRenderData() const {
    MAssertFail();
}
bool IMMaterialPassData::SetDifuseMipMapBias(ESamplerMipMapLODBias) {
    MAssertFail();
}
// MUVAnimationController::Apply calls this for UV set 0 and SetUVTransform1 for every other set,
// so a pass animated that way has to override the matching one.
void IMMaterialPassData::SetUVTransform0(const SVector2&) {
    MAssertFail();
}
void IMMaterialPassData::SetUVTransform1(const SVector2&) {
    MAssertFail();
}
void IMMaterialPassData::SetLightMap(const STextureRenderData&) {
    MAssertFail();
}
void IMMaterialPassData::SetReflectMap(const STextureRenderData&) {
    MAssertFail();
}
void IMMaterialPassData::SetAlphaClipRef(float) {
    MAssertFail();
}
void IMMaterialPassData::SetBlendColor(const MLinearColor&) {
    MAssertFail();
}
void IMMaterialPassData::SetTextureLayerUVTrans(int, const SVector2&) {
    MAssertFail();
}
const MVector4& IMMaterialPassData::GetTextureLayerUVTrans(int) const {
    MAssertFail();
}
const MMatrix& IMMaterialPassData::GetTextureLayerUVRotate(int) const {
    MAssertFail();
}
void IMMaterialPassData::SetTextureLayerUVRotate(int, const MMatrix&) {
    MAssertFail();
}
void IMMaterialPassData::SetTextureLayerAlphaClipRef(int, float) {
    MAssertFail();
}
// An override of just one of the two overloads hides the other for calls through the derived type.
void IMMaterialPassData::SetTextureLayerAlphaClipRef(int, float, float) {
    MAssertFail();
}
const MLinearColor& IMMaterialPassData::GetTextureLayerAlphaClipRef(int) const {
    MAssertFail();
}
const STextureRenderData& IMMaterialPassData::GetTextureLayerTextureRenderData(int) const {
    MAssertFail();
}

// What every pass has.

const SStencilStateData* IMMaterialPassData::GetStencilStateData() const {
    return &DefaultDXStencilStateData();
}
const SBlendStateData* IMMaterialPassData::GetBlendStateData() const {
    return &DefaultDXBlendData();
}
const SRasterizerStateData* IMMaterialPassData::GetRasterizerStateData() const {
    return &DefaultRasterizerStateData();
}
// Unlike the three getters above, this one may answer null, so callers have to test the result
// before reading it.
const SDepthStateData* IMMaterialPassData::GetDepthStateData() const {
    return nullptr;
}
// A loop bounded by this count makes no turn, and so never reaches the asserting layer getters.
int IMMaterialPassData::GetTextureLayerCount() const {
    return 0;
}
// Does nothing instead of asserting, so it can be called on any pass and leaves the caller's list
// as it was.
void IMMaterialPassData::CreateAnimationController(MVector<MRefCountPtr<IMAnimationController>>&, MSceneNode*) const {}

}  // namespace Fennibar
