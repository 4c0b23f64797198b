/*
 * Records where a moving segment has been and draws a strip through those samples.
 * UpdateTransformMatrix drives it: when the position has changed it calls UpdateVertexBuf, which
 * adds a sample, drops old ones and writes new vertex positions. ResetVertexBuf sets the texture
 * coordinates and alphas, which later updates leave alone, so it has to run before the first
 * sample. Samples stay oldest first, while vertex rows run newest first.
 */
#include "fx/kinds/MTrailEffect.h"

#include <algorithm>

#include "base/log/MAssert.h"
#include "fx/effect/IMEffectContext.h"
#include "scene/asset/MAssetDataFactory.h"
#include "scene/frame/IMRenderTarget.h"

namespace Fennibar {

MAssetTrailData::MAssetTrailData() : MAssetEffectCommonData(kAssetTrail) {}

MAssetTrailData::MAssetTrailData(const SLineSegment& segment, float unused, int flag)
    : MAssetEffectCommonData(kAssetTrail), mSegmentStart(segment.mStart), mSegmentEnd(segment.mEnd), mFlag(flag) {
    MAssert(unused >= 0, "trail made with a negative value");
}

void MAssetTrailData::Serialize(MStream& stream) {
    MAssetEffectCommonData::Serialize(stream);
    stream << mLength << mSegmentStart << mSegmentEnd << mSegments << mFlag << mAlphaFade;
}

MAssetEffectDataPtr MAssetTrailData::Clone() const {
    return MakeSafeRefCounted<MAssetTrailData>(*this);
}

MModelNodePtr MAssetTrailData::OnCreateModelNode(const MString& name) {
    return MakeRefCounted<MTrailNode>(name, this);
}

MTrailNode::MTrailNode(const MString& name, MAssetTrailData* element)
    : MEffectCommonNode(name, SNT_Trail, element), mElement(element) {
    MAssert(element, "trail without an element");
    InitNode();
}

void MTrailNode::InitNode() {
    MEffectCommonNode::InitNode();
    mSegments = effectgeometry::BoundSegments(mElement->mSegments);
    // The bound keeps the divisor at 1 or more. A length of 1 with 16 segments spaces samples at
    // least 0.0625 seconds apart.
    mSampleInterval = mElement->mLength / float(mSegments);
    mLastSampleTime = 0;
    mPrimitives = 0;
    mVertexBuffer = MakeEffectVertexBuffer(2 * size_t(mSegments + 1));
}

void MTrailNode::Reset(float time, bool restoreRepeats) {
    MEffectNode::Reset(time, restoreRepeats);
    mLastSampleTime = 0;
    // Put off until UpdateTransformMatrix because the collapsed strip is placed with the world
    // matrix, which is refreshed there.
    mResetVertices = true;
    mSamples.clear();
}

void MTrailNode::UpdateContext(IMEffectContext* context) {
    if (context) {
        SetSocket(context->GetStartPos(), context->GetEndPos());
    } else {
        DisableUseSocket();
    }
}

void MTrailNode::SetSocket(const MVector3& start, const MVector3& end) {
    mUseSocket = true;
    mSocketStart = start;
    mSocketEnd = end;
}

void MTrailNode::RmvKeyframeBefore(float t) {
    // Stops at the first sample not older than t, relying on time order: with times 0.1, 0.4 and
    // 0.9, t = 0.4 removes only the first.
    const auto keep =
        std::find_if(mSamples.begin(), mSamples.end(), [t](const SPosition2& s) { return !(s.mTime < t); });
    mSamples.erase(mSamples.begin(), keep);
}

MTrailNode::SPosition2 MTrailNode::GetKeyframe(int i) const {
    // Without samples the upper bound below would be -1, under the lower one, which std::clamp
    // does not allow.
    if (mSamples.empty()) return {};
    return mSamples[std::clamp(i, 0, int(mSamples.size()) - 1)];
}

void MTrailNode::Interplate(float t, MVector3& start, MVector3& end) const {
    effectgeometry::InterpolateTrail(mSamples, t, start, end);
}

void MTrailNode::UpdateTransformMatrix() {
    MSceneNode::UpdateTransformMatrix();
    mCurrentPosition = GetWorldPosition();
    if (mResetVertices) {
        ResetVertexBuf();
        mResetVertices = false;
    }
    // A node at rest adds no samples, and its strip stays as last built.
    if (!(mCurrentPosition == mPreviousPosition)) UpdateVertexBuf();
    if (!IsViewPriorityFixed()) CalcViewPriority();
    mPreviousPosition = mCurrentPosition;
}

MTrailNode::SPosition2 MTrailNode::SampleNow(float time) const {
    if (mUseSocket) return {time, mSocketStart, mSocketEnd};
    SPosition2 sample{time, {}, {}};
    Vec3TransformCoord(sample.mStart, mElement->mSegmentStart, GetWorldMatrix());
    Vec3TransformCoord(sample.mEnd, mElement->mSegmentEnd, GetWorldMatrix());
    return sample;
}

void MTrailNode::ResetVertexBuf() {
    // Each row gets this same segment, so the quads between rows have no area until real samples
    // spread them out.
    const SPosition2 now = SampleNow(0);
    for (int i = 0; i <= mSegments; ++i) {
        const float along = float(i) / float(mSegments);
        SVertexEffect& a = *mVertexBuffer->GetVertexDataAt(2 * i);
        SVertexEffect& b = *mVertexBuffer->GetVertexDataAt(2 * i + 1);
        a.mX = now.mStart.x, a.mY = now.mStart.y, a.mZ = now.mStart.z, a.mU = 0, a.mV = along;
        b.mX = now.mEnd.x, b.mY = now.mEnd.y, b.mZ = now.mEnd.z, b.mU = 1, b.mV = along;
        if (mElement->mAlphaFade) {
            // With 16 segments, row 0 gets 255, row 8 gets 127 (127.5 cut down) and row 16 gets 0.
            const auto alpha = uint8_t((1 - along) * 255);
            a.mColor = effectgeometry::WithAlpha(a.mColor, alpha);
            b.mColor = effectgeometry::WithAlpha(b.mColor, alpha);
        }
    }
}

void MTrailNode::UpdateVertexBuf() {
    MAssert(mElement && mVertexBuffer, "trail without an element or vertices");
    const float t = GetCurrentTime();
    // After a rewind the old stamp would block sampling until the clock passed it again.
    if (t < mLastSampleTime) mLastSampleTime = 0;
    if (t != 0 && t - mLastSampleTime < mSampleInterval) return;
    mLastSampleTime = t;
    AddKeyframe(SampleNow(t));
    RmvKeyframeBefore(t - mElement->mLength);
    // A sound trail keeps about one sample per segment; a length that is not a number would keep every sample.
    const size_t most = 2 * size_t(mSegments + 1);
    if (mSamples.size() > most) mSamples.erase(mSamples.begin(), mSamples.end() - long(most));
    mPrimitives = 2 * mSegments;
    for (int i = 0; i <= mSegments; ++i) {
        MVector3 start, end;
        SVertexEffect& a = *mVertexBuffer->GetVertexDataAt(2 * i);
        SVertexEffect& b = *mVertexBuffer->GetVertexDataAt(2 * i + 1);
        // The row's present position goes in first, so the row stays put if Interplate leaves the
        // outputs unwritten.
        start = MVector3(a.mX, a.mY, a.mZ);
        end = MVector3(b.mX, b.mY, b.mZ);
        // Row 0 asks for 1, the newest end, and the last row for 0, the oldest, in step with the
        // alphas.
        Interplate(1 - float(i) / float(mSegments), start, end);
        a.mX = start.x, a.mY = start.y, a.mZ = start.z;
        b.mX = end.x, b.mY = end.y, b.mZ = end.z;
    }
    SetWorldBoundingBox(MBox::CreateBoundingBox(mVertexBuffer->GetVertexDataAt(0), MEffectVertexBuffer::GetStride(),
                                                unsigned(mVertexBuffer->GetVertexNum()), 0));
}

void MTrailNode::DrawMesh() {
    DrawEffectStrip(*mVertexBuffer, mPrimitives);
}

MMatrix MTrailNode::GetWorldViewProjMatrix(IMRenderTarget* target) const {
    const IMRenderTarget::SRenderParameters& parameters = *target->GetRenderParameters();
    // The world matrix is left out because SampleNow has already applied it, or took the socket
    // positions as they are.
    MMatrix view = parameters.mView;
    view.m[3][2] += mElement->mDepthOffset;
    MMatrix out;
    MatrixMultiply(out, view, parameters.mProjection);
    return out;
}

}  // namespace Fennibar
