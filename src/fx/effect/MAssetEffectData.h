#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "render/EngineSettings.h"
#include "scene/asset/MAssetDataFactory.h"
#include "scene/material/MTextureLayer.h"
#include "scene/nodes/MModelNode.h"

namespace Fennibar {

class MAssetEffectData;
class IMMaterialPassData;
class MEffectCommonMaterialPassData;
using MAssetEffectDataPtr = MSafeRefCountPtr<MAssetEffectData>;

/// One element of an effect asset: a plane, a ribbon, a sound, a nested effect ... It says when its node lives (start
/// and end of the first period, repeat count, play speed), how the node is drawn (render policy, render layer,
/// present priority) and which elements hang below it. Each kind adds its own fields and makes its own node. Elements
/// are read on a loading thread and read-only afterwards; nodes never change them.
class MAssetEffectData : public IMAssetData {
public:
    /// The repeat count that never runs out.
    static constexpr uint32_t kEndlessRepeat = 0x7fffffff;
    /// The end time of a period that never ends.
    static constexpr float kEndlessEnd = -1.0f;
    /// What an endless life time, period or total time is.
    static constexpr float kEndlessTime = 3.4e38f;
    /// The editor's own bytes, carried through files unread.
    static constexpr size_t kEditorBlockSize = 256;
    /// A node's depth priority group is its render layer plus this.
    static constexpr int kDPGBase = 7;

    /// Repeat 1, from 0 to 2 s, speed 1, visible, render layer 4, lowest present priority.
    explicit MAssetEffectData(Type type);
    ~MAssetEffectData() override;

    /// The fields of every element, in the files' order; children travel as whole nested asset records, and a child
    /// that is not an effect element raises the engine assertion.
    void Serialize(MStream& stream) override;
    /// The kind's node with the render policy applied, and the nodes of the children linked below it.
    MModelNodePtr CreateModelNode(const MString& nodeName) override;
    /// A deep copy with the children cloned; editor data are not copied.
    virtual MAssetEffectDataPtr Clone() const = 0;

    int GetDPG() const { return static_cast<int>(mRenderLayer) + kDPGBase; }
    /// (start time, end time).
    std::pair<float, float> GetLifeSpan() const { return {mStartTime, mEndTime}; }
    /// End minus start, with an endless end counted as kEndlessTime.
    float GetPeriod() const;
    /// kEndlessTime for an endless repeat count, else start + period x repeats.
    float GetLifeTime() const;

    SRenderPolicy mRenderPolicy;
    uint32_t mRepeatCount = 1;
    float mPlaySpeed = 1.0f;
    uint32_t mPresentPriority = EPP_Lowest;
    uint32_t mRenderLayer = 4;
    float mStartTime = 0.0f;
    float mEndTime = 2.0f;
    MVector<MAssetEffectDataPtr> mChildren;
    /// Kept for the authoring tool; never played.
    MAnimationDataList mMovementEditorData;
    std::array<unsigned char, kEditorBlockSize> mEditorBlock{};
    MString mEditorText;

protected:
    /// The copy that every Clone starts from: timing, policy and cloned children, no editor data.
    MAssetEffectData(const MAssetEffectData& other);

    /// The kind's own node, before CreateModelNode applies the policy and makes the children's nodes.
    virtual MModelNodePtr OnCreateModelNode(const MString& nodeName) = 0;
};

/// An element drawn as textured geometry with the effect material: blend, depth and cull settings, up to eight
/// texture layers and an optional animation of the blend colour. It builds the material once, on its first node, and
/// shares it with every later node; each node gets a wrapper of its own over it.
class MAssetEffectCommonData : public MAssetEffectData {
public:
    /// Depth offsets whose scaled size is below this are no offset at all.
    static constexpr float kLeastDepthOffset = 0.1f;
    /// Files store depth offsets a thousand times smaller than they act.
    static constexpr float kDepthOffsetScale = 1000.0f;

    explicit MAssetEffectCommonData(Type type);
    ~MAssetEffectCommonData() override;

    const MVector<STextureLayerData>& GetTextureLayers() const { return mTextureLayers; }

    /// The common fields, then the material fields. The file holds the depth offset / 1000: reading scales it up,
    /// writing scales it back (the value read, while the offset is the one it gave), and the element keeps the value
    /// it acts with.
    void Serialize(MStream& stream) override;

    /// A new wrapper of the node's own over the shared material, which the first call builds. Main thread only.
    MRefCountPtr<IMMaterialPassData> GetMateialPassData();
    /// The shared material, empty until the first GetMateialPassData.
    const MSafeRefCountPtr<MEffectCommonMaterialPassData>& GetSharedPassData() const { return mPassData; }

    bool HasColorAnimation() const { return mHasColorAnimation != 0 && mColorAnimation; }

    MVector<STextureLayerData> mTextureLayers;
    int32_t mDepthWrite = 0;
    int32_t mDepthTest = 1;
    int32_t mReserved = 0;
    uint32_t mCullMode = 0;
    float mDepthOffset = 0.0f;
    uint32_t mBlendMode = MMaterialSchemeFactory::kBlendScreen;
    int32_t mHasColorAnimation = 0;
    MAnimationDataPtr mColorAnimation;

protected:
    /// The common copy plus the material fields; the copy builds its own material.
    MAssetEffectCommonData(const MAssetEffectCommonData& other);

private:
    void BuildMaterial();
    /// The offset that a stored value acts with.
    static float ActingDepthOffset(float stored);

    /// What the file held, written back unchanged while the offset is the one it gave.
    float mStoredDepthOffset = 0.0f;

    bool mMaterialBuilt = false;
    MSafeRefCountPtr<MEffectCommonMaterialPassData> mPassData;
};

/// Reads or writes a list of child elements as whole nested asset records. Reading appends, and raises the engine
/// assertion for a record that is not an effect element.
void SerializeEffectChildren(MStream& stream, MVector<MAssetEffectDataPtr>& children);

/// The element as the effect kind it claims to be, or null for another asset or none.
MAssetEffectData* AsEffectData(IMAssetData* asset);

}  // namespace Fennibar
