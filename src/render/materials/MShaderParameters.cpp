/*
 * Sends named parameters to numbered registers and texture stages. Binding changes only the stored
 * entry; the device gets the values when Upload walks the tables. Numbers are read through their
 * pointers at that moment, so the data must still be alive, and changes made since binding are
 * included.
 */
#include "render/materials/MShaderParameters.h"

#include "render/RSI.h"

namespace Fennibar {
namespace {

void UploadRegisters(EShaderType stage, const MNumShaderParameter<bool>& parameter) {
    if (stage == ST_Vertex) return RSISetVertexShaderParameterB(parameter.mRegister, parameter.mData, parameter.mCount);
    RSISetPixelShaderParameterB(parameter.mRegister, parameter.mData, parameter.mCount);
}

template <class Floats>
void UploadRegisters(EShaderType stage, const MNumShaderParameter<Floats>& parameter) {
    // Matrices and vectors both go out as plain floats. The count is passed on as it is, not
    // multiplied by the size of Floats.
    const auto* values = reinterpret_cast<const float*>(parameter.mData);
    if (stage == ST_Vertex) return RSISetVertexShaderParameter(parameter.mRegister, values, parameter.mCount);
    RSISetPixelShaderParameter(parameter.mRegister, values, parameter.mCount);
}

}  // namespace

bool MShaderParameters::BindTexParameter(const MCString& name, const RSISamplerStatePtr& sampler,
                                         const MTexturePtr& texture) {
    auto* parameter = Find<MTextureShaderParameter>(name);
    if (!parameter) return false;
    parameter->mTexture = texture;
    parameter->mSampler = sampler;
    return true;
}

void MShaderParameters::Upload(EShaderType stage) const {
    // These names follow the order of the types in mTables, so the two must change together.
    const auto& [bools, matrices, vectors, textures] = mTables;
    for (const auto& entry : bools) UploadRegisters(stage, entry.second);
    for (const auto& entry : matrices) UploadRegisters(stage, entry.second);
    for (const auto& entry : vectors) UploadRegisters(stage, entry.second);
    for (const auto& [name, parameter] : textures) {
        // A parameter without a texture still sends its sampler, with an empty texture handle.
        RSISetSamplerState(parameter.mSampler, parameter.mStage,
                           parameter.mTexture ? parameter.mTexture->GetTextureRSIPtr() : RSITexturePtr());
    }
}

}  // namespace Fennibar
