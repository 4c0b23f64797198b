/*
 * Turns material files into passes ready for drawing and caches the result. The manager reads a
 * file into MaterialData, then builds a Material whose passes splice in the defines, compile their
 * programs and take pooled states. A pass keeps the file's states beside the current ones, so a
 * runtime change can be undone; Apply binds the current ones.
 */
#include "render/materials/Material.h"

#include "render/RenderStatePool.h"
#include "render/materials/MaterialData.h"
#include "render/materials/ShaderProgram.h"

namespace Fennibar {
namespace {

/// `text` goes behind the first line, or in front when there is only one.
MCString Splice(MCString source, const std::string& text) {
    // A first line such as "#version 100" stays first, as GLSL demands of that directive: its line
    // feed is at 12, so the text goes in at 13.
    const size_t lineFeed = source.find('\n');
    source.insert(lineFeed == MCString::npos ? 0 : lineFeed + 1, text);
    return source;
}

std::unique_ptr<ShaderProgram> BuildProgram(const MaterialPassData& data, const std::string& defines) {
    return std::make_unique<ShaderProgram>(Splice(data.GetVertexSource(), defines),
                                           Splice(data.GetPixelSource(), defines));
}

}  // namespace

RenderPass::RenderPass(const MaterialPassData& data, const MCString& defines)
    : mLoaded{GetPooledState(data.GetBlendState()), GetPooledState(data.GetDepthState()),
              GetPooledState(data.GetRasterizerState())},
      mCurrent(mLoaded) {
    const std::string lines = "\r\n" + defines + "\r\n";
    mPlainProgram = BuildProgram(data, defines.empty() ? "" : lines);
    // The variant gets the caller's defines as well. The line breaks keep each directive on a line
    // of its own.
    if (data.HasEtcAtlasAlphaSupport())
        mEtcAtlasAlphaProgram = BuildProgram(data, lines + "#define EtcAtlasAlphaSupport\r\n");
    mCurrentProgram = mPlainProgram.get();
}

// Defined here because unique_ptr needs the complete ShaderProgram to delete it, and the header
// only declares that class.
RenderPass::~RenderPass() = default;

void RenderPass::Apply() {
    RSISetBlendState(mCurrent.blend);
    RSISetDepthState(mCurrent.depth);
    RSISetRasterizerState(mCurrent.rasterizer);
    mCurrentProgram->UseProgram();
}

// The two programs may have different uniforms, so an index has to be looked up again after a
// switch between them.
int RenderPass::GetParameterIndex(const MCString& name) const {
    return mCurrentProgram->GetParameterIndex(name);
}

void RenderPass::SetNumParameter(int index, const void* value) const {
    mCurrentProgram->SetNumParameter(index, static_cast<const float*>(value));
}

void RenderPass::SetTexParameter(int index, const MTexturePtr& texture, const RSISamplerStatePtr& sampler) const {
    mCurrentProgram->SetTexParameter(index, texture, sampler);
}

// Parameter calls address the chosen program at once, but only Apply binds it, so Apply must come
// before them.
void RenderPass::UseEtcAtlasAlphaProgram(bool use) {
    mCurrentProgram = use && mEtcAtlasAlphaProgram ? mEtcAtlasAlphaProgram.get() : mPlainProgram.get();
}

Material::Material(const MaterialData& data, const MCString& defines) {
    for (const MaterialPassData& pass : data.GetPasses()) mPasses.push_back(MakeRefCounted<RenderPass>(pass, defines));
}

const MRefCountPtr<RenderPass>& Material::GetRenderPass(int index) const {
    // The cast turns -1 into the largest size_t, so a negative index is out of range too.
    return mPasses[static_cast<size_t>(index)];
}

MaterialManager::MaterialManager() = default;
MaterialManager::~MaterialManager() = default;

MaterialManager* MaterialManager::GetInstance() {
    // Never destroyed: there is no GL context left when the process exits.
    static auto* const manager = new MaterialManager;
    return manager;
}

MRefCountPtr<Material> MaterialManager::GetMaterial(const MCString& path, const MCString& defines) {
    if (path.empty()) return {};
    const MCString key = path + defines;
    if (const auto found = mMaterials.find(key); found != mMaterials.end()) return found->second;

    // A file that failed to load gives a material without passes. It is cached like the others, so
    // the file is not tried again before ReleaseAll.
    auto material = MakeRefCounted<Material>(GetMaterialData(path), defines);
    material->SetName(key);
    mMaterials.emplace(key, material);
    return material;
}

const MaterialData& MaterialManager::GetMaterialData(const MCString& path) {
    std::unique_ptr<MaterialData>& data = mFiles[path];
    if (!data) {
        data = std::make_unique<MaterialData>();
        data->LoadFromFile(path);
    }
    return *data;
}

void MaterialManager::ReleaseAll() {
    // Both maps can go at once: a material keeps its own programs and states and does not refer
    // back to the MaterialData it was built from.
    mMaterials.clear();
    mFiles.clear();
}

}  // namespace Fennibar
