/*
 * Gives new particles their start position and velocity for six emitter shapes. Each
 * OnInitParticle draws random numbers, places the particle relative to the emitter's origin and
 * then sets its velocity, for all but the curve a direction times GenVelocity. The ellipsoid, box
 * and cylinder share DirectionByMode, and where outward depends on the position, the position must
 * be set first. Each Serialize passes the base fields and then its own in a fixed order, which is
 * the stored layout.
 */
#include "fx/particles/MParticleEmitters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/log/MAssert.h"
#include "base/math/MMatrix.h"

namespace Fennibar {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Matters for a cylinder particle born on the axis, whose outward vector has no length to
// normalise.
constexpr float kDirectionTolerance = 1e-8f;

// Kind is deduced from the static type of the argument, so each class calls this from its own
// Clone; an inherited Clone would copy only the parent kind.
template <class Kind>
MSafeRefCountPtr<IMParticleEmitter> CopyOf(const Kind& emitter) {
    return MakeSafeRefCounted<Kind>(emitter);
}

/// The direction of the ellipsoid, box and cylinder kinds; `outward` is what mode 2 gives.
MVector3 DirectionByMode(uint32_t mode, const MVector3& direction, float spread, const MVector3& outward) {
    // The mode is a plain number from the emitter's data, so it may match no case: 3, for example,
    // falls through to the assert.
    switch (static_cast<EEmitDirection>(mode)) {
        case EEmitDirection::Random: return _RandomDirection();
        case EEmitDirection::Spread: return _FixeDirectionWithRandomAngle(direction, spread);
        case EEmitDirection::Outward: return outward;
    }
    MAssertFail("unknown particle direction mode %u", mode);
}

MBox CentredBox(float halfX, float halfY, float halfZ) {
    // Takes half extents: 1, 2 and 3 give a box of 2 by 4 by 6.
    return MBox(MVector3(-halfX, -halfY, -halfZ), MVector3(halfX, halfY, halfZ));
}

}  // namespace

// Point.

MStream& MParticlePointEmitter::Serialize(MStream& stream) {
    return IMParticleEmitter::Serialize(stream) << mDirection << mMinAngle << mMaxAngle;
}

MSafeRefCountPtr<IMParticleEmitter> MParticlePointEmitter::Clone() const {
    return CopyOf(*this);
}

void MParticlePointEmitter::OnInitParticle(MParticleAttribute& particle) {
    particle.mPosition = MVector3();
    // With the default angles, 0 to half pi, the directions cover the half space around
    // mDirection.
    const MVector3 direction = _FixeDirectionWithRandomAngle(mDirection, mMinAngle, mMaxAngle);
    particle.mVelocity = direction * GenVelocity();
}

void MParticlePointEmitter::CalcLocalBoundingBox() {
    // The box is moved half the bounding size along the direction but reaches the full size each
    // way. Size 4 and direction (0, 1, 0) give (-4, -2, -4) to (4, 6, 4).
    const MVector3 centre = mDirection * (mBoundingSize / 2);
    const MVector3 half(mBoundingSize, mBoundingSize, mBoundingSize);
    mLocalBoundingBox = MBox(centre - half, centre + half);
}

// Plane.

MStream& MParticlePlaneEmitter::Serialize(MStream& stream) {
    IMParticleEmitter::Serialize(stream) << mWidth << mHeight << mAxisU << mAxisV << mDirection;
    // Neither the births nor the box use these four floats, but they keep their place in the
    // stream after the direction.
    for (float* value : {&mSpareVector.x, &mSpareVector.y, &mSpareVector.z, &mSpareFloat})
        SerializeCarried(stream, *value);
    return stream;
}

MSafeRefCountPtr<IMParticleEmitter> MParticlePlaneEmitter::Clone() const {
    return CopyOf(*this);
}

void MParticlePlaneEmitter::OnInitParticle(MParticleAttribute& particle) {
    // Separate statements fix which draw goes to which axis, as the operands of a sum have no set
    // order. With h1 = 0.25, h2 = -0.5, width 4, height 2 and the default axes, the position is
    // (1, 0, -1).
    const float h1 = _RandomHalf();
    const float h2 = _RandomHalf();
    particle.mPosition = mAxisU * (h1 * mWidth) + mAxisV * (h2 * mHeight);
    particle.mVelocity = mDirection * GenVelocity();
}

void MParticlePlaneEmitter::CalcLocalBoundingBox() {
    // Full extents serve as a half extent here: width 2, height 3 and bounding size 5 give a cube
    // 10 across.
    const float half = std::max({mWidth, mHeight, mBoundingSize});
    MMatrix axes;
    // The rows hold U, the direction and V, in the places of x, y and z. With the default axes
    // this part is the identity and leaves the cube unturned.
    axes.m[0][0] = mAxisU.x, axes.m[0][1] = mAxisU.y, axes.m[0][2] = mAxisU.z;
    axes.m[1][0] = mDirection.x, axes.m[1][1] = mDirection.y, axes.m[1][2] = mDirection.z;
    axes.m[2][0] = mAxisV.x, axes.m[2][1] = mAxisV.y, axes.m[2][2] = mAxisV.z;
    mLocalBoundingBox = CentredBox(half, half, half).GetTransformedBox(axes);
}

// Ellipsoid.

MStream& MParticleEllipsoidEmitter::Serialize(MStream& stream) {
    // The stream order is not the order of the members in the class, so moving a member must not
    // move its place here.
    return IMParticleEmitter::Serialize(stream)
           << mDirectionMode << mRadiusX << mRadiusY << mRadiusZ << mSpreadAngle << mDirection << mOnSurface;
}

MSafeRefCountPtr<IMParticleEmitter> MParticleEllipsoidEmitter::Clone() const {
    return CopyOf(*this);
}

void MParticleEllipsoidEmitter::OnInitParticle(MParticleAttribute& particle) {
    const float h1 = _RandomHalf();
    const float h2 = _RandomHalf();
    if (mOnSurface) {
        // The second angle spans 2 pi squared: files are authored against that spread.
        const float u = h1 * kPi;
        const float w = h2 * 2 * kPi * kPi;
        // u acts as latitude and w as longitude: h1 = 0 lies on the equator in the xy plane, and
        // h1 = 0.5 makes u half pi, the pole at mRadiusZ.
        particle.mPosition = {mRadiusX * std::cos(u) * std::cos(w), mRadiusY * std::cos(u) * std::sin(w),
                              mRadiusZ * std::sin(u)};
    } else {
        const float h3 = _RandomHalf();
        // The axes are drawn independently, so corners outside the ellipsoid occur: three draws of
        // 0.5 give (mRadiusX, mRadiusY, mRadiusZ).
        particle.mPosition = {2 * h1 * mRadiusX, 2 * h2 * mRadiusY, 2 * h3 * mRadiusZ};
    }
    // Outward is the position itself, so speed grows with the distance from the centre.
    const MVector3 direction = DirectionByMode(mDirectionMode, mDirection, mSpreadAngle, particle.mPosition);
    // In outward mode, a particle at (3, 0, 0) with a speed of 2 gets the velocity (6, 0, 0).
    particle.mVelocity = direction * GenVelocity();
}

void MParticleEllipsoidEmitter::CalcLocalBoundingBox() {
    // Twice the largest radius, for every axis: radii 1, 2 and 3 give a cube from -6 to 6.
    const float half = 2 * std::max({mRadiusX, mRadiusY, mRadiusZ});
    mLocalBoundingBox = CentredBox(half, half, half);
}

// Box.

const MVector3 MParticleBoxEmitter::sFaceNormals[6] = {{0, -1, 0}, {0, 1, 0}, {1, 0, 0},
                                                       {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};

MStream& MParticleBoxEmitter::Serialize(MStream& stream) {
    // The direction is stored twice; the second copy is the one that counts.
    return IMParticleEmitter::Serialize(stream)
           << mDirectionMode << mDepth << mWidth << mHeight << mDirection << mOnFaces << mSpreadAngle << mDirection;
}

MSafeRefCountPtr<IMParticleEmitter> MParticleBoxEmitter::Clone() const {
    return CopyOf(*this);
}

void MParticleBoxEmitter::OnInitParticle(MParticleAttribute& particle) {
    MVector3 direction;
    // On the faces, the direction mode, direction and spread angle play no part; the face's normal
    // alone aims the particle.
    if (mOnFaces) {
        // Rounding makes the first and last faces half as likely as the others, which files rely on.
        const int face = RoundHalfDown(MFrand() * 5);
        MAssert(face >= 0 && face < 6);
        // Faces 0 and 1 lie across y, 2 and 3 across x, 4 and 5 across z. This must stay in step
        // with the order of sFaceNormals.
        const int axis = face < 2 ? 1 : face < 4 ? 0 : 2;
        const MVector3 extent(mWidth, mHeight, mDepth);
        for (int other = 0; other < 3; ++other) {
            if (other != axis) particle.mPosition[other] = _RandomHalf() * extent[other];
        }
        // The normal points inwards, so the face lies on the opposite side: face 0 has normal y =
        // -1, and a height of 4 puts it at y = 2, aimed down.
        particle.mPosition[axis] = -sFaceNormals[face][axis] * extent[axis] / 2;
        direction = sFaceNormals[face];
    } else {
        const float h1 = _RandomHalf();
        const float h2 = _RandomHalf();
        const float h3 = _RandomHalf();
        particle.mPosition = {h1 * mWidth, h2 * mHeight, h3 * mDepth};
        direction = DirectionByMode(mDirectionMode, mDirection, mSpreadAngle, MVector3());
    }
    particle.mVelocity = direction * GenVelocity();
}

void MParticleBoxEmitter::CalcLocalBoundingBox() {
    // The members are full extents, hence the halving: width 4 spans x from -2 to 2.
    mLocalBoundingBox = CentredBox(mWidth / 2, mHeight / 2, mDepth / 2);
}

// Curve.

MStream& MParticleCurveEmitter::Serialize(MStream& stream) {
    return IMParticleEmitter::Serialize(stream) << mPoints;
}

MSafeRefCountPtr<IMParticleEmitter> MParticleCurveEmitter::Clone() const {
    return CopyOf(*this);
}

void MParticleCurveEmitter::OnInitParticle(MParticleAttribute& particle) {
    // Must come before the unsigned subtraction below, which would wrap for fewer than two points.
    MAssert(mPoints.size() >= 2, "a particle curve needs two points");
    // n points make n - 1 segments, numbered 0 to n - 2. With 4 points the draw is scaled to 2 and
    // rounds to 0, 1 or 2; the clamp keeps segment + 1 a valid index.
    const int segment = std::clamp(RoundHalfDown(MFrand() * static_cast<float>(mPoints.size() - 2)), 0,
                                   static_cast<int>(mPoints.size() - 2));
    const float t = MFrand();
    const MVector3 along = mPoints[segment + 1] - mPoints[segment];
    particle.mPosition = mPoints[segment] + along * t;
    // A unit velocity: this kind does not use the speed range.
    particle.mVelocity = _FixeDirectionWithRandomAngle(along, 2 * kPi);
}

void MParticleCurveEmitter::CalcLocalBoundingBox() {
    // Births lie on straight segments between the points, so a box around the points holds them
    // too.
    mLocalBoundingBox = MBox::CreateBoundingBox(mPoints.data(), sizeof(MVector3), mPoints.size(), 0);
}

// Cylinder.

MStream& MParticleCylinderEmitter::Serialize(MStream& stream) {
    return IMParticleEmitter::Serialize(stream)
           << mDirectionMode << mHeight << mRadius << mOnSurface << mSpreadAngle << mDirection;
}

MSafeRefCountPtr<IMParticleEmitter> MParticleCylinderEmitter::Clone() const {
    return CopyOf(*this);
}

void MParticleCylinderEmitter::OnInitParticle(MParticleAttribute& particle) {
    const float a = 2 * kPi * MFrand();
    // Inside the cylinder the radius itself is drawn evenly, so births are denser near the axis:
    // half of them fall within half the radius, a quarter of the area.
    const float r = mOnSurface ? mRadius : MFrand() * mRadius;
    const float h1 = _RandomHalf();
    particle.mPosition = {r * std::cos(a), h1 * mHeight, r * std::sin(a)};
    // Height is dropped, so outward is level, and normalising makes speed independent of the
    // distance from the axis, unlike the ellipsoid: (2, 1, 0) gives (1, 0, 0).
    const MVector3 outward = MVector3(particle.mPosition.x, 0, particle.mPosition.z).SafeNormal(kDirectionTolerance);
    const MVector3 direction = DirectionByMode(mDirectionMode, mDirection, mSpreadAngle, outward);
    particle.mVelocity = direction * GenVelocity();
}

void MParticleCylinderEmitter::CalcLocalBoundingBox() {
    // Radius 1 and height 4 give (-1, -2, -1) to (1, 2, 1).
    mLocalBoundingBox = CentredBox(mRadius, mHeight / 2, mRadius);
}

}  // namespace Fennibar
