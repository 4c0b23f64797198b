#pragma once

#include "base/containers/MVector.h"
#include "fx/particles/IMParticleAffector.h"
#include "mesh/animation/MNoiseScaleFrameData.h"

namespace Fennibar {

/// Moves emitter-space particles along a track of positions.
class MParticleCurveAffector : public MParticleLinearAffector<MVector3> {
public:
    EAffectorType GetType() const override { return Curve; }
    void Adjust(MParticleAttribute& particle, float dt, const MParticleSpace& space) override;
    MSafeRefCountPtr<IMParticleAffector> Clone() const override;
};

/// Pulls world-space particles down. The whole fall since birth is added again on each step, which files are
/// authored against.
class MParticleGravityAffector : public IMParticleAffector {
public:
    static constexpr float kGravity = 9.8f;

    MStream& Serialize(MStream& stream) override { return stream; }
    EAffectorType GetType() const override { return Gravity; }
    void Adjust(MParticleAttribute& particle, float dt, const MParticleSpace& space) override;
    MSafeRefCountPtr<IMParticleAffector> Clone() const override;
};

/// Sets the alpha byte from a track of opacities (0 to 1).
class MParticleAlphaAffector : public MParticleLinearAffector<float> {
public:
    EAffectorType GetType() const override { return Alpha; }
    void Adjust(MParticleAttribute& particle, float dt, const MParticleSpace& space) override;
    MSafeRefCountPtr<IMParticleAffector> Clone() const override;
};

/// Sets all four colour bytes from a track of colours.
class MParticleColorAffector : public MParticleLinearAffector<MLinearColor> {
public:
    EAffectorType GetType() const override { return Color; }
    void Adjust(MParticleAttribute& particle, float dt, const MParticleSpace& space) override;
    MSafeRefCountPtr<IMParticleAffector> Clone() const override;
};

/// Sets both size factors from a track; asserts that the size is not negative.
class MParticleSizeAffector : public MParticleLinearAffector<float> {
public:
    EAffectorType GetType() const override { return Size; }
    void Adjust(MParticleAttribute& particle, float dt, const MParticleSpace& space) override;
    MSafeRefCountPtr<IMParticleAffector> Clone() const override;
};

/// Sets width and height factors from a track of (width, height, unused); asserts that neither is negative.
class MParticle2DSizeAffector : public MParticleLinearAffector<MVector3> {
public:
    EAffectorType GetType() const override { return Size2D; }
    void Adjust(MParticleAttribute& particle, float dt, const MParticleSpace& space) override;
    MSafeRefCountPtr<IMParticleAffector> Clone() const override;
};

/// Plays a texture sheet of columns x rows frames, row by row, one frame per frame time, by giving each particle a
/// UV matrix onto the current cell.
class MParticleUVSerialAffector : public IMParticleAffector {
public:
    MParticleUVSerialAffector() { InitUVOffset(); }

    /// Rebuilds the cell offsets after reading.
    MStream& Serialize(MStream& stream) override;
    EAffectorType GetType() const override { return UVSerial; }
    void Adjust(MParticleAttribute& particle, float dt, const MParticleSpace& space) override;
    MSafeRefCountPtr<IMParticleAffector> Clone() const override;

    /// Asserts that both are above 0.
    void SetColumnRow(int columns, int rows);
    /// The top-left corner of every cell in frame order.
    void InitUVOffset();
    /// The frame that a particle shows now; 0 for a sheet without cells.
    int FrameOf(MParticleAttribute& particle) const;

    int mColumns = 1, mRows = 1;
    /// Milliseconds per frame; below 1 holds the first frame.
    int mFrameTime = 50;
    /// Non-zero: each particle starts on a random frame.
    int mRandomStart = 0;
    struct SOffset {
        float u = 0, v = 0;
    };
    MVector<SOffset> mOffsets;
};

/// Sets the velocity to point away from a centre, at a speed from a track.
class MParticleCentrifugalMotionAffector : public MParticleLinearAffector<float> {
public:
    MStream& Serialize(MStream& stream) override;
    EAffectorType GetType() const override { return CentrifugalMotion; }
    void Adjust(MParticleAttribute& particle, float dt, const MParticleSpace& space) override;
    MSafeRefCountPtr<IMParticleAffector> Clone() const override;

    /// In the particle node's space.
    MVector3 mCentre;
};

/// Turns emitter-space particles about a line, at an angular speed (radians per second) from a track.
class MParticleRotateAxisAffector : public MParticleLinearAffector<float> {
public:
    MStream& Serialize(MStream& stream) override;
    EAffectorType GetType() const override { return RotateAxis; }
    void Adjust(MParticleAttribute& particle, float dt, const MParticleSpace& space) override;
    MSafeRefCountPtr<IMParticleAffector> Clone() const override;

    MVector3 mCentre;
    MVector3 mAxis{0, 1, 0};
};

/// Makes the size wander: every interval a new target size is drawn between each key's lower and upper bound, and
/// the size moves towards it in a straight line.
class MParticleNoiseSizeAffector : public MParticleLinearAffector<MNoiseScaleFrameData> {
public:
    /// Intervals shorter than this are taken as this.
    static constexpr float kShortestInterval = 0.015f;

    MStream& Serialize(MStream& stream) override;
    EAffectorType GetType() const override { return NoiseSize; }
    void Adjust(MParticleAttribute& particle, float dt, const MParticleSpace& space) override;
    MSafeRefCountPtr<IMParticleAffector> Clone() const override;

    /// Seconds.
    float mInterval = 0.5f;
};

}  // namespace Fennibar
