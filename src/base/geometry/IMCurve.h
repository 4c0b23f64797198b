#pragma once

#include "base/containers/MVector.h"
#include "base/math/MVector3.h"
#include "base/memory/MRefCountPtr.h"

namespace Fennibar {

/// Key points in space, sampled by a parameter from 0 to 1 that gives each segment an equal share.
class IMCurve {
public:
    /// The numbers are stored in asset files.
    enum EKind : int { kLerp = 0, kCatmullRom = 2 };

    /// An empty curve. Asserts that the kind is one of EKind.
    static MSafeRefCountPtr<IMCurve> Create(int kind);

    virtual ~IMCurve() = default;

    virtual MSafeRefCountPtr<IMCurve> Clone() const = 0;
    /// t is clamped to 0..1. Zero for a curve of fewer than two points.
    virtual MVector3 Interpolate(float t) const = 0;
    /// Transfers the count and the points; reading appends.
    virtual void Serialize(MStream& stream);

    int GetKind() const { return mKind; }
    MVector<MVector3>& GetKeyPoints() { return mKeyPoints; }
    const MVector<MVector3>& GetKeyPoints() const { return mKeyPoints; }

    /// The index is clamped to the list; zero when that is empty.
    MVector3 GetKeyPoint(int index) const;
    /// Where t falls; the very end is the last segment with fraction 1. Answers the number of segments.
    int GetSegAndFrac(float t, int& segment, float& fraction) const;

protected:
    explicit IMCurve(EKind kind) : mKind(kind) {}
    IMCurve(const IMCurve&) = default;

private:
    int mKind;
    MVector<MVector3> mKeyPoints;
};

/// Straight lines from point to point.
class MLerpCurve : public IMCurve {
public:
    MLerpCurve() : IMCurve(kLerp) {}

    MSafeRefCountPtr<IMCurve> Clone() const override;
    MVector3 Interpolate(float t) const override;
};

/// A smooth spline through the points.
class MCatmullRomCurve : public IMCurve {
public:
    MCatmullRomCurve() : IMCurve(kCatmullRom) {}

    MSafeRefCountPtr<IMCurve> Clone() const override;
    MVector3 Interpolate(float t) const override;
};

/// Transfers the kind, then the points. Reading makes a new curve and asserts that the kind is known; writing asserts
/// that there is a curve.
MStream& operator<<(MStream& stream, MSafeRefCountPtr<IMCurve>& curve);

}  // namespace Fennibar
