#pragma once

#include "render/materials/MShader.h"
#include "render/textures/IMTexture.h"

namespace Fennibar {

/// The program of a render pass, compiled and linked on construction. Its uniforms are addressed by their place in the
/// order of their names; an index that names none is ignored. Render thread only.
class ShaderProgram {
public:
    ShaderProgram(const MCString& vertexSource, const MCString& pixelSource);

    /// Asserts when the sources did not compile or link.
    void UseProgram() const { mProgram->UseProgram(); }

    /// The program must be in use.
    void SetNumParameter(int index, const float* values) const;
    /// Asserts that there is a texture and that the uniform is a sampler.
    void SetTexParameter(int index, const MTexturePtr& texture, const RSISamplerStatePtr& sampler) const;

    /// -1 when there is no such uniform. A linear search: look indices up once.
    int GetParameterIndex(const MCString& name) const;
    /// Null when there is no such uniform; valid until the next device reset.
    const SShaderParameter* GetParameter(const MCString& name) const { return ParameterAt(GetParameterIndex(name)); }

    const MRefCountPtr<MShaderProgram>& GetProgramPtr() const { return mProgram; }

private:
    const SShaderParameter* ParameterAt(int index) const;

    MRefCountPtr<MShaderProgram> mProgram;
};

}  // namespace Fennibar
