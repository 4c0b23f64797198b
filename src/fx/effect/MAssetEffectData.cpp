/*
 * Reads, writes, copies and instantiates the elements of an effect tree. One sequence of stream
 * operations serves both reading and writing, so its order is the file format. Instantiating an
 * element makes its own node first, then the nodes of its children, and links them below it. Drawn
 * elements also own a material: the first request builds it from the element's fields, later ones
 * reuse it, and each request returns a fresh wrapper for the values that differ between nodes.
 */
#include "fx/effect/MAssetEffectData.h"

#include <cmath>

#include "base/log/MAssert.h"
#include "fx/effect/MEffectMaterial.h"
#include "scene/manager/IMSceneManager.h"

namespace Fennibar {
namespace {

// An empty pointer is returned as it is, so an element without an animation can be copied without
// a call through null.
MAnimationDataPtr CloneIfSet(const MAnimationDataPtr& data) {
    return data ? data->Clone() : data;
}

}  // namespace

MAssetEffectData* AsEffectData(IMAssetData* asset) {
    return dynamic_cast<MAssetEffectData*>(asset);
}

void SerializeEffectChildren(MStream& stream, MVector<MAssetEffectDataPtr>& children) {
    // When reading, the stream overwrites this count with the one in the file, so the starting
    // value only matters when writing.
    unsigned count = static_cast<unsigned>(children.size());
    stream << count;
    if (!stream.IsReading()) {
        for (MAssetEffectDataPtr& child : children) {
            // The base-typed pointer selects the same stream operator as the reading branch below,
            // which keeps both directions on one record format.
            MAssetDataPtr record = child;
            stream << record;
        }
        return;
    }
    for (unsigned i = 0; i < count; ++i) {
        MAssetDataPtr record;
        stream << record;
        MAssetEffectData* const element = AsEffectData(record.Get());
        MAssert(element, "a child of asset type %u is no effect element", record->GetType());
        children.push_back(StaticPointerCast<MAssetEffectData>(record));
    }
}

MAssetEffectData::MAssetEffectData(Type type) : IMAssetData(type) {}

MAssetEffectData::MAssetEffectData(const MAssetEffectData& other)
    : IMAssetData(other),
      mRenderPolicy(other.mRenderPolicy),
      mRepeatCount(other.mRepeatCount),
      mPlaySpeed(other.mPlaySpeed),
      mPresentPriority(other.mPresentPriority),
      mRenderLayer(other.mRenderLayer),
      mStartTime(other.mStartTime),
      mEndTime(other.mEndTime) {
    mChildren.reserve(other.mChildren.size());
    // Clone is virtual, so a copied child keeps its concrete kind and brings its own subtree with
    // it. Copying the pointers alone would leave both elements sharing their children.
    for (const MAssetEffectDataPtr& child : other.mChildren) mChildren.push_back(child->Clone());
}

MAssetEffectData::~MAssetEffectData() = default;

void MAssetEffectData::Serialize(MStream& stream) {
    // The children precede the element's own fields in the record; moving this call would make
    // existing files unreadable.
    SerializeEffectChildren(stream, mChildren);
    stream << mStartTime << mEndTime << mRepeatCount << mEditorText << mRenderPolicy.mBits << mMovementEditorData
           << mPresentPriority << mRenderLayer << mPlaySpeed;
    stream.SerializeBlock(mEditorBlock.data(), static_cast<unsigned>(mEditorBlock.size()));
}

MModelNodePtr MAssetEffectData::CreateModelNode(const MString& nodeName) {
    MModelNodePtr node = OnCreateModelNode(nodeName);
    MAssert(node, "element of type %u made no node %s", GetType(), nodeName.c_str());
    node->SetRenderPolicy(mRenderPolicy);
    for (const MAssetEffectDataPtr& child : mChildren) {
        const MString childName = nodeName + "_" + MSceneNode::NextName();
        MModelNodePtr childNode = SCreateModelNode(child, childName);
        // A child that yields no node is left out, and its siblings are still created.
        if (!childNode) continue;
        if (IMSceneManager::spSceneManager) {
            IMSceneManager::spSceneManager->LinkSceneNode(childNode, node.Get(), false, MMatrix::Identity);
        } else {
            // Without a scene manager both halves of the link are made by hand: the child's parent
            // and the parent's entry for the child.
            childNode->_SetParent(node.Get(), false, nullptr, MMatrix::Identity);
            node->_AddChild(childNode);
        }
    }
    return node;
}

// Start 0.5 and end 2 give 1.5. The endless end is the marker -1, which taken literally would give
// a negative period.
float MAssetEffectData::GetPeriod() const {
    return (mEndTime == kEndlessEnd ? kEndlessTime : mEndTime) - mStartTime;
}

float MAssetEffectData::GetLifeTime() const {
    if (mRepeatCount == kEndlessRepeat) return kEndlessTime;
    // Start 0.5, end 2 and three repeats give 0.5 + 1.5 x 3 = 5. The play speed does not enter the
    // result.
    return mStartTime + GetPeriod() * static_cast<float>(mRepeatCount);
}

MAssetEffectCommonData::MAssetEffectCommonData(Type type) : MAssetEffectData(type) {}

// mMaterialBuilt and mPassData are not copied and start as false and empty. The stored depth
// offset goes along with the acting one, so a copy that is not edited writes the same value as its
// source.
MAssetEffectCommonData::MAssetEffectCommonData(const MAssetEffectCommonData& other)
    : MAssetEffectData(other),
      mTextureLayers(other.mTextureLayers),
      mDepthWrite(other.mDepthWrite),
      mDepthTest(other.mDepthTest),
      mReserved(other.mReserved),
      mCullMode(other.mCullMode),
      mDepthOffset(other.mDepthOffset),
      mBlendMode(other.mBlendMode),
      mHasColorAnimation(other.mHasColorAnimation),
      mColorAnimation(CloneIfSet(other.mColorAnimation)),
      mStoredDepthOffset(other.mStoredDepthOffset) {}

MAssetEffectCommonData::~MAssetEffectCommonData() = default;

void MAssetEffectCommonData::Serialize(MStream& stream) {
    MAssetEffectData::Serialize(stream);
    stream << mBlendMode << mCullMode;
    if (!stream.IsReading()) {
        for (size_t i = 0; i < mTextureLayers.size(); ++i) mTextureLayers[i].CheckLayer(static_cast<int>(i));
    }
    // The file keeps the offset a thousand times smaller than it acts; the element keeps the acting value.
    if (!stream.IsReading() && ActingDepthOffset(mStoredDepthOffset) != mDepthOffset) {
        // Reached only when the acting offset no longer matches the stored one. A stored 0.00005
        // acts as 0, and while mDepthOffset stays 0 the small value is written back intact; an
        // offset changed to 5 is stored as 0.005.
        mStoredDepthOffset = mDepthOffset / kDepthOffsetScale;
    }
    stream << mDepthWrite << mReserved << mHasColorAnimation << mStoredDepthOffset << mDepthTest << mTextureLayers;
    if (stream.IsReading()) mDepthOffset = ActingDepthOffset(mStoredDepthOffset);
    // The flag streamed above decides whether an animation record follows, so it has to be known
    // before this point in both directions.
    if (mHasColorAnimation != 0) stream << mColorAnimation;
}

float MAssetEffectCommonData::ActingDepthOffset(float stored) {
    const float acting = stored * kDepthOffsetScale;
    // The size is compared without its sign, so negative offsets survive: -0.002 acts as -2, while
    // 0.00005 scales to 0.05 and becomes 0.
    return std::fabs(acting) >= kLeastDepthOffset ? acting : 0.0f;
}

MRefCountPtr<IMMaterialPassData> MAssetEffectCommonData::GetMateialPassData() {
    // Once the material is built, later changes to the element's blend, depth or cull fields no
    // longer reach it.
    if (!mMaterialBuilt || !mPassData) BuildMaterial();
    const bool animated = HasColorAnimation();
    auto* const wrapper = new MEffectCommonMaterialPassWrapper(mPassData, animated);
    MRefCountPtr<IMMaterialPassData> result(wrapper);
    // This counts descriptions, not built layers. With three descriptions, one lacking a texture
    // file, the wrapper gets three slots while the material has layers 0 and 1, so each built
    // layer has a slot.
    if (const int n = static_cast<int>(mTextureLayers.size()); n > 0) {
        wrapper->SetTextureLayerUVTransWrapper(n);
        wrapper->SetTextureLayerAlphaClipRefWrapper(n);
        wrapper->SetTextureLayerUVRotations(n);
    }
    if (animated) {
        // The holder belongs to this wrapper alone, so animating the colour of one node leaves the
        // others as they are.
        wrapper->SetBlendColorWrapper(
            MRefCountPtr<IMLinearColorParameterWrapper>(new MAnimationLinearColorWrapper({1, 1, 1, 1})));
    }
    return result;
}

void MAssetEffectCommonData::BuildMaterial() {
    mPassData = MakeSafeRefCounted<MEffectCommonMaterialPassData>();
    MEffectCommonMaterialPassData& pass = *mPassData;
    pass.SetDepthState(
        {mDepthTest != 0 ? MEffectCommonMaterialPassData::kDepthTestOn : MEffectCommonMaterialPassData::kDepthTestOff,
         mDepthWrite != 0 ? 1u : 0u, 0});
    pass.SetBlendState(*MMaterialSchemeFactory::GetInstance()->GetBlendState(
        static_cast<MMaterialSchemeFactory::EBlendMode>(mBlendMode)));
    pass.SetRasterizerState({MEffectCommonMaterialPassData::kFillSolid, mCullMode, mDepthOffset, 0.0f});
    // Added before the texture layers, whose own animations are appended behind it; controllers
    // are later created in that order.
    if (HasColorAnimation()) pass.AddAnimationData(mColorAnimation);
    pass.SetTextureLayers(mTextureLayers);
    mMaterialBuilt = true;
}

}  // namespace Fennibar
