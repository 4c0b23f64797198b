#pragma once

#include "base/containers/MVector.h"
#include "render/RenderState.h"
#include "render/ShaderTypes.h"

namespace Fennibar {

/// One pass of a material file: its shader sources and the states it draws with. Nothing is compiled yet.
class MaterialPassData {
public:
    /// Reads both sources from the packs. One that cannot be read is logged and left empty.
    void SetShader(const MCString& vertexPath, const MCString& pixelPath);
    const MCString& GetVertexSource() const { return mVertexSource; }
    const MCString& GetPixelSource() const { return mPixelSource; }

    void AddUniform(const MCString& name, EShaderType stage);

    /// Whether the pass gets a second program for ETC1 pictures that keep their alpha in their lower half.
    void SetEtcAtlasAlphaSupport(bool support) { mEtcAtlasAlphaSupport = support; }
    bool HasEtcAtlasAlphaSupport() const { return mEtcAtlasAlphaSupport; }

    SBlendStateData& GetBlendState() { return mBlend; }
    SDepthStateData& GetDepthState() { return mDepth; }
    SRasterizerStateData& GetRasterizerState() { return mRasterizer; }
    const SBlendStateData& GetBlendState() const { return mBlend; }
    const SDepthStateData& GetDepthState() const { return mDepth; }
    const SRasterizerStateData& GetRasterizerState() const { return mRasterizer; }

private:
    MCString mVertexSource;
    MCString mPixelSource;
    MVector<MCString> mVertexUniforms;
    MVector<MCString> mPixelUniforms;
    bool mEtcAtlasAlphaSupport = false;
    SBlendStateData mBlend = sBlendAlpha;
    SDepthStateData mDepth = sDepthOff;
    SRasterizerStateData mRasterizer = sRasterSolidNoCull;
};

/// The content of a material file (docs/formats/material.md).
class MaterialData {
public:
    /// Appends the file's passes. Every problem is logged and loading goes on with what could be read.
    void LoadFromFile(const MCString& path);

    void AddPassData(const MaterialPassData& pass) { mPasses.push_back(pass); }
    int GetPassNum() const { return static_cast<int>(mPasses.size()); }
    const MVector<MaterialPassData>& GetPasses() const { return mPasses; }

private:
    MVector<MaterialPassData> mPasses;
};

}  // namespace Fennibar
