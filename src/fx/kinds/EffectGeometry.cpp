/*
 * Computes vertices, indices and bounds for rings, quads, bowls, ribbons and trails into buffers
 * the caller owns. A ribbon takes several steps: BendRibbonPath or SampleCurve yields its points,
 * SpreadRibbon turns each point into a vertex pair, and GetRibbonWindow picks the visible stretch,
 * over which ApplyRibbonUV lays the texture. Nothing is kept between calls except the lrand48
 * sequence that jitter draws from.
 */
#include "fx/kinds/EffectGeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/log/MAssert.h"

namespace Fennibar::effectgeometry {

namespace {

constexpr double kRandomScale = 1.0 / 2147483648.0;  // lrand48 gives 31 bits
constexpr float kTwoPi = float(2 * std::numbers::pi);

MVector3 TransformPoint(const MMatrix& m, const MVector3& p) {
    MVector3 out;
    Vec3TransformCoord(out, p, m);
    return out;
}

}  // namespace

int BoundSegments(int64_t count) {
    return int(std::clamp<int64_t>(count, 1, kMaxSegments));
}

// Casting NaN or an out-of-range double to int is undefined, so those cases leave first; the rest
// truncates toward zero, 2.9 to 2 and -2.9 to -2.
int SaturatingInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= double(INT_MAX)) return INT_MAX;
    if (value <= double(INT_MIN)) return INT_MIN;
    return int(value);
}

void BuildQuad(float width, float height, float pivotX, float pivotY, std::span<SVertexEffect, 4> out, float halfWidth,
               float halfHeight) {
    // The quad's centre relative to the pivot: width 4 with pivotX 0 gives mx = 2, so with half
    // width 2 the corners lie at x = 0 and 4.
    const float mx = -width * (pivotX - 0.5f), my = -height * (pivotY - 0.5f);
    const struct { float sx, sy, u, v; } corners[4] = {{-1, -1, 0, 1}, {-1, 1, 0, 0}, {1, -1, 1, 1}, {1, 1, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        out[i] = SVertexEffect{mx + corners[i].sx * halfWidth, my + corners[i].sy * halfHeight, 0, corners[i].u,
                               corners[i].v};
    }
}

MBox BuildRing(int64_t segments, float outer, float inner, float height, MVector<SVertexEffect>& out) {
    const int n = BoundSegments(segments);
    // One pair more than segments: the last repeats the first position but with u = 1, so the
    // texture does not run backwards across the closing segment. Four segments give 10 vertices.
    out.resize(2 * size_t(n + 1));
    const double step = 2 * std::numbers::pi / n;
    for (int i = 0; i <= n; ++i) {
        const double theta = i * step;
        const float c = float(std::cos(theta)), s = float(std::sin(theta));
        const float u = float(i) / float(n);
        out[2 * i] = SVertexEffect{inner * c, 0, inner * s, u, 1};
        out[2 * i + 1] = SVertexEffect{outer * c, height, outer * s, u, 0};
    }
    const float r = std::max(outer, inner);
    return MBox(MVector3(-r, std::min(height, 0.0f), -r), MVector3(r, std::max(height, 0.0f), r));
}

bool IsParaboloidDrawable(int rings, int slices) {
    // The product is taken in 64 bits so it cannot overflow. The strict comparison leaves room for
    // the apex: 65534 ring vertices make 65535 in all.
    return rings > 0 && slices > 0 && int64_t(rings) * slices < kMaxIndexedVertices;
}

void BuildParaboloid(int rings, int slices, float focus, float depth, MVector<SVertexEffect>& vertices,
                     MVector<uint16_t>& indices) {
    MAssert(IsParaboloidDrawable(rings, slices), "paraboloid of %d rings and %d slices", rings, slices);
    const int R = rings, S = slices;
    // The rim radius, which scales the texture to the whole bowl; depth * focus must be above 0.
    // Depth 4 and focus 1 give 2, so the rim point (2, 0) gets uv (1, 0.5).
    const float rMax = std::sqrt(depth * focus);
    vertices.clear();
    vertices.reserve(1 + size_t(R) * S);
    vertices.push_back(SVertexEffect{0, 0, 0, 0.5f, 0.5f});
    for (int i = 0; i < R; ++i) {
        const float z = float(i + 1) * depth / float(R);
        const float r = std::sqrt(z * focus);
        for (int j = 0; j < S; ++j) {
            const float theta = float(j) * kTwoPi / float(S);
            const float x = r * std::cos(theta), y = r * std::sin(theta);
            vertices.push_back(SVertexEffect{x, y, z, x * 0.5f / rMax + 0.5f, -y * 0.5f / rMax + 0.5f});
        }
    }
    indices.clear();
    indices.reserve(3 * size_t(S) + 6 * size_t(S) * (R - 1));
    const auto triangle = [&indices](int a, int b, int c) {
        indices.insert(indices.end(), {uint16_t(a), uint16_t(b), uint16_t(c)});
    };
    for (int k = 1; k <= S; ++k) triangle(0, k == S ? 1 : k + 1, k);
    for (int i = 0; i + 1 < R; ++i) {
        for (int j = 0; j < S; ++j) {
            const int a = 1 + i * S + j;
            if (j < S - 1) {
                triangle(a, a + 1, a + S);
                triangle(a + 1, a + S + 1, a + S);
            } else {
                // The last slice joins back to the first. With 4 slices and a = 4 on the first
                // ring, a - S + 1 is 1, a + 1 is 5 and a + S is 8.
                triangle(a, a - S + 1, a + S);
                triangle(a - S + 1, a + 1, a + S);
            }
        }
    }
}

// With 3 segments h is 2: point 0 has the start width, 1 lies halfway to the middle, 2 has the
// middle width and 3 lies halfway to the end.
float SRibbonProfile::GetWidth(int i) const {
    const float h = float(mSegments + 1) * 0.5f;
    if (float(i) > h) return mWidthMiddle + (float(i) - h) / h * (mWidthEnd - mWidthMiddle);
    return mWidthStart + float(i) / h * (mWidthMiddle - mWidthStart);
}

// Counts from 1, unlike GetWidth: with 3 segments point 0 is already halfway from start to middle,
// and point 3 has the end alpha. mAlphaByIndex further scales these four points by 0.25 to 1.
uint8_t SRibbonProfile::GetAlpha(int i) const {
    const float n = float(mSegments + 1), h = n * 0.5f, e = float(i + 1);
    const float k = (mAlphaByIndex ? e / n : 1.0f) * 255;
    const float alpha = h < e ? k * (mAlphaMiddle + (e - h) / h * (mAlphaEnd - mAlphaMiddle))
                              : k * (mAlphaStart + e / h * (mAlphaMiddle - mAlphaStart));
    return uint8_t(std::clamp(SaturatingInt(alpha), 0, 255));
}

void BendRibbonPath(const IMCurve& curve, int count, const MVector3* target, float jitter, MVector<MVector3>& out) {
    out.clear();
    MMatrix rotation;
    float stretch = 1;
    bool bend = false;
    if (target && !curve.GetKeyPoints().empty()) {
        const MVector3 last = curve.GetKeyPoints().back();
        const float lengths = last.Size() * target->Size();
        if (lengths > kMathEpsilon) {
            // The negated axis belongs with the row-by-column product below, which applies the
            // transposed matrix and so turns the other way; change one and the other must follow.
            // Parallel vectors have no cross product, so a perpendicular stands in.
            MVector3 axis = -(last ^ *target).SafeNormal(1e-8f);
            if (axis.IsNearlyZero()) axis = last.GetPerpendicular().SafeNormal(1e-8f);
            // Rounding can carry the cosine of nearly parallel vectors past 1, where acos has no value.
            const float angle = std::acos(std::clamp((last | *target) / lengths, -1.0f, 1.0f));
            MatrixRotationAxis(rotation, axis, angle);
            stretch = target->Size() / last.Size();
            bend = true;
        }
    }
    for (int i = 0; i < count; ++i) {
        // A path of one point is the curve's start.
        MVector3 p = curve.Interpolate(count > 1 ? float(i) / float(count - 1) : 0.0f);
        if (bend) {
            const auto& m = rotation.m;
            p = MVector3(m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z, m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
                         m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z) *
                stretch;
        }
        // The step starts from the previous point as already jittered. The shift is at most half
        // of jitter to either side: a draw of 0.75 with jitter 2 gives 0.5.
        if (i > 0 && jitter > 0) {
            const MVector3 d = p - out.back();
            const MVector3 q = d.GetPerpendicular();
            const long r1 = lrand48();
            MMatrix spin;
            MatrixRotationAxis(spin, d, float(double(lrand48()) * kRandomScale * 2 * std::numbers::pi));
            MVector3 side;
            Vec3TransformNormal(side, q, spin);
            side.Normalize();
            p += side * (float(double(r1) * kRandomScale - 0.5) * jitter);
        }
        out.push_back(p);
    }
}

void SampleCurve(const IMCurve& curve, int count, const MMatrix& m, MVector<MVector3>& out) {
    out.resize(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        out[i] = TransformPoint(m, curve.Interpolate(count > 1 ? float(i) / float(count - 1) : 0.0f));
    }
}

void SpreadRibbon(std::span<const MVector3> points, const MVector3& axis, const SRibbonProfile& profile,
                  const MMatrix& m, std::span<SVertexEffect> vertices) {
    const int n = int(std::min(points.size(), vertices.size() / 2));
    for (int i = 0; i < n; ++i) {
        // The last point has no successor and reuses the previous step. A lone point has a zero
        // tangent and falls to the perpendicular of axis below.
        const MVector3 tangent = i + 1 < n ? points[i + 1] - points[i] : i > 0 ? points[i] - points[i - 1] : MVector3();
        MVector3 side = tangent ^ axis;
        if (side.SizeSquared() < 1e-8f) side = axis.GetPerpendicular();
        side.Normalize();
        side *= profile.GetWidth(i);
        const uint8_t alpha = profile.GetAlpha(i);
        SVertexEffect& a = vertices[2 * i];
        SVertexEffect& b = vertices[2 * i + 1];
        const MVector3 pa = TransformPoint(m, points[i] - side * 0.5f);
        const MVector3 pb = TransformPoint(m, points[i] + side * 0.5f);
        a.mX = pa.x, a.mY = pa.y, a.mZ = pa.z, a.mColor = WithAlpha(a.mColor, alpha);
        b.mX = pb.x, b.mY = pb.y, b.mZ = pb.z, b.mColor = WithAlpha(b.mColor, alpha);
    }
}

// With time 0.5, reveal 1, tail 0.25, a longer life and 8 segments, tail is 2 and head 4, giving
// first vertex 4 and 4 triangles. A zero tail time divides to infinity, which saturates and hides
// the ribbon once time is above 0.
SRibbonWindow GetRibbonWindow(float time, float revealTime, float tailTime, float life, int segments) {
    MAssert(revealTime > 1e-8f, "progressive ribbon without a reveal time");
    const int last = segments;
    const int tail = std::min(SaturatingInt(double(time) / std::min(tailTime, life)), last);
    const int head = std::clamp(SaturatingInt(double(time) / revealTime * last), 1, last);
    return {2 * std::max(tail, 0), std::max(0, 2 * (head - std::max(tail, 0)))};
}

void ApplyRibbonUV(std::span<SVertexEffect> vertices, const SRibbonWindow& window, float uScale, float vScale) {
    if (window.mPrimitives <= 0) return;
    const float step = 2.0f / float(window.mPrimitives);
    float v = 0;
    for (int pair = window.mFirstVertex + window.mPrimitives; pair >= window.mFirstVertex; pair -= 2, v += step) {
        // Pairs outside the buffer are skipped while v still advances, so the remaining pairs keep
        // their place in the texture.
        if (pair + 1 >= int(vertices.size()) || pair < 0) continue;
        vertices[pair].mU = 0;
        vertices[pair + 1].mU = uScale;
        vertices[pair].mV = vertices[pair + 1].mV = v * vScale;
    }
}

void InterpolateTrail(std::span<const STrailSample> samples, float t, MVector3& start, MVector3& end) {
    t = std::clamp(t, 0.0f, 1.0f);
    const int n = int(samples.size());
    if (n < 2) return;
    if (n == 2) {
        start = samples[0].mStart + (samples[1].mStart - samples[0].mStart) * t;
        end = samples[0].mEnd + (samples[1].mEnd - samples[0].mEnd) * t;
        return;
    }
    const float f = t * float(n - 1);
    int k = int(f);
    float fraction = f - float(k);
    // At t = 1 k would be the last sample, with no segment after it, so the end of the last
    // segment is used. Samples are spaced by index; mTime plays no part.
    if (k >= n - 1) k = n - 2, fraction = 1;
    const auto at = [&samples, n](int i) -> const STrailSample& { return samples[std::clamp(i, 0, n - 1)]; };
    start.CatmullRom(at(k - 1).mStart, at(k).mStart, at(k + 1).mStart, at(k + 2).mStart, fraction);
    end.CatmullRom(at(k - 1).mEnd, at(k).mEnd, at(k + 1).mEnd, at(k + 2).mEnd, fraction);
}

}  // namespace Fennibar::effectgeometry
