/*
 * Checks frustum planes, box classification and corners against answers worked out another way.
 * Random boxes are compared with a test of their corners in clip space, and hand-picked boxes
 * cover contact with a plane. The frustum's own corners are sent forward through the matrix that
 * built it. An oriented box must be refused, because the classification takes axis-aligned boxes.
 */
#include <gtest/gtest.h>

#include <random>

#include "base/log/MAssert.h"
#include "scene/clip/MFrustum.h"
#include "support/scene/SceneBoxes.h"

namespace Fennibar {
namespace {

MMatrix PerspectiveFromAbove() {
    MMatrix view, projection, vp;
    // The oblique view keeps the frustum planes off the coordinate axes, so mixed-up components
    // would show.
    MatrixLookAtLH(view, {3, 40, -60}, {10, 0, 15}, {0, 1, 0});
    MatrixPerspectiveFovLH(projection, 0.9f, 1.5f, 1.0f, 300.0f);
    MatrixMultiply(vp, view, projection);
    return vp;
}

TEST(Frustum, PlanesFromCoefficientsPointOutwardsAndRefuseNoNormal) {
    MPlane plane(MVector3(7, 7, 7), 7);
    // A normal too short to scale is refused, and the plane passed in keeps its old values, here
    // the sevens.
    EXPECT_FALSE(MakeFrustumPlane(0, 0, 0, 1, plane));
    EXPECT_FALSE(MakeFrustumPlane(1e-6f, 0, 0, 1, plane));
    EXPECT_EQ(plane.mNormal.x, 7);
    EXPECT_EQ(plane.mD, 7);

    // The normal (3, 0, 4) has length 5. Divided by it and turned outwards it gives (-0.6, 0,
    // -0.8), and the distance is 10 / 5 = 2.
    ASSERT_TRUE(MakeFrustumPlane(3, 0, 4, 10, plane));
    EXPECT_FLOAT_EQ(plane.mNormal.x, -0.6f);
    EXPECT_FLOAT_EQ(plane.mNormal.y, 0);
    EXPECT_FLOAT_EQ(plane.mNormal.z, -0.8f);
    EXPECT_FLOAT_EQ(plane.mD, 2);
}

TEST(Frustum, ClassifiesBoxesAsTheirCornersInClipSpaceDo) {
    const MMatrix vp = PerspectiveFromAbove();
    const MFrustum frustum(vp);
    // The fixed seed gives the same boxes on each run of a build, so the index printed on failure
    // can be found again.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> place(-200, 200), size(0.1f, 40);
    int seen[3] = {};
    for (int i = 0; i < 5000; ++i) {
        const MBox box(MVector3(place(random), place(random) * 0.3f, place(random) + 150), size(random), size(random),
                       size(random));
        if (IsBorderline(vp, box)) continue;  // rounding decides, here and there alike
        const auto expected = MFrustum::EContainment(ClassifyByCorners(vp, box));
        // The result doubles as an array index, so the three containment values must stay within 0
        // to 2.
        ++seen[expected];
        ASSERT_EQ(frustum.IntersectAABB(box), expected) << i;
    }
    // Without enough boxes of each kind, the comparison could pass while hardly testing one of the
    // outcomes.
    for (int count : seen) EXPECT_GT(count, 100);
}

TEST(Frustum, TouchingAPlaneIsNotOutside) {
    MMatrix projection;
    MatrixOrthoLH(projection, 20, 20, 0, 100);  // x from -10 to 10
    const MFrustum frustum(projection);
    const struct {
        const char* what;
        MVector3 min, max;
        MFrustum::EContainment expected;
    } cases[] = {
        {"inside, touching the left plane", {-10, 0, 10}, {-5, 1, 11}, MFrustum::kInside},
        {"outside, touching the left plane", {-12, 0, 10}, {-10, 1, 11}, MFrustum::kCrossing},
        {"just beyond the left plane", {-12, 0, 10}, {-10.01f, 1, 11}, MFrustum::kOutside},
        {"across the far plane", {0, 0, 90}, {1, 1, 110}, MFrustum::kCrossing},
        {"behind the near plane", {0, 0, -5}, {1, 1, -1}, MFrustum::kOutside},
    };
    for (const auto& c : cases) EXPECT_EQ(frustum.IntersectAABB(MBox(c.min, c.max)), c.expected) << c.what;
}

TEST(Frustum, CornersAreTheClipVolumeCornersTakenBack) {
    const MMatrix vp = PerspectiveFromAbove();
    const MFrustum frustum(vp);
    // Near corners come first, then far ones, each ring starting at the lower left. Depth runs
    // from 0 to 1 in clip space.
    const float expected[8][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0},
                                  {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
    for (int i = 0; i < 8; ++i) {
        // Multiplying by the matrix leaves a w that must be divided out before the comparison.
        MVector4 clip = vp.TransformPoint3(frustum.GetCorner(i));
        clip.Homogenous();
        EXPECT_NEAR(clip.x, expected[i][0], 1e-3) << i;
        EXPECT_NEAR(clip.y, expected[i][1], 1e-3) << i;
        EXPECT_NEAR(clip.z, expected[i][2], 1e-3) << i;
    }
}

TEST(Frustum, RefusesAnOrientedBox) {
    MBox box(MVector3(0, 0, 0), 1, 1, 1);
    MMatrix turn;
    MatrixRotationAxis(turn, MVector3(0, 1, 0), 0.5f);
    box.Transform(turn);
    EXPECT_THROW(MFrustum(PerspectiveFromAbove()).IntersectAABB(box), MAssertException);
}

}  // namespace
}  // namespace Fennibar
