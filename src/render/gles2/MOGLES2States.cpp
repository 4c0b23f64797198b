// State objects and texture stages. A description is translated once, when its object is made.

#include "render/gles2/MOGLES2RSI.h"

namespace Fennibar {
namespace {

/// GL's value for each engine value, and the one that any other stands for.
template <size_t N>
GLenum Translate(const GLenum (&table)[N], uint32_t value, GLenum otherwise) {
    // A value past the table's end gets `otherwise` instead of reading beyond the array.
    // CompareFunction's table has seven entries, so 6 gives GL_NEVER and 7 gives GL_ALWAYS.
    return value < N ? table[value] : otherwise;
}

GLenum CompareFunction(uint32_t value) {
    // The engine's value is the index, so the entries have to stay in the order of the engine's
    // enumeration; GL_ALWAYS has no entry and comes from the fallback.
    return Translate({GL_LESS, GL_LEQUAL, GL_GREATER, GL_GEQUAL, GL_EQUAL, GL_NOTEQUAL, GL_NEVER}, value, GL_ALWAYS);
}

GLenum StencilOperation(uint32_t value) {
    // The wrapping and the clamping forms sit apart here: 3 and 4 wrap around, 6 and 7 stop at the
    // limits.
    return Translate({GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR_WRAP, GL_DECR_WRAP, GL_INVERT, GL_INCR, GL_DECR}, value,
                     GL_KEEP);
}

GLenum BlendEquation(uint32_t value) {
    return Translate({GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT}, value, GL_FUNC_ADD);
}

GLenum BlendFactor(uint32_t value) {
    // Value 4 gives GL_SRC_ALPHA and value 5 its complement, the usual pair for transparency.
    // Values from 10 on have no entry and become GL_ZERO.
    return Translate({GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                      GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR},
                     value, GL_ZERO);
}

GLint WrapMode(uint32_t value) {
    // The cast is there because glTexParameteri takes its value as a GLint.
    return static_cast<GLint>(Translate({GL_REPEAT, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT}, value, GL_REPEAT));
}

// With these three settings the result is source * 1 + destination * 0, which is the source
// itself, so blending can stay off without changing the picture.
bool Overwrites(uint8_t operation, uint8_t source, uint8_t destination) {
    return operation == BO_Add && source == BF_One && destination == BF_Zero;
}

/// Answers `on`, so that the settings of a capability are made only when it is.
bool Switch(GLenum capability, bool on) {
    (on ? glEnable : glDisable)(capability);
    return on;
}

// Reference and mask come from the state and are shared by both faces, while the function and the
// three operations belong to the face.
void ApplyStencilFace(GLenum side, const MOGLES2StencilStateRSI::Face& face, const MOGLES2StencilStateRSI& state) {
    glStencilFuncSeparate(side, face.function, state.mReference, state.mMask);
    glStencilOpSeparate(side, face.fail, face.depthFail, face.pass);
}

}  // namespace

// Acts on whatever texture is bound to the active unit, so the caller binds first. In GLES2 these
// settings belong to the texture object and not to the unit, which is why SetTexture applies them
// again at each bind.
void GLSampling::Apply() const {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
}

RSISamplerStatePtr MOGLES2RSI::CreateSamplerState(const SSamplerStateData& data) {
    // The application's default is resolved now, so a later change of that setting does not reach
    // samplers that already exist. The same holds for mTrilinearFilter below.
    const uint32_t filter = data.mFilter == TF_AppDefault ? gSAppSettings.mDefaultSamplerFilter : data.mFilter;
    // Checked after the default is resolved, so the setting itself has to name a filter in this
    // range too.
    MAssert(filter <= TF_LinearAlt);
    const GLint smoothMinFilter = gSAppSettings.mTrilinearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;

    auto* state = new MOGLES2SamplerStateRSI;
    // The values follow the order of GLSampling's fields: magnification, minification, then
    // wrapping in S and T.
    state->mSampling = {filter == TF_Point ? GL_NEAREST : GL_LINEAR,
                        filter == TF_Point ? GL_NEAREST_MIPMAP_NEAREST : smoothMinFilter, WrapMode(data.mAddressU),
                        WrapMode(data.mAddressV)};
    return RSISamplerStatePtr(state);
}

RSIRasterizerStatePtr MOGLES2RSI::CreateRasterizerState(const SRasterizerStateData& data) {
    auto* state = new MOGLES2RasterizerStateRSI;
    // A mode other than these two leaves culling off, and mCullFace is then never handed to GL.
    state->mCull = data.mCullMode == CM_CW || data.mCullMode == CM_CCW;
    state->mCullFace = data.mCullMode == CM_CW ? GL_FRONT : GL_BACK;
    return RSIRasterizerStatePtr(state);
}

RSIDepthStatePtr MOGLES2RSI::CreateDepthState(const SDepthStateData& data) {
    auto* state = new MOGLES2DepthStateRSI;
    state->mWrite = data.mDepthWrite != 0;
    // GL writes depth only while it tests.
    state->mTest = state->mWrite || data.mCompareFunction != CF_Always;
    // With writing on and CF_Always, the test runs although it rejects nothing, just so that depth
    // gets stored.
    state->mFunction = CompareFunction(data.mCompareFunction);
    return RSIDepthStatePtr(state);
}

RSIStencilStatePtr MOGLES2RSI::CreateStencilState(const SStencilStateData& data) {
    auto* state = new MOGLES2StencilStateRSI;
    // GL has one switch for both faces, so either flag turns the test on. The other face then runs
    // with whatever its own fields say.
    state->mEnabled = data.mFrontEnable != 0 || data.mBackEnable != 0;
    state->mFront = {CompareFunction(data.mFrontFunc), StencilOperation(data.mFrontFailOp),
                     StencilOperation(data.mFrontDepthFailOp), StencilOperation(data.mFrontPassOp)};
    state->mBack = {CompareFunction(data.mBackFunc), StencilOperation(data.mBackFailOp),
                    StencilOperation(data.mBackDepthFailOp), StencilOperation(data.mBackPassOp)};
    state->mMask = data.mStencilMask;
    state->mReference = static_cast<GLint>(data.mStencilRef);
    return RSIStencilStatePtr(state);
}

RSIBlendStatePtr MOGLES2RSI::CreateBlendState(const SBlendStateData& data) {
    auto* state = new MOGLES2BlendStateRSI;
    // Blending stays off only when colour and alpha both overwrite. Colour with Add, One, Zero and
    // alpha with Add, Zero, One still needs it, because the destination's alpha has to survive.
    state->mEnabled = !Overwrites(data.mBlendOp, data.mSrcBlend, data.mDstBlend) ||
                      !Overwrites(data.mAlphaBlendOp, data.mSrcAlphaBlend, data.mDstAlphaBlend);
    state->mColor = {BlendEquation(data.mBlendOp), BlendFactor(data.mSrcBlend), BlendFactor(data.mDstBlend)};
    state->mAlpha = {BlendEquation(data.mAlphaBlendOp), BlendFactor(data.mSrcAlphaBlend),
                     BlendFactor(data.mDstAlphaBlend)};
    return RSIBlendStatePtr(state);
}

void MOGLES2RSI::SetRasterizerState(const RSIRasterizerStatePtr& state) {
    MAssert(IsRenderThread());
    // The handle in mBound stands for what GL was last given, so a repeated state costs no GL
    // call. Code that changes culling by another way has to update mBound as well, or this return
    // would skip a needed change.
    if (state == mBound.rasterizer) return;
    const auto& rasterizer = ObjectOf<MOGLES2RasterizerStateRSI>(state);
    if (Switch(GL_CULL_FACE, rasterizer.mCull)) glCullFace(rasterizer.mCullFace);
    mBound.rasterizer = state;
}

void MOGLES2RSI::SetDepthState(const RSIDepthStatePtr& state) {
    MAssert(IsRenderThread());
    if (state == mBound.depth) return;
    const auto& depth = ObjectOf<MOGLES2DepthStateRSI>(state);
    if (Switch(GL_DEPTH_TEST, depth.mTest)) {
        glDepthMask(depth.mWrite);
        glDepthFunc(depth.mFunction);
    }
    // Kept apart from GL's own mask, which is not touched while the test is off. After a writing
    // state, one without test or write leaves GL's mask on while this becomes false.
    mDepthWrite = depth.mWrite;
    mBound.depth = state;
}

// Always applied: ResetAllState keeps the handle, so it says nothing about GL's state.
void MOGLES2RSI::SetStencilState(const RSIStencilStatePtr& state) {
    MAssert(IsRenderThread());
    const auto& stencil = ObjectOf<MOGLES2StencilStateRSI>(state);
    if (Switch(GL_STENCIL_TEST, stencil.mEnabled)) {
        ApplyStencilFace(GL_FRONT, stencil.mFront, stencil);
        ApplyStencilFace(GL_BACK, stencil.mBack, stencil);
    }
    // Recorded for GetStencilState, not for skipping a repeated call.
    mStencil = state;
}

void MOGLES2RSI::SetBlendState(const RSIBlendStatePtr& state) {
    MAssert(IsRenderThread());
    if (state == mBound.blend) return;
    const auto& blend = ObjectOf<MOGLES2BlendStateRSI>(state);
    // Equation and factors are sent only with blending on, since GL ignores them otherwise; the
    // next state that blends sends its own.
    if (Switch(GL_BLEND, blend.mEnabled)) {
        glBlendEquationSeparate(blend.mColor.equation, blend.mAlpha.equation);
        glBlendFuncSeparate(blend.mColor.source, blend.mColor.destination, blend.mAlpha.source,
                            blend.mAlpha.destination);
    }
    mBound.blend = state;
}

RSIRasterizerStatePtr MOGLES2RSI::GetRasterizerState() {
    // Answers from the driver's record, without a query to GL.
    return mBound.rasterizer;
}
RSIDepthStatePtr MOGLES2RSI::GetDepthState() {
    return mBound.depth;
}
RSIStencilStatePtr MOGLES2RSI::GetStencilState() {
    return mStencil;
}
RSIBlendStatePtr MOGLES2RSI::GetBlendState() {
    return mBound.blend;
}

void MOGLES2RSI::SetColorWriteEnable(bool enable) {
    // The four channels go together, and nothing is recorded, so each call reaches GL.
    glColorMask(enable, enable, enable, enable);
}

void MOGLES2RSI::SetSamplerState(uint32_t stage, const RSISamplerStatePtr& sampler) {
    MAssert(IsRenderThread() && stage < gSDeviceCaps.mTextureStageCount);
    // Just noted here. GL gets the settings when SetTexture next binds a different texture to this
    // stage, so the sampler has to be set before its texture.
    mBound.samplers[stage] = sampler;
}

void MOGLES2RSI::SetTexture(uint32_t stage, const RSITexturePtr& texture) {
    MAssert(IsRenderThread() && stage < gSDeviceCaps.mTextureStageCount);
    // Returning here also leaves the active unit as it was, so callers cannot count on this stage
    // being active afterwards.
    if (texture == mBound.textures[stage]) return;

    glActiveTexture(GL_TEXTURE0 + stage);
    if (texture) {
        const auto& object = ObjectOf<MOGLES2Texture2DRSI>(texture);
        const RSISamplerStatePtr& sampler = mBound.samplers[stage];
        // A copy, so that the change of filter below stays with this bind and does not alter the
        // shared sampler state.
        GLSampling sampling = sampler ? ObjectOf<MOGLES2SamplerStateRSI>(sampler).mSampling : GLSampling{};
        // A mipmap filter would make a texture without mipmaps incomplete, and so black.
        if (object.mLevelCount < 2) sampling.minFilter = GL_LINEAR;
        // Binding comes before Apply, which would otherwise change the texture that was bound here
        // before.
        glBindTexture(GL_TEXTURE_2D, object.mTexture.Name());
        sampling.Apply();
    } else {
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    mBound.textures[stage] = texture;
    // Counts real changes, unbinding included; a repeated texture has returned above.
    ++gSAppStats.mTextureBindCount;
}

void MOGLES2RSI::SetSamplerState(const RSISamplerStatePtr& sampler, uint32_t stage, const RSITexturePtr& texture) {
    // The sampler goes first because SetTexture reads it from the stage. The qualified names call
    // this class's own versions, without virtual dispatch.
    MOGLES2RSI::SetSamplerState(stage, sampler);
    MOGLES2RSI::SetTexture(stage, texture);
}

void MOGLES2RSI::SetTexture(const SShaderParameter& parameter, const RSISamplerStatePtr& sampler,
                            const RSITexturePtr& texture) {
    // The parameter has to be a sampler that the shader really has, because its texture unit
    // serves as the stage.
    MAssert(parameter.mValid && parameter.mType == SShaderParameter::Type::Sampler);
    MOGLES2RSI::SetSamplerState(sampler, parameter.mTextureUnit, texture);
}

void MOGLES2RSI::SetClipPlaneState(uint32_t) {}
bool MOGLES2RSI::SetClipPlane(uint32_t, const MPlane&) {
    // Answers false since GLES2 has no user clip planes to set.
    return false;
}
void MOGLES2RSI::SetPointSpriteState(const SPointSpriteState&) {
    MAssertFail();
}

}  // namespace Fennibar
