/*
 * Wraps one linked program and gives its uniforms integer indices. The constructor builds two new
 * shaders and links them at once, so the parameter list can be searched right after a successful
 * link. Callers look up an index by name, then set values through it, and ParameterAt checks the
 * index on each call.
 */
#include "render/materials/ShaderProgram.h"

#include <algorithm>

#include "render/RSI.h"

namespace Fennibar {

ShaderProgram::ShaderProgram(const MCString& vertexSource, const MCString& pixelSource)
    : mProgram(MakeRefCounted<MShaderProgram>(
          MakeRefCounted<MVertexShader>(vertexSource, SShaderCompileEnv{{}, 0, ST_Vertex}),
          MakeRefCounted<MPixelShader>(pixelSource, SShaderCompileEnv{{}, 0, ST_Pixel}))) {
    mProgram->InitRSIRes();
}

void ShaderProgram::SetNumParameter(int index, const float* values) const {
    if (const SShaderParameter* parameter = ParameterAt(index))
        RSISetShaderParameter(mProgram->GetResource(), *parameter, values);
}

void ShaderProgram::SetTexParameter(int index, const MTexturePtr& texture, const RSISamplerStatePtr& sampler) const {
    // The index is checked before the texture, so an absent uniform is skipped even when the
    // texture is null.
    const SShaderParameter* parameter = ParameterAt(index);
    if (!parameter) return;
    MAssert(texture);
    RSISetTexture(*parameter, sampler, texture->GetTextureRSIPtr());
}

int ShaderProgram::GetParameterIndex(const MCString& name) const {
    const auto& parameters = mProgram->GetParameters();
    const auto found = std::find_if(parameters.begin(), parameters.end(),
                                    [&](const SShaderParameter& parameter) { return parameter.mName == name; });
    // With uniforms A, B and C, looking up B gives 1.
    return found == parameters.end() ? -1 : static_cast<int>(found - parameters.begin());
}

const SShaderParameter* ShaderProgram::ParameterAt(int index) const {
    const auto& parameters = mProgram->GetParameters();
    // Also turns the -1 of a failed lookup into null, which lets GetParameter pass it on
    // unchecked. std::ssize is signed, so the comparison with an int is sound; with three
    // uniforms, 2 is the last valid index.
    return index >= 0 && index < std::ssize(parameters) ? parameters.data() + index : nullptr;
}

}  // namespace Fennibar
