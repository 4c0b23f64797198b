#pragma once

#include "base/containers/MVector.h"
#include "render/materials/Material.h"
#include "render/postprocess/IMTextureProvider.h"

namespace Fennibar {

class MModelNode;
using MModelNodeList = MVector<MRefCountPtr<MModelNode>>;

/// One post-processing stage: a full-screen pass that reads the picture of an earlier pass and writes into a global
/// render target (0 being the screen). Render thread only.
class IMPostProcess {
public:
    using ETextureName = MGlobalRenderTargetTextures::ETextureName;

    IMPostProcess() = default;
    IMPostProcess(const IMPostProcess&) = delete;
    IMPostProcess& operator=(const IMPostProcess&) = delete;
    virtual ~IMPostProcess() = default;

    virtual void Init() = 0;
    virtual void Process() = 0;
    virtual void SetInput(const MSafeRefCountPtr<IMTexture>& texture) = 0;
    virtual void SetInput(ETextureName name) = 0;
    virtual void SetOutput(ETextureName name) = 0;
    virtual void SetDefaultOutput(ETextureName name) = 0;
    virtual ETextureName GetDefaultOutputRTName() = 0;
    virtual ETextureName GetOutputRTName() const = 0;
    virtual MSafeRefCountPtr<MRenderTargetTexture> GetOutput() = 0;
    /// The nodes that the stage may draw before it runs; the base takes none.
    virtual void PreProcess(const MModelNodeList& /*nodes*/) {}
    virtual void SetInput(const MTextureProviderPtr& provider) = 0;

    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    const MString& GetName() const { return mName; }
    void SetName(const MString& name) { mName = name; }

protected:
    bool mEnabled = true;
    MString mName;
};

using MPostProcessPtr = MRefCountPtr<IMPostProcess>;

/// A stage that draws the screen quad with a material, reading its input through a provider.
class MImagePostProcess : public IMPostProcess {
public:
    using EDepthStencilBufferName = MGlobalRenderTargetTextures::EDepthStencilBufferName;

    /// Asserts that the texture is alive.
    void SetInput(const MSafeRefCountPtr<IMTexture>& texture) override;
    void SetInput(ETextureName name) override;
    /// Asserts that the provider is alive.
    void SetInput(const MTextureProviderPtr& provider) override;
    void SetOutput(ETextureName name) override { mOutput = name; }
    void SetDefaultOutput(ETextureName name) override { mDefaultOutput = name; }
    ETextureName GetDefaultOutputRTName() override { return mDefaultOutput; }
    ETextureName GetOutputRTName() const override { return mOutput; }
    MSafeRefCountPtr<MRenderTargetTexture> GetOutput() override;

    void SetDepthBuffer(EDepthStencilBufferName name) { mDepthBuffer = name; }
    EDepthStencilBufferName GetDepthBuffer() const { return mDepthBuffer; }
    const MTextureProviderPtr& GetInput() const { return mInput; }

protected:
    MRefCountPtr<Material> mMaterial;
    MTextureProviderPtr mInput;
    ETextureName mDefaultOutput = MGlobalRenderTargetTextures::RT_None;
    ETextureName mOutput = MGlobalRenderTargetTextures::RT_None;
    EDepthStencilBufferName mDepthBuffer = MGlobalRenderTargetTextures::DSB_None;
};

}  // namespace Fennibar
