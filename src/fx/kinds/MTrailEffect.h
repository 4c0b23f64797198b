#pragma once

#include "base/containers/MVector.h"
#include "fx/effect/MEffectNode.h"
#include "fx/kinds/EffectGeometry.h"
#include "fx/kinds/MEffectVertices.h"

namespace Fennibar {

/// The segment that a trail sweeps, in node space.
struct SLineSegment {
    MVector3 mStart;
    MVector3 mEnd;
};

/// The band left behind by a moving line segment such as a weapon's blade (asset type 4): the segment's ends are
/// sampled as the node moves, kept for `length` seconds, and joined by a Catmull-Rom strip.
class MAssetTrailData : public MAssetEffectCommonData {
public:
    MAssetTrailData();
    /// That segment and flag, with the other defaults; asserts on a negative `unused`.
    MAssetTrailData(const SLineSegment& segment, float unused, int flag);
    /// The common fields, then length, the segment's ends, segments, the flag and alpha fade.
    void Serialize(MStream& stream) override;
    MAssetEffectDataPtr Clone() const override;
    MModelNodePtr OnCreateModelNode(const MString& name) override;

    MVector3 mSegmentStart{-0.1f, 0, 0};
    MVector3 mSegmentEnd{0.1f, 0, 0};
    float mLength = 1;   ///< Seconds that a sample stays.
    int mSegments = 16;  ///< Built with 1 .. effectgeometry::kMaxSegments.
    int mFlag = 0;       ///< Carried, not read.
    int mAlphaFade = 1;  ///< Alpha from 255 at the newest end to 0 at the oldest.
};

/// The node of a trail: samples in world space, oldest first, and the strip through them.
class MTrailNode : public MEffectCommonNode {
public:
    using SPosition2 = effectgeometry::STrailSample;

    /// Asserts without an element.
    MTrailNode(const MString& name, MAssetTrailData* element);

    /// Also drops every sample and collapses the strip at the next transform update.
    void Reset(float time, bool restoreRepeats) override;
    /// Samples the segment when the node moved and a sample interval has passed.
    void UpdateTransformMatrix() override;
    void InitNode() override;
    /// A context binds the trail to its two world positions; none lets it follow the element's segment again.
    void UpdateContext(IMEffectContext* context) override;
    void DrawMesh() override;
    /// View x projection: the vertices are in world space.
    MMatrix GetWorldViewProjMatrix(IMRenderTarget* target) const override;

    void SetSocket(const MVector3& start, const MVector3& end);
    void DisableUseSocket() { mUseSocket = false; }
    int GetSegNum() const { return mSegments; }
    void AddKeyframe(const SPosition2& sample) { mSamples.push_back(sample); }
    /// Drops samples from the oldest while they are older than t.
    void RmvKeyframeBefore(float t);
    /// Clamped to the samples; time -1 and zero ends without any.
    SPosition2 GetKeyframe(int i) const;
    void Interplate(float t, MVector3& start, MVector3& end) const;
    const MVector<SPosition2>& GetKeyframes() const { return mSamples; }
    int GetPrimitiveCount() const { return mPrimitives; }
    const MEffectVertexBufferPtr& GetVertexBuffer() const { return mVertexBuffer; }

private:
    void ResetVertexBuf();
    void UpdateVertexBuf();
    /// The segment's ends now: the sockets, or the element's segment by the world matrix.
    SPosition2 SampleNow(float time) const;

    MAssetTrailData* mElement;
    int mSegments = 1;
    float mSampleInterval = 0;
    float mLastSampleTime = 0;
    int mPrimitives = 0;
    bool mUseSocket = false;
    MVector3 mSocketStart, mSocketEnd;
    bool mResetVertices = true;
    MVector3 mCurrentPosition, mPreviousPosition;
    MVector<SPosition2> mSamples;
    MEffectVertexBufferPtr mVertexBuffer;
};

}  // namespace Fennibar
