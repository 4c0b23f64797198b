// The MMath library: matrix algebra, transforms, views and projections.
#include <optional>

#include "base/math/Components.h"
#include "base/math/MMath.h"
#include "base/math/MMatrix.h"

namespace Fennibar {

using namespace Components;

namespace {

// Builds 4x4 matrices for row vectors: translation sits in the fourth row, and in a product the
// left factor acts first. By-value helpers in the unnamed namespace do most of the arithmetic, and
// the public functions mostly wrap one of them, write the result to `out` and hand back a pointer,
// so that calls can be nested. Composite transforms run through Chain, which multiplies in one
// optional step after another. Views and projections share their formulas between the two hands,
// which differ in the direction of the depth axis or in a sign of +1 or -1. Angles are in radians.
SMatrix FromRows(const SVector4& a, const SVector4& b, const SVector4& c, const SVector4& d) {
    return {{{a.x, a.y, a.z, a.w}, {b.x, b.y, b.z, b.w}, {c.x, c.y, c.z, c.w}, {d.x, d.y, d.z, d.w}}};
}

// The fourth column becomes 0, 0, 0, 1, so a point with w = 1 keeps it and needs no divide, while
// a direction with w = 0 ignores `translation`.
SMatrix Affine(const SVector3& row0, const SVector3& row1, const SVector3& row2, const SVector3& translation = {}) {
    return FromRows(MVector4(row0, 0), MVector4(row1, 0), MVector4(row2, 0), MVector4(translation, 1));
}

/// The cofactors of one row, given the other three in order; the sign is that of an even row.
SVector4 Cofactors(const SMatrix& m, int first, int second, int third) {
    // The four-dimensional cross product yields the 3x3 minors of these rows with the signs +, -,
    // +, -, which are the cofactor signs of rows 0 and 2.
    const SVector4 u = Row(m, first), v = Row(m, second), w = Row(m, third);
    SVector4 cofactors;
    return *MMathVec4Cross(&cofactors, &u, &v, &w);
}

/// A product of transforms, each applied after those before it. Absent arguments add nothing.
class Chain {
public:
    Chain& Scale(const SVector3* factors) {
        return factors ? Then(MMathMatrixScaling, factors->x, factors->y, factors->z) : *this;
    }
    Chain& Move(const SVector3* offset) {
        return offset ? Then(MMathMatrixTranslation, offset->x, offset->y, offset->z) : *this;
    }
    Chain& MoveBack(const SVector3* offset) {
        return offset ? Then(MMathMatrixTranslation, -offset->x, -offset->y, -offset->z) : *this;
    }
    Chain& Turn(const SVector4* q) { return q ? Then(MMathMatrixRotationQuaternion, q) : *this; }
    Chain& TurnBack(const SVector4* q) {
        if (!q) return *this;
        // The conjugate undoes the turn for a q of unit length. It can be a local because Turn has
        // already made a matrix of it when this returns.
        const SVector4 conjugate{-q->x, -q->y, -q->z, q->w};
        return Turn(&conjugate);
    }
    // An angle within kMathEpsilon of zero adds no step, so 0 plays the part that a null pointer
    // has for quaternions.
    Chain& Turn(float angle) { return std::abs(angle) > kMathEpsilon ? Then(MMathMatrixRotationZ, angle) : *this; }
    Chain& TurnBack(float angle) { return Turn(-angle); }

    const SMatrix& Product() const { return mProduct; }

private:
    // Builds one step and multiplies it in on the right, so that it acts after the earlier ones.
    // The pointer returned by `build` is the right-hand factor. mProduct is input and output of
    // the same multiplication, which must therefore allow that overlap.
    template <class Build, class... Arguments>
    Chain& Then(Build build, Arguments... arguments) {
        SMatrix step;
        MMathMatrixMultiply(&mProduct, &mProduct, build(&step, arguments...));
        return *this;
    }

    MMatrix mProduct;
};

/// A rotation is a quaternion pointer, or in the plane an angle about Z.
template <class Rotation>
SMatrix Transformation(const SVector3* scalingCentre, Rotation scalingRotation, const SVector3* scaling,
                       const SVector3* rotationCentre, Rotation rotation, const SVector3* translation) {
    Chain chain;
    // Scaling along tilted axes: bring the centre to the origin, turn the axes onto the coordinate
    // axes, scale, then undo both moves. Doubling x about the centre (1, 0, 0) takes x = 3 to 2,
    // then 4, then 5.
    chain.MoveBack(scalingCentre).TurnBack(scalingRotation).Scale(scaling).Turn(scalingRotation).Move(scalingCentre);
    // The rotation has its own centre and works on the scaled result. Translation follows last, so
    // it is neither scaled nor turned.
    chain.MoveBack(rotationCentre).Turn(rotation).Move(rotationCentre);
    return chain.Move(translation).Product();
}

/// An optional 2-vector as an optional 3-vector.
class Lifted {
public:
    // A z of 0 suits centres and offsets. Scaling factors pass 1 instead, or the depth would be
    // flattened to nothing.
    explicit Lifted(const SVector2* v, float z = 0) {
        if (v) mVector = SVector3{v->x, v->y, z};
    }
    // The pointer leads into this object and dies with it. A temporary Lifted in an argument list
    // lives until the full expression ends, which covers the whole Transformation call.
    operator const SVector3*() const { return mVector ? &*mVector : nullptr; }

private:
    std::optional<SVector3> mVector;
};

// The camera axes form the columns, which makes the upper part the inverse of the camera's own
// rotation; the last row then brings the eye to the origin. `up` need not be perpendicular to the
// depth axis, since y is worked out afresh, but it must not be parallel to it, or up ^ z has no
// direction.
SMatrix View(const MVector3& eye, const MVector3& depthAxis, const MVector3& up) {
    const MVector3 z = Normalized(depthAxis), x = Normalized(up ^ z), y = z ^ x;
    return Affine({x.x, y.x, z.x}, {x.y, y.y, z.y}, {x.z, y.z, z.z}, {-(x | eye), -(y | eye), -(z | eye)});
}

/// The sign of z in front of the camera.
constexpr float kLeftHanded = 1, kRightHanded = -1;

// w becomes hand * z, the positive distance in front of the camera, and dividing by it shrinks
// what is far. Depth runs from 0 at zn to 1 at zf: with hand 1, zn 1 and zf 3 the two depth
// entries are 1.5 and -1.5, so z = 1 gives 0 / 1 and z = 3 gives 3 / 3. zn and zf are positive
// distances for either hand and must differ.
SMatrix Perspective(float hand, SVector2 scale, SVector2 shift, float zn, float zf) {
    return FromRows({scale.x, 0, 0, 0}, {0, scale.y, 0, 0}, {shift.x, shift.y, hand * zf / (zf - zn), hand},
                    {0, 0, zn * zf / (zn - zf), 0});
}

SMatrix PerspectiveFov(float hand, float fovY, float aspect, float zn, float zf) {
    // The cotangent of half the angle: 90 degrees gives 1, so at distance 1 the view reaches up to
    // y = 1. An aspect of 2 halves the x scale and so doubles the visible width.
    const float yScale = 1 / std::tan(fovY / 2);
    return Perspective(hand, {yScale / aspect, yScale}, {}, zn, zf);
}

SMatrix PerspectiveOffCenter(float hand, float l, float r, float b, float t, float zn, float zf) {
    // The shift is multiplied by z and later divided by w = hand * z, so the factor `hand` cancels
    // out. Left-handed with l = 0, r = 2 and zn = 1, the scale is 1 and the shift -1: at z = 1 the
    // edges 0 and 2 land on -1 and 1.
    return Perspective(hand, {2 * zn / (r - l), 2 * zn / (t - b)},
                       {-hand * (l + r) / (r - l), -hand * (t + b) / (t - b)}, zn, zf);
}

// w stays 1, so distance does not change the size. Depth is 0 at zn and 1 at zf; its offset is the
// same for both hands because hand * z is already a positive distance.
SMatrix Ortho(float hand, SVector2 size, SVector2 shift, float zn, float zf) {
    return Affine({2 / size.x, 0, 0}, {0, 2 / size.y, 0}, {0, 0, hand / (zf - zn)}, {shift.x, shift.y, zn / (zn - zf)});
}

// This shift is added as a translation, not multiplied by z, so it needs no `hand`. With l = 0 and
// r = 4 the scale is 0.5 and the shift -1, which takes 0 and 4 to -1 and 1.
SMatrix OrthoOffCenter(float hand, float l, float r, float b, float t, float zn, float zf) {
    return Ortho(hand, {r - l, t - b}, {-(l + r) / (r - l), -(t + b) / (t - b)}, zn, zf);
}

/// diagonal * I - (the column `plane`) x (the row `along`): the shape of both a shadow and a reflection.
SMatrix ShiftByPlaneDistance(float diagonal, const SVector4& plane, const SVector4& along) {
    // A point p comes out as diagonal * p - (p . plane) * along, so it is displaced in proportion
    // to its signed distance from the plane.
    SMatrix result =
        FromRows(Scaled(along, -plane.x), Scaled(along, -plane.y), Scaled(along, -plane.z), Scaled(along, -plane.w));
    for (int i = 0; i < 4; ++i) result.m[i][i] += diagonal;
    return result;
}

}  // namespace

// ---- Algebra

SMatrix* MMathMatrixZero(SMatrix* out) {
    return Store(out, {});
}

SMatrix* MMathMatrixIdentity(SMatrix* out) {
    return Store<SMatrix>(out, MMatrix::Identity);
}

SMatrix* MMathMatrixMultiplyTranspose(SMatrix* out, const SMatrix* a, const SMatrix* b) {
    // The product is transposed in place, which works because the transpose is assembled in a
    // matrix of its own before being stored.
    return MMathMatrixTranspose(out, MMathMatrixMultiply(out, a, b));
}

SMatrix* MMathMatrixTranspose(SMatrix* out, const SMatrix* m) {
    SMatrix transposed;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) transposed.m[row][column] = m->m[column][row];
    }
    return Store(out, transposed);
}

float MMathMatrixDeterminant(const SMatrix* m) {
    return Dot(Row(*m, 0), Cofactors(*m, 1, 2, 3));
}

// `determinant` is optional and is written before the test, so a null return still reports 0, with
// `out` left unchanged. The test is for exactly 0: a tiny determinant still yields an inverse,
// with large entries. `out` may be `m` itself, as it is written last.
SMatrix* MMathMatrixInverse(SMatrix* out, float* determinant, const SMatrix* m) {
    const SVector4 firstCofactors = Cofactors(*m, 1, 2, 3);
    const float det = Dot(Row(*m, 0), firstCofactors);
    if (determinant) *determinant = det;
    if (det == 0) return nullptr;
    // Rows 1 and 3 need the opposite sign from what Cofactors returns, and dividing by -det
    // supplies it.
    const SMatrix cofactors = FromRows(Divided(firstCofactors, det), Divided(Cofactors(*m, 0, 2, 3), -det),
                                       Divided(Cofactors(*m, 0, 1, 3), det), Divided(Cofactors(*m, 0, 1, 2), -det));
    return MMathMatrixTranspose(out, &cofactors);
}

// ---- Transforms

SMatrix* MMathMatrixScaling(SMatrix* out, float x, float y, float z) {
    return Store(out, Affine({x, 0, 0}, {0, y, 0}, {0, 0, z}));
}

SMatrix* MMathMatrixTranslation(SMatrix* out, float x, float y, float z) {
    return Store(out, Affine({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {x, y, z}));
}

// A positive angle turns +y towards +z.
SMatrix* MMathMatrixRotationX(SMatrix* out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return Store(out, Affine({1, 0, 0}, {0, c, s}, {0, -s, c}));
}

// A positive angle turns +z towards +x, which is why the negative sine stands in the first row
// here.
SMatrix* MMathMatrixRotationY(SMatrix* out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return Store(out, Affine({c, 0, -s}, {0, 1, 0}, {s, 0, c}));
}

SMatrix* MMathMatrixRotationZ(SMatrix* out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return Store(out, Affine({c, s, 0}, {-s, c, 0}, {0, 0, 1}));
}

// With the axis (0, 0, 1) this reduces to MMathMatrixRotationZ. The axis is normalised first, so
// its length does not matter as long as it is not zero.
SMatrix* MMathMatrixRotationAxis(SMatrix* out, const SVector3* axis, float angle) {
    const auto [x, y, z] = Normalized(*axis);
    const float c = std::cos(angle), s = std::sin(angle), k = 1 - c;
    return Store(out, Affine({c + k * x * x, k * x * y + s * z, k * x * z - s * y},
                             {k * x * y - s * z, c + k * y * y, k * y * z + s * x},
                             {k * x * z + s * y, k * y * z - s * x, c + k * z * z}));
}

// Needs a unit q; another length would mix scaling into the rotation. q and -q give the same
// matrix, since components occur only in products of two.
SMatrix* MMathMatrixRotationQuaternion(SMatrix* out, const SVector4* q) {
    const auto [x, y, z, w] = *q;
    return Store(out, Affine({1 - 2 * y * y - 2 * z * z, 2 * x * y + 2 * w * z, 2 * x * z - 2 * w * y},
                             {2 * x * y - 2 * w * z, 1 - 2 * x * x - 2 * z * z, 2 * y * z + 2 * w * x},
                             {2 * x * z + 2 * w * y, 2 * y * z - 2 * w * x, 1 - 2 * x * x - 2 * y * y}));
}

// The written-out product of roll about Z, then pitch about X, then yaw about Y. With yaw and
// pitch 0 just the roll matrix remains.
SMatrix* MMathMatrixRotationYawPitchRoll(SMatrix* out, float yaw, float pitch, float roll) {
    const float cy = std::cos(yaw), cp = std::cos(pitch), cr = std::cos(roll);
    const float sy = std::sin(yaw), sp = std::sin(pitch), sr = std::sin(roll);
    return Store(out, Affine({cr * cy + sr * sp * sy, sr * cp, sr * sp * cy - cr * sy},
                             {cr * sp * sy - sr * cy, cr * cp, sr * sy + cr * sp * cy}, {cp * sy, -sp, cp * cy}));
}

// A null argument leaves out its step. The quaternions must have unit length.
SMatrix* MMathMatrixTransformation(SMatrix* out, const SVector3* scalingCentre, const SVector4* scalingRotation,
                                   const SVector3* scaling, const SVector3* rotationCentre, const SVector4* rotation,
                                   const SVector3* translation) {
    return Store(out, Transformation(scalingCentre, scalingRotation, scaling, rotationCentre, rotation, translation));
}

SMatrix* MMathMatrixTransformation2D(SMatrix* out, const SVector2* scalingCentre, float scalingRotation,
                                     const SVector2* scaling, const SVector2* rotationCentre, float rotation,
                                     const SVector2* translation) {
    return Store(out, Transformation(Lifted(scalingCentre), scalingRotation, Lifted(scaling, 1), Lifted(rotationCentre),
                                     rotation, Lifted(translation)));
}

SMatrix* MMathMatrixAffineTransformation(SMatrix* out, float scaling, const SVector3* rotationCentre,
                                         const SVector4* rotation, const SVector3* translation) {
    const SVector3 factors{scaling, scaling, scaling};
    // A scaling of 0 counts as no scaling, like 1, not as a collapse to a point. Scaling is about
    // the origin even when a rotation centre is given.
    return MMathMatrixTransformation(out, nullptr, nullptr, scaling == 0 ? nullptr : &factors, rotationCentre, rotation,
                                     translation);
}

SMatrix* MMathMatrixAffineTransformation2D(SMatrix* out, float scaling, const SVector2* rotationCentre, float rotation,
                                           const SVector2* translation) {
    const SVector2 factors{scaling, scaling};
    return MMathMatrixTransformation2D(out, nullptr, 0, scaling == 0 ? nullptr : &factors, rotationCentre, rotation,
                                       translation);
}

// Each point slides along its line to the light until it meets the plane, and the result needs a
// divide by w. A light with w = 0 is a direction and casts parallel shadows.
SMatrix* MMathMatrixShadow(SMatrix* out, const SVector4* light, const SVector4* plane) {
    SVector4 unit;
    MMathPlaneNormalize(&unit, plane);
    return Store(out, ShiftByPlaneDistance(Dot(unit, *light), unit, *light));
}

// Moves a point by twice its distance from the plane, against the normal. The plane is normalised
// first because its length enters both the distance and the direction. For the plane (0, 1, 0,
// -1), y = 3 is 2 away and goes to 3 - 4 = -1.
SMatrix* MMathMatrixReflect(SMatrix* out, const SVector4* plane) {
    MVector4 unit;
    MMathPlaneNormalize(&unit, plane);
    return Store(out, ShiftByPlaneDistance(1, unit, MVector4(unit.XYZ() * 2, 0)));
}

// ---- Views and projections

SMatrix* MMathMatrixLookAtRH(SMatrix* out, const SVector3* eye, const SVector3* at, const SVector3* up) {
    // The depth axis points from the target back to the eye, so what the camera sees has negative
    // z.
    return Store(out, View(*eye, MVector3(*eye) - *at, *up));
}

SMatrix* MMathMatrixLookAtLH(SMatrix* out, const SVector3* eye, const SVector3* at, const SVector3* up) {
    return Store(out, View(*eye, MVector3(*at) - *eye, *up));
}

SMatrix* MMathMatrixPerspectiveRH(SMatrix* out, float width, float height, float zn, float zf) {
    // Width and height are measured on the near plane, hence the factor zn.
    return Store(out, Perspective(kRightHanded, {2 * zn / width, 2 * zn / height}, {}, zn, zf));
}

SMatrix* MMathMatrixPerspectiveLH(SMatrix* out, float width, float height, float zn, float zf) {
    return Store(out, Perspective(kLeftHanded, {2 * zn / width, 2 * zn / height}, {}, zn, zf));
}

SMatrix* MMathMatrixPerspectiveFovRH(SMatrix* out, float fovY, float aspect, float zn, float zf) {
    *out = PerspectiveFov(kRightHanded, fovY, aspect, zn, zf);
    // These two entries replace the 0 to 1 depth of Perspective by one from -1 to 1. With zn = 1
    // and zf = 3 they are -2 and -3: z = -1 gives (2 - 3) / 1 = -1, and z = -3 gives (6 - 3) / 3 =
    // 1. Depths from the left-handed counterpart are therefore not comparable with these.
    out->m[2][2] = (zn + zf) / (zn - zf);
    out->m[3][2] = 2 * zn * zf / (zn - zf);
    return out;
}

SMatrix* MMathMatrixPerspectiveFovLH(SMatrix* out, float fovY, float aspect, float zn, float zf) {
    return Store(out, PerspectiveFov(kLeftHanded, fovY, aspect, zn, zf));
}

SMatrix* MMathMatrixPerspectiveOffCenterRH(SMatrix* out, float l, float r, float b, float t, float zn, float zf) {
    return Store(out, PerspectiveOffCenter(kRightHanded, l, r, b, t, zn, zf));
}

SMatrix* MMathMatrixPerspectiveOffCenterLH(SMatrix* out, float l, float r, float b, float t, float zn, float zf) {
    return Store(out, PerspectiveOffCenter(kLeftHanded, l, r, b, t, zn, zf));
}

SMatrix* MMathMatrixOrthoRH(SMatrix* out, float width, float height, float zn, float zf) {
    return Store(out, Ortho(kRightHanded, {width, height}, {}, zn, zf));
}

SMatrix* MMathMatrixOrthoLH(SMatrix* out, float width, float height, float zn, float zf) {
    return Store(out, Ortho(kLeftHanded, {width, height}, {}, zn, zf));
}

SMatrix* MMathMatrixOrthoOffCenterRH(SMatrix* out, float l, float r, float b, float t, float zn, float zf) {
    return Store(out, OrthoOffCenter(kRightHanded, l, r, b, t, zn, zf));
}

SMatrix* MMathMatrixOrthoOffCenterLH(SMatrix* out, float l, float r, float b, float t, float zn, float zf) {
    return Store(out, OrthoOffCenter(kLeftHanded, l, r, b, t, zn, zf));
}

}  // namespace Fennibar
