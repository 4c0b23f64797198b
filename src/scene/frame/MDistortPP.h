#pragma once

#include "render/postprocess/IMPostProcess.h"
#include "scene/nodes/MModelNode.h"

namespace Fennibar {

/// The screen distortion: draws its input (the scene) onto its output, each pixel displaced by the distortion map in
/// its second input, with the material "/shader/matl/distort.xml" (docs/formats/distortion.md). Render thread only.
class MDistortPP final : public MImagePostProcess {
public:
    /// The nearest-pixel sampler of the map and the material.
    void Init() override;
    /// Binds the output and the depth buffer, draws the screen quad and leaves the screen bound. A disabled stage
    /// does nothing. Asserts when the depth buffer slot has no buffer.
    void Process() override;
    /// Keeps a copy of the nodes while enabled.
    void PreProcess(const MModelNodeList& nodes) override;

    void SetSecondInput(ETextureName name) { mSecondInput = name; }
    ETextureName GetSecondInput() const { return mSecondInput; }
    const MModelNodeList& GetNodes() const { return mNodes; }

private:
    ETextureName mSecondInput = MGlobalRenderTargetTextures::RT_None;
    RSISamplerStatePtr mSecondInputSampler;
    MModelNodeList mNodes;
};

}  // namespace Fennibar
