/*
 * Samples a curve through key points, in straight lines or as a spline. Both kinds locate t with
 * GetSegAndFrac and blend points taken with GetKeyPoint. In a stream the kind comes first, so that
 * reading can build the right class through Create before the points follow.
 */
#include "base/geometry/IMCurve.h"

#include <algorithm>

#include "base/stream/MStream.h"

namespace Fennibar {

MSafeRefCountPtr<IMCurve> IMCurve::Create(int kind) {
    switch (kind) {
        case kLerp: return MakeSafeRefCounted<MLerpCurve>();
        case kCatmullRom: return MakeSafeRefCounted<MCatmullRomCurve>();
        default: MAssertFail();
    }
}

void IMCurve::Serialize(MStream& stream) {
    stream << mKeyPoints;
}

MVector3 IMCurve::GetKeyPoint(int index) const {
    if (mKeyPoints.empty()) return {};
    return mKeyPoints[std::clamp(index, 0, int(mKeyPoints.size()) - 1)];
}

// An empty list gives -1 segments and a single point 0; segment and fraction are of no use then,
// so callers must test for a result above 0.
int IMCurve::GetSegAndFrac(float t, int& segment, float& fraction) const {
    const int segments = int(mKeyPoints.size()) - 1;
    // A NaN fails t > 0 and counts as 0. With four points, t = 0.5 gives position 1.5, so segment
    // 1 and fraction 0.5; t = 1 gives position 3, which is moved back to segment 2 with fraction
    // 1.
    const float position = (t > 0 ? std::min(t, 1.0f) : 0) * float(segments);
    segment = int(position);
    if (segment == segments) --segment;
    fraction = position - float(segment);
    return segments;
}

MSafeRefCountPtr<IMCurve> MLerpCurve::Clone() const {
    return MakeSafeRefCounted<MLerpCurve>(*this);
}

MVector3 MLerpCurve::Interpolate(float t) const {
    MVector3 point;
    int i = 0;
    float fraction = 0;
    if (GetSegAndFrac(t, i, fraction) > 0) point.Lerp(GetKeyPoint(i), GetKeyPoint(i + 1), fraction);
    return point;
}

MSafeRefCountPtr<IMCurve> MCatmullRomCurve::Clone() const {
    return MakeSafeRefCounted<MCatmullRomCurve>(*this);
}

MVector3 MCatmullRomCurve::Interpolate(float t) const {
    MVector3 point;
    int i = 0;
    float fraction = 0;
    if (GetSegAndFrac(t, i, fraction) > 0) {
        // In the first and last segment GetKeyPoint clamps i - 1 or i + 2, so the end point serves
        // twice.
        point.CatmullRom(GetKeyPoint(i - 1), GetKeyPoint(i), GetKeyPoint(i + 1), GetKeyPoint(i + 2), fraction);
    }
    return point;
}

MStream& operator<<(MStream& stream, MSafeRefCountPtr<IMCurve>& curve) {
    MAssert(stream.IsReading() || curve);
    int kind = stream.IsReading() ? 0 : curve->GetKind();
    stream << kind;
    const MSafeRefCountPtr<IMCurve> transferred = stream.IsReading() ? IMCurve::Create(kind) : curve;
    transferred->Serialize(stream);
    // Assigned last, so that a read that throws leaves the caller's curve as it was.
    curve = transferred;
    return stream;
}

}  // namespace Fennibar
