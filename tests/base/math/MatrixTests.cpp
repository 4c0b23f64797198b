/*
 * Checks the matrix and quaternion functions against results worked out by hand, against the
 * definition of the product, and against one another. Vectors are rows here, so the left factor of
 * a product acts first. Made turns the library's functions with an out parameter into expressions,
 * which keeps the tables of cases short. Results are compared exactly where the arithmetic is
 * exact or the bits themselves matter, and through FloatsNear elsewhere.
 */
#include <gtest/gtest.h>

#include <random>

#include "base/geometry/Primitives.h"
#include "base/math/MMath.h"
#include "base/math/MMatrix.h"
#include "base/math/Products.h"
#include "support/base/FloatsNear.h"

using namespace Fennibar;

namespace {

constexpr float kQuarterTurn = kMathPi / 2;

/// What one of the library's functions makes of these arguments.
template <class Out, class... Parameters>
Out Made(Out* (*make)(Out*, Parameters...), std::type_identity_t<Parameters>... arguments) {
    // The parameter types are deduced from the function pointer alone, so a literal such as 4
    // converts to whatever the function declares. The returned pointer is dereferenced, so a
    // function that may answer null, such as MMathMatrixInverse, must be called directly.
    Out out;
    return *make(&out, arguments...);
}

MMatrix Times(const MMatrix& a, const MMatrix& b) {
    return Made(MMathMatrixMultiply, &a, &b);
}

MVector3 Moved(const MVector3& point, const SMatrix& m) {
    return Made(MMathVec3TransformCoord, &point, &m);
}

MMatrix MatrixOf(const SVector4& q) {
    return Made(MMathMatrixRotationQuaternion, &q);
}

MQuaternion AboutZ(float angle) {
    return {MVector3::UNIT_Z, angle};
}

/// Elements of mixed sign and magnitude, whose sums show any change in the order or rounding of the steps.
SMatrix RandomMatrix(std::mt19937& random) {
    SMatrix matrix;
    for (auto& row : matrix.m) {
        // The integer is at most 2^31 in size and the exponent runs from -40 to -25, so elements
        // stay within 64. Nonzero products lie between 2^-80 and 2^12, clear of overflow and
        // denormals.
        for (float& element : row) element = std::ldexp(float(int32_t(random())), int(random() % 16) - 40);
    }
    return matrix;
}

/// The product by its definition, every step forced to single precision.
SMatrix ProductByDefinition(const SMatrix& a, const SMatrix& b) {
    SMatrix product;
    for (int i = 0; i < 16; ++i) {
        // The volatile store rounds each step to float and prevents a fused multiply-add. Terms
        // are added from k = 0 to 3, an order the kernels must share to match in the last bit.
        volatile float sum = a.m[i / 4][0] * b.m[0][i % 4];
        for (int k = 1; k < 4; ++k) {
            const volatile float term = a.m[i / 4][k] * b.m[k][i % 4];
            sum = sum + term;
        }
        product.m[i / 4][i % 4] = sum;
    }
    return product;
}

template <class T>
auto BitsOf(const T& value) {
    // Comparing bits tells 0 from -0 and lets a NaN equal itself, which comparing floats does not.
    return std::bit_cast<std::array<uint32_t, sizeof(T) / sizeof(uint32_t)>>(value);
}

}  // namespace

TEST(Matrix, VectorAndPlainProductsGiveTheSameBits) {
#if defined(__ARM_NEON) || defined(__SSE2__)
    // With vector instructions at hand the fastest kernels must not be the plain ones, or the loop
    // would compare the plain code with itself.
    ASSERT_NE(ProductKernels::Fastest().multiply, ProductKernels::Plain().multiply);
#endif
    std::mt19937 random(1);
    for (int round = 0; round < 2000; ++round) {
        const SMatrix a = RandomMatrix(random), b = RandomMatrix(random);
        const SMatrix expected = ProductByDefinition(a, b);
        for (const ProductKernels* kernels : {&ProductKernels::Plain(), &ProductKernels::Fastest()}) {
            // The output is first the left and then the right operand, so a kernel that overwrites
            // elements it has yet to read fails here.
            SMatrix overLeft = a, overRight = b;
            kernels->multiply(&overLeft, &overLeft, &b);
            kernels->multiply(&overRight, &a, &overRight);
            ASSERT_EQ(BitsOf(overLeft), BitsOf(expected));
            ASSERT_EQ(BitsOf(overRight), BitsOf(expected));

            auto row = std::bit_cast<SVector4>(a.m[0]);
            kernels->transform(&row, &row, &b);
            ASSERT_EQ(BitsOf(row), BitsOf(expected.m[0]));
        }
    }
}

TEST(Matrix, InverseUndoesOrRefuses) {
    const MMatrix m = SMatrix{{{2, 5, 0, 8}, {1, 4, 2, 6}, {7, 8, 9, 3}, {1, 5, 7, 8}}};
    EXPECT_EQ(MMathMatrixDeterminant(&m), 179);
    EXPECT_TRUE(FloatsNear(Times(m, m.InverseSafe()), MMatrix::Identity));

    // A zero scale makes the matrix singular. The outputs start with other values to show what
    // gets written: the determinant becomes 0, while out keeps its content.
    const MMatrix flat = Made(MMathMatrixScaling, 1, 0, 1);
    MMatrix out = m;
    float determinant = 1;
    EXPECT_EQ(MMathMatrixInverse(&out, &determinant, &flat), nullptr);
    EXPECT_EQ(determinant, 0);
    EXPECT_EQ(out, m);
    EXPECT_EQ(flat.InverseSafe(), MMatrix::Identity);
}

TEST(Matrix, AllFormsOfARotationAgree) {
    const MMatrix x = Made(MMathMatrixRotationX, 0.4f), y = Made(MMathMatrixRotationY, 0.7f),
                  z = Made(MMathMatrixRotationZ, -1.1f);
    EXPECT_TRUE(FloatsNear(Moved({1, 0, 0}, Made(MMathMatrixRotationZ, kQuarterTurn)), {0, 1, 0}));

    // The axis need not have unit length, a zero axis counts as the Y axis, and a reversed axis
    // reverses the angle. A third of a turn about (1,1,1) carries x to y, y to z and z to x.
    const struct {
        MVector3 axis;
        float angle;
        MMatrix expected;
    } cases[] = {{{2, 0, 0}, 0.4f, x},
                 {{0, 0, 0}, 0.7f, y},
                 {{0, 0, -1}, 1.1f, z},
                 {{1, 1, 1}, 2 * kMathPi / 3, SMatrix{{{0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}}}}};
    MMatrix m;
    for (const auto& c : cases) {
        MatrixRotationAxis(m, c.axis, c.angle);
        EXPECT_TRUE(FloatsNear(m, c.expected));
    }

    // The arguments are the angles about Y, X and Z, but the turn about Z acts first, then X, then
    // Y.
    MatrixRotationYawPitchRoll(m, 0.7f, 0.4f, -1.1f);
    EXPECT_TRUE(FloatsNear(m, Times(Times(z, x), y)));
    EXPECT_TRUE(FloatsNear(MatrixOf(Made(MMathQuaternionRotationYawPitchRoll, 0.7f, 0.4f, -1.1f)), m));
}

TEST(Matrix, ProjectionsMapTheirViewVolumeToTheDevice) {
    // Width and height hold at the near plane. For LH, 4 by 2 at depth 2 gives the corner
    // (-2,-1,2); depth 10 is five times as far, hence (10,5,10). The Fov forms derive the half
    // height, 2 * tan(45 degrees) = 2, and the aspect ratio doubles it to 4. Orthographic volumes
    // keep their size. FovRH maps the near plane to -1, the others to 0.
    const struct {
        const char* name;
        SMatrix m;
        MVector3 nearLowCorner, farHighCorner;
        float nearDepth;
    } cases[] = {
        {"LH", Made(MMathMatrixPerspectiveLH, 4, 2, 2, 10), {-2, -1, 2}, {10, 5, 10}, 0},
        {"RH", Made(MMathMatrixPerspectiveRH, 4, 2, 2, 10), {-2, -1, -2}, {10, 5, -10}, 0},
        {"FovLH", Made(MMathMatrixPerspectiveFovLH, kQuarterTurn, 2, 2, 10), {-4, -2, 2}, {20, 10, 10}, 0},
        {"FovRH", Made(MMathMatrixPerspectiveFovRH, kQuarterTurn, 2, 2, 10), {-4, -2, -2}, {20, 10, -10}, -1},
        {"OffCenterLH", Made(MMathMatrixPerspectiveOffCenterLH, 1, 3, -1, 4, 2, 10), {1, -1, 2}, {15, 20, 10}, 0},
        {"OffCenterRH", Made(MMathMatrixPerspectiveOffCenterRH, 1, 3, -1, 4, 2, 10), {1, -1, -2}, {15, 20, -10}, 0},
        {"OrthoLH", Made(MMathMatrixOrthoLH, 4, 2, 2, 10), {-2, -1, 2}, {2, 1, 10}, 0},
        {"OrthoRH", Made(MMathMatrixOrthoRH, 4, 2, 2, 10), {-2, -1, -2}, {2, 1, -10}, 0},
        {"OrthoOffLH", Made(MMathMatrixOrthoOffCenterLH, 1, 3, -1, 4, 2, 10), {1, -1, 2}, {3, 4, 10}, 0},
        {"OrthoOffRH", Made(MMathMatrixOrthoOffCenterRH, 1, 3, -1, 4, 2, 10), {1, -1, -2}, {3, 4, -10}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(FloatsNear(Moved(c.nearLowCorner, c.m), {-1, -1, c.nearDepth})) << c.name;
        EXPECT_TRUE(FloatsNear(Moved(c.farHighCorner, c.m), {1, 1, 1})) << c.name;
    }

    MMatrix m;
    MatrixPerspectiveFovLH(m, kQuarterTurn, 1, 1, 101);
    EXPECT_TRUE(FloatsNear(m, SMatrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1.01f, 1}, {0, 0, -1.01f, 0}}}));
}

TEST(Matrix, APointIsProjectedToPixelsAndBack) {
    MMatrix world, view, projection;
    MatrixTranslation(world, 0, 1, 0);
    MatrixLookAtRH(view, {5, 0, 0}, {0, 0, 0}, {0, 3, 0});
    EXPECT_TRUE(FloatsNear(Moved({1, 2, 3}, view), {-3, 2, -4}));
    // The left-handed view replaces the right-handed one because the projection that follows is
    // left-handed.
    MatrixLookAtLH(view, {5, 0, 0}, {0, 0, 0}, {0, 3, 0});
    EXPECT_TRUE(FloatsNear(Moved({1, 2, 3}, view), {3, 2, 4}));
    MatrixPerspectiveFovLH(projection, kQuarterTurn, 1, 1, 5);

    const SViewport viewport{10, 20, 800, 400, 0, 1};
    const SVector3 point{1, 1, 3};
    // World and view take the point to (1,2,3) and (3,2,4), and the projection to 3/4, 2/4 and
    // 1.25 * (4 - 1) / 4 = 0.9375. In pixels that is 10 + 800 * 1.75 / 2 = 710 and, with y running
    // downwards, 20 + 400 * 0.5 / 2 = 120.
    const SVector3 pixel = Made(MMathVec3Project, &point, &viewport, &projection, &view, &world);
    EXPECT_TRUE(FloatsNear(pixel, {710, 120, 0.9375f}, 1e-3f));
    EXPECT_TRUE(FloatsNear(Made(MMathVec3Unproject, &pixel, &viewport, &projection, &view, &world), point, 1e-3f));
}

TEST(Matrix, TransformationsApplyTheirStepsInOrder) {
    // (1,3) is stretched along y about (1,1) to (1,7), turned about (2,0) to (-5,-1), and moved to (5,19).
    const SVector2 centre{1, 1}, scale{3, 1}, pivot{2, 0}, move{10, 20};
    // The axes of the stretch are themselves turned by a quarter, so the factor 3 given for x
    // works along y.
    const MMatrix flat = Made(MMathMatrixTransformation2D, &centre, kQuarterTurn, &scale, &pivot, kQuarterTurn, &move);
    EXPECT_TRUE(FloatsNear(Moved({1, 3, 4}, flat), {5, 19, 4}));

    const SVector3 centre3{1, 1, 0}, scale3{3, 1, 1}, pivot3{2, 0, 0}, move3{10, 20, 0};
    const MQuaternion turn = AboutZ(kQuarterTurn);
    EXPECT_TRUE(FloatsNear(Made(MMathMatrixTransformation, &centre3, &turn, &scale3, &pivot3, &turn, &move3), flat));

    // The scale works from the origin and the turn about the pivot: (1,3) becomes (2,6), then
    // (-4,0), then (6,20). The 2D form leaves z alone.
    EXPECT_TRUE(
        FloatsNear(Moved({1, 3, 4}, Made(MMathMatrixAffineTransformation, 2, &pivot3, &turn, &move3)), {6, 20, 8}));
    EXPECT_TRUE(FloatsNear(Moved({1, 3, 4}, Made(MMathMatrixAffineTransformation2D, 2, &pivot, kQuarterTurn, &move)),
                           {6, 20, 4}));
    // A null pointer leaves its step out, and a scale of 0 counts as 1.
    EXPECT_EQ(MMatrix(Made(MMathMatrixAffineTransformation, 0, nullptr, nullptr, nullptr)), MMatrix::Identity);
}

TEST(Matrix, ComposesAndDecomposesScaleRotationAndTranslation) {
    const MMatrix turn = Made(MMathMatrixRotationZ, kQuarterTurn);
    MMatrix m, rotation;
    // Scale acts first, then rotation, then translation: (1,1,1) becomes (2,3,4), (-3,2,4) and
    // (7,22,34).
    MakeTransformMatrix({2, 3, 4}, turn, {10, 20, 30}, m);
    EXPECT_TRUE(FloatsNear(m.TransformPoint3({1, 1, 1}), {7, 22, 34, 1}));

    MVector3 direction, translation, scale;
    Vec3TransformNormal(direction, {1, 1, 1}, m);
    EXPECT_TRUE(FloatsNear(direction, {-3, 2, 4}));

    DecompMatrix(m, translation, scale, rotation);
    EXPECT_EQ(translation, MVector3(10, 20, 30));
    EXPECT_TRUE(FloatsNear(scale, {2, 3, 4}));
    EXPECT_TRUE(FloatsNear(rotation, turn));
}

TEST(Matrix, PlanesCutReflectAndCatchShadows) {
    const SVector3 a{0, 2, 0}, b{0, 2, 5}, c{5, 2, 0}, below{1, 0, 1}, above{3, 4, 1};
    const SVector4 floor = Made(MMathPlaneFromPoints, &a, &b, &c);
    EXPECT_TRUE(FloatsNear(floor, {0, 1, 0, -2}));
    SVector3 hit;
    EXPECT_TRUE(FloatsNear(*MMathPlaneIntersectLine(&hit, &floor, &below, &above), {2, 2, 1}));
    EXPECT_EQ(MMathPlaneIntersectLine(&hit, &floor, &a, &b), nullptr);

    MMatrix mirror;
    // 3y - 6 = 0 is the plane y = 2 before normalising, so a height of 7, 5 above it, lands 5
    // below at -3.
    Reflect(mirror, MPlane({0, 3, 0}, -6));
    EXPECT_TRUE(FloatsNear(Moved({1, 7, 3}, mirror), {1, -3, 3}));
    // With w = 1 the lamp is a point. Its ray drops 4 to reach height 6 and 8 to reach the floor,
    // so x and z double.
    const SVector4 lamp{0, 10, 0, 1};
    EXPECT_TRUE(FloatsNear(Moved({1, 6, 3}, Made(MMathMatrixShadow, &lamp, &floor)), {2, 2, 6}));
}

TEST(Quaternion, SurvivesAMatrixWhicheverComponentIsLargest) {
    // At an angle of 0.5, w is the largest component. At 3, w is only cos(1.5) = 0.07, and the
    // largest part of the axis takes its place, x, y and z in turn.
    const struct {
        MVector3 axis;
        float angle;
    } cases[] = {{{1, 2, 3}, 0.5f}, {{5, 2, 1}, 3}, {{1, 5, 2}, 3}, {{2, 1, 5}, 3}};
    for (const auto& c : cases) {
        MMatrix m;
        MatrixRotationAxis(m, c.axis, c.angle);
        EXPECT_TRUE(FloatsNear(MQuaternion(m), MQuaternion(c.axis, c.angle)));
    }
}

TEST(Quaternion, ProductAppliesTheFirstRotationFirst) {
    const MQuaternion p({1, 2, 3}, 0.5f), q({-2, 1, 1}, 2);
    EXPECT_TRUE(FloatsNear(MatrixOf(p.Multiply(q)), Times(MatrixOf(p), MatrixOf(q))));
    // The squared length is 30, so the conjugate alone would give 30 times the identity; the
    // inverse has to divide by it.
    const SVector4 longOne{1, 2, 3, 4}, inverse = Made(MMathQuaternionInverse, &longOne);
    EXPECT_TRUE(FloatsNear(Made(MMathQuaternionMultiply, &longOne, &inverse), MQuaternion::Identity));
}

TEST(Quaternion, AnglesComeBack) {
    // With z at a quarter turn, x and y turn about the same axis and cannot be told apart. x comes
    // back as 0 and goes into y: 0.2 + 0.1 = 0.3, or 0.5 - 0.1 = 0.4 for the negative turn.
    const struct {
        MVector3 in, out;
    } cases[] = {{{0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}},
                 {{0.1f, 0.2f, kQuarterTurn}, {0, 0.3f, kQuarterTurn}},
                 {{0.1f, 0.5f, -kQuarterTurn}, {0, 0.4f, -kQuarterTurn}}};
    for (const auto& c : cases) EXPECT_TRUE(FloatsNear(MQuaternion(c.in).ToEuler(), c.out));

    MVector3 axis;
    float angle = 0;
    // The axis comes back as stored, with length sin(angle / 2), not normalised.
    AboutZ(1).ToAxisAngle(axis, angle);
    EXPECT_TRUE(FloatsNear(MVector4(axis, angle), {0, 0, std::sin(0.5f), 1}));
    // Rounding can push w just above 1, where acos gives NaN; the angle must still be 0.
    MQuaternion(0, 0, 0, 1.0000001f).ToAxisAngle(axis, angle);
    EXPECT_EQ(angle, 0);
}

TEST(Quaternion, SlerpTurnsEvenlyAlongTheShorterArc) {
    const MQuaternion start = AboutZ(0.2f), negated(0, 0, -start.z, -start.w);
    // A quarter of the way from 0.2 to 2.2 is 0.7. The end 0.2 + 2 pi - 1 is nearer going
    // backwards, so its midpoint is -0.3. The remaining arcs are almost or exactly zero, where
    // dividing by the sine of the arc would break down.
    const struct {
        MQuaternion to;
        float t;
        MQuaternion expected;
    } cases[] = {{AboutZ(2.2f), 0.25f, AboutZ(0.7f)},
                 {AboutZ(0.2f + 2 * kMathPi - 1), 0.5f, AboutZ(-0.3f)},
                 {AboutZ(0.202f), 0.5f, AboutZ(0.201f)},
                 {negated, 0.5f, start},
                 {negated, 1, negated}};
    MQuaternion out;
    for (const auto& c : cases) EXPECT_TRUE(FloatsNear(MQuaternion::Slerp(out, start, c.to, c.t), c.expected));
}

TEST(Quaternion, SplinesAboutOneAxisActOnTheAngles) {
    // Keys at the angles 0.1 k^2: the spline through them follows the same parabola.
    const MQuaternion q0 = AboutZ(0.1f), q1 = AboutZ(0.4f), q2 = AboutZ(0.9f), q3 = AboutZ(1.6f);
    SVector4 a, b, c;
    // The piece runs from q1 (k = 2) to q2 (k = 3), so its middle is 0.1 * 2.5^2 = 0.625. The
    // barycentric point is 0.4 + 0.2 * 0.5 + 0.5 * 1.2 = 1.1.
    MMathQuaternionSquadSetup(&a, &b, &c, &q0, &q1, &q2, &q3);
    EXPECT_TRUE(FloatsNear(Made(MMathQuaternionSquad, &q1, &a, &b, &c, 0.5f), AboutZ(0.625f), 1e-4f));
    EXPECT_TRUE(FloatsNear(Made(MMathQuaternionBaryCentric, &q1, &q2, &q3, 0.2f, 0.5f), AboutZ(1.1f), 1e-4f));
}
