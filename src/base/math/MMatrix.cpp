/*
 * Carries out the engine's matrix work, mostly by handing pointers to the MMath library, and adds
 * exact comparison, streaming, and the taking apart and building of scale, rotation and
 * translation. Vectors are rows, so rows 0 to 2 of an affine matrix hold the images of the x, y
 * and z axes and row 3 holds the translation. DecompMatrix and MakeTransformMatrix take opposite
 * routes through those rows.
 */
#include "base/math/MMatrix.h"

#include "base/geometry/Primitives.h"
#include "base/math/Components.h"
#include "base/math/MMath.h"
#include "base/stream/MStream.h"

namespace Fennibar {
namespace {

constexpr int kTranslationRow = 3;

MVector3 Row3(const MMatrix& matrix, int row) {
    return MVector4(Components::Row(matrix, row)).XYZ();
}

// Column 3 is left alone, so the rows of a matrix that began as the identity keep their 0 or 1
// there.
void SetRow3(MMatrix& matrix, int row, const MVector3& v) {
    for (int column = 0; column < 3; ++column) matrix.m[row][column] = v[column];
}

}  // namespace

bool MMatrix::operator==(const MMatrix& other) const {
    // Besides saving the loop, this makes a matrix that holds a NaN equal to itself, though not to
    // a copy of itself: the rows compare as floats, without tolerance.
    if (this == &other) return true;
    for (int row = 0; row < 4; ++row) {
        if (Components::Row(*this, row) != Components::Row(other, row)) return false;
    }
    return true;
}

MVector4 MMatrix::TransformPoint3(const MVector3& point) const {
    MVector4 v(point, 1);
    // v can be input and output at once because the product is complete before it is stored.
    return *MMathVec4Transform(&v, &v, this);
}

MVector4 MMatrix::TransformNormal(const MVector3& direction) const {
    // A w of 0 cancels row 3, so the translation has no effect. Scale does, and the result is not
    // normalised.
    MVector4 v(direction, 0);
    return *MMathVec4Transform(&v, &v, this);
}

MMatrix MMatrix::InverseSafe() const {
    // Starts as the identity and stays so when MatrixInverse fails, which is why the answer of
    // that call can be ignored.
    MMatrix inverse;
    MatrixInverse(inverse, *this);
    return inverse;
}

MStream& operator<<(MStream& stream, MMatrix& matrix) {
    for (auto& row : matrix.m) {
        for (float& element : row) stream << element;
    }
    return stream;
}

void MatrixIdentity(MMatrix& out) {
    out = MMatrix::Identity;
}

void MatrixMultiply(MMatrix& out, const MMatrix& a, const MMatrix& b) {
    MMathMatrixMultiply(&out, &a, &b);
}

bool MatrixInverse(MMatrix& out, const MMatrix& m) {
    // A null result is the library's sign of failure; the determinant is not asked for.
    return MMathMatrixInverse(&out, nullptr, &m) != nullptr;
}

void MatrixTranslation(MMatrix& out, float x, float y, float z) {
    MMathMatrixTranslation(&out, x, y, z);
}

void MatrixRotationAxis(MMatrix& out, MVector3 axis, float angle) {
    // Only an axis of exactly zero is replaced; a tiny one is passed on as it is.
    MMathMatrixRotationAxis(&out, axis == MVector3() ? &MVector3::UNIT_Y : &axis, angle);
}

void MatrixRotationYawPitchRoll(MMatrix& out, float yaw, float pitch, float roll) {
    MMathMatrixRotationYawPitchRoll(&out, yaw, pitch, roll);
}

void MatrixRotationQuaternion(const MQuaternion& q, MMatrix& out) {
    q.ToMatrix(out);
}

void Reflect(MMatrix& out, const MPlane& plane) {
    const MVector4 coefficients(plane.mNormal, plane.mD);
    MMathMatrixReflect(&out, &coefficients);
}

void MatrixTransformVector4(MVector4& out, const MVector4& v, const MMatrix& m) {
    MMathVec4Transform(&out, &v, &m);
}

void Vec3TransformNormal(MVector3& out, const MVector3& v, const MMatrix& m) {
    MMathVec3TransformNormal(&out, &v, &m);
}

void Vec3TransformCoord(MVector3& out, const MVector3& v, const MMatrix& m) {
    MMathVec3TransformCoord(&out, &v, &m);
}

void MatrixPerspectiveFovRH(MMatrix& out, float fovY, float aspect, float zn, float zf) {
    MMathMatrixPerspectiveFovRH(&out, fovY, aspect, zn, zf);
}

void MatrixPerspectiveFovLH(MMatrix& out, float fovY, float aspect, float zn, float zf) {
    MMathMatrixPerspectiveFovLH(&out, fovY, aspect, zn, zf);
}

void MatrixOrthoLH(MMatrix& out, float width, float height, float zn, float zf) {
    MMathMatrixOrthoLH(&out, width, height, zn, zf);
}

void MatrixOrthoRH(MMatrix& out, float width, float height, float zn, float zf) {
    MMathMatrixOrthoRH(&out, width, height, zn, zf);
}

void MatrixOrthoOffsetLH(MMatrix& out, float l, float r, float b, float t, float zn, float zf) {
    MMathMatrixOrthoOffCenterLH(&out, l, r, b, t, zn, zf);
}

void MatrixLookAtRH(MMatrix& out, const MVector3& eye, const MVector3& at, const MVector3& up) {
    MMathMatrixLookAtRH(&out, &eye, &at, &up);
}

void MatrixLookAtLH(MMatrix& out, const MVector3& eye, const MVector3& at, const MVector3& up) {
    MMathMatrixLookAtLH(&out, &eye, &at, &up);
}

// The length of each of the first three rows is the scale of that axis, and the row divided by it
// is the rotation row: (0, 2, 0) gives scale 2 and (0, 1, 0). Lengths have no sign, so a mirroring
// matrix leaves its reflection in `rotation`.
void DecompMatrix(const MMatrix& m, MVector3& translation, MVector3& scale, MMatrix& rotation) {
    translation = Row3(m, kTranslationRow);
    for (int axis = 0; axis < 3; ++axis) {
        const MVector3 row = Row3(m, axis);
        scale[axis] = row.Size();
        SetRow3(rotation, axis, row / scale[axis]);
    }
}

void DecompMatrixQuat(const MMatrix& m, MVector3& translation, MVector3& scale, MVector4& rotation) {
    MMathMatrixDecompose(&scale, &rotation, &translation, &m);
}

void MakeTransformMatrix(const MVector3& scale, const MMatrix& rotation, const MVector3& translation, MMatrix& out) {
    // Multiplies the diagonal instead of setting it, which is why `out` has to arrive as the
    // identity.
    for (int axis = 0; axis < 3; ++axis) out.m[axis][axis] *= scale[axis];
    MatrixMultiply(out, out, rotation);
    // Set after the product, so the translation is neither scaled nor rotated and replaces
    // whatever row 3 of `rotation` brought in.
    SetRow3(out, kTranslationRow, translation);
}

void SHEvalDirectionalLight(unsigned order, const MVector3& direction, float r, float g, float b, float* outR,
                            float* outG, float* outB) {
    MMathSHEvalDirectionalLight(order, &direction, r, g, b, outR, outG, outB);
}

}  // namespace Fennibar
