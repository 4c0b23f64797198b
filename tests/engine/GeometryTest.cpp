/*
 * Checks the geometry of points, rectangles, matrices, shapes and polygons against figures small
 * enough to work out by hand. Where the input is random, as in the triangulation, a property is
 * checked instead: the triangles must add up to the area of the polygon. RandomStar makes such
 * polygons, Area measures them, Extended grows a polygon and frees the result, and ShapeRecorder
 * takes the place of a renderer to keep what a shape draws. The tests share only constants, and
 * the random generators start from fixed seeds.
 */
#include <gmock/gmock.h>

#include <numbers>
#include <random>

#include "engine/geometry/Direction.h"
#include "engine/geometry/Polygons.h"
#include "engine/geometry/Shapes.h"

using namespace Zandrel;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

namespace {

using Points = std::vector<CPOINT>;

const Points kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// Sums the cross products of neighbouring corners, which gives twice the area with a sign for the
// winding; the absolute value drops the sign. For (0, 0), (8, 0), (0, 8) the sum is 64 and the
// area 32. The factor 1.0 makes the products doubles, so large coordinates lose nothing.
double Area(const std::vector<FPOINT>& points) {
    double twice = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const FPOINT& next = points[(i + 1) % points.size()];
        twice += 1.0 * points[i].x * next.y - 1.0 * next.x * points[i].y;
    }
    return std::abs(twice) / 2;
}

/// A simple polygon with many concave corners.
std::vector<FPOINT> RandomStar(std::mt19937& random, int count) {
    std::vector<FPOINT> points;
    for (int i = 0; i < count; ++i) {
        // The corners go round the origin in equal steps of angle, so from three corners on the
        // edges cannot cross, whatever the radii. The radii jump between 50 and 400, which makes
        // the dents.
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
        points.push_back(FPOINT(std::cos(angle), std::sin(angle)) *
                         std::uniform_real_distribution(50.f, 400.f)(random));
    }
    return points;
}

Points Extended(Points points, int distance) {
    // Extension hands over a new polygon that the caller must delete; the points are copied out
    // before that happens. It answers null for two points, so callers here pass at least three.
    return std::unique_ptr<QVPolygon>(QVPolygon(std::move(points)).Extension(distance))->GetPoints();
}

// Boxes are kept in the order drawn, with their colours, while of circles and polygons only the
// last one stays.
struct ShapeRecorder final : IShapeRenderer {
    bool DrawBox(const FRECT& box, QVCOLOR color, QVFILLMODE, const QVMATRIX3*) override {
        marks.emplace_back(box, color);
        return true;
    }
    bool DrawCircle(float x, float y, float radius, QVCOLOR, QVFILLMODE) override {
        circle = {x, y, radius};
        return true;
    }
    bool DrawPolygon(const Points& points, QVCOLOR, QVFILLMODE) override {
        polygon = points;
        return true;
    }

    std::vector<std::pair<FRECT, uint32_t>> marks;
    QVVECTOR3 circle;
    Points polygon;
};

TEST(Geometry, ConversionsTruncateAndSaturate) {
    // These are the results of adding a half and cutting towards zero: 3.0 gives 3 and -0.8 gives
    // 0, where rounding to the nearest would give -1.
    EXPECT_EQ(CPOINT(FPOINT(2.5f, -1.3f)), CPOINT(3, 0));
    EXPECT_EQ(CPOINT(FPOINT(1e30f, -1e30f)), CPOINT(INT_MAX, INT_MIN));
    EXPECT_EQ(TruncateToInt(NAN), 0);
    // 1 gives FF, 0.5 gives 7F (127.5 cut), -1 stops at 00, and 2 gives FE, the low byte of 510.
    EXPECT_EQ(QVCOLOR(QVVECTOR4(1, 0.5f, -1, 2)).data, 0xFE007FFFu);

    CPOINT diamond;
    TransToDiamondRadix(10, 53, diamond);
    EXPECT_EQ(diamond, CPOINT(55, 45));
    EXPECT_EQ(GetDirFromString("btm left"), 5);
    EXPECT_EQ(GetDirFromString("north"), 7);
}

TEST(Geometry, CutGivesTheVisiblePartAndItsTextureArea) {
    CRECT visible;
    FRECT texture;
    // The overlap runs from (100, 150) to (250, 200). The visible part is measured from the corner
    // of the view, (100, 100). The texture area is the share of the whole 200 by 200 rectangle: 50
    // / 200 is cut off at the left, and 50 / 200 remains in height.
    ASSERT_TRUE(CRECT(50, 150, 250, 350).Cut({100, 100, 300, 200}, visible, texture));
    EXPECT_EQ(visible, CRECT(0, 50, 150, 100));
    EXPECT_EQ(texture, FRECT(0.25f, 0, 1, 0.25f));
    // The two only share the edge x = 100, which leaves nothing to see.
    EXPECT_FALSE(CRECT(0, 0, 100, 150).Cut({100, 100, 300, 200}, visible, texture));
}

TEST(Geometry, SegmentsCross) {
    EXPECT_TRUE(IsCross({0, 0}, {10, 10}, {0, 10}, {10, 0}));
    EXPECT_TRUE(IsCross({0, 0}, {10, 10}, {5, 5}, {10, 0})) << "ends on the other";
    EXPECT_TRUE(IsCross({0, 0}, {90000, 90000}, {0, 90000}, {90000, 0})) << "products beyond 32 bits";
    EXPECT_FALSE(IsCross({0, 0}, {10, 10}, {6, 4}, {10, 0}));
    EXPECT_FALSE(IsCross({0, 0}, {10, 0}, {5, 0}, {20, 0})) << "on one line";
}

TEST(Geometry, TransformsApplyFromLeftToRight) {
    const FPOINT centre(10, 20);
    QVMATRIX3 turn;
    QVMatrixRotationPoint(&turn, &centre, std::numbers::pi_v<float> / 2);
    QVMATRIX3 shift;
    QVMatrixIdentity(&shift)->Translation(shift, 5, 0);
    QVMATRIX3 shiftThenTurn;
    turn.Translation(shiftThenTurn, 5, 0);

    // Both matrices must shift first and turn second: (10, 20) goes to (15, 20), and the quarter
    // turn about (10, 20) takes that to (10, 25). Turning first would leave the centre in place
    // and end at (15, 20).
    for (const QVMATRIX3& matrix : {shiftThenTurn, shift * turn}) {
        FPOINT point = centre;
        QVVec3TransformCoord(&point, &point, &matrix);
        EXPECT_NEAR(point.x, 10, 1e-4);
        EXPECT_NEAR(point.y, 25, 1e-4);
    }
}

TEST(Geometry, TriangleHoldsOnlyItsInterior) {
    EXPECT_TRUE(FPOINT(1, 1).isInTriangle({0, 0}, {8, 0}, {0, 8}));
    // (4, 4) lies on the long side, which does not count as inside. The triangle in the next line
    // is flat and so holds nothing.
    EXPECT_FALSE(FPOINT(4, 4).isInTriangle({0, 0}, {8, 0}, {0, 8}));
    EXPECT_FALSE(FPOINT(1, 1).isInTriangle({0, 0}, {2, 2}, {4, 4}));
}

TEST(Geometry, RectanglesFitAnAspectAndSplitIntoTiles) {
    EXPECT_EQ(GetMaxRect({0, 0, 200, 100}, 1), CRECT(50, 0, 150, 100));
    // The aspect is height over width: 200 wide at 0.25 is 50 high, centred between 10 and 110.
    EXPECT_EQ(GetMaxRect({0, 10, 200, 110}, 0.25f), CRECT(0, 35, 200, 85));

    std::vector<CRECT> tiles;
    // Tiles are measured from the rectangle's own corner and replace what the list held. The last
    // tile need not be a power of two: 300 becomes 256 and 44, and 700 becomes 512, 128 and 60.
    EXPECT_TRUE(PartitionRectToPower2({10, 10, 310, 210}, tiles));
    EXPECT_THAT(tiles, ElementsAre(CRECT(0, 0, 256, 200), CRECT(256, 0, 300, 200)));
    EXPECT_TRUE(PartitionRectToPower2({0, 0, 1, 700}, tiles));
    EXPECT_THAT(tiles, ElementsAre(CRECT(0, 0, 1, 512), CRECT(0, 512, 1, 640), CRECT(0, 640, 1, 700)));
    EXPECT_FALSE(PartitionRectToPower2({0, 0, -5, 700}, tiles));
}

TEST(Shapes, CircleExcludesItsBorder) {
    const QVCircle circle(0, 0, 10);
    EXPECT_EQ(circle.DistanceTo(6, 8), 0);
    EXPECT_FALSE(circle.IsPointIn(6, 8));
    EXPECT_TRUE(circle.IsPointIn(3, 4));
    // Inside a circle the distance is negative: the centre of the grown circle, with radius 15, is
    // 15 within the border.
    EXPECT_EQ(std::unique_ptr<QVIShape>(circle.Extension(5))->DistanceTo(0, 0), -15);
}

TEST(Shapes, ConcavePolygonKnowsInsideAndDistance) {
    // A cup open at y = 0, with one corner given twice. The point (15, 10) lies in the opening and
    // so outside, 5 from either wall. Unlike a circle, a polygon gives a positive distance for
    // points inside too.
    const QVPolygon cup({{0, 0}, {10, 0}, {10, 20}, {20, 20}, {20, 0}, {30, 0}, {30, 30}, {30, 30}, {0, 30}});
    const struct {
        CPOINT point;
        bool inside;
        float distance;
    } cases[] = {
        {{4, 10}, true, 4}, {{15, 10}, false, 5}, {{15, 27}, true, 3}, {{33, 34}, false, 5}, {{-2, 9}, false, 2}};
    for (const auto& [point, inside, distance] : cases) {
        EXPECT_EQ(cup.IsPointIn(point.x, point.y), inside) << point.x;
        EXPECT_FLOAT_EQ(cup.DistanceTo(point.x, point.y), distance) << point.x;
    }
    EXPECT_EQ(QVPolygon().DistanceTo(3, 4), 0);
    EXPECT_EQ(QVPolygon(Points(1)).DistanceTo(3, 4), 5);
    EXPECT_EQ(QVPolygon(Points(2)).Extension(1), nullptr);
}

TEST(Shapes, PolygonGrowsOutwardWhateverItsWindingAndLastVertex) {
    Points points = kSquare;
    // Each turn starts the square at another corner, and the reversal halfway gives all four
    // starts for both windings.
    for (int turn = 0; turn < 8; ++turn) {
        std::rotate(points.begin(), points.begin() + 1, points.end());
        if (turn == 4) std::reverse(points.begin(), points.end());
        // The figures are those of offsets turned into whole numbers before they are added: -2
        // becomes -1 (a half added, then cut) and 2 stays 2. Growing gives 0 - 1 and 10 + 2,
        // shrinking 0 + 2 and 10 - 1.
        EXPECT_THAT(Extended(points, 2), UnorderedElementsAreArray(Points{{-1, -1}, {12, -1}, {12, 12}, {-1, 12}}));
        EXPECT_THAT(Extended(points, -2), UnorderedElementsAreArray(Points{{2, 2}, {9, 2}, {9, 9}, {2, 9}}));
    }
}

TEST(Shapes, CollinearAndRepeatedVerticesMoveWithTheirEdges) {
    EXPECT_EQ(Extended({{0, 0}, {10, 0}, {10, 5}, {10, 10}, {10, 10}, {0, 10}}, 2),
              (Points{{-1, -1}, {12, -1}, {12, 5}, {12, 12}, {12, 12}, {-1, 12}}));
    // Three equal points have no edge to give a direction, so they stay where they are.
    EXPECT_EQ(Extended(Points(3, {4, 4}), 2), Points(3, {4, 4}));
}

TEST(Shapes, DrawThemselvesRelativeToTheView) {
    ShapeRecorder recorder;
    const CRECT view(100, 200, 300, 400);
    QVCircle(110, 220, 5).Render(&recorder, view, kOpaqueBlack, QVFM_SOLIDFILL, 1);
    QVPolygon({{100, 200}, {110, 200}}).Render(&recorder, view, kOpaqueBlack, QVFM_SOLIDFILL, 2);
    EXPECT_EQ(recorder.circle, QVVECTOR3(10, 20, 5));
    EXPECT_EQ(recorder.polygon, (Points{{0, 0}, {10, 0}}));
    // The circle's mark sits on its border at the right, (10 + 5, 20). The last argument of Render
    // is half a mark's width, 1 and then 2, and a polygon's first corner has a colour of its own.
    EXPECT_THAT(recorder.marks,
                ElementsAre(std::pair(FRECT(14, 19, 16, 21), 0xFFFFFFFF), std::pair(FRECT(-2, -2, 2, 2), 0xFFFF0000),
                            std::pair(FRECT(8, -2, 12, 2), 0xFFFFFFFF)));
}

TEST(Polygons, ClippingKeepsWhatIsInsideOrOnTheBorder) {
    const struct {
        std::vector<FPOINT> in, out;
    } cases[] = {
        {{{-5, 5}, {5, -5}, {15, 5}}, {{0, 0}, {10, 0}, {10, 5}, {0, 5}}},
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {{{2, 2}, {6, 18}, {2, 18}}, {{2, 2}, {4, 10}, {2, 10}}},
        {{{-9, 0}, {-1, 0}, {-1, 9}}, {}},
        {{}, {}},
    };
    // One list serves all cases, so each call must replace what the last one left: a polygon
    // wholly outside succeeds and gives an empty list.
    std::vector<FPOINT> out;
    for (const auto& c : cases) {
        EXPECT_TRUE(RectClipPolygon::ClipPolygon({0, 0, 10, 10}, c.in, out));
        EXPECT_EQ(out, c.out);
    }
}

TEST(Polygons, TrianglesSumToThePolygonsArea) {
    std::mt19937 random(1);
    for (const int count : {3, 4, 5, 8, 13, 21, 40, 77, 150, 300}) {
        auto star = RandomStar(random, count);
        for (int winding = 0; winding < 2; ++winding) {
            std::reverse(star.begin(), star.end());
            std::vector<TRIANGLE> triangles;
            ASSERT_TRUE(PolygonToTriangles::DecomPolygon(star, triangles)) << count;
            // A simple polygon with n corners always splits into n - 2 triangles. With the equal
            // area below, this shows that they neither overlap nor reach outside.
            EXPECT_EQ(triangles.size(), star.size() - 2);
            double sum = 0;
            for (const TRIANGLE& t : triangles) sum += Area({t.pt0, t.pt1, t.pt2});
            EXPECT_NEAR(sum, Area(star), 1e-3) << count;
        }
    }
}

TEST(Polygons, TriangulationTakesTheShortestDiagonalWithinItsLimits) {
    std::vector<VERTEX_PC> vertices;
    ASSERT_TRUE(PolygonToTriangles::DecomPolygon({{0, -1}, {9, 0}, {0, 1}, {-9, 0}}, kOpaqueBlack, vertices));
    std::vector<FPOINT> corners;
    for (const VERTEX_PC& vertex : vertices) corners.emplace_back(vertex.x, vertex.y);
    // The cut joins (0, -1) and (0, 1), which are 2 apart, rather than the corners 18 apart.
    EXPECT_EQ(corners, (std::vector<FPOINT>{{0, -1}, {9, 0}, {0, 1}, {0, -1}, {0, 1}, {-9, 0}}));
    EXPECT_EQ(vertices.back().color.data, 0xFF000000);

    std::mt19937 random(1);
    // Too few corners, one more than the 300 that the test above still splits, and a rectangle
    // refused for its size alone. The list still holds six vertices from the call above, so the
    // first refusal also shows that it is emptied.
    for (const auto& refused : {RandomStar(random, 2), RandomStar(random, 301),
                                std::vector<FPOINT>{{0, 0}, {3000, 0}, {3000, 1000}, {0, 1000}}}) {
        EXPECT_FALSE(PolygonToTriangles::DecomPolygon(refused, kOpaqueBlack, vertices));
        EXPECT_TRUE(vertices.empty());
    }
}

}  // namespace
