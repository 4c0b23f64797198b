/*
 * Turns the stored description of a texture layer into one that can be drawn. Descriptions are
 * copied with their own clones of the clip operation and alpha-clip animation, and streamed in one
 * fixed field order. The drawable layer is built in a single pass: sampler and texture, then at
 * most one coordinate animation and one rotation, and last the two shader fragments. The layer
 * index ties these together, since the animations are made with it and the generated code puts it
 * into the names it refers to.
 */
#include "scene/material/MTextureLayer.h"

#include <algorithm>
#include <cmath>

#include "base/log/MAssert.h"
#include "render/RenderStatePool.h"
#include "render/textures/MImageTextureManager.h"
#include "scene/material/MMaterialAnimation.h"

namespace Fennibar {
namespace {

/// Below this a layer does not turn.
constexpr float kLeastRotationSpeed = 1e-8f;

// Null stays null, so a description without an animation can be copied too.
MAnimationDataPtr CloneIfAlive(const MAnimationDataPtr& data) {
    return data ? data->Clone() : MAnimationDataPtr();
}

}  // namespace

// The members take their defaults first and the assignment then overwrites them, so both ways of
// copying share one field list. A new field must be added there, or copies keep its default.
STextureLayerData::STextureLayerData(const STextureLayerData& other) {
    *this = other;
}

STextureLayerData& STextureLayerData::operator=(const STextureLayerData& other) {
    if (this == &other) return *this;
    mAddressMode = other.mAddressMode;
    mSwapUV = other.mSwapUV;
    mFlipV = other.mFlipV;
    mFlipU = other.mFlipU;
    mTile = other.mTile;
    mRandomFrame = other.mRandomFrame;
    mColumns = other.mColumns;
    mRows = other.mRows;
    mRowColumnValue = other.mRowColumnValue;
    mTime = other.mTime;
    mSpeedU = other.mSpeedU;
    mSpeedV = other.mSpeedV;
    mRotationSpeed = other.mRotationSpeed;
    mTextureFile = other.mTextureFile;
    mBlendFunction = other.mBlendFunction;
    mClipOP = other.mClipOP ? other.mClipOP->Clone() : MColorClipOPPtr();
    mAlphaClipAnimation = other.mAlphaClipAnimation;
    // The animation carries a layer index of its own; if two descriptions shared it, CheckLayer on
    // one would renumber the other.
    mAlphaClipRefAnimation = CloneIfAlive(other.mAlphaClipRefAnimation);
    return *this;
}

void STextureLayerData::CheckLayer(int layer) {
    if (!mAlphaClipRefAnimation) return;
    // The cast gives null for an animation without the layer interface, which the assert then
    // reports by its type number.
    auto* const layered = dynamic_cast<IMTextureLayerAnimData*>(mAlphaClipRefAnimation.Get());
    MAssert(layered, "the alpha-clip animation of a texture layer is of type %d", mAlphaClipRefAnimation->GetType());
    layered->SetLayerIndex(layer);
}

MStream& operator<<(MStream& stream, STextureLayerData& layer) {
    // The order is the stored format, for reading and writing alike: moving, adding or dropping a
    // field here makes existing data unreadable.
    stream << layer.mAddressMode << layer.mSwapUV << layer.mFlipV << layer.mFlipU << layer.mTile << layer.mRandomFrame
           << layer.mAlphaClipAnimation << layer.mColumns << layer.mRows << layer.mRowColumnValue << layer.mTime
           << layer.mSpeedU << layer.mSpeedV << layer.mTextureFile << layer.mBlendFunction << layer.mClipOP
           << layer.mRotationSpeed;
    // When reading, the flag was filled in by the chain above, so it tells whether an animation
    // comes next in the stream.
    if (layer.mAlphaClipAnimation) stream << layer.mAlphaClipRefAnimation;
    return stream;
}

// Appends the steps in the order the shader runs them: swap, flips, sheet scaling, shift,
// rotation. The outer braces keep `temp` local, so the fragments of several layers can stand in
// one function.
MString MakeTextureLayerUVCode(const STextureLayerData& data, int layer) {
    MString code = "{";
    if (data.mSwapUV) code += "float temp;temp = thisUV.x;thisUV.x = thisUV.y;thisUV.y = temp;";
    // The flips act on the pair as already swapped: with swap and flip U, (0.2, 0.7) becomes (0.7,
    // 0.2) and then (0.3, 0.2).
    if (data.mFlipU) code += "thisUV.x = 1.0-thisUV.x;";
    if (data.mFlipV) code += "thisUV.y = 1.0-thisUV.y;";
    if (data.mColumns > 1 || data.mRows > 1) {
        // A sheet has at least one cell each way: a count of 0 would scale by infinity.
        const float columns = static_cast<float>(std::max(data.mColumns, 1));
        const float rows = static_cast<float>(std::max(data.mRows, 1));
        // For 4 columns and 2 rows, tiling multiplies by (4.0,2.0) to span several repeats, while
        // a sheet multiplies by (0.250000,0.500000) to narrow the range to one cell.
        if (data.mTile) {
            code += MString::Printf("thisUV *= vec2(%.1f,%.1f);", columns, rows);
        } else {
            code += MString::Printf("thisUV *= vec2(%f,%f);", 1 / columns, 1 / rows);
        }
        code += MString::Printf("thisUV += gUVTransDML%d;", layer);
    }
    if (data.mSpeedU != 0 || data.mSpeedV != 0) code += MString::Printf("thisUV += gUVTransDML%d;", layer);
    if (std::fabs(data.mRotationSpeed) >= kLeastRotationSpeed) {
        // The matrix turns about the origin, so the centre (0.5, 0.5) is moved there and back;
        // without that the texture would swing round its corner.
        code += MString::Printf(
            "thisUV -= vec2(0.5,0.5);thisUV = (gUVRotate%d * vec4(thisUV.x,thisUV.y,0,0)).xy;thisUV += vec2(0.5,0.5);",
            layer);
    }
    return code + "}";
}

STextureLayer::STextureLayer(const STextureLayerData& data, int layer)
    : mLayerIndex(layer), mBlendFunction(data.mBlendFunction) {
    const auto address = static_cast<uint8_t>(data.mAddressMode);
    mSamplerState = GetPooledState(SSamplerStateData{TF_AppDefault, address, address, address, MIPBIAS_None});
    mTexture = MImageTextureManager::GetInstance()->CreateOrRetrieveTex(data.mTextureFile, 0, true);

    mAlphaClipRefAnimation = data.mAlphaClipRefAnimation;
    // Null or an animation of another kind is passed over here without an assert, unlike in
    // CheckLayer.
    if (auto* const layered = dynamic_cast<IMTextureLayerAnimData*>(mAlphaClipRefAnimation.Get())) {
        layered->SetLayerIndex(layer);
    }

    // Scrolling takes precedence: a layer with a speed gets no cell animation, whatever its
    // columns and rows.
    if (data.mSpeedU != 0 || data.mSpeedV != 0) {
        mUVAnimation = MAnimationDataPtr(
            new MTextureLayerUVSpeedAnimationData(0, data.mTime, 1, data.mSpeedU, data.mSpeedV, layer));
    } else if (!data.mTile && (data.mColumns != 1 || data.mRows != 1)) {
        if (data.mRandomFrame) {
            mUVAnimation = MAnimationDataPtr(new MTextureLayerUVRowColumnRandomAnimationData(
                data.mRows, data.mColumns, data.mTime, data.mRowColumnValue, 0, layer));
        } else {
            mUVAnimation = MAnimationDataPtr(new MTextureLayerUVRowColumnAnimationData(
                data.mRows, data.mColumns, data.mTime, data.mRowColumnValue, 0, layer));
        }
    }
    if (std::fabs(data.mRotationSpeed) > kLeastRotationSpeed) {
        mUVRotateAnimation = MAnimationDataPtr(new MTextureLayerUVRotateAnimationData(layer, data.mRotationSpeed));
    }

    // The clip code below is made by calling the operation, so it has to exist by now.
    MAssert(data.mClipOP);
    mClipCode = data.mClipOP->ToString(layer);
    mUVCode = MakeTextureLayerUVCode(data, layer);
}

}  // namespace Fennibar
