#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/geometry/Geometry.h"

// The arithmetic of particles. Sines and powers come from tables: effects are drawn to look right with their steps.
namespace Zandrel {

inline constexpr float kParticleEpsilon = 1e-5f;
/// How near to a line, in pixels, counts as on it.
inline constexpr float kOnLineTolerance = 1.1f;
inline constexpr float kDegreesPerRadian = 180 / std::numbers::pi_v<float>;
inline constexpr int kFullTurnDegrees = 360;

/// Fills the tables. The particle manager calls it as it is made.
void InitStaticVar();

/// The remainder in 0 .. count - 1, also of a negative value.
constexpr int WrapIndex(int value, int count) {
    const int rest = value % count;
    return rest < 0 ? rest + count : rest;
}

/// A rotation, clockwise on the screen.
struct Turn {
    float cos = 1;
    float sin = 0;

    static Turn Whole(int degrees) {
        const bool inTable = static_cast<unsigned>(degrees) < kFullTurnDegrees;
        return sByDegree[inTable ? degrees : WrapIndex(degrees, kFullTurnDegrees)];
    }
    /// Drops the fraction of a degree.
    static Turn Truncated(float degrees) { return Whole(TruncateToInt(degrees)); }
    /// Keeps the fraction, to first order.
    static Turn Fine(float degrees) {
        const int whole = TruncateToInt(degrees);
        const Turn turn = Whole(whole);
        const float rest = (degrees - static_cast<float>(whole)) * (1 / kDegreesPerRadian);
        return {turn.cos - turn.sin * rest, turn.sin + turn.cos * rest};
    }

    FPOINT operator()(FPOINT p) const { return {p.x * cos - p.y * sin, p.y * cos + p.x * sin}; }
    FPOINT About(FPOINT centre, FPOINT p) const { return centre + (*this)(p - centre); }

private:
    friend void InitStaticVar();
    static std::array<Turn, kFullTurnDegrees> sByDegree;
};

inline float QVSIN(int degrees) {
    return Turn::Whole(degrees).sin;
}
inline float QVCOS(int degrees) {
    return Turn::Whole(degrees).cos;
}

/// A curve from (0, 0) to (1, 1): a straight line for an amount of 0.5, above the line for less and below it for more.
class Easing {
public:
    static constexpr float kLinear = 0.5f;

    /// An amount outside 0..1 counts as the nearer end.
    explicit Easing(float amount = kLinear);

    /// `t` must lie in 0..1.
    float operator()(float t) const {
        if (!mPowers) return t;
        return mMirrored ? 1 - Power(1 - t) : Power(t);
    }

private:
    friend void InitStaticVar();
    static constexpr int kRows = 11;
    static constexpr int kSteps = 40;

    float Power(float t) const {
        const float position = t * kSteps;
        const int step = static_cast<int>(position);
        return mPowers[step] + (position - static_cast<float>(step)) * (mPowers[step + 1] - mPowers[step]);
    }

    /// Row i holds t^(i / 10) at each step; its last entry repeats, so that t = 1 has a neighbour.
    static inline float QV_POWF[kRows][kSteps + 2];

    const float* mPowers = nullptr;  ///< Null for the straight line.
    bool mMirrored = false;
};

/// The easing curve at `t`, for any arguments.
float GetPowfLerpValue(float t, float amount);

/// From lrand48: between the two, in either order, both included.
int RandomNumber(int a, int b);
float RandomNumber(float a, float b);
inline float RandomAround(float value, float range) {
    return RandomNumber(value - range, value + range);
}

inline bool IsEqualFloat(float a, float b) {
    return std::abs(a - b) < kParticleEpsilon;
}
/// Clamps; not-a-number becomes `low`.
template <class T>
constexpr T NormalizeParam(T value, T low, T high) {
    return value > low ? (value < high ? value : high) : low;
}
uint32_t FtoDW(float value);

float ComputerDistance(const POINT& a, const POINT& b);
inline float VectorLength(const FPOINT& v) {
    return v.Length();
}
/// In radians, 0 to pi; 0 when either vector has no length.
float Computer2VectorAngle(const FPOINT& a, const FPOINT& b);
/// Degrees clockwise from straight up, 0 to 360.
float BearingOf(const FPOINT& v);

/// The distance to the nearest point of the segment.
float PointToLineMinDis(const CPOINT& point, const LINE& line);
/// Only strictly between the ends on both axes, so a level or upright line holds no point.
bool PtInLine(const CPOINT& point, const LINE& line);

POINT Computer3BezierCurvePoint(float t, const POINT& p0, const POINT& p1, const POINT& p2, const POINT& p3);

enum PathMirror : int { kMirrorNone, kMirrorX, kMirrorY, kMirrorBoth };
/// Scales, turns and then mirrors a path.
void TransformPoint(std::vector<POINT>& points, float zoom, float degrees, int mirror);

}  // namespace Zandrel
