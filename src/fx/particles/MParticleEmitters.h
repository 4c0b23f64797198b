#pragma once

#include "fx/particles/IMParticleEmitter.h"

namespace Fennibar {

/// How the ellipsoid, box and cylinder kinds aim a new particle.
enum class EEmitDirection : uint32_t {
    Random = 0,
    /// The emitter's direction, tilted by up to the spread angle.
    Spread = 1,
    /// Away from the centre (the box: no motion of its own).
    Outward = 2,
};

/// Births at the origin, aimed along a direction tilted by an angle between the minimum and the maximum.
class MParticlePointEmitter : public IMParticleEmitter {
public:
    EEmitterType GetType() const override { return Point; }
    MStream& Serialize(MStream& stream) override;
    MSafeRefCountPtr<IMParticleEmitter> Clone() const override;
    void OnInitParticle(MParticleAttribute& particle) override;
    void CalcLocalBoundingBox() override;

    uint32_t mSpare = 0;
    MVector3 mDirection{0, 1, 0};
    float mMinAngle = 0, mMaxAngle = 1.5707964f;
};

/// Births over a rectangle spanned by the U and V axes, all aimed along one direction.
class MParticlePlaneEmitter : public IMParticleEmitter {
public:
    EEmitterType GetType() const override { return Plane; }
    MStream& Serialize(MStream& stream) override;
    MSafeRefCountPtr<IMParticleEmitter> Clone() const override;
    void OnInitParticle(MParticleAttribute& particle) override;
    void CalcLocalBoundingBox() override;

    float mWidth = 1, mHeight = 1;
    MVector3 mAxisU{1, 0, 0}, mAxisV{0, 0, 1};
    MVector3 mDirection{0, 1, 0};
    MVector3 mSpareVector;
    float mSpareFloat = 0;
};

/// Births on the surface of an ellipsoid about the origin, or within the box around it.
class MParticleEllipsoidEmitter : public IMParticleEmitter {
public:
    EEmitterType GetType() const override { return Ellipsoid; }
    MStream& Serialize(MStream& stream) override;
    MSafeRefCountPtr<IMParticleEmitter> Clone() const override;
    /// Asserts that the direction mode is one of EEmitDirection.
    void OnInitParticle(MParticleAttribute& particle) override;
    void CalcLocalBoundingBox() override;

    uint32_t mOnSurface = 0;
    float mRadiusX = 1, mRadiusY = 1, mRadiusZ = 1;
    float mSpreadAngle = 0;
    uint32_t mDirectionMode = 0;
    MVector3 mDirection{0, 1, 0};
};

/// Births within a box about the origin, or on its faces aimed inwards.
class MParticleBoxEmitter : public IMParticleEmitter {
public:
    /// The inward normal of each face, in the order of the face draw.
    static const MVector3 sFaceNormals[6];

    EEmitterType GetType() const override { return Box; }
    MStream& Serialize(MStream& stream) override;
    MSafeRefCountPtr<IMParticleEmitter> Clone() const override;
    /// Asserts that the direction mode is one of EEmitDirection.
    void OnInitParticle(MParticleAttribute& particle) override;
    void CalcLocalBoundingBox() override;

    uint32_t mOnFaces = 0;
    /// Extents along z, x and y.
    float mDepth = 1, mWidth = 1, mHeight = 1;
    float mSpreadAngle = 0;
    uint32_t mDirectionMode = 0;
    MVector3 mDirection{0, 1, 0};
};

/// Births along a polyline, each aimed in a random direction around its segment, at unit speed.
class MParticleCurveEmitter : public IMParticleEmitter {
public:
    EEmitterType GetType() const override { return Curve; }
    MStream& Serialize(MStream& stream) override;
    MSafeRefCountPtr<IMParticleEmitter> Clone() const override;
    /// Asserts that there are at least two points.
    void OnInitParticle(MParticleAttribute& particle) override;
    void CalcLocalBoundingBox() override;

    MVector<MVector3> mPoints;
};

/// Births on the side of an upright cylinder about the origin, or within it.
class MParticleCylinderEmitter : public IMParticleEmitter {
public:
    EEmitterType GetType() const override { return Cylinder; }
    MStream& Serialize(MStream& stream) override;
    MSafeRefCountPtr<IMParticleEmitter> Clone() const override;
    /// Asserts that the direction mode is one of EEmitDirection.
    void OnInitParticle(MParticleAttribute& particle) override;
    void CalcLocalBoundingBox() override;

    uint32_t mOnSurface = 0;
    float mRadius = 1, mHeight = 1;
    uint32_t mDirectionMode = 0;
    MVector3 mDirection{0, 1, 0};
    float mSpreadAngle = 0;
};

}  // namespace Fennibar
