#pragma once

#include <cstdint>

#include "base/math/MMatrix.h"
#include "base/memory/MRefCountPtr.h"
#include "base/stream/MStream.h"
#include "fx/particles/MParticleAttribute.h"
#include "scene/animation/MKeyFrames.h"

namespace Fennibar {

/// Where the particles of the node that runs an affector live: the node's world matrix, and whether they keep their
/// positions in the emitter's space. The node fills it once per step.
struct MParticleSpace {
    MMatrix nodeWorld;
    bool emitterSpace = false;
};

/// Changes every live particle of a particle system once per step, before the particle's motion step, mostly as a
/// key-framed function of its normalised age (age / life). A particle element holds an ordered list of them and its
/// nodes share it. Main thread only. The kinds are in MParticleAffectors.h.
class IMParticleAffector {
public:
    enum EAffectorType : uint32_t {
        Curve = 0,
        Gravity = 1,
        Alpha = 2,
        Color = 3,
        Size = 4,
        UVSerial = 5,
        CentrifugalMotion = 6,
        RotateAxis = 7,
        NoiseSize = 8,
        Size2D = 9,
    };

    virtual ~IMParticleAffector() = default;

    virtual MStream& Serialize(MStream& stream) = 0;
    virtual EAffectorType GetType() const = 0;
    /// One step of `dt` seconds for a live particle (its life is above 0).
    virtual void Adjust(MParticleAttribute& particle, float dt, const MParticleSpace& space) = 0;
    virtual MSafeRefCountPtr<IMParticleAffector> Clone() const = 0;

protected:
    IMParticleAffector() = default;
    IMParticleAffector(const IMParticleAffector&) = default;
    IMParticleAffector& operator=(const IMParticleAffector&) = default;
};

/// An affector driven by one key-frame track of T over the normalised age.
template <class T>
class MParticleLinearAffector : public IMParticleAffector {
public:
    MStream& Serialize(MStream& stream) override { return SerializeMap(stream, mKeys); }

    MKeyFrames<T> mKeys;

protected:
    /// The track at the particle's normalised age.
    T ValueAt(const MParticleAttribute& particle) const { return LinearLerp(particle.mAge / particle.mLife, mKeys); }
};

/// Makes default affectors by type code.
class MParticleAffectorFactory {
public:
    /// Asserts that `type` is one of EAffectorType.
    static MSafeRefCountPtr<IMParticleAffector> Create(uint32_t type);
};

/// The type code, then the affector; reading makes the affector through the factory and replaces the pointer.
MStream& operator<<(MStream& stream, MSafeRefCountPtr<IMParticleAffector>& affector);

template <>
inline constexpr size_t kMinStreamSize<MSafeRefCountPtr<IMParticleAffector>> = 4;

}  // namespace Fennibar
