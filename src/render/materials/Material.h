#pragma once

#include <memory>
#include <unordered_map>

#include "base/containers/MVector.h"
#include "base/text/MString.h"
#include "render/RenderResource.h"

namespace Fennibar {

class IMTexture;
class MaterialData;
class MaterialPassData;
class ShaderProgram;

/// A compiled pass of a material. To draw: Apply, set the parameters, issue the draw. Render thread only.
///
/// A parameter index is a uniform's place among the current program's active uniforms, ordered by name. An index that
/// names none is ignored.
class RenderPass {
public:
    /// `defines` is preprocessor text, spliced into both sources after their first line.
    RenderPass(const MaterialPassData& data, const MCString& defines);
    ~RenderPass();

    /// Binds the states and the program; asserts when the program did not compile or link.
    void Apply();

    /// -1 when there is no such uniform.
    int GetParameterIndex(const MCString& name) const;
    /// `value` has the uniform's layout: 16 floats for a matrix, 4 for a vector.
    void SetNumParameter(int index, const void* value) const;
    void SetTexParameter(int index, const MSafeRefCountPtr<IMTexture>& texture,
                         const RSISamplerStatePtr& sampler) const;

    /// Selects the program for the next Apply. A pass without the variant stays with its plain program.
    void UseEtcAtlasAlphaProgram(bool use);
    ShaderProgram* GetCurrentProgram() const { return mCurrentProgram; }

    /// Each replaces one of the file's states until it is restored.
    void SetRuntimeBlendState(const RSIBlendStatePtr& state) { mCurrent.blend = state; }
    void SetRuntimeDepthState(const RSIDepthStatePtr& state) { mCurrent.depth = state; }
    void SetRuntimeRasterizerState(const RSIRasterizerStatePtr& state) { mCurrent.rasterizer = state; }
    const RSIDepthStatePtr& GetDepthState() const { return mCurrent.depth; }
    void RestoreBlendState() { mCurrent.blend = mLoaded.blend; }
    void RestoreDepthState() { mCurrent.depth = mLoaded.depth; }
    void RestoreRasterizerState() { mCurrent.rasterizer = mLoaded.rasterizer; }

private:
    struct States {
        RSIBlendStatePtr blend;
        RSIDepthStatePtr depth;
        RSIRasterizerStatePtr rasterizer;
    };

    States mLoaded;
    States mCurrent;
    std::unique_ptr<ShaderProgram> mPlainProgram;
    std::unique_ptr<ShaderProgram> mEtcAtlasAlphaProgram;
    ShaderProgram* mCurrentProgram = nullptr;
};

/// The passes of a material file, compiled with one text of defines. It has none when the file did not load.
class Material {
public:
    Material(const MaterialData& data, const MCString& defines);

    int GetPassNum() const { return static_cast<int>(mPasses.size()); }
    /// Asserts unless the index is below GetPassNum.
    const MRefCountPtr<RenderPass>& GetRenderPass(int index) const;

    const MCString& GetName() const { return mName; }
    void SetName(const MCString& name) { mName = name; }

private:
    MVector<MRefCountPtr<RenderPass>> mPasses;
    MCString mName;
};

/// The process-wide cache: each file is read once, and compiled once per text of defines. Render thread only.
class MaterialManager {
public:
    static MaterialManager* GetInstance();

    /// The material is named by the path followed by the defines. Empty only for an empty path.
    MRefCountPtr<Material> GetMaterial(const MCString& path, const MCString& defines = {});
    /// Empties the cache; a material lives on while someone holds it.
    void ReleaseAll();

private:
    MaterialManager();
    ~MaterialManager();

    const MaterialData& GetMaterialData(const MCString& path);

    std::unordered_map<MCString, std::unique_ptr<MaterialData>, MCStringHash> mFiles;
    std::unordered_map<MCString, MRefCountPtr<Material>, MCStringHash> mMaterials;
};

}  // namespace Fennibar
