#pragma once

#include "base/containers/MHashMap.h"
#include "base/containers/MVector.h"
#include "render/IMResource.h"
#include "render/RenderResource.h"
#include "render/ShaderTypes.h"

// Shaders and programs that survive a device reset, because they keep their source. Render thread only.

namespace Fennibar {

/// A vertex or pixel shader. Nothing is compiled before InitRSIRes.
template <class Handle>
class MShader final : public IMResource {
public:
    MShader(MCString source, SShaderCompileEnv env);
    ~MShader() override;

    /// Leaves the resource empty when the source does not compile.
    void InitRSIRes() override;
    void ReleaseRSIRes() override;
    bool IsDynamic() const override { return false; }
    MString GetDesc() const override { return "Shader"; }

    const MCString& GetSource() const { return mSource; }
    const Handle& GetResource() const { return mResource; }
    /// Counts the shaders of this kind in the order they were built.
    uint16_t GetUniqueKey() const { return mUniqueKey; }

private:
    static uint16_t getUniqueKey();

    MCString mSource;
    SShaderCompileEnv mEnv;
    Handle mResource;
    uint16_t mUniqueKey = getUniqueKey();
};

extern template class MShader<RSIVertexShaderPtr>;
extern template class MShader<RSIPixelShaderPtr>;
using MVertexShader = MShader<RSIVertexShaderPtr>;
using MPixelShader = MShader<RSIPixelShaderPtr>;

/// A linked pair of shaders. Nothing is linked before InitRSIRes.
class MShaderProgram final : public IMResource {
public:
    MShaderProgram(MRefCountPtr<MVertexShader> vertexShader, MRefCountPtr<MPixelShader> pixelShader);

    /// Compiles the shaders first, so the order in which a reset visits the three does not matter.
    void InitRSIRes() override;
    void ReleaseRSIRes() override { mResource = {}; }
    bool IsDynamic() const override { return false; }
    MString GetDesc() const override { return "Shader Program"; }

    /// Asserts when the program did not compile or link.
    void UseProgram() const;

    const RSIShaderProgramPtr& GetResource() const { return mResource; }
    const MRefCountPtr<MVertexShader>& GetVertexShader() const { return mVertexShader; }
    const MRefCountPtr<MPixelShader>& GetPixelShader() const { return mPixelShader; }
    /// The active uniforms in the order of their names, as the latest link placed them.
    const MVector<SShaderParameter>& GetParameters() const { return mParameters; }

private:
    RSIShaderProgramPtr mResource;
    MRefCountPtr<MVertexShader> mVertexShader;
    MRefCountPtr<MPixelShader> mPixelShader;
    MVector<SShaderParameter> mParameters;
};

/// The process-wide registry of named shaders, and one program for each pair that was asked for.
class MShaderManager {
public:
    static MShaderManager* GetInstance();

    /// A name that is taken keeps its first shader.
    void RegisterVertexShader(const MString& name, const MRefCountPtr<MVertexShader>& shader);
    void RegisterPixelShader(const MString& name, const MRefCountPtr<MPixelShader>& shader);
    /// Empty for an unknown name; asserts on an empty one.
    MRefCountPtr<MVertexShader> GetVertexShader(const MString& name) const;
    MRefCountPtr<MPixelShader> GetPixelShader(const MString& name) const;

    MRefCountPtr<MShaderProgram> GetShaderProgram(const MRefCountPtr<MVertexShader>& vertexShader,
                                                  const MRefCountPtr<MPixelShader>& pixelShader);

private:
    MHashMap<MString, MRefCountPtr<MVertexShader>> mVertexShaders;
    MHashMap<MString, MRefCountPtr<MPixelShader>> mPixelShaders;
    MHashMap<uint32_t, MRefCountPtr<MShaderProgram>> mPrograms;
};

}  // namespace Fennibar
