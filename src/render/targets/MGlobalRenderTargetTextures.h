#pragma once

#include "base/containers/MVector.h"
#include "render/EngineSettings.h"
#include "render/textures/MRenderTargetTexture.h"

namespace Fennibar {

/// The process-wide table of the textures that render targets and post-processing stages draw into. Users hold slot
/// names, never the textures, and ask again each time they bind one: a viewport resize or an anti-aliasing switch
/// replaces the screen-sized entries with ones of the new size. Render thread only.
class MGlobalRenderTargetTextures {
public:
    /// Colour targets. Most are screen-sized (a divisor of 1, 2 or 4); 9 to 16 and 35 to 46 have a fixed size.
    enum ETextureName : int {
        RT_None = -1,
        RT_BackBuffer = 0,      ///< The screen itself; it has no texture.
        RT_DistortionMap = 1,   ///< What the distorting nodes draw.
        RT_PipelineInput = 32,  ///< The first input of a post-processing pipeline.
        RT_DistortScene = 33,   ///< The picture drawn while distortion is on.
        RT_DistortOutput = 34,  ///< The distortion stage's default output.
        RT_Count = 47,
    };
    /// Depth-stencil buffers: 0, 7 and 8 follow the screen, 1 to 6 are square.
    enum EDepthStencilBufferName : int {
        DSB_None = -1,
        DSB_Screen = 0,
        DSB_Scene = 7,  ///< The 2D render target's and the distortion stage's.
        DSB_Count = 9,
    };
    enum ECubeTextureName : int { CT_Count = 6 };

    /// Rebuilds the table on every switch of anti-aliasing, whatever the new value.
    class MAASwitchListener : public IMListener<bool> {
    public:
        void OnSwitch(bool on) override;
    };

    /// Built on the first call. It listens to MEngineSettings::mAntiAliasing, also of settings made anew after
    /// MEngineSettings::ReleaseAll.
    static MGlobalRenderTargetTextures* GetInstance();

    /// The slot's target, created on first request; empty for 21 to 23 on a device without format 32. Its GPU
    /// objects are made on first use. Asserts on a name outside 0 to 46.
    MSafeRefCountPtr<MRenderTargetTexture> GetRenderTargetByName(ETextureName name);
    /// A new target as the slot prescribes, not stored.
    static MSafeRefCountPtr<MRenderTargetTexture> CreateRenderTargetByName(ETextureName name);

    /// Created with its surface on first request. Asserts on a name outside 0 to 8.
    MSafeRefCountPtr<MDepthStencilBuffer> GetDepthStencilBufferByName(EDepthStencilBufferName name);
    static MSafeRefCountPtr<MDepthStencilBuffer> CreateDepthStencilBufferByName(EDepthStencilBufferName name);

    /// Created with its GPU objects on first request. Asserts on a name outside 0 to 5.
    MSafeRefCountPtr<MRenderTargetCubeTexture> GetCubeRenderTargetByName(ECubeTextureName name);
    static MSafeRefCountPtr<MRenderTargetCubeTexture> CreateCubeRenderTargetByName(ECubeTextureName name);

    /// Replaces every live screen-sized colour and depth entry with a new one; fixed-size entries, cube targets and
    /// empty slots stay as they are.
    void OnViewportResize();

    /// Drops every entry; a later request creates its slot again.
    void ReleaseAllRes();

    /// Whether a colour slot takes its size from the screen.
    static bool IsScreenSized(ETextureName name);

private:
    MGlobalRenderTargetTextures();
    void ListenToSettings();

    MVector<MSafeRefCountPtr<MRenderTargetTexture>> mRenderTargets;
    MVector<MSafeRefCountPtr<MRenderTargetCubeTexture>> mCubeRenderTargets;
    MVector<MSafeRefCountPtr<MDepthStencilBuffer>> mDepthStencilBuffers;
    MRefCountPtr<MAASwitchListener> mAASwitchListener;
};

}  // namespace Fennibar
