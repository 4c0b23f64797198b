/*
 * Compiles shaders and links them into programs through the RSI calls, and can do so again after
 * their resources were released. A shader keeps its source for that, while a program keeps both of
 * its shaders and compiles them before it links. The manager finds shaders by name and programs by
 * the keys of their two shaders. It links a pair on the first request and hands out the same
 * program afterwards.
 */
#include "render/materials/MShader.h"

#include "render/RSI.h"

namespace Fennibar {
namespace {

template <class Shader>
MRefCountPtr<Shader> FindShader(const MHashMap<MString, MRefCountPtr<Shader>>& shaders, const MString& name) {
    MAssert(!name.empty());
    MRefCountPtr<Shader> shader;
    shaders.Find(name, shader);
    return shader;
}

}  // namespace

template <class Handle>
MShader<Handle>::MShader(MCString source, SShaderCompileEnv env) : mSource(std::move(source)), mEnv(std::move(env)) {}

template <class Handle>
MShader<Handle>::~MShader() {
    // ReleaseRSIRes empties the handle, so a shader released earlier is not subtracted a second
    // time here.
    if (mResource) --gSAppStats.mShaderCount;
}

template <class Handle>
uint16_t MShader<Handle>::getUniqueKey() {
    // Each handle type has its own counter, so the first vertex shader and the first pixel shader
    // both get 0.
    static uint16_t next = 0;
    return next++;
}

template <class Handle>
void MShader<Handle>::InitRSIRes() {
    if (mResource) return;
    if constexpr (std::is_same_v<Handle, RSIVertexShaderPtr>) {
        mResource = RSICreateVertexShader(mSource, mEnv);
    } else {
        mResource = RSICreatePixelShader(mSource, mEnv);
    }
    if (mResource) ++gSAppStats.mShaderCount;
}

template <class Handle>
void MShader<Handle>::ReleaseRSIRes() {
    if (mResource) --gSAppStats.mShaderCount;
    mResource = {};
}

// The member bodies are in this file and the header declares both instantiations extern, so other
// files would not link without these lines.
template class MShader<RSIVertexShaderPtr>;
template class MShader<RSIPixelShaderPtr>;

MShaderProgram::MShaderProgram(MRefCountPtr<MVertexShader> vertexShader, MRefCountPtr<MPixelShader> pixelShader)
    : mVertexShader(std::move(vertexShader)), mPixelShader(std::move(pixelShader)) {}

void MShaderProgram::InitRSIRes() {
    if (mResource || !mVertexShader || !mPixelShader) return;
    // Both calls return at once when the shader already has its resource, so a shader shared by
    // several programs is compiled and counted once.
    mVertexShader->InitRSIRes();
    mPixelShader->InitRSIRes();
    mResource = RSILinkProgram(mVertexShader->GetResource(), mPixelShader->GetResource());
    // Another context may give the uniforms other locations.
    mParameters.clear();
    RSIGetAllShaderParameter(mResource, mParameters);
}

void MShaderProgram::UseProgram() const {
    MAssert(mResource);
    RSIUseProgram(mResource);
}

MShaderManager* MShaderManager::GetInstance() {
    // Never destroyed: there is no GL context left when the process exits.
    static auto* const manager = new MShaderManager;
    return manager;
}

void MShaderManager::RegisterVertexShader(const MString& name, const MRefCountPtr<MVertexShader>& shader) {
    mVertexShaders.Insert(name, shader);
}

void MShaderManager::RegisterPixelShader(const MString& name, const MRefCountPtr<MPixelShader>& shader) {
    mPixelShaders.Insert(name, shader);
}

MRefCountPtr<MVertexShader> MShaderManager::GetVertexShader(const MString& name) const {
    return FindShader(mVertexShaders, name);
}

MRefCountPtr<MPixelShader> MShaderManager::GetPixelShader(const MString& name) const {
    return FindShader(mPixelShaders, name);
}

MRefCountPtr<MShaderProgram> MShaderManager::GetShaderProgram(const MRefCountPtr<MVertexShader>& vertexShader,
                                                              const MRefCountPtr<MPixelShader>& pixelShader) {
    MAssert(vertexShader && pixelShader);
    // The vertex key takes the upper 16 bits and the pixel key the lower: 2 and 5 give 131077,
    // while 5 and 2 give 327682. Widening first keeps the shift out of signed int, which a key of
    // 32768 or more would overflow.
    const uint32_t key = uint32_t{vertexShader->GetUniqueKey()} << 16 | pixelShader->GetUniqueKey();
    MRefCountPtr<MShaderProgram> program;
    if (mPrograms.Find(key, program)) return program;

    program = MakeRefCounted<MShaderProgram>(vertexShader, pixelShader);
    program->InitRSIRes();
    mPrograms.Insert(key, program);
    return program;
}

}  // namespace Fennibar
