#pragma once

#include "base/math/MQuaternion.h"
#include "base/math/MVector3.h"

namespace Fennibar {

class MPlane;

/// A transform of row vectors (v' = v x M), stored as m[row][column]; the identity when constructed.
class MMatrix : public SMatrix {
public:
    static const MMatrix Identity;

    constexpr MMatrix() : SMatrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}} {}
    constexpr MMatrix(const SMatrix& elements) : SMatrix(elements) {}

    bool operator==(const MMatrix& other) const;

    /// The 16 elements row by row, as a shader takes them.
    const float* Data() const { return &m[0][0]; }

    /// (x, y, z, 1) x this.
    MVector4 TransformPoint3(const MVector3& point) const;
    /// (x, y, z, 0) x this.
    MVector4 TransformNormal(const MVector3& direction) const;
    /// The inverse, or the identity when there is none.
    MMatrix InverseSafe() const;
};

inline constexpr MMatrix MMatrix::Identity{};

/// Transfers the 16 elements, row by row, in the stream's direction.
MStream& operator<<(MStream& stream, MMatrix& matrix);

// The engine's calls into the MMath library, which describes them. An output may be one of the inputs.

void MatrixIdentity(MMatrix& out);
/// out = a x b, which applies a first.
void MatrixMultiply(MMatrix& out, const MMatrix& a, const MMatrix& b);
/// False, with out untouched, when m has no inverse.
bool MatrixInverse(MMatrix& out, const MMatrix& m);
void MatrixTranslation(MMatrix& out, float x, float y, float z);
/// A zero axis stands for the Y axis.
void MatrixRotationAxis(MMatrix& out, MVector3 axis, float angle);
void MatrixRotationYawPitchRoll(MMatrix& out, float yaw, float pitch, float roll);
void MatrixRotationQuaternion(const MQuaternion& q, MMatrix& out);
void Reflect(MMatrix& out, const MPlane& plane);

void MatrixTransformVector4(MVector4& out, const MVector4& v, const MMatrix& m);
void Vec3TransformNormal(MVector3& out, const MVector3& v, const MMatrix& m);
void Vec3TransformCoord(MVector3& out, const MVector3& v, const MMatrix& m);

/// Depth runs from -1 to 1; in all the other projections from 0 to 1.
void MatrixPerspectiveFovRH(MMatrix& out, float fovY, float aspect, float zn, float zf);
void MatrixPerspectiveFovLH(MMatrix& out, float fovY, float aspect, float zn, float zf);
void MatrixOrthoLH(MMatrix& out, float width, float height, float zn, float zf);
void MatrixOrthoRH(MMatrix& out, float width, float height, float zn, float zf);
void MatrixOrthoOffsetLH(MMatrix& out, float l, float r, float b, float t, float zn, float zf);
void MatrixLookAtRH(MMatrix& out, const MVector3& eye, const MVector3& at, const MVector3& up);
void MatrixLookAtLH(MMatrix& out, const MVector3& eye, const MVector3& at, const MVector3& up);

/// Takes an affine matrix without shear or zero scale apart. Only the upper 3 x 3 of `rotation` is written.
void DecompMatrix(const MMatrix& m, MVector3& translation, MVector3& scale, MMatrix& rotation);
/// Does nothing, like MMathMatrixDecompose.
void DecompMatrixQuat(const MMatrix& m, MVector3& translation, MVector3& scale, MVector4& rotation);
/// Given an identity `out`, makes it scale, then rotate, then translate.
void MakeTransformMatrix(const MVector3& scale, const MMatrix& rotation, const MVector3& translation, MMatrix& out);

/// Does nothing, like MMathSHEvalDirectionalLight.
void SHEvalDirectionalLight(unsigned order, const MVector3& direction, float r, float g, float b, float* outR,
                            float* outG, float* outB);

}  // namespace Fennibar
