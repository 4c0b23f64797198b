/*
 * Keeps the state a model node is drawn with: policy bits, colour mask, world box, view priority
 * and the node renders paired with their targets. Colour and alpha factors are only recorded and
 * marked dirty, to be multiplied when the mask is asked for, whereas a flip of the no-clipping bit
 * goes to the octree entries at once. A transform update runs from matrix to box to priority, each
 * step resting on the one before. Setters with a propagate or recursive switch repeat the change
 * on the model nodes below.
 */
#include "scene/nodes/MModelNode.h"

#include <algorithm>

#include "base/log/MAssert.h"
#include "render/AppSettings.h"
#include "scene/manager/IMSceneManager.h"
#include "scene/octree/MOctreeSceneManager.h"

namespace Fennibar {
namespace {

/// Below this largest extent a node counts as a point and fades by the global view distance only.
constexpr float kPointExtent = 1e-8f;

bool SameColor(const MLinearColor& a, const MLinearColor& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

// The macro type given here is what the walks over children test before they cast a scene node to
// MModelNode.
MModelNode::MModelNode(const MString& name, ESceneNodeType type) : MSceneNode(name, type, SNMT_Model) {
    mAttributes |= kAttrModel;
}

MModelNode::~MModelNode() = default;

// Visits the model nodes below this one, parent before children, but not the node itself. A child
// of another kind ends its branch, so model nodes beneath it are not reached. `fn` is not
// forwarded, because it is called again for further nodes.
template <class F>
void MModelNode::ForEachDescendantModel(F&& fn) {
    ForEachChild([&](MSceneNode& child) {
        if (child.GetMacroType() != SNMT_Model) return;
        auto& model = static_cast<MModelNode&>(child);
        fn(model);
        model.ForEachDescendantModel(fn);
    });
}

void MModelNode::UpdateTransformMatrix() {
    // Saved before the new position is taken: after updates at x = 1 and then x = 4 the pair holds
    // 1 and 4.
    mPrevWorldPos = mCurWorldPos;
    MSceneNode::UpdateTransformMatrix();
    // Must follow the base update, since the box is made from the world matrix, and must precede
    // the priority, which is made from the box.
    CalcBoundingBox();
    if (!mViewPriorityFixed) CalcViewPriority();
    mCurWorldPos = GetWorldPosition();
}

void MModelNode::OnAddToSceneManager(IMSceneManager* /*manager*/) {
    // The bit already has the value that is set here; what counts is that the node renders are
    // brought in line with it.
    if (mRenderPolicy.Has(SRenderPolicy::kWireMode)) {
        EnableWireMode();
    } else {
        DisableWireMode();
    }
}

bool MModelNode::CreateNodeRender(IMRenderTarget* /*target*/) {
    return false;
}

bool MModelNode::RmvNodeRender(IMRenderTarget* target) {
    const auto found = std::find_if(mNodeRenders.begin(), mNodeRenders.end(),
                                    [target](const SNodeRenderPair& pair) { return pair.mTarget == target; });
    if (found == mNodeRenders.end()) return false;
    mNodeRenders.erase(found);
    return true;
}

void MModelNode::RmvAllNodeRender() {
    mNodeRenders.clear();
}

// Only for node kinds that have pass data; reaching this body ends in the assert.
const void* MModelNode::GetMaterialPassData2(int, int, int) const {
    MAssertFail("node %s has no material pass data", mName.c_str());
}

void MModelNode::SetAsShadowCaster(bool on) {
    SetPolicyBit(SRenderPolicy::kShadowCaster, on);
}

void MModelNode::SetAsShadowReceiver(bool on) {
    SetPolicyBit(SRenderPolicy::kShadowReceiver, on);
}

void MModelNode::SetVisible(bool on) {
    SetPolicyBit(SRenderPolicy::kVisible, on);
}

void MModelNode::SetLightable(bool on) {
    SetPolicyBit(SRenderPolicy::kLightable, on);
}

void MModelNode::SetCustomBlendState(MMaterialSchemeFactory::EBlendMode mode) {
    mCustomBlendMode = mode;
    SetPolicyBit(SRenderPolicy::kUseCustomBlend, true);
}

void MModelNode::DisableUseCustomBlend() {
    // The mode itself stays stored; only the bit is cleared.
    SetPolicyBit(SRenderPolicy::kUseCustomBlend, false);
}

void MModelNode::SetRefractable(bool on) {
    SetPolicyBit(SRenderPolicy::kRefractable, on);
}

void MModelNode::SetReflectable(bool on) {
    SetPolicyBit(SRenderPolicy::kReflectable, on);
}

void MModelNode::SetUseEdgeLight(bool on) {
    SetPolicyBit(SRenderPolicy::kUseEdgeLight, on);
}

void MModelNode::SetNoMotionBlur(bool on) {
    SetPolicyBit(SRenderPolicy::kNoMotionBlur, on);
}

// Refreshes a cached mask, with separate flags so that a fade does not recompute the colour. A raw
// alpha of 0.5 and a view alpha of 0.8, with the other factors at 1, give 0.4; one factor of 0
// makes the whole alpha 0. Nothing is clamped: a red of 0.8 at scale 2 gives 1.6.
const MLinearColor& MModelNode::GetVertexColorMask() const {
    if (mAlphaDirty) {
        mColorMask.a = mRawAlpha * mViewAlpha * mActionAlpha * mLookInAlpha * mBlendAlpha;
        mAlphaDirty = false;
    }
    if (mColorDirty) {
        mColorMask.r = mVertexColor.r * mColorMaskScale;
        mColorMask.g = mVertexColor.g * mColorMaskScale;
        mColorMask.b = mVertexColor.b * mColorMaskScale;
        mColorDirty = false;
    }
    return mColorMask;
}

void MModelNode::SetVertexColorMask(const MLinearColor& mask, bool propagate) {
    if (SameColor(mask, mColorMask)) return;
    mColorMask = mask;
    if (propagate) ForEachDescendantModel([&](MModelNode& node) { node.SetVertexColorMask(mask, false); });
}

void MModelNode::SetVertexColorMaskScale(float scale, bool propagate) {
    if (scale == mColorMaskScale) return;
    mColorMaskScale = scale;
    mColorDirty = true;
    // The walk already covers the whole subtree, so each node is told not to propagate; otherwise
    // deeper nodes would be visited again from every level.
    if (propagate) ForEachDescendantModel([&](MModelNode& node) { node.SetVertexColorMaskScale(scale, false); });
}

void MModelNode::SetRawAlpha(float alpha, bool propagate) {
    // An equal value returns before the walk, so the nodes below keep what they have even with
    // `propagate` set.
    if (alpha == mRawAlpha) return;
    mRawAlpha = alpha;
    mAlphaDirty = true;
    if (propagate) ForEachDescendantModel([&](MModelNode& node) { node.SetRawAlpha(alpha, false); });
}

void MModelNode::UpdateVertexColor(const MLinearColor& color, bool propagate) {
    if (SameColor(color, mVertexColor)) return;
    // The alpha of `color` is not taken over: it is none of the factors that GetVertexColorMask
    // multiplies.
    mVertexColor.r = color.r;
    mVertexColor.g = color.g;
    mVertexColor.b = color.b;
    mColorDirty = true;
    if (propagate) ForEachDescendantModel([&](MModelNode& node) { node.UpdateVertexColor(color, false); });
}

// One of five independent alpha factors, so this fade can return to 1 without undoing another that
// is still running.
void MModelNode::UpdateViewAlpha(float alpha, bool propagate) {
    if (alpha == mViewAlpha) return;
    mViewAlpha = alpha;
    mAlphaDirty = true;
    if (propagate) ForEachDescendantModel([&](MModelNode& node) { node.UpdateViewAlpha(alpha, false); });
}

void MModelNode::UpdateBlendAlpha(float alpha, bool propagate) {
    if (alpha == mBlendAlpha) return;
    mBlendAlpha = alpha;
    mAlphaDirty = true;
    if (propagate) ForEachDescendantModel([&](MModelNode& node) { node.UpdateBlendAlpha(alpha, false); });
}

void MModelNode::UpdateActionAlpha(float alpha, bool propagate) {
    if (alpha == mActionAlpha) return;
    mActionAlpha = alpha;
    mAlphaDirty = true;
    if (propagate) ForEachDescendantModel([&](MModelNode& node) { node.UpdateActionAlpha(alpha, false); });
}

void MModelNode::UpdateLookInAlpha(float alpha, bool propagate) {
    if (alpha == mLookInAlpha) return;
    mLookInAlpha = alpha;
    mAlphaDirty = true;
    if (propagate) ForEachDescendantModel([&](MModelNode& node) { node.UpdateLookInAlpha(alpha, false); });
}

void MModelNode::SetSectionColor(int index, const MLinearColor& color) {
    // The index goes straight into the array, so this assert is its only bound.
    MAssert(index == 0 || index == 1, "section %d of node %s", index, mName.c_str());
    mSectionColors[index] = color;
}

const MLinearColor& MModelNode::GetSectionColor(int index) const {
    MAssert(index == 0 || index == 1, "section %d of node %s", index, mName.c_str());
    return mSectionColors[index];
}

void MModelNode::EnableWireMode() {
    SetPolicyBit(SRenderPolicy::kWireMode, true);
    for (const SNodeRenderPair& pair : mNodeRenders) pair.mRender->EnableWireMode();
}

void MModelNode::DisableWireMode() {
    SetPolicyBit(SRenderPolicy::kWireMode, false);
    for (const SNodeRenderPair& pair : mNodeRenders) pair.mRender->DisableWireMode();
}

// mWorldBox keeps the transformed box itself, while the scene node is given the axis-aligned box
// around it.
void MModelNode::CalcBoundingBox() {
    mWorldBox = mLocalBoundingBox.GetTransformedBox(mWorldMatrix);
    SetWorldBoundingBox(mWorldBox.GetAABB());
}

void MModelNode::SetRenderPolicy(const SRenderPolicy& policy) {
    // The exclusive or leaves the bits that differ and the mask picks the clipping one, so the
    // octree hears only of a flip, not of every new policy.
    const bool clippingChanged = (mRenderPolicy.mBits ^ policy.mBits) & SRenderPolicy::kForceNoClipping;
    mRenderPolicy = policy;
    if (clippingChanged) TellOctreeEntries(false);
}

void MModelNode::SetPolicyBit(uint32_t bit, bool on) {
    // Compared before the bit is written; afterwards it would equal `on` and no change would show.
    const bool clippingChanged = (bit & SRenderPolicy::kForceNoClipping) && mRenderPolicy.Has(bit) != on;
    mRenderPolicy.Set(bit, on);
    if (clippingChanged) TellOctreeEntries(false);
}

// A node may have several octree entries, chained through mNextOfNode; with a null head there is
// nobody to tell. Policy changes pass false, as the box stays the same.
void MModelNode::TellOctreeEntries(bool boxChanged) {
    for (MModelOctreeNode* entry = mOctreeEntries; entry;) {
        // Taking up a box may file the entry again, which leaves the links alone.
        MModelOctreeNode* const next = entry->mNextOfNode;
        entry->TakeUpChange(boxChanged);
        entry = next;
    }
}

void MModelNode::CustomizeWorldTransform(const MMatrix& world) {
    SetWorldMatrix(world);
    mLocalDirty = true;
    CalcBoundingBox();
    IMSceneManager* manager = IMSceneManager::spSceneManager;
    if (manager) manager->OnModelNodePosUpdated(this);
    // Parents come before their children in this walk, so a child updates below a parent that is
    // already in place. The manager is told of a node only once its box is new.
    ForEachDescendantModel([&](MModelNode& node) {
        node.UpdateTransformMatrix();
        if (manager) manager->OnModelNodePosUpdated(&node);
    });
}

// The test goes by name, so a registered model node of the same name blocks the change. False
// leaves the group as it was; without a scene manager the change goes through.
bool MModelNode::SetDPG(EDepthPriorityGroup group) {
    // A registered node is filed under its group: it cannot change it.
    if (IMSceneManager::spSceneManager && IMSceneManager::spSceneManager->GetModelNodeByName(GetName())) return false;
    mDPG = group;
    return true;
}

// Reports no hit and leaves the outputs alone, so a group passes over such a member.
bool MModelNode::IntersectLine(const MMathLine& /*line*/, MVector3& /*point*/, float& /*distance*/,
                               MVector3* /*normal*/) {
    return false;
}

// Appends parents before their children and does not clear `out`. It walks by itself because it
// needs owning pointers, while ForEachDescendantModel hands out plain references.
void MModelNode::GetAllChildModelNode(MVector<MModelNodePtr>& out) {
    ForEachChild([&](const MSceneNodePtr& child) {
        if (child->GetMacroType() != SNMT_Model) return;
        out.push_back(StaticPointerCast<MModelNode>(child));
        static_cast<MModelNode&>(*child).GetAllChildModelNode(out);
    });
}

void MModelNode::CalcViewPriority() {
    const MVector3& size = mWorldBoundingBox.mSize;
    const float largest = std::max({size.x, size.y, size.z});
    if (largest <= kPointExtent) {
        mViewPriority = 0;
        return;
    }
    // Extents of (2, 6, 3) at a scale of 10 give 60, or the minimum if that is greater. The 0 for
    // a point is set above without regard to the minimum.
    mViewPriority = std::max(largest * gSAppSettings.mViewPriorityScale, gSAppSettings.mMinViewPriority);
}

void MModelNode::Render(IMRenderTarget* target) {
    for (const SNodeRenderPair& pair : mNodeRenders) {
        if (pair.mTarget == target) pair.mRender->Render();
    }
}

MNodeRenderPtr MModelNode::GetNodeRender(IMRenderTarget* target) const {
    for (const SNodeRenderPair& pair : mNodeRenders) {
        if (pair.mTarget == target) return pair.mRender;
    }
    return {};
}

void MModelNode::AddNodeRender(IMRenderTarget* target, MNodeRenderPtr render) {
    MAssert(render);
    // No search for an existing pair: with two for one target, Render draws both while
    // GetNodeRender and RmvNodeRender find the first. Callers keep it to one per target.
    mNodeRenders.push_back({target, std::move(render)});
}

// Has no early return, so the nodes below are set even when this one already had the value.
void MModelNode::SetVisibleInherite(bool on) {
    SetVisible(on);
    ForEachDescendantModel([on](MModelNode& node) { node.SetVisible(on); });
}

void MModelNode::SetForceNoClipping(bool on, bool recursive) {
    SetPolicyBit(SRenderPolicy::kForceNoClipping, on);
    if (recursive) {
        // Goes through SetPolicyBit on each node, so that each tells its own octree entries of a
        // flip.
        ForEachDescendantModel([on](MModelNode& node) { node.SetPolicyBit(SRenderPolicy::kForceNoClipping, on); });
    }
}

void MModelNode::SetViewPriority(float priority) {
    mViewPriority = priority;
    // Makes UpdateTransformMatrix skip CalcViewPriority, which would otherwise overwrite this
    // value at the next update.
    mViewPriorityFixed = true;
}

}  // namespace Fennibar
