#pragma once

#include "base/containers/MVector.h"
#include "base/geometry/IMCurve.h"
#include "fx/effect/MEffectNode.h"
#include "fx/kinds/EffectGeometry.h"
#include "fx/kinds/MEffectVertices.h"

namespace Fennibar {

/// A band of quads laid along a curve (asset type 2), for lightning, beams and swept strokes: bent onto a target
/// that the effect's context gives, jittered at an interval, and revealed and eaten from its start over time.
class MAssetRibbonData : public MAssetEffectCommonData {
public:
    MAssetRibbonData();
    /// The common fields, then the curve, segments, tail time, face camera, progressive, the widths (start, end,
    /// middle), direction, the alphas (start, middle, end), alpha by index, reveal time, jitter, jitter interval and
    /// the spare value.
    void Serialize(MStream& stream) override;
    /// With a copy of the curve of its own.
    MAssetEffectDataPtr Clone() const override;
    MModelNodePtr OnCreateModelNode(const MString& name) override;

    /// Segments within 2 .. effectgeometry::kMaxSegments: what the node builds with.
    int GetBuiltSegments() const;
    float GetWidth(int i) const { return GetProfile().GetWidth(i); }
    uint8_t GetAlpha(int i) const { return GetProfile().GetAlpha(i); }
    /// (-direction.z x w, 0, direction.x x w) with w the width at i.
    MVector3 GetScaledSegLine(int i) const;
    effectgeometry::SRibbonProfile GetProfile() const;

    MSafeRefCountPtr<IMCurve> mCurve;
    float mWidthStart = 1, mWidthEnd = 1, mWidthMiddle = 1;
    float mAlphaStart = 1, mAlphaMiddle = 1, mAlphaEnd = 1;
    MVector3 mDirection{0, 0, 1};
    int mSegments = 2;
    float mTailTime = 1;
    float mRevealTime = 0.1f;
    int mFaceCamera = 0;
    int mProgressive = 1;
    int mAlphaByIndex = 0;
    float mJitterInterval = 1;
    float mSpare = 1;
    float mJitter = 0;
};

/// The node of a ribbon. The band's vertices are in world space.
class MRibbonNode : public MEffectCommonNode {
public:
    /// Asserts without an element.
    MRibbonNode(const MString& name, MAssetRibbonData* element);

    /// Also restarts the jitter clock.
    void Reset(float time, bool restoreRepeats) override;
    void UpdateNodeByElapseTime(float dt, bool force) override;
    void UpdateTransformMatrix() override;
    void InitNode() override;
    void UpdateSlaveByElapseTime(float dt, bool changed) override;
    /// A context gives the target and the texture scales; none drops the target.
    void UpdateContext(IMEffectContext* context) override;
    void DrawMesh() override;
    /// Refreshes the band for the target's view, then view x projection.
    MMatrix GetWorldViewProjMatrix(IMRenderTarget* target) const override;

    void SetTargetPosition(const MVector3& target);
    void DisableUseTargetPosition() { mUseTarget = false; }
    bool FaceCamera() const { return mElement->mFaceCamera != 0; }
    void ComputeKeypointView(const MMatrix& m);

    const MVector<MVector3>& GetKeyPoints() const { return mKeyPoints; }
    const MSafeRefCountPtr<IMCurve>& GetWorkingCurve() const { return mWorkingCurve; }
    int GetFirstVertex() const { return mWindow.mFirstVertex; }
    int GetPrimitiveCount() const { return mWindow.mPrimitives; }
    const MEffectVertexBufferPtr& GetVertexBuffer() const { return mVertexBuffer; }
    /// Builds the band for that view now. The band follows the view it is drawn for, so drawing rebuilds it.
    void UpdateVertexBuf(const MMatrix& view) const;

private:
    void UpdateCurve();
    void UpdateAABB();
    void UpdateUV() const;
    void Refresh();
    std::span<SVertexEffect> Vertices() const;

    MAssetRibbonData* mElement;
    int mSegments = 2;
    MSafeRefCountPtr<IMCurve> mElementCurve;
    MSafeRefCountPtr<IMCurve> mWorkingCurve;
    // What drawing for a view refreshes.
    mutable MVector<MVector3> mKeyPoints;
    MVector3 mTarget;
    bool mUseTarget = false;
    MEffectVertexBufferPtr mVertexBuffer;
    bool mCurveDirty = true;
    mutable bool mKeyPointsDirty = true;
    mutable effectgeometry::SRibbonWindow mWindow;
    float mUScale = 1, mVScale = 1;
    float mLastCurveUpdate = 0;
    MVector3 mCurrentPosition, mPreviousPosition;
};

}  // namespace Fennibar
