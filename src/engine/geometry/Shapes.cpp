#include "engine/geometry/Shapes.h"

#include <cmath>
#include <limits>

namespace Zandrel {
namespace {

constexpr QVCOLOR kFirstMarkColor = 0xFFFF0000;

/// Edges that meet at a smaller sine than this count as one straight line.
constexpr float kStraightSine = 1e-6f;

/// The step between two pixel positions, wide enough that no product of two overflows.
struct Step {
    double x;
    double y;

    Step(const CPOINT& from, const CPOINT& to) : x(1.0 * to.x - from.x), y(1.0 * to.y - from.y) {}
    float Dot(const Step& o) const { return static_cast<float>(x * o.x + y * o.y); }
    float Length() const { return std::sqrt(Dot(*this)); }
    FPOINT ToFloat() const { return {static_cast<float>(x), static_cast<float>(y)}; }
};

float DistanceToSegment(const CPOINT& p, const CPOINT& from, const CPOINT& to) {
    const Step edge(from, to);
    const Step offset(from, p);
    const float t = from == to ? 0 : offset.Dot(edge) / edge.Dot(edge);
    if (t <= 0) return offset.Length();
    if (t >= 1) return Step(to, p).Length();
    return (p.ToFloat() - (from.ToFloat() + edge.ToFloat() * t)).Length();
}

/// The unit direction from vertex `index` to the nearest different one, walking `stride` vertices at a time.
FPOINT DirectionToNeighbour(const std::vector<CPOINT>& points, size_t index, size_t stride) {
    for (size_t i = (index + stride) % points.size(); i != index; i = (i + stride) % points.size()) {
        if (points[i] == points[index]) continue;
        const FPOINT step = Step(points[index], points[i]).ToFloat();
        return step / step.Length();
    }
    return {};
}

/// Where a vertex goes when both its edges move sideways by `distance`.
CPOINT MoveVertex(const std::vector<CPOINT>& points, size_t index, float distance) {
    const FPOINT in = DirectionToNeighbour(points, index, points.size() - 1) * -1;
    const FPOINT out = DirectionToNeighbour(points, index, 1);
    const float sine = in.Cross(out);
    // Edges in line have no corner to meet in, so the vertex moves along their normal.
    const CPOINT offset(std::abs(sine) < kStraightSine ? FPOINT(-in.y, in.x) * distance : (out - in) * distance / sine);
    return {TruncateToInt(1.0 * points[index].x + offset.x), TruncateToInt(1.0 * points[index].y + offset.y)};
}

void DrawMark(IShapeRenderer& renderer, const CPOINT& centre, int halfSide, QVCOLOR color) {
    const CRECT box = CRECT(-halfSide, -halfSide, halfSide, halfSide) + centre;
    renderer.DrawBox(box.ToFloat(), color, QVFM_WIREFRAME, nullptr);
}

}  // namespace

float QVCircle::DistanceTo(int x, int y) const {
    return Step(mCentre, {x, y}).Length() - static_cast<float>(mRadius);
}

void QVCircle::Render(IShapeRenderer* renderer, const CRECT& view, QVCOLOR color, QVFILLMODE fill, int markSize) const {
    if (!renderer) return;
    const CPOINT centre = mCentre - view.LeftTop();
    renderer->DrawCircle(centre.ToFloat().x, centre.ToFloat().y, static_cast<float>(mRadius), color, fill);
    if (markSize != 0) DrawMark(*renderer, centre + CPOINT(mRadius, 0), markSize, kOpaqueWhite);
}

QVCircle* QVCircle::Extension(int distance) const {
    return new QVCircle(mCentre.x, mCentre.y, mRadius + distance);
}

bool QVPolygon::IsPointIn(int x, int y) const {
    if (mPoints.size() < 2) return false;
    bool inside = false;
    CPOINT previous = mPoints.back();
    for (const CPOINT& current : mPoints) {
        if ((current.x < x) != (previous.x < x)) {
            const Step edge(previous, current);
            const Step offset(previous, {x, y});
            inside ^= (previous.x >= current.x) != (edge.x * offset.y < edge.y * offset.x);
        }
        previous = current;
    }
    return inside;
}

float QVPolygon::DistanceTo(int x, int y) const {
    if (mPoints.empty()) return 0;
    float nearest = std::numeric_limits<float>::max();
    CPOINT previous = mPoints.back();
    for (const CPOINT& current : mPoints) {
        nearest = std::min(nearest, DistanceToSegment({x, y}, previous, current));
        previous = current;
    }
    return nearest;
}

void QVPolygon::Render(IShapeRenderer* renderer, const CRECT& view, QVCOLOR color, QVFILLMODE fill,
                       int markSize) const {
    if (!renderer) return;
    Fennibar::CVector<CPOINT> inView;
    for (const CPOINT& point : mPoints) inView.push_back(point - view.LeftTop());
    renderer->DrawPolygon(inView, color, fill);
    if (markSize == 0) return;

    QVCOLOR markColor = kFirstMarkColor;
    for (const CPOINT& point : inView) DrawMark(*renderer, point, markSize, std::exchange(markColor, kOpaqueWhite));
}

QVPolygon* QVPolygon::Extension(int distance) const {
    if (!IsVaild()) return nullptr;

    // Which side is outward depends on the winding. It is taken from the area, since a probe one pixel
    // from a vertex can round onto the border and answer either way.
    double twiceArea = 0;
    for (size_t i = 2; i < mPoints.size(); ++i) {
        const Step a(mPoints[0], mPoints[i - 1]);
        const Step b(mPoints[0], mPoints[i]);
        twiceArea += a.x * b.y - a.y * b.x;
    }
    const float sideways = static_cast<float>(distance) * (twiceArea > 0 ? -1.0f : 1.0f);

    std::vector<CPOINT> moved(mPoints.size());
    for (size_t i = 0; i < moved.size(); ++i) moved[i] = MoveVertex(mPoints, i, sideways);
    return new QVPolygon(std::move(moved));
}

}  // namespace Zandrel
