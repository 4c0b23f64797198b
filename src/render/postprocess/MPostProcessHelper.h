#pragma once

#include "render/RenderResource.h"
#include "render/vertex/MSoftwareVertexBuffer.h"
#include "render/vertex/SVertexEffect.h"

namespace Fennibar {

/// Four effect vertices covering clip space as a triangle strip, with v = 1 along the bottom edge.
class MScreenQuad {
public:
    MScreenQuad();

    /// Sets the quad's declaration and draws it from memory.
    void Draw() const;

    const MSoftwareVertexBuffer<SVertexEffect>& GetBuffer() const { return *mBuffer; }

private:
    MRefCountPtr<MSoftwareVertexBuffer<SVertexEffect>> mBuffer;
};

/// What every post-processing stage shares: the screen quad and the linear sampler of a stage's first input. The
/// quad exists from the first viewport registration until the application exits. Render thread only.
class MPostProcessHelper {
public:
    static MPostProcessHelper* GetInstance();

    /// A new quad in place of any previous one, and the sampler.
    void Init();
    /// Asserts that there is a quad.
    void DrawScreen() const;
    /// Drops the quad.
    void Release();

    /// Null before Init and after Release.
    const MScreenQuad* GetQuad() const { return mQuad.Get(); }
    const RSISamplerStatePtr& GetSampler() const { return mSampler; }

private:
    MRefCountPtr<MScreenQuad> mQuad;
    RSISamplerStatePtr mSampler;
};

}  // namespace Fennibar
