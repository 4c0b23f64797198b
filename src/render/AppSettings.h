#pragma once

#include <cstdint>

// The plain records that the render system shares with the engines above it. None is locked.

namespace Fennibar {

class IMRenderSystem;

enum ERenderSystemType : uint32_t {
    RST_None = 0,
    RST_OpenGLES2 = 2,
    RST_External = 3,  ///< SAppSettings::mExternalRenderSystem, which stays its supplier's property.
};

struct SAppSettings {
    uint32_t mRenderSystemType = RST_None;  ///< Which render system RSIInit starts.
    IMRenderSystem* mExternalRenderSystem = nullptr;
    bool mStrictAsyncLoading = false;  ///< While on, loading a file on the render thread asserts.
    bool mLoadModeSwitch = false;
    bool mTimingReport = false;
    bool mTrilinearFilter = false;
    bool mShowBoundingBoxes = false;
    bool mEdgeLight = false;             ///< Whether skinned nodes add their edge-light pass.
    uint32_t mDefaultSamplerFilter = 0;  ///< The ESamplerFilter that TF_AppDefault stands for.
    bool mMipmaps = false;
    bool mCartoonBorder = false;
    uint32_t mParticleNumLimit = 0;
    /// A model node stays visible up to its largest extent times the scale, and at least up to the minimum.
    float mViewPriorityScale = 20.0f;
    float mMinViewPriority = 64.0f;
    bool mViewDistanceFading = false;  ///< Whether model nodes fade out towards the end of their view distance.
    uint32_t mClearColor = 0;          ///< 0xAARRGGBB, what the 3D frames clear to.
    // Written by the 3D application's start.
    bool mAsyncCreation = false;  ///< Switched off around synchronous loads.
    bool mPerFrameSleep = false;
    bool mLeakReport = false;  ///< Whether the 3D application's exit reports the resources still listed.
    uint32_t mRenderTechniqueLevel = 0;
    bool mTextureReload = false;
    bool mEffectAudio = false;
    uint32_t mEffectComponentLimit = 0;
};

struct SAppStats {
    // Counted per frame; the engines set them back to 0.
    uint32_t mPrimitiveCount = 0;
    uint32_t mDrawCallCount = 0;
    uint32_t mTextureBindCount = 0;
    uint32_t mNodesRendered = 0;
    uint32_t mBoneAnimCalls = 0;
    uint32_t mComplexParticleCount = 0;
    uint32_t mEffectComponentCount = 0;
    uint32_t mNodesVisible = 0;  ///< What the last visibility query answered.

    // What is alive on the GPU.
    uint32_t mTextureBytes = 0;
    uint32_t mVertexBufferBytes = 0;
    uint32_t mIndexBufferBytes = 0;
    uint32_t mShaderCount = 0;
    uint32_t mDynamicVertexBufferCount = 0;
    uint32_t mDynamicIndexBufferCount = 0;

    // What asynchronous loads hold in memory.
    uint32_t mAsyncLoadedBytes = 0;
    uint32_t mAsyncImageBytes = 0;
    uint32_t mAsyncAssetBytes = 0;
    uint32_t mAsyncAudioBytes = 0;
    uint32_t mAsyncPrereqBytes = 0;

    // What the 3D scene holds.
    uint32_t mNodesInTotal = 0;
    uint32_t mBoneCount = 0;

    /// Sets the counts of one frame's work back to 0.
    void ResetFrameCounts() {
        mPrimitiveCount = 0;
        mDrawCallCount = 0;
        mTextureBindCount = 0;
        mNodesRendered = 0;
        mBoneAnimCalls = 0;
        mComplexParticleCount = 0;
        mEffectComponentCount = 0;
    }
};

/// Filled by the driver, and kept from one driver to the next across a device reset.
struct SDeviceCaps {
    uint32_t mTextureStageCount = 0;
    uint32_t mCursorCaps = 0;
    uint32_t mMaxTextureSize = 0;
    /// The default framebuffer in pixels, as the first driver found it.
    uint32_t mBackBufferWidth = 0;
    uint32_t mBackBufferHeight = 0;
    /// The size that the primary viewport was created with; 0 before there is one.
    uint32_t mViewportWidth = 0;
    uint32_t mViewportHeight = 0;
};

inline constinit SAppSettings gSAppSettings;
inline constinit SAppStats gSAppStats;
inline constinit SDeviceCaps gSDeviceCaps;

/// Allows loading on the render thread for as long as it lives.
class ScopedSynchronousLoading {
public:
    ScopedSynchronousLoading() { gSAppSettings.mStrictAsyncLoading = gSAppSettings.mLoadModeSwitch = false; }
    ScopedSynchronousLoading(const ScopedSynchronousLoading&) = delete;
    ScopedSynchronousLoading& operator=(const ScopedSynchronousLoading&) = delete;
    ~ScopedSynchronousLoading() {
        gSAppSettings.mStrictAsyncLoading = mWasStrict;
        gSAppSettings.mLoadModeSwitch = mLoadMode;
    }

private:
    bool mWasStrict = gSAppSettings.mStrictAsyncLoading;
    bool mLoadMode = gSAppSettings.mLoadModeSwitch;
};

/// Sets the asynchronous-creation switch (creation takes only what the caches hold) for as long as it lives.
class ScopedAsyncCreation {
public:
    explicit ScopedAsyncCreation(bool on) : mWas(gSAppSettings.mAsyncCreation) { gSAppSettings.mAsyncCreation = on; }
    ~ScopedAsyncCreation() { gSAppSettings.mAsyncCreation = mWas; }
    ScopedAsyncCreation(const ScopedAsyncCreation&) = delete;
    ScopedAsyncCreation& operator=(const ScopedAsyncCreation&) = delete;

private:
    bool mWas;
};

}  // namespace Fennibar
