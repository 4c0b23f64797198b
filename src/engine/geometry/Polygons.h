#pragma once

#include "base/containers/CVector.h"
#include "engine/geometry/Color.h"

namespace Zandrel {

/// Clips polygons by a rectangle, one border at a time. Points on a border are kept.
class RectClipPolygon {
public:
    enum RectBorderType { kLeftBorder = 1, kTopBorder, kRightBorder, kBottomBorder };

    /// `out` is empty when nothing of the polygon is left. Always true.
    static bool ClipPolygon(CRECT rect, const Fennibar::CVector<FPOINT>& in, Fennibar::CVector<FPOINT>& out);
    /// Clips `work` by one border; both lists hold the result.
    static void LineClipPolygon(CRECT rect, RectBorderType border, Fennibar::CVector<FPOINT>& work,
                                Fennibar::CVector<FPOINT>& out);
    /// Where the line through two points, which must not be parallel to the border, meets it.
    static FPOINT ComputeCrossPoint(CRECT rect, RectBorderType border, FPOINT start, FPOINT end);
};

/// Cuts a simple polygon of either winding into triangles, taking the ear with the shortest diagonal first.
/// Fails for fewer than 3 or more than 300 points, and when no ear with a diagonal below 3163 pixels is
/// left; the triangles found until then stay in `out`.
class PolygonToTriangles {
public:
    static bool DecomPolygon(const Fennibar::CVector<FPOINT>& points, Fennibar::CVector<TRIANGLE>& out);
    /// Three vertices to a triangle.
    static bool DecomPolygon(const Fennibar::CVector<FPOINT>& points, const QVCOLOR& color,
                             Fennibar::CVector<VERTEX_PC>& out);
};

/// Tiles the size of `rect`, from (0, 0) and row by row, with pieces of at most 512 x 512 whose sides waste
/// little of a power-of-two texture. False when there is nothing to tile.
bool PartitionRectToPower2(const CRECT& rect, Fennibar::CVector<CRECT>& out);

}  // namespace Zandrel
