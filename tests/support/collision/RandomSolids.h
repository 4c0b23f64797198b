#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "collision/shapes/MConvexShape.h"
#include "collision/shapes/ShapeMath.h"

/// Seeded random spheres, boxes, capsules and hulls, each with its shape and with what closed-form geometry needs of
/// it, and that geometry itself: the distance and depth of two solids worked out in double precision, by a search
/// that knows nothing of the collision code.
namespace RandomSolids {

using Fennibar::MMatrix;
using Fennibar::MVector3;

enum class Kind { Sphere, Box, Capsule, Hull };

inline const char* Name(Kind kind) {
    static const char* const kNames[] = {"sphere", "box", "capsule", "hull"};
    return kNames[static_cast<int>(kind)];
}

using Point = std::array<double, 3>;

inline Point operator+(const Point& a, const Point& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline Point operator-(const Point& a, const Point& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline Point operator*(const Point& a, double k) {
    return {a[0] * k, a[1] * k, a[2] * k};
}
inline double Dot(const Point& a, const Point& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline Point ToPoint(const MVector3& v) {
    return {v.x, v.y, v.z};
}

struct Solid {
    Kind kind = Kind::Sphere;
    MMatrix placement;
    float radius = 0, height = 0;
    MVector3 half;
    std::vector<MVector3> points;
    std::unique_ptr<Fennibar::MConvexShape> shape;

    Point Centre() const { return {placement.m[3][0], placement.m[3][1], placement.m[3][2]}; }
    Point Axis(int i) const { return {placement.m[i][0], placement.m[i][1], placement.m[i][2]}; }
    /// The segment that a capsule rounds (a point for a sphere).
    std::array<Point, 2> Ends() const {
        const double h = kind == Kind::Capsule ? height * 0.5 : 0;
        return {Centre() + Axis(1) * h, Centre() - Axis(1) * h};
    }
    /// Moves the solid and its shape.
    void MoveBy(const MVector3& offset) {
        placement.m[3][0] += offset.x;
        placement.m[3][1] += offset.y;
        placement.m[3][2] += offset.z;
        shape->SetTransform(placement);
    }
};

inline Solid MakeSolid(std::mt19937& random, Kind kind, float reach) {
    std::uniform_real_distribution<float> unit(-1, 1), size(0.2f, 1), thin(0.1f, 0.6f), length(0, 2);
    Solid solid;
    solid.kind = kind;
    Fennibar::MatrixRotationAxis(solid.placement, Fennibar::Normalized({unit(random), unit(random), unit(random)}),
                                 unit(random) * Fennibar::kMathPi);
    Fennibar::SetTranslation(solid.placement, {unit(random) * reach, unit(random) * reach, unit(random) * reach});
    switch (kind) {
        case Kind::Sphere:
            solid.radius = size(random);
            solid.shape = std::make_unique<Fennibar::MSphereShape>(solid.radius);
            break;
        case Kind::Box: {
            solid.half = {size(random), size(random), size(random)};
            auto box = std::make_unique<Fennibar::MBoxShape>();
            box->SetSize(solid.half * 2);
            solid.shape = std::move(box);
            break;
        }
        case Kind::Capsule:
            solid.radius = thin(random);
            solid.height = length(random);
            solid.shape = std::make_unique<Fennibar::MCapsuleShape>(solid.height, solid.radius);
            break;
        case Kind::Hull:
            for (int i = 0; i < 20; ++i) solid.points.push_back({unit(random), unit(random), unit(random)});
            solid.shape = std::make_unique<Fennibar::MHullShape>(solid.points.data(), 20, sizeof(MVector3), 0, 0);
            break;
    }
    solid.shape->SetTransform(solid.placement);
    return solid;
}

/// A solid placed by the matrix of 16 floats, as a pair of a table is written down: the hull of the points when there
/// are any, else a capsule when it has a radius, else a box.
inline Solid Placed(const std::array<float, 16>& matrix, const MVector3& half, float radius, float height,
                    std::vector<MVector3> points = {}) {
    Solid solid;
    for (int i = 0; i < 16; ++i) solid.placement.m[i / 4][i % 4] = matrix[i];
    solid.half = half;
    solid.radius = radius;
    solid.height = height;
    solid.points = std::move(points);
    if (!solid.points.empty()) {
        solid.kind = Kind::Hull;
        solid.shape = std::make_unique<Fennibar::MHullShape>(
            solid.points.data(), static_cast<unsigned>(solid.points.size()), sizeof(MVector3), 0, 0);
    } else if (radius > 0) {
        solid.kind = Kind::Capsule;
        solid.shape = std::make_unique<Fennibar::MCapsuleShape>(height, radius);
    } else {
        auto box = std::make_unique<Fennibar::MBoxShape>();
        box->SetSize(half * 2);
        solid.shape = std::move(box);
        solid.kind = Kind::Box;
    }
    solid.shape->SetTransform(solid.placement);
    return solid;
}

/// A pair of solids, the first near the origin and the second within `reach` of it.
struct Pair {
    Solid a, b;
};

inline std::vector<Pair> MakePairs(uint32_t seed, Kind a, Kind b, int count, float reach) {
    std::mt19937 random(seed);
    std::vector<Pair> pairs;
    for (int i = 0; i < count; ++i) {
        Solid first = MakeSolid(random, a, 0.3f);
        pairs.push_back({std::move(first), MakeSolid(random, b, reach)});
    }
    return pairs;
}

// --- Closed-form geometry -------------------------------------------------------------------------------------------

/// The least of a convex function over [0, 1], by golden-section search.
template <class Function>
double MinimumOverUnit(Function f) {
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double low = 0, high = 1;
    double x1 = high - ratio * (high - low), x2 = low + ratio * (high - low), f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 80; ++i) {
        if (f1 < f2) {
            high = x2;
            x2 = x1;
            f2 = f1;
            x1 = high - ratio * (high - low);
            f1 = f(x1);
        } else {
            low = x1;
            x1 = x2;
            f1 = f2;
            x2 = low + ratio * (high - low);
            f2 = f(x2);
        }
    }
    return std::min({f(0), f(1), f1, f2});
}

inline double PointSegmentDistance(const Point& p, const std::array<Point, 2>& segment) {
    const Point d = segment[1] - segment[0];
    const double dd = Dot(d, d);
    const double s = dd > 0 ? std::clamp(Dot(p - segment[0], d) / dd, 0.0, 1.0) : 0;
    const Point gap = p - (segment[0] + d * s);
    return std::sqrt(Dot(gap, gap));
}

inline double SegmentSegmentDistance(const std::array<Point, 2>& a, const std::array<Point, 2>& b) {
    return MinimumOverUnit([&](double s) { return PointSegmentDistance(a[0] + (a[1] - a[0]) * s, b); });
}

/// The distance from a point to a box, negative inside: less the way to its nearest face.
inline double PointBoxSignedDistance(const Point& p, const Solid& box) {
    const Point local = p - box.Centre();
    double outside = 0, inside = -1e300;
    for (int i = 0; i < 3; ++i) {
        const double along = std::fabs(Dot(local, box.Axis(i))) - box.half[i];
        if (along > 0) outside += along * along;
        inside = std::max(inside, along);
    }
    return outside > 0 ? std::sqrt(outside) : inside;
}

inline double SegmentBoxDistance(const std::array<Point, 2>& segment, const Solid& box) {
    return MinimumOverUnit(
        [&](double s) { return PointBoxSignedDistance(segment[0] + (segment[1] - segment[0]) * s, box); });
}

inline std::vector<Point> Corners(const Solid& box) {
    std::vector<Point> corners;
    for (int i = 0; i < 8; ++i) {
        Point c = box.Centre();
        for (int k = 0; k < 3; ++k) c = c + box.Axis(k) * (((i >> k) & 1) ? box.half[k] : -box.half[k]);
        corners.push_back(c);
    }
    return corners;
}

/// The distance between two separated boxes: the nearest points lie on an edge of one, or one is a corner.
inline double BoxBoxDistance(const Solid& a, const Solid& b) {
    const auto corners = Corners(a);
    double best = 1e300;
    for (int i = 0; i < 8; ++i) {
        for (int k = 0; k < 3; ++k) {
            if ((i >> k) & 1) continue;
            best = std::min(best, SegmentBoxDistance({corners[i], corners[i | (1 << k)]}, b));
        }
    }
    for (const Point& c : Corners(b)) best = std::min(best, PointBoxSignedDistance(c, a));
    return best;
}

/// Whether closed forms here answer for the pair: spheres, boxes and capsules.
inline bool HasClosedForm(const Solid& a, const Solid& b) {
    return a.kind != Kind::Hull && b.kind != Kind::Hull;
}

/// The signed distance of two solids of closed form: their gap, or less the depth of an overlap where the table of
/// depths is exact (spheres, capsules, and a sphere against a box); for other overlaps only its sign holds.
inline double SignedDistance(const Solid& a, const Solid& b) {
    if (a.kind == Kind::Box && b.kind == Kind::Box) return BoxBoxDistance(a, b);
    if (a.kind == Kind::Box) return SignedDistance(b, a);
    const double rA = a.radius;
    if (b.kind == Kind::Box) {
        if (a.kind == Kind::Sphere) return PointBoxSignedDistance(a.Centre(), b) - rA;
        return SegmentBoxDistance(a.Ends(), b) - rA;
    }
    return SegmentSegmentDistance(a.Ends(), b.Ends()) - rA - b.radius;
}

// --- Separating axes ------------------------------------------------------------------------------------------------

inline Point Cross(const Point& a, const Point& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

/// The corners of a solid's core (a sphere's centre, a capsule's ends), the normals of its faces and the directions
/// of its edges, in the world; a hull's faces are found by trying every plane through three of its points.
struct Features {
    std::vector<Point> corners, normals, edges;
    /// A hull's faces, counter-clockwise from outside.
    std::vector<std::array<Point, 3>> faces;
};

inline Features FeaturesOf(const Solid& solid) {
    Features f;
    switch (solid.kind) {
        case Kind::Sphere: f.corners = {solid.Centre()}; break;
        case Kind::Capsule: {
            const auto ends = solid.Ends();
            f.corners = {ends[0], ends[1]};
            f.edges = {solid.Axis(1)};
            break;
        }
        case Kind::Box:
            f.corners = Corners(solid);
            for (int i = 0; i < 3; ++i) {
                f.normals.push_back(solid.Axis(i));
                f.edges.push_back(solid.Axis(i));
            }
            break;
        case Kind::Hull: {
            for (const MVector3& p : solid.points) {
                f.corners.push_back(ToPoint(Fennibar::TransformPoint(solid.placement, p)));
            }
            const size_t n = f.corners.size();
            std::vector<std::vector<bool>> edge(n, std::vector<bool>(n));
            for (size_t i = 0; i < n; ++i) {
                for (size_t j = i + 1; j < n; ++j) {
                    for (size_t k = j + 1; k < n; ++k) {
                        const Point normal = Cross(f.corners[j] - f.corners[i], f.corners[k] - f.corners[i]);
                        if (Dot(normal, normal) < 1e-18) continue;
                        bool above = false, below = false;
                        for (const Point& q : f.corners) {
                            const double height = Dot(q - f.corners[i], normal);
                            above = above || height > 1e-12;
                            below = below || height < -1e-12;
                        }
                        if (above && below) continue;
                        f.normals.push_back(normal);
                        if (above) {
                            f.faces.push_back({f.corners[i], f.corners[k], f.corners[j]});
                        } else {
                            f.faces.push_back({f.corners[i], f.corners[j], f.corners[k]});
                        }
                        edge[i][j] = edge[j][k] = edge[i][k] = true;
                    }
                }
            }
            for (size_t i = 0; i < n; ++i) {
                for (size_t j = i + 1; j < n; ++j) {
                    if (edge[i][j]) f.edges.push_back(f.corners[j] - f.corners[i]);
                }
            }
            break;
        }
    }
    return f;
}

/// How deep the cores of two solids overlap, exactly for polytopes, points and segments: the least, over the face
/// normals of either and the directions across an edge of each, of how far the first reaches past the second.
/// Negative when some such direction separates them (then only its sign holds); solids of two flat cores (points or
/// segments) are not asked.
inline double CoreDepth(const Solid& a, const Solid& b) {
    const Features fa = FeaturesOf(a), fb = FeaturesOf(b);
    std::vector<Point> axes = fa.normals;
    axes.insert(axes.end(), fb.normals.begin(), fb.normals.end());
    for (const Point& ea : fa.edges) {
        for (const Point& eb : fb.edges) axes.push_back(Cross(ea, eb));
    }
    double depth = 1e300;
    for (Point axis : axes) {
        const double length = std::sqrt(Dot(axis, axis));
        if (length < 1e-9) continue;
        axis = axis * (1 / length);
        for (int sign = 0; sign < 2; ++sign, axis = axis * -1) {
            double reachA = -1e300, backB = 1e300;
            for (const Point& p : fa.corners) reachA = std::max(reachA, Dot(p, axis));
            for (const Point& q : fb.corners) backB = std::min(backB, Dot(q, axis));
            depth = std::min(depth, reachA - backB);
        }
    }
    return depth;
}

inline double PointTriangleDistance(const Point& p, const std::array<Point, 3>& t) {
    const Point normal = Cross(t[1] - t[0], t[2] - t[0]);
    const double height = Dot(p - t[0], normal) / Dot(normal, normal);
    const Point foot = p - normal * height;
    bool inside = true;
    for (int i = 0; i < 3; ++i) inside = inside && Dot(Cross(t[(i + 1) % 3] - t[i], foot - t[i]), normal) >= 0;
    if (inside) return std::fabs(height) * std::sqrt(Dot(normal, normal));
    double best = 1e300;
    for (int i = 0; i < 3; ++i) best = std::min(best, PointSegmentDistance(p, {t[i], t[(i + 1) % 3]}));
    return best;
}

/// The distance from a point to a hull, negative inside: less the way to its nearest face.
inline double PointHullSignedDistance(const Point& p, const Features& hull) {
    double inside = -1e300, outside = 1e300;
    for (const auto& face : hull.faces) {
        const Point normal = Cross(face[1] - face[0], face[2] - face[0]);
        inside = std::max(inside, Dot(p - face[0], normal) / std::sqrt(Dot(normal, normal)));
        outside = std::min(outside, PointTriangleDistance(p, face));
    }
    return inside > 0 ? outside : inside;
}

inline double RadiusOf(const Solid& solid) {
    return solid.kind == Kind::Sphere || solid.kind == Kind::Capsule ? solid.radius : 0;
}

/// The exact signed distance of any two solids: less the depth where the cores overlap, which separating axes give
/// exactly, else the gap between the cores less the radii, in closed form or from a centre or an axis to a hull.
/// Empty for two polytopes apart of which one is a hull, whose gap has no closed form here.
inline std::optional<double> ExactSignedDistance(const Solid& a, const Solid& b) {
    const double reach = RadiusOf(a) + RadiusOf(b);
    if (a.kind != Kind::Hull && b.kind != Kind::Hull && a.kind != Kind::Box && b.kind != Kind::Box) {
        return SignedDistance(a, b);
    }
    const double core = CoreDepth(a, b);
    if (core > 0) return -(core + reach);
    if (HasClosedForm(a, b)) return SignedDistance(a, b);
    if (reach == 0) return std::nullopt;
    const bool hullFirst = a.kind == Kind::Hull;
    const Solid& round = hullFirst ? b : a;
    const Features hull = FeaturesOf(hullFirst ? a : b);
    const auto ends = round.Ends();
    return MinimumOverUnit([&](double s) { return PointHullSignedDistance(ends[0] + (ends[1] - ends[0]) * s, hull); }) -
           reach;
}

/// The exact signed distance where there is one, else for two polytopes apart of which one is a hull just its sign.
inline double SignedDistanceOrItsSign(const Solid& a, const Solid& b) {
    return ExactSignedDistance(a, b).value_or(-CoreDepth(a, b));
}

}  // namespace RandomSolids
