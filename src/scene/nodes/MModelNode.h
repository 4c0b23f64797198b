#pragma once

#include <utility>

#include <cstdint>

#include "base/geometry/MBox.h"
#include "base/geometry/Primitives.h"
#include "base/math/MColor.h"
#include "scene/asset/IMAssetData.h"
#include "scene/material/MMaterialSchemeFactory.h"
#include "scene/nodes/IMNodeRender.h"
#include "scene/nodes/MSceneNode.h"

namespace Fennibar {

class IMRenderTarget;
class MModelNode;
class MModelOctreeNode;

using MModelNodePtr = MRefCountPtr<MModelNode>;

/// How a model node is drawn: one 32-bit set of flags.
struct SRenderPolicy {
    enum EBit : uint32_t {
        kShadowCaster = 1u << 0,
        kShadowReceiver = 1u << 1,
        kVisible = 1u << 4,
        kReflectable = 1u << 5,
        kRefractable = 1u << 6,
        kSpaceDistort = 1u << 7,
        kForceNoClipping = 1u << 8,  ///< Never culled.
        kShowBoundingBox = 1u << 11,
        kWireMode = 1u << 12,
        kNoMotionBlur = 1u << 13,
        kUseEdgeLight = 1u << 14,
        kLightable = 1u << 15,
        kUseCustomBlend = 1u << 16,
    };
    static constexpr uint32_t kDefault = kVisible;

    uint32_t mBits = kDefault;

    bool Has(uint32_t bit) const { return (mBits & bit) != 0; }
    void Set(uint32_t bit, bool on) { mBits = on ? mBits | bit : mBits & ~bit; }
};

/// The drawable scene node, base of every mesh, sprite, asset, group and effect node. On top of the scene node it
/// keeps its bounding boxes, one render per render target, a render policy, the depth priority group that orders
/// drawing, the colour and alpha factors that the renders read as one colour mask, and the view priority (the distance
/// up to which it stays visible) derived from its size. The scene managers cull and order model nodes by these.
/// Main thread only.
class MModelNode : public MSceneNode {
public:
    /// Groups are drawn in ascending order; valid groups are 0 to kDPGCount - 1.
    enum EDepthPriorityGroup : int32_t {
        DPG_CameraShake = 0,
        DPG_Default = 1,
        DPG_AnimationMesh = 2,
        DPG_Sprite = 3,
        DPG_Translucent = 5,
        DPG_Effect = 7,
        kDPGCount = 18,
    };

    struct SNodeRenderPair {
        IMRenderTarget* mTarget;
        MNodeRenderPtr mRender;
    };

    /// Held while an update rebuilds a node whose move it reports to the scene manager when the rebuild ends: a
    /// change of the node's box meanwhile leaves the refiling to that report, so that the node is filed after any node
    /// its transform listeners moved. An empty node holds nothing.
    class MovePending {
    public:
        explicit MovePending(MModelNode* node)
            : mNode(node), mWasPending(node && std::exchange(node->mMovePending, true)) {}
        ~MovePending() {
            if (mNode) mNode->mMovePending = mWasPending;
        }
        MovePending(const MovePending&) = delete;
        MovePending& operator=(const MovePending&) = delete;

    private:
        MModelNode* mNode;
        bool mWasPending;
    };

    /// Visible, in the default group, with every colour and alpha factor 1 and no renders.
    MModelNode(const MString& name, ESceneNodeType type);
    ~MModelNode() override;

    MModelNode* AsModelNode() override { return this; }

    /// Also moves the previous world position, the boxes and, unless fixed, the view priority.
    void UpdateTransformMatrix() override;
    /// Puts the renders into the node's wire mode.
    void OnAddToSceneManager(IMSceneManager* manager) override;

    // Renders.

    /// Nothing here: drawable kinds make their render for the target and append it.
    virtual bool CreateNodeRender(IMRenderTarget* target);
    /// Keeps the order of the others; false when the target had none.
    virtual bool RmvNodeRender(IMRenderTarget* target);
    virtual void RmvAllNodeRender();
    /// Asserts: only kinds that are asked for pass data have them.
    virtual const void* GetMaterialPassData2(int, int, int) const;
    /// Whether this sprite node stands for an effect, so that it is drawn with the effects; only sprites can be.
    virtual bool IsEffectSpriteNode() const { return false; }

    // The render policy.

    virtual void SetAsShadowCaster(bool on);
    virtual void SetAsShadowReceiver(bool on);
    virtual void SetVisible(bool on);
    virtual void SetLightable(bool on);
    /// Stores the mode and uses it.
    virtual void SetCustomBlendState(MMaterialSchemeFactory::EBlendMode mode);
    virtual void DisableUseCustomBlend();
    virtual void SetRefractable(bool on);
    virtual void SetReflectable(bool on);
    virtual void SetUseEdgeLight(bool on);
    virtual void SetNoMotionBlur(bool on);

    // Colour and alpha. The propagating forms pass the same call on to every descendant model node.

    /// Recomputes the channels whose factors changed since the last call.
    virtual const MLinearColor& GetVertexColorMask() const;
    virtual void SetVertexColorMask(const MLinearColor& mask, bool propagate);
    virtual void SetVertexColorMaskScale(float scale, bool propagate);
    virtual void SetRawAlpha(float alpha, bool propagate);
    virtual float GetRawAlpha() const { return mRawAlpha; }
    /// Takes red, green and blue; the alpha of the argument is not used.
    virtual void UpdateVertexColor(const MLinearColor& color, bool propagate);
    virtual void UpdateViewAlpha(float alpha, bool propagate);
    virtual void UpdateBlendAlpha(float alpha, bool propagate);
    virtual void UpdateActionAlpha(float alpha, bool propagate);
    virtual void UpdateLookInAlpha(float alpha, bool propagate);
    /// Section 0 or 1; asserts otherwise.
    virtual void SetSectionColor(int index, const MLinearColor& color);

    virtual void SetRenderPolicy(const SRenderPolicy& policy);
    virtual void EnableWireMode();
    virtual void DisableWireMode();
    virtual void EnableSpaceDistort() { SetPolicyBit(SRenderPolicy::kSpaceDistort, true); }
    virtual void DisableSpaceDistort() { SetPolicyBit(SRenderPolicy::kSpaceDistort, false); }

    /// The world box is the local box in world space, the axis-aligned world box is around it.
    virtual void CalcBoundingBox();
    /// Places the node at `world` until its next normal rebuild, and its descendant model nodes under it.
    virtual void CustomizeWorldTransform(const MMatrix& world);
    /// False, and the group kept, while a model node of this name is registered with the scene manager.
    virtual bool SetDPG(EDepthPriorityGroup group);
    virtual EDepthPriorityGroup GetDPG() const { return mDPG; }
    virtual void UpdateFromAssetData() {}
    /// False: only kinds with geometry are hit.
    virtual bool IntersectLine(const MMathLine& line, MVector3& point, float& distance, MVector3* normal);
    /// Appends every descendant model node, depth first; a child of another family hides its subtree.
    virtual void GetAllChildModelNode(MVector<MModelNodePtr>& out);
    /// The largest extent of the world box times the application's scale, at least its minimum; 0 for a point.
    virtual void CalcViewPriority();
    virtual void CreateCollision() {}
    virtual void RemoveCollision() {}
    /// Run by the scene manager for every node that passed culling.
    virtual void ApplyDelayedAnimation() {}
    virtual void SetAsSelected(bool selected) { mSelected = selected; }

    /// Draws with every render of the target.
    void Render(IMRenderTarget* target);
    /// Empty when the target has no render.
    MNodeRenderPtr GetNodeRender(IMRenderTarget* target) const;
    /// Appends a render for a target.
    void AddNodeRender(IMRenderTarget* target, MNodeRenderPtr render);
    const MVector<SNodeRenderPair>& GetNodeRenders() const { return mNodeRenders; }

    /// Of the node and every descendant model node.
    void SetVisibleInherite(bool on);
    bool IsVisible() const { return mRenderPolicy.Has(SRenderPolicy::kVisible); }
    /// With `recursive`, also on every descendant model node.
    void SetForceNoClipping(bool on, bool recursive);
    /// Fixes the view priority, which transform rebuilds then keep.
    void SetViewPriority(float priority);
    float GetViewPriority() const { return mViewPriority; }
    bool IsViewPriorityFixed() const { return mViewPriorityFixed; }
    void SetApplyAnimation(bool on) { mApplyAnimation = on; }
    bool GetApplyAnimation() const { return mApplyAnimation; }
    bool GetUseCustomBlend() const { return mRenderPolicy.Has(SRenderPolicy::kUseCustomBlend); }
    MMaterialSchemeFactory::EBlendMode GetCustomBlendMode() const { return mCustomBlendMode; }
    /// Section 0 or 1; asserts otherwise.
    const MLinearColor& GetSectionColor(int index) const;
    const SRenderPolicy& GetRenderPolicy() const { return mRenderPolicy; }
    bool IsSelected() const { return mSelected; }

    void AttachAssetData(MAssetDataPtr data) { mAssetData = std::move(data); }
    const MAssetDataPtr& GetAssetData() const { return mAssetData; }
    const MString& GetResFileName() const { return mResFileName; }
    void SetResFileName(const MString& name) { mResFileName = name; }

    /// Model space, filled by the drawable kinds.
    const MBox& GetLocalBoundingBox() const { return mLocalBoundingBox; }
    void SetLocalBoundingBox(const MBox& box) { mLocalBoundingBox = box; }
    /// Axis-aligned, in world space: what culling and view priority use.
    const MBox& GetWorldBoundingBox() const { return mWorldBoundingBox; }
    /// Fetches what culling reads of the node, for a walk that is about to look at it. Inlined always: the compiler
    /// may drop a call that only prefetches.
    [[gnu::always_inline]] void PrefetchForCulling() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&mActive);
        __builtin_prefetch(&mRenderPolicy);
    }
    /// The local box carried into world space, for line picking.
    const MBox& GetWorldBox() const { return mWorldBox; }
    const MVector3& GetPrevWorldPos() const { return mPrevWorldPos; }
    const MVector3& GetCurWorldPos() const { return mCurWorldPos; }

    float GetViewAlpha() const { return mViewAlpha; }
    float GetActionAlpha() const { return mActionAlpha; }
    float GetLookInAlpha() const { return mLookInAlpha; }
    float GetBlendAlpha() const { return mBlendAlpha; }
    float GetVertexColorMaskScale() const { return mColorMaskScale; }
    const MLinearColor& GetVertexColor() const { return mVertexColor; }

protected:
    /// The one way to change the axis-aligned world box: an octree that holds the node takes up the change at once.
    void SetWorldBoundingBox(const MBox& box) {
        mWorldBoundingBox = box;
        if (mOctreeEntries) TellOctreeEntries(true);
    }
    /// The one way to change bits of the render policy, for the same reason: an octree culls by the no-clipping bit.
    void SetPolicyBit(uint32_t bit, bool on);

private:
    // What culling reads of every node it looks at comes first, in one cache line: the policy, the view priority and
    // the start of the world box, up to its corners. The colour mask, which only nodes in view are filed by, follows
    // the box. The policy and the world box are written only through the setters above.
    SRenderPolicy mRenderPolicy;

protected:
    EDepthPriorityGroup mDPG = DPG_Default;
    float mViewPriority = 0;

private:
    MBox mWorldBoundingBox;

protected:
    mutable MLinearColor mColorMask{1, 1, 1, 1};
    float mViewAlpha = 1;
    float mRawAlpha = 1;
    float mActionAlpha = 1;
    float mLookInAlpha = 1;
    float mBlendAlpha = 1;
    float mColorMaskScale = 1;
    mutable bool mAlphaDirty = false;
    mutable bool mColorDirty = false;
    MLinearColor mVertexColor{1, 1, 1, 1};
    MBox mLocalBoundingBox;
    MBox mWorldBox;
    MVector<SNodeRenderPair> mNodeRenders;
    MAssetDataPtr mAssetData;
    MString mResFileName;
    MVector3 mPrevWorldPos{0, 0, 0};
    MVector3 mCurWorldPos{0, 0, 0};

    MLinearColor mSectionColors[2] = {{1, 1, 1, 1}, {1, 1, 1, 1}};
    bool mViewPriorityFixed = false;
    bool mSelected = false;
    MMaterialSchemeFactory::EBlendMode mCustomBlendMode{};
    bool mApplyAnimation = true;

private:
    friend class MModelOctreeNode;

    /// Runs fn(MModelNode&) on every descendant model node (GetAllChildModelNode's order).
    template <class F>
    void ForEachDescendantModel(F&& fn);
    /// Has every octree entry of the node take up a change of its box or of its no-clipping bit.
    void TellOctreeEntries(bool boxChanged);

    /// The octree entries that stand for the node, linked through their own field: usually none or one.
    MModelOctreeNode* mOctreeEntries = nullptr;
    /// Whether a report of the node's move is due (see MovePending).
    bool mMovePending = false;
};

}  // namespace Fennibar
