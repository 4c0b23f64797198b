/*
 * Turns a key-point curve into a strip of quads, in stages that are redone only when their input
 * changes. Refresh bends the element's curve into the working curve, UpdateVertexBuf samples that
 * into key points and spreads them into vertex pairs, and DrawMesh draws the part of the strip
 * that the window selects. mCurveDirty guards the first stage and mKeyPointsDirty the second. The
 * vertices can depend on the view, so GetWorldViewProjMatrix, which rebuilds them, has to run
 * before DrawMesh.
 */
#include "fx/kinds/MRibbonEffect.h"

#include <algorithm>

#include "base/log/MAssert.h"
#include "fx/effect/IMEffectContext.h"
#include "scene/asset/MAssetDataFactory.h"
#include "scene/behaviors/MBehvFaceCamera.h"
#include "scene/frame/IMRenderTarget.h"

namespace Fennibar {

namespace {

MMatrix Multiply(const MMatrix& a, const MMatrix& b) {
    MMatrix out;
    MatrixMultiply(out, a, b);
    return out;
}

MVector3 Row(const MMatrix& m, int row) {
    return {m.m[row][0], m.m[row][1], m.m[row][2]};
}

}  // namespace

MAssetRibbonData::MAssetRibbonData() : MAssetEffectCommonData(kAssetRibbon) {}

void MAssetRibbonData::Serialize(MStream& stream) {
    MAssetEffectCommonData::Serialize(stream);
    stream << mCurve << mSegments << mTailTime << mFaceCamera << mProgressive << mWidthStart << mWidthEnd
           << mWidthMiddle << mDirection << mAlphaStart << mAlphaMiddle << mAlphaEnd << mAlphaByIndex << mRevealTime
           << mJitter << mJitterInterval;
    SerializeCarried(stream, mSpare);
}

MAssetEffectDataPtr MAssetRibbonData::Clone() const {
    auto copy = MakeSafeRefCounted<MAssetRibbonData>(*this);
    // The copied pointer still refers to the source's curve; without this, changing key points
    // through one element would change both.
    if (mCurve) copy->mCurve = mCurve->Clone();
    return copy;
}

MModelNodePtr MAssetRibbonData::OnCreateModelNode(const MString& name) {
    return MakeRefCounted<MRibbonNode>(name, this);
}

int MAssetRibbonData::GetBuiltSegments() const {
    // Two is the floor because UpdateVertexBuf asserts more than one segment; a stored 0 or 1
    // builds as 2.
    return std::max(effectgeometry::BoundSegments(mSegments), 2);
}

effectgeometry::SRibbonProfile MAssetRibbonData::GetProfile() const {
    return {GetBuiltSegments(), mWidthStart,  mWidthMiddle, mWidthEnd,
            mAlphaStart,        mAlphaMiddle, mAlphaEnd,    mAlphaByIndex != 0};
}

MVector3 MAssetRibbonData::GetScaledSegLine(int i) const {
    const float w = GetWidth(i);
    return {-mDirection.z * w, 0, mDirection.x * w};
}

MRibbonNode::MRibbonNode(const MString& name, MAssetRibbonData* element)
    : MEffectCommonNode(name, SNT_Ribbon, element), mElement(element) {
    InitNode();
}

std::span<SVertexEffect> MRibbonNode::Vertices() const {
    return {mVertexBuffer->GetVertexDataAt(0), size_t(mVertexBuffer->GetVertexNum())};
}

void MRibbonNode::InitNode() {
    MAssert(mElement, "ribbon without an element");
    MEffectCommonNode::InitNode();
    mSegments = mElement->GetBuiltSegments();
    mElementCurve = mElement->mCurve ? mElement->mCurve : IMCurve::Create(IMCurve::kLerp);
    mWorkingCurve = IMCurve::Create(mElementCurve->GetKind());
    mVertexBuffer = MakeEffectVertexBuffer(2 * size_t(mSegments + 1));
    const std::span<SVertexEffect> vertices = Vertices();
    // Two vertices per cross-section: 2 segments make 6 vertices, with v of 1, 0.5 and 0 times
    // mVScale, and 4 triangles.
    for (int i = 0; i <= mSegments; ++i) {
        const float v = (1 - float(i) / float(mSegments)) * mVScale;
        vertices[2 * i].mU = 0;
        vertices[2 * i + 1].mU = mUScale;
        vertices[2 * i].mV = vertices[2 * i + 1].mV = v;
    }
    mWindow = {0, mElement->mProgressive ? 0 : 2 * mSegments};
    UpdateCurve();
    UpdateAABB();
}

void MRibbonNode::Reset(float time, bool restoreRepeats) {
    MSceneNode::Reset(time, restoreRepeats);
    // A stamp left from before a rewind would hold jitter back: stamped at 5 with an interval of
    // 0.5, nothing would re-bend until 5.5.
    mLastCurveUpdate = 0;
}

void MRibbonNode::SetTargetPosition(const MVector3& target) {
    mUseTarget = true;
    mTarget = target;
    mCurveDirty = true;
}

void MRibbonNode::UpdateContext(IMEffectContext* context) {
    if (!context) {
        DisableUseTargetPosition();
        return;
    }
    // This also marks the curve dirty, which is how scales other than 1 reach the vertices: the
    // next Refresh while playing calls UpdateCurve, and that calls UpdateUV.
    SetTargetPosition(context->GetEndPos());
    mUScale = context->GetUScale();
    mVScale = context->GetVScale();
}

void MRibbonNode::UpdateCurve() {
    MAssert(mWorkingCurve, "ribbon without a working curve");
    const int keys = int(mElementCurve->GetKeyPoints().size());
    // A finely divided band gets one point per four segments, which gives the bend and jitter more
    // points to move; others keep the key count. With 3 keys, 40 segments give 10 points and 8
    // segments give 3.
    const int points = mSegments >= 4 * keys ? mSegments / 4 : keys;
    SetInvParentMatrix(GetParentMatrix().InverseSafe());
    MVector3 localTarget;
    Vec3TransformCoord(localTarget, mTarget, GetInvParentMatrix());
    effectgeometry::BendRibbonPath(*mElementCurve, points, mUseTarget ? &localTarget : nullptr, mElement->mJitter,
                                   mWorkingCurve->GetKeyPoints());
    mLastCurveUpdate = GetCurrentTime();
    if (mUScale != 1 || mVScale != 1) UpdateUV();
}

void MRibbonNode::UpdateAABB() {
    const MVector<MVector3>& points = mWorkingCurve->GetKeyPoints();
    // The widest of the three pads every axis, since the band can spread in any direction: points
    // from (0, 0, 0) to (4, 0, 0) at width 1 give a box from (-1, -1, -1) to (5, 1, 1).
    const float grow = std::max({mElement->mWidthStart, mElement->mWidthMiddle, mElement->mWidthEnd});
    MBox box = points.empty() ? MBox(MVector3(), MVector3())
                              : MBox::CreateBoundingBox(points.data(), sizeof(MVector3), unsigned(points.size()), 0);
    box = MBox(box.mMin - MVector3(grow, grow, grow), box.mMax + MVector3(grow, grow, grow));
    if (!mUseTarget) {
        box.Transform(GetWorldMatrix());
        box.ConvertToAABB();
    }
    SetWorldBoundingBox(box);
}

void MRibbonNode::Refresh() {
    if (mElement->mJitter > 0 && GetCurrentTime() - mLastCurveUpdate >= mElement->mJitterInterval) {
        mCurveDirty = mKeyPointsDirty = true;
    }
    // While stopped the flag stays set, so the bend happens once play resumes. UpdateAABB follows
    // UpdateCurve because it boxes the working curve's points.
    if (IsPlaying() && mCurveDirty) {
        UpdateCurve();
        UpdateAABB();
        mCurveDirty = false;
        mKeyPointsDirty = true;
    }
}

void MRibbonNode::UpdateNodeByElapseTime(float dt, bool force) {
    MSceneNode::UpdateNodeByElapseTime(dt, force);
    Refresh();
}

void MRibbonNode::UpdateSlaveByElapseTime(float /*dt*/, bool /*changed*/) {
    Refresh();
}

void MRibbonNode::UpdateTransformMatrix() {
    // World rotation, scale and position are baked into the vertices, so a transform change makes
    // them stale.
    mKeyPointsDirty = true;
    mPreviousPosition = mCurrentPosition;
    MSceneNode::UpdateTransformMatrix();
    if (!IsViewPriorityFixed()) CalcViewPriority();
    mCurrentPosition = GetWorldPosition();
}

void MRibbonNode::ComputeKeypointView(const MMatrix& m) {
    MAssert(mWorkingCurve, "ribbon without a working curve");
    effectgeometry::SampleCurve(*mWorkingCurve, mSegments + 1, mUseTarget ? m : Multiply(GetWorldMatrix(), m),
                                mKeyPoints);
}

void MRibbonNode::UpdateVertexBuf(const MMatrix& view) const {
    MAssert(mElement && mSegments > 1, "ribbon without an element or segments");
    const MMatrix& world = GetWorldMatrix();
    const auto recompute = [&] {
        MMatrix rotation;
        if (!mUseTarget) {
            for (int r = 0; r < 3; ++r) {
                // Normalizing strips the scale, which goes to SpreadRibbon separately: an axis row
                // (0, 0, 2) gives (0, 0, 1) here and 2 in spread.
                const MVector3 row = Row(world, r).SafeNormal();
                rotation.m[r][0] = row.x, rotation.m[r][1] = row.y, rotation.m[r][2] = row.z;
            }
        }
        effectgeometry::SampleCurve(*mWorkingCurve, mSegments + 1, rotation, mKeyPoints);
    };
    MMatrix spread;
    for (int r = 0; r < 3; ++r) spread.m[r][r] = Row(world, r).Size();
    spread.m[3][0] = world.m[3][0], spread.m[3][1] = world.m[3][1], spread.m[3][2] = world.m[3][2];
    if (FaceCamera()) {
        if (mKeyPointsDirty) {
            recompute();
            mKeyPointsDirty = false;
        }
        // Outside the dirty test because the look direction can differ from call to call even when
        // the key points have not changed.
        effectgeometry::SpreadRibbon(mKeyPoints, MDecompViewMatrix(view).mLook, mElement->GetProfile(), spread,
                                     Vertices());
    } else if (mKeyPointsDirty) {
        recompute();
        effectgeometry::SpreadRibbon(mKeyPoints, world.TransformNormal(mElement->mDirection).XYZ(),
                                     mElement->GetProfile(), spread, Vertices());
        mKeyPointsDirty = false;
    }
    if (mElement->mProgressive) {
        // The window depends on the time, so it is taken on each call; 17 key points count as 16
        // segments.
        mWindow = effectgeometry::GetRibbonWindow(GetCurrentTime(), mElement->mRevealTime, mElement->mTailTime,
                                                  mElement->GetPeriod(), int(mKeyPoints.size()) - 1);
        UpdateUV();
    }
}

void MRibbonNode::UpdateUV() const {
    effectgeometry::ApplyRibbonUV(Vertices(), mWindow, mUScale, mVScale);
}

void MRibbonNode::DrawMesh() {
    DrawEffectStrip(*mVertexBuffer, mWindow.mPrimitives, mWindow.mFirstVertex);
}

MMatrix MRibbonNode::GetWorldViewProjMatrix(IMRenderTarget* target) const {
    const IMRenderTarget::SRenderParameters& parameters = *target->GetRenderParameters();
    UpdateVertexBuf(parameters.mView);
    MMatrix view = parameters.mView;
    // Added to the view's z translation, this shifts depth only, after the band was spread for the
    // unshifted view.
    view.m[3][2] += mElement->mDepthOffset;
    return Multiply(view, parameters.mProjection);
}

}  // namespace Fennibar
