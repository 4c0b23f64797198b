/*
 * Fills the sine and power tables and does the geometry and random draws that particles need.
 * InitStaticVar must run before Turn or Easing is used, since both merely read the tables.
 * Whole-number points are worked on as floats, and their fractions are dropped where a POINT is
 * returned.
 */
#include "world/particles/ParticleMath.h"

#include <bit>
#include <cstdlib>

namespace Zandrel {
namespace {

POINT Truncated(FPOINT p) {
    return {TruncateToInt(p.x), TruncateToInt(p.y)};
}

bool IsStrictlyBetween(int value, int a, int b) {
    return std::min(a, b) < value && value < std::max(a, b);
}

}  // namespace

constinit std::array<Turn, kFullTurnDegrees> Turn::sByDegree;

void InitStaticVar() {
    constexpr int kHalfTurn = kFullTurnDegrees / 2;
    float QV_SIN[kHalfTurn + 1];
    for (int d = 0; d <= kHalfTurn; ++d) QV_SIN[d] = static_cast<float>(std::sin(d * std::numbers::pi / kHalfTurn));
    // The second half turn is the first one negated: 270 gives -QV_SIN[90], which is -1.
    const auto sine = [&](int d) { return d <= kHalfTurn ? QV_SIN[d] : -QV_SIN[d - kHalfTurn]; };
    for (int d = 0; d < kFullTurnDegrees; ++d) {
        // Cosine is the sine a quarter turn ahead: for 300, (300 + 90) % 360 is 30, so it is 0.5.
        Turn::sByDegree[d] = {sine((d + kHalfTurn / 2) % kFullTurnDegrees), sine(d)};
    }

    for (int row = 0; row < Easing::kRows; ++row) {
        for (int step = 0; step <= Easing::kSteps + 1; ++step) {
            const double t = std::min(step, Easing::kSteps) / double{Easing::kSteps};
            Easing::QV_POWF[row][step] = static_cast<float>(std::pow(t, row / (Easing::kRows - 1.0)));
        }
    }
}

Easing::Easing(float amount) : mMirrored(amount > kLinear) {
    constexpr int kLinearRow = kRows - 1;
    const float fromEnd = NormalizeParam(mMirrored ? 1 - amount : amount, 0.0f, kLinear);
    // Rows lie 0.05 apart in amount. Both 0.25 and 0.75 take row 5, the square root, the latter
    // mirrored: t = 0.25 gives 0.5 for the first and 1 - 0.866 = 0.134 for the second.
    const int row = static_cast<int>(fromEnd * (kLinearRow / kLinear));
    if (row != kLinearRow) mPowers = QV_POWF[row];
}

float GetPowfLerpValue(float t, float amount) {
    // Easing indexes its table without a check, so `t` is clamped first.
    return Easing(amount)(NormalizeParam(t, 0.0f, 1.0f));
}

int RandomNumber(int a, int b) {
    if (a == b) return a;
    // In 64 bits, because the count of values from the lowest int to the highest would overflow an
    // int.
    const int64_t low = std::min(a, b);
    return static_cast<int>(low + lrand48() % (std::max(a, b) - low + 1));
}

float RandomNumber(float a, float b) {
    const float low = std::min(a, b);
    const float range = std::max(a, b) - low;
    return range < kParticleEpsilon ? low : low + static_cast<float>(lrand48()) * 0x1p-31f * range;
}

uint32_t FtoDW(float value) {
    return std::bit_cast<uint32_t>(value);
}

float ComputerDistance(const POINT& a, const POINT& b) {
    return (a.ToFloat() - b.ToFloat()).Length();
}

float Computer2VectorAngle(const FPOINT& a, const FPOINT& b) {
    const float lengths = a.Length() * b.Length();
    // Rounding can push the quotient just past 1, where acos gives not-a-number.
    return lengths > 0 ? std::acos(NormalizeParam(a.Dot(b) / lengths, -1.0f, 1.0f)) : 0;
}

float BearingOf(const FPOINT& v) {
    const float degrees = Computer2VectorAngle(v, {0, -1}) * kDegreesPerRadian;
    // The angle alone cannot tell left from right: (1, 0) and (-1, 0) both give 90, and the left
    // one becomes 270.
    return v.x < 0 ? kFullTurnDegrees - degrees : degrees;
}

float PointToLineMinDis(const CPOINT& point, const LINE& line) {
    const FPOINT along = line.pt1.ToFloat() - line.pt0.ToFloat();
    const FPOINT offset = point.ToFloat() - line.pt0.ToFloat();
    const float squaredLength = along.Dot(along);
    // For a line from (0, 0) to (10, 0) and the point (13, 4), 1.3 is clamped to 1, so the
    // distance is taken from the end and is 5.
    const float nearest = squaredLength > 0 ? NormalizeParam(offset.Dot(along) / squaredLength, 0.0f, 1.0f) : 0;
    return (offset - along * nearest).Length();
}

bool PtInLine(const CPOINT& point, const LINE& line) {
    if (!IsStrictlyBetween(point.x, line.pt0.x, line.pt1.x)) return false;
    if (!IsStrictlyBetween(point.y, line.pt0.y, line.pt1.y)) return false;
    const float detour = ComputerDistance(line.pt0, point) + ComputerDistance(line.pt1, point);
    // The tolerance limits the extra length of going by way of the point, so longer lines accept
    // points farther off.
    return std::abs(ComputerDistance(line.pt0, line.pt1) - detour) < kOnLineTolerance;
}

POINT Computer3BezierCurvePoint(float t, const POINT& p0, const POINT& p1, const POINT& p2, const POINT& p3) {
    const float s = 1 - t;
    return Truncated(p0.ToFloat() * (s * s * s) + p1.ToFloat() * (3 * t * s * s) + p2.ToFloat() * (3 * t * t * s) +
                     p3.ToFloat() * (t * t * t));
}

void TransformPoint(std::vector<POINT>& points, float zoom, float degrees, int mirror) {
    const Turn turn = Turn::Truncated(degrees);
    for (POINT& point : points) {
        // The fraction is dropped after scaling and again after turning: (3, 0) at zoom 1.5 is
        // turned as (4, 0). Mirroring comes last and so flips along the screen's axes.
        FPOINT turned = turn(Truncated(point.ToFloat() * zoom).ToFloat());
        if (mirror == kMirrorX || mirror == kMirrorBoth) turned.x = -turned.x;
        if (mirror == kMirrorY || mirror == kMirrorBoth) turned.y = -turned.y;
        point = Truncated(turned);
    }
}

}  // namespace Zandrel
