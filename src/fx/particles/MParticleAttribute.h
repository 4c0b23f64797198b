#pragma once

#include <cstdint>

#include "base/containers/CList.h"
#include "base/math/MColor.h"
#include "base/math/MMatrix.h"
#include "base/math/MVector3.h"
#include "base/memory/MRefCountPtr.h"

namespace Fennibar {

/// The state of one particle: emitters fill it at birth, affectors change it, the particle node moves and ages it,
/// and the node kinds draw from it. Records live in the process-wide pool and are reused, never freed one by one.
class MParticleAttribute {
public:
    /// Every field at its default; `id` stays with the record for its whole life.
    explicit MParticleAttribute(uint32_t id) : mId(id) {}

    /// Back to the defaults, keeping the id.
    void Reset() { *this = MParticleAttribute(mId); }

    /// One motion step of `dt` seconds, `mAge` having already grown by it. `emitterSpace`: the particle keeps its
    /// position in the space of the emitter node, whose world matrix is `emitterWorld`; `emitterScale` is that node's
    /// scale along its x axis.
    void GrowUp(float dt, bool emitterSpace, const MMatrix& emitterWorld, float emitterScale);

    /// The size within the current noise interval of `interval` seconds, blending from the noise start to the
    /// noise target; wraps the noise timer when it has passed the interval.
    float GetLerpRandomScale(float interval);

    uint32_t GetId() const { return mId; }

    float mSizeX = 1, mSizeY = 1;
    float mNoiseStart = 1, mNoiseTarget = 1;
    float mNoiseTimer = 0;
    float mEmitterScale = 1;
    int mUVStartFrame = 0;
    bool mUVStarted = false;
    float mScale = 1;
    /// Radians about the view or normal axis; per second; per second squared.
    float mAngle = 0, mAngularSpeed = 0, mAngularAcceleration = 0;
    /// Blue in the lowest byte of its 32-bit value.
    MColor mColor{0xFFFFFFFFu};
    /// In emitter space.
    MVector3 mPosition;
    MVector3 mWorldPosition;
    /// Unit vectors.
    MVector3 mDirection, mWorldDirection;
    /// Units per second, and per second squared.
    MVector3 mVelocity, mAcceleration;
    /// Zero means that the acceleration points away from the emitter, of `mAccelerationValue`.
    MVector3 mAccelerationDirection;
    float mAccelerationValue = 0;
    bool mHasUVMatrix = false;
    /// Maps the corners' texture coordinates onto one cell of a texture sheet.
    MMatrix mUVMatrix;
    /// The emitter's world position at birth.
    MVector3 mEmissionOrigin;
    bool mWorldCentreValid = false;
    MVector3 mWorldCentre;
    bool mAlive = false;
    /// Seconds.
    float mAge = 0, mLife = 0;

private:
    uint32_t mId;
};

using MParticleList = MList<MRefCountPtr<MParticleAttribute>>;

/// The one store of particle records of the process. Hands out released records before it makes new ones and never
/// holds more than kMostParticles. Main thread only; it has no lock. It lives until the process ends, so it outlives
/// every particle node.
class MParticleAttributePool {
public:
    static constexpr uint32_t kInitialParticles = 500;
    static constexpr uint32_t kMostParticles = 20000;

    static MParticleAttributePool& GetInstance();

    /// Moves up to `count` records to the end of `out`: fewer when the pool would pass kMostParticles.
    void Allocate(uint32_t count, MParticleList& out);
    /// Resets every record of `particles` and takes them all back; the list is left empty.
    void Release(MParticleList& particles);
    void Release(const MRefCountPtr<MParticleAttribute>& particle);

    /// Records ready for birth.
    size_t GetFreeCount() const { return mFree.size(); }
    /// Records made so far; also the next id.
    uint32_t GetCreatedCount() const { return mCreated; }

    /// A pool of its own, for tests; the engine uses GetInstance.
    MParticleAttributePool();
    MParticleAttributePool(const MParticleAttributePool&) = delete;
    MParticleAttributePool& operator=(const MParticleAttributePool&) = delete;

private:
    void Create(uint32_t upTo);

    MParticleList mFree;
    uint32_t mCreated = 0;
};

}  // namespace Fennibar
