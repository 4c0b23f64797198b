#pragma once

#include "scene/animation/IMAnimationData.h"
#include "scene/material/IMMaterialData.h"
#include "scene/material/MColorClipOP.h"

namespace Fennibar {

/// A texture layer of an effect material as effect files store it: how its texture is sampled and its coordinates
/// moved, how its colour is clipped and merged.
struct STextureLayerData {
    STextureLayerData() = default;
    /// Copies clone the clip operation and the alpha-clip animation.
    STextureLayerData(const STextureLayerData& other);
    STextureLayerData& operator=(const STextureLayerData& other);

    /// Gives the alpha-clip animation the layer's index, which must be at most 7; that animation must be one of a
    /// texture layer.
    void CheckLayer(int layer);

    uint32_t mAddressMode = TA_Wrap;  ///< for U, V and W alike
    int mSwapUV = 0;
    int mFlipV = 0;
    int mFlipU = 0;
    int mTile = 0;
    int mRandomFrame = 0;
    int mColumns = 1;
    int mRows = 1;
    int mRowColumnValue = 0;  ///< the sheet's milliseconds per cell
    float mTime = 0;          ///< the cycle of the coordinate animation, in seconds
    float mSpeedU = 0;
    float mSpeedV = 0;
    float mRotationSpeed = 0;  ///< radians per second
    MString mTextureFile;
    MString mBlendFunction;
    MColorClipOPPtr mClipOP;  ///< every layer that is drawn has one
    int mAlphaClipAnimation = 0;
    MAnimationDataPtr mAlphaClipRefAnimation;
};

/// A layer description in the stream's direction; the alpha-clip animation follows only while its flag is set.
MStream& operator<<(MStream& stream, STextureLayerData& layer);

/// A texture layer ready to draw: texture, sampler, the animations that move it, and the two GLSL fragments that the
/// effect shader splices in: the UV code, which works on `thisUV`, and the clip code. Made on the render thread.
struct STextureLayer {
    /// Layer 0, merged by "colorPlus", with nothing to draw.
    STextureLayer() = default;
    /// Takes the texture from the image texture manager and the sampler from the pool. Asserts without a clip
    /// operation, and for a layer past 7 that would animate.
    STextureLayer(const STextureLayerData& data, int layer);

    int mLayerIndex = 0;
    uint32_t mRuntime[3] = {0, 0, 0};
    float mRuntimeScale = 1;
    MString mBlendFunction = "colorPlus";
    MString mUVCode;
    MString mClipCode;
    MTexturePtr mTexture;
    RSISamplerStatePtr mSamplerState;
    MAnimationDataPtr mUVAnimation;
    MAnimationDataPtr mUVRotateAnimation;
    MAnimationDataPtr mAlphaClipRefAnimation;
};

/// The UV fragment of a layer description for layer `layer`.
MString MakeTextureLayerUVCode(const STextureLayerData& data, int layer);

}  // namespace Fennibar
