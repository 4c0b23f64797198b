#pragma once

#include "base/math/MathTypes.h"

// The procedural maths library, in single precision. Unless stated, a function writes its result through its first
// pointer and returns that pointer; the output may be one of the inputs. Nothing guards against a zero length or
// divisor unless its comment says so.
//
// The array forms step through their arrays by byte strides, each cut down to a whole number of elements.
namespace Fennibar {

// ---- 2-vectors

SVector2* MMathVec2Normalize(SVector2* out, const SVector2* v);
SVector2* MMathVec2Hermite(SVector2* out, const SVector2* p1, const SVector2* t1, const SVector2* p2,
                           const SVector2* t2, float s);
SVector2* MMathVec2CatmullRom(SVector2* out, const SVector2* p0, const SVector2* p1, const SVector2* p2,
                              const SVector2* p3, float s);
/// p1 + f (p2 - p1) + g (p3 - p1).
SVector2* MMathVec2BaryCentric(SVector2* out, const SVector2* p1, const SVector2* p2, const SVector2* p3, float f,
                               float g);
/// (x, y, 0, 1) x m.
SVector4* MMathVec2Transform(SVector4* out, const SVector2* v, const SMatrix* m);
/// (x, y, 0, 1) x m, divided by its w.
SVector2* MMathVec2TransformCoord(SVector2* out, const SVector2* v, const SMatrix* m);
/// (x, y, 0, 0) x m.
SVector2* MMathVec2TransformNormal(SVector2* out, const SVector2* v, const SMatrix* m);
SVector4* MMathVec2TransformArray(SVector4* out, unsigned outStride, const SVector2* in, unsigned inStride,
                                  const SMatrix* m, unsigned count);
SVector2* MMathVec2TransformCoordArray(SVector2* out, unsigned outStride, const SVector2* in, unsigned inStride,
                                       const SMatrix* m, unsigned count);
SVector2* MMathVec2TransformNormalArray(SVector2* out, unsigned outStride, const SVector2* in, unsigned inStride,
                                        const SMatrix* m, unsigned count);

// ---- 3-vectors

float MMathVec3Dot(const SVector3* u, const SVector3* v);
SVector3* MMathVec3Cross(SVector3* out, const SVector3* u, const SVector3* v);
SVector3* MMathVec3Subtract(SVector3* out, const SVector3* u, const SVector3* v);
SVector3* MMathVec3Normalize(SVector3* out, const SVector3* v);
SVector3* MMathVec3Hermite(SVector3* out, const SVector3* p1, const SVector3* t1, const SVector3* p2,
                           const SVector3* t2, float s);
SVector3* MMathVec3CatmullRom(SVector3* out, const SVector3* p0, const SVector3* p1, const SVector3* p2,
                              const SVector3* p3, float s);
SVector3* MMathVec3BaryCentric(SVector3* out, const SVector3* p1, const SVector3* p2, const SVector3* p3, float f,
                               float g);
/// (x, y, z, 1) x m.
SVector4* MMathVec3Transform(SVector4* out, const SVector3* v, const SMatrix* m);
/// (x, y, z, 1) x m, divided by its w.
SVector3* MMathVec3TransformCoord(SVector3* out, const SVector3* v, const SMatrix* m);
/// (x, y, z, 0) x m: the translation has no effect.
SVector3* MMathVec3TransformNormal(SVector3* out, const SVector3* v, const SMatrix* m);
/// From object space to viewport pixels (y down) and depth.
SVector3* MMathVec3Project(SVector3* out, const SVector3* v, const SViewport* viewport, const SMatrix* projection,
                           const SMatrix* view, const SMatrix* world);
/// The reverse of MMathVec3Project. When the three matrices have no inverse, world x view stands in for it.
SVector3* MMathVec3Unproject(SVector3* out, const SVector3* v, const SViewport* viewport, const SMatrix* projection,
                             const SMatrix* view, const SMatrix* world);
SVector4* MMathVec3TransformArray(SVector4* out, unsigned outStride, const SVector3* in, unsigned inStride,
                                  const SMatrix* m, unsigned count);
SVector3* MMathVec3TransformCoordArray(SVector3* out, unsigned outStride, const SVector3* in, unsigned inStride,
                                       const SMatrix* m, unsigned count);
SVector3* MMathVec3TransformNormalArray(SVector3* out, unsigned outStride, const SVector3* in, unsigned inStride,
                                        const SMatrix* m, unsigned count);
SVector3* MMathVec3ProjectArray(SVector3* out, unsigned outStride, const SVector3* in, unsigned inStride,
                                const SViewport* viewport, const SMatrix* projection, const SMatrix* view,
                                const SMatrix* world, unsigned count);
SVector3* MMathVec3UnprojectArray(SVector3* out, unsigned outStride, const SVector3* in, unsigned inStride,
                                  const SViewport* viewport, const SMatrix* projection, const SMatrix* view,
                                  const SMatrix* world, unsigned count);

// ---- 4-vectors

/// The vector perpendicular to all three.
SVector4* MMathVec4Cross(SVector4* out, const SVector4* u, const SVector4* v, const SVector4* w);
SVector4* MMathVec4Normalize(SVector4* out, const SVector4* v);
SVector4* MMathVec4Hermite(SVector4* out, const SVector4* p1, const SVector4* t1, const SVector4* p2,
                           const SVector4* t2, float s);
SVector4* MMathVec4CatmullRom(SVector4* out, const SVector4* p0, const SVector4* p1, const SVector4* p2,
                              const SVector4* p3, float s);
SVector4* MMathVec4BaryCentric(SVector4* out, const SVector4* p1, const SVector4* p2, const SVector4* p3, float f,
                               float g);
/// v x m, with NEON where the processor has it.
SVector4* MMathVec4Transform(SVector4* out, const SVector4* v, const SMatrix* m);
SVector4* MMathVec4TransformArray(SVector4* out, unsigned outStride, const SVector4* in, unsigned inStride,
                                  const SMatrix* m, unsigned count);

// ---- Matrices

SMatrix* MMathMatrixZero(SMatrix* out);
SMatrix* MMathMatrixIdentity(SMatrix* out);
/// a x b, which applies a first; with NEON where the processor has it.
SMatrix* MMathMatrixMultiply(SMatrix* out, const SMatrix* a, const SMatrix* b);
/// The same product, always by plain code.
SMatrix* MMathMatrixMultiplyC(SMatrix* out, const SMatrix* a, const SMatrix* b);
SMatrix* MMathMatrixMultiplyTranspose(SMatrix* out, const SMatrix* a, const SMatrix* b);
SMatrix* MMathMatrixTranspose(SMatrix* out, const SMatrix* m);
float MMathMatrixDeterminant(const SMatrix* m);
/// Null, with out untouched, when the determinant is exactly 0. `determinant` may be null.
SMatrix* MMathMatrixInverse(SMatrix* out, float* determinant, const SMatrix* m);
/// Does nothing and returns 0; DecompMatrix takes a matrix apart.
inline int MMathMatrixDecompose(SVector3* /*scale*/, SVector4* /*rotation*/, SVector3* /*translation*/,
                                const SMatrix* /*m*/) {
    return 0;
}

SMatrix* MMathMatrixScaling(SMatrix* out, float x, float y, float z);
SMatrix* MMathMatrixTranslation(SMatrix* out, float x, float y, float z);
SMatrix* MMathMatrixRotationX(SMatrix* out, float angle);
SMatrix* MMathMatrixRotationY(SMatrix* out, float angle);
SMatrix* MMathMatrixRotationZ(SMatrix* out, float angle);
SMatrix* MMathMatrixRotationAxis(SMatrix* out, const SVector3* axis, float angle);
SMatrix* MMathMatrixRotationQuaternion(SMatrix* out, const SVector4* q);
/// Roll about Z, then pitch about X, then yaw about Y.
SMatrix* MMathMatrixRotationYawPitchRoll(SMatrix* out, float yaw, float pitch, float roll);

/// Scaling about a centre along rotated axes, then rotation about a centre, then translation. A null argument drops
/// its step.
SMatrix* MMathMatrixTransformation(SMatrix* out, const SVector3* scalingCentre, const SVector4* scalingRotation,
                                   const SVector3* scaling, const SVector3* rotationCentre, const SVector4* rotation,
                                   const SVector3* translation);
SMatrix* MMathMatrixTransformation2D(SMatrix* out, const SVector2* scalingCentre, float scalingRotation,
                                     const SVector2* scaling, const SVector2* rotationCentre, float rotation,
                                     const SVector2* translation);
/// Uniform scaling (0 means none), rotation about a centre, translation. A null argument drops its step.
SMatrix* MMathMatrixAffineTransformation(SMatrix* out, float scaling, const SVector3* rotationCentre,
                                         const SVector4* rotation, const SVector3* translation);
SMatrix* MMathMatrixAffineTransformation2D(SMatrix* out, float scaling, const SVector2* rotationCentre, float rotation,
                                           const SVector2* translation);
/// Flattens geometry onto a plane; the light's w is 0 for a direction and 1 for a point.
SMatrix* MMathMatrixShadow(SMatrix* out, const SVector4* light, const SVector4* plane);
SMatrix* MMathMatrixReflect(SMatrix* out, const SVector4* plane);

// ---- Views and projections. Depth runs from 0 at the near plane to 1 at the far plane, except where stated.

SMatrix* MMathMatrixLookAtRH(SMatrix* out, const SVector3* eye, const SVector3* at, const SVector3* up);
SMatrix* MMathMatrixLookAtLH(SMatrix* out, const SVector3* eye, const SVector3* at, const SVector3* up);
SMatrix* MMathMatrixPerspectiveRH(SMatrix* out, float width, float height, float zn, float zf);
SMatrix* MMathMatrixPerspectiveLH(SMatrix* out, float width, float height, float zn, float zf);
/// The one projection whose depth runs from -1 to 1.
SMatrix* MMathMatrixPerspectiveFovRH(SMatrix* out, float fovY, float aspect, float zn, float zf);
SMatrix* MMathMatrixPerspectiveFovLH(SMatrix* out, float fovY, float aspect, float zn, float zf);
SMatrix* MMathMatrixPerspectiveOffCenterRH(SMatrix* out, float l, float r, float b, float t, float zn, float zf);
SMatrix* MMathMatrixPerspectiveOffCenterLH(SMatrix* out, float l, float r, float b, float t, float zn, float zf);
SMatrix* MMathMatrixOrthoRH(SMatrix* out, float width, float height, float zn, float zf);
SMatrix* MMathMatrixOrthoLH(SMatrix* out, float width, float height, float zn, float zf);
SMatrix* MMathMatrixOrthoOffCenterRH(SMatrix* out, float l, float r, float b, float t, float zn, float zf);
SMatrix* MMathMatrixOrthoOffCenterLH(SMatrix* out, float l, float r, float b, float t, float zn, float zf);

// ---- Quaternions

float MMathQuaternionLengthSq(const SVector4* q);
/// The axis is (x, y, z) as it stands, not normalised. Either output may be null.
void MMathQuaternionToAxisAngle(const SVector4* q, SVector3* axis, float* angle);
SVector4* MMathQuaternionRotationMatrix(SVector4* out, const SMatrix* m);
SVector4* MMathQuaternionRotationAxis(SVector4* out, const SVector3* axis, float angle);
SVector4* MMathQuaternionRotationYawPitchRoll(SVector4* out, float yaw, float pitch, float roll);
/// The rotation q1 followed by q2.
SVector4* MMathQuaternionMultiply(SVector4* out, const SVector4* q1, const SVector4* q2);
SVector4* MMathQuaternionNormalize(SVector4* out, const SVector4* q);
SVector4* MMathQuaternionInverse(SVector4* out, const SVector4* q);
/// Of a unit quaternion other than the identity.
SVector4* MMathQuaternionLn(SVector4* out, const SVector4* q);
/// Of a pure quaternion other than zero.
SVector4* MMathQuaternionExp(SVector4* out, const SVector4* q);
/// Along the shorter arc; the result is not normalised.
SVector4* MMathQuaternionSlerp(SVector4* out, const SVector4* q1, const SVector4* q2, float t);
SVector4* MMathQuaternionSquad(SVector4* out, const SVector4* q1, const SVector4* a, const SVector4* b,
                               const SVector4* c, float t);
/// The control points for MMathQuaternionSquad between q1 and q2. Returns outA.
SVector4* MMathQuaternionSquadSetup(SVector4* outA, SVector4* outB, SVector4* outC, const SVector4* q0,
                                    const SVector4* q1, const SVector4* q2, const SVector4* q3);
SVector4* MMathQuaternionBaryCentric(SVector4* out, const SVector4* q1, const SVector4* q2, const SVector4* q3, float f,
                                     float g);

// ---- Planes

SVector4* MMathPlaneNormalize(SVector4* out, const SVector4* plane);
/// Where the line through p1 and p2 meets the plane; null when they are parallel.
SVector3* MMathPlaneIntersectLine(SVector3* out, const SVector4* plane, const SVector3* p1, const SVector3* p2);
SVector4* MMathPlaneFromPointNormal(SVector4* out, const SVector3* point, const SVector3* normal);
SVector4* MMathPlaneFromPoints(SVector4* out, const SVector3* p1, const SVector3* p2, const SVector3* p3);
/// m is the inverse transpose of the transform of points.
SVector4* MMathPlaneTransform(SVector4* out, const SVector4* plane, const SMatrix* m);
SVector4* MMathPlaneTransformArray(SVector4* out, unsigned outStride, const SVector4* in, unsigned inStride,
                                   const SMatrix* m, unsigned count);

// ---- Colours and optics

/// 0 gives grey, 1 the colour itself. Alpha is copied.
SColor* MMathColorAdjustSaturation(SColor* out, const SColor* color, float saturation);
/// 0 gives mid grey, 1 the colour itself. Alpha is copied.
SColor* MMathColorAdjustContrast(SColor* out, const SColor* color, float contrast);
/// The reflected share of unpolarised light.
float MMathFresnelTerm(float cosIncidence, float refractionIndex);

// ---- Spherical harmonics are not supported: these write nothing and return 0 or null.

inline float* MMathSHEvalDirection(float*, unsigned /*order*/, const SVector3* /*direction*/) {
    return nullptr;
}
inline float* MMathSHRotate(float*, unsigned /*order*/, const SMatrix*, const float*) {
    return nullptr;
}
inline float* MMathSHRotateZ(float*, unsigned /*order*/, float /*angle*/, const float*) {
    return nullptr;
}
inline float* MMathSHAdd(float*, unsigned /*order*/, const float*, const float*) {
    return nullptr;
}
inline float* MMathSHScale(float*, unsigned /*order*/, const float*, float /*scale*/) {
    return nullptr;
}
inline float MMathSHDot(unsigned /*order*/, const float*, const float*) {
    return 0;
}
inline float* MMathSHMultiply2(float*, const float*, const float*) {
    return nullptr;
}
inline float* MMathSHMultiply3(float*, const float*, const float*) {
    return nullptr;
}
inline float* MMathSHMultiply4(float*, const float*, const float*) {
    return nullptr;
}
inline float* MMathSHMultiply5(float*, const float*, const float*) {
    return nullptr;
}
inline float* MMathSHMultiply6(float*, const float*, const float*) {
    return nullptr;
}
inline int MMathSHEvalDirectionalLight(unsigned /*order*/, const SVector3* /*direction*/, float /*r*/, float /*g*/,
                                       float /*b*/, float*, float*, float*) {
    return 0;
}
inline int MMathSHEvalSphericalLight(unsigned /*order*/, const SVector3* /*position*/, float /*radius*/, float /*r*/,
                                     float /*g*/, float /*b*/, float*, float*, float*) {
    return 0;
}
inline int MMathSHEvalConeLight(unsigned /*order*/, const SVector3* /*direction*/, float /*radius*/, float /*r*/,
                                float /*g*/, float /*b*/, float*, float*, float*) {
    return 0;
}
inline int MMathSHEvalHemisphereLight(unsigned /*order*/, const SVector3* /*direction*/, SColor /*top*/,
                                      SColor /*bottom*/, float*, float*, float*) {
    return 0;
}

}  // namespace Fennibar
