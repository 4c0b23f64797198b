#pragma once

#include <utility>
#include <vector>

#include "base/containers/CVector.h"
#include "engine/geometry/Color.h"

namespace Zandrel {

enum QVFILLMODE : int { QVFM_WIREFRAME, QVFM_SOLIDFILL };
enum QVSHAPE_TYPE : int { QVSHAPE_TYPE_CIRCLE, QVSHAPE_TYPE_POLYGON };

/// What a shape needs in order to show itself; the 2D renderer is one.
class IShapeRenderer {
public:
    virtual bool DrawBox(const FRECT& box, QVCOLOR color, QVFILLMODE fill, const QVMATRIX3* matrix) = 0;
    virtual bool DrawCircle(float x, float y, float radius, QVCOLOR color, QVFILLMODE fill) = 0;
    virtual bool DrawPolygon(const Fennibar::CVector<CPOINT>& points, QVCOLOR color, QVFILLMODE fill) = 0;

protected:
    ~IShapeRenderer() = default;
};

/// The hit-test shape of a sprite or a map object, in pixels.
class QVIShape {
public:
    virtual ~QVIShape() = default;

    virtual bool IsPointIn(int x, int y) const = 0;
    virtual float DistanceTo(int x, int y) const = 0;
    /// Draws the shape as seen in `view`; with a `markSize`, also boxes of that half side on its handles.
    virtual void Render(IShapeRenderer* renderer, const CRECT& view, QVCOLOR color, QVFILLMODE fill,
                        int markSize) const = 0;
    /// A QVSHAPE_TYPE.
    virtual int GetType() const = 0;
    /// A copy grown outward by `distance` (shrunk when negative), which the caller owns.
    [[nodiscard]] virtual QVIShape* Extension(int distance) const = 0;
    virtual bool IsVaild() const = 0;
};

class QVCircle : public QVIShape {
public:
    QVCircle() = default;
    QVCircle(int x, int y, int radius) : mCentre(x, y), mRadius(radius) {}

    const CPOINT& GetCentre() const { return mCentre; }
    int GetRadius() const { return mRadius; }

    /// The border is outside.
    bool IsPointIn(int x, int y) const override { return DistanceTo(x, y) < 0; }
    /// To the border; negative inside.
    float DistanceTo(int x, int y) const override;
    void Render(IShapeRenderer* renderer, const CRECT& view, QVCOLOR color, QVFILLMODE fill,
                int markSize) const override;
    int GetType() const override { return QVSHAPE_TYPE_CIRCLE; }
    [[nodiscard]] QVCircle* Extension(int distance) const override;
    bool IsVaild() const override { return mRadius > 0; }

private:
    CPOINT mCentre;
    int mRadius = 0;
};

/// A polygon of either winding, closed from its last point to its first.
class QVPolygon : public QVIShape {
public:
    QVPolygon() = default;
    explicit QVPolygon(std::vector<CPOINT> points) : mPoints(std::move(points)) {}

    std::vector<CPOINT>& GetPoints() { return mPoints; }
    const std::vector<CPOINT>& GetPoints() const { return mPoints; }

    bool IsPointIn(int x, int y) const override;
    /// To the nearest edge, also from inside; 0 without points.
    float DistanceTo(int x, int y) const override;
    void Render(IShapeRenderer* renderer, const CRECT& view, QVCOLOR color, QVFILLMODE fill,
                int markSize) const override;
    int GetType() const override { return QVSHAPE_TYPE_POLYGON; }
    /// Null with fewer than three points.
    [[nodiscard]] QVPolygon* Extension(int distance) const override;
    bool IsVaild() const override { return mPoints.size() >= 3; }

private:
    std::vector<CPOINT> mPoints;
};

}  // namespace Zandrel
