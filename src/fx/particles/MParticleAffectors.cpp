/*
 * Changes the attributes of particles step by step, each affector writing its own property such as
 * position, colour, size, velocity or UV matrix. Most read their value from a track through
 * ValueAt; gravity and the texture sheet work from the particle's age. In a stream the type number
 * comes before the affector's own fields, so that the factory can make the right class before
 * Serialize fills it. What differs per particle, such as the noise timer, the start frame and the
 * world centre, is kept in the particle, so one affector can serve many.
 */
#include "fx/particles/MParticleAffectors.h"

#include <cmath>
#include <cstdlib>

#include "base/log/MAssert.h"
#include "base/math/MMatrix.h"
#include "fx/particles/MParticleRandom.h"

namespace Fennibar {

namespace {

constexpr float kDirectionTolerance = 1e-8f;
constexpr float kMillisecondsPerSecond = 1000;

// Copies through the copy constructor, so tracks and settings go along. Kind is the static type of
// the argument, so each class needs its own Clone; an inherited one would copy only the parent's
// part.
template <class Kind>
MSafeRefCountPtr<IMParticleAffector> CopyOf(const Kind& affector) {
    return MakeSafeRefCounted<Kind>(affector);
}

/// The frame within the sheet, also for a clock that ran backwards.
int Wrapped(int frame, int count) {
    // In C++ the remainder takes the sign of the frame: with 8 cells, 19 gives 3, while -3 gives
    // -3 and is lifted to 5. The count must not be 0, which FrameOf rules out before calling.
    const int cell = frame % count;
    return cell < 0 ? cell + count : cell;
}

void SetSize(MParticleAttribute& particle, float width, float height) {
    MAssert(width >= 0 && height >= 0, "negative particle size");
    particle.mSizeX = width;
    particle.mSizeY = height;
}

}  // namespace

// A new kind of affector needs a case here, or streams that hold its type cannot be read.
MSafeRefCountPtr<IMParticleAffector> MParticleAffectorFactory::Create(uint32_t type) {
    switch (type) {
        case IMParticleAffector::Curve: return MakeSafeRefCounted<MParticleCurveAffector>();
        case IMParticleAffector::Gravity: return MakeSafeRefCounted<MParticleGravityAffector>();
        case IMParticleAffector::Alpha: return MakeSafeRefCounted<MParticleAlphaAffector>();
        case IMParticleAffector::Color: return MakeSafeRefCounted<MParticleColorAffector>();
        case IMParticleAffector::Size: return MakeSafeRefCounted<MParticleSizeAffector>();
        case IMParticleAffector::UVSerial: return MakeSafeRefCounted<MParticleUVSerialAffector>();
        case IMParticleAffector::CentrifugalMotion: return MakeSafeRefCounted<MParticleCentrifugalMotionAffector>();
        case IMParticleAffector::RotateAxis: return MakeSafeRefCounted<MParticleRotateAxisAffector>();
        case IMParticleAffector::NoiseSize: return MakeSafeRefCounted<MParticleNoiseSizeAffector>();
        case IMParticleAffector::Size2D: return MakeSafeRefCounted<MParticle2DSizeAffector>();
    }
    MAssertFail("unknown particle affector type %u", type);
}

MStream& operator<<(MStream& stream, MSafeRefCountPtr<IMParticleAffector>& affector) {
    // Writing needs an affector to be present; reading ignores what the pointer held and replaces
    // it.
    uint32_t type = stream.IsReading() ? 0u : uint32_t{affector->GetType()};
    stream << type;
    if (stream.IsReading()) affector = MParticleAffectorFactory::Create(type);
    return affector->Serialize(stream);
}

// Curve.

void MParticleCurveAffector::Adjust(MParticleAttribute& particle, float, const MParticleSpace&) {
    // Replaces the position instead of adding to it, so earlier motion in emitter space is lost.
    // GrowUp does not read mPosition for world-space particles.
    particle.mPosition = ValueAt(particle);
}

MSafeRefCountPtr<IMParticleAffector> MParticleCurveAffector::Clone() const {
    return CopyOf(*this);
}

// Gravity.

void MParticleGravityAffector::Adjust(MParticleAttribute& particle, float, const MParticleSpace&) {
    // The step length plays no part, only the age. Steps at ages 0.1 and 0.2 take off 0.049 and
    // 0.196, together 0.245.
    particle.mWorldPosition.y -= kGravity * particle.mAge * particle.mAge / 2;
}

MSafeRefCountPtr<IMParticleAffector> MParticleGravityAffector::Clone() const {
    // There are no fields to copy, so a new affector is as good as a copy.
    return MakeSafeRefCounted<MParticleGravityAffector>();
}

// Alpha and colour.

void MParticleAlphaAffector::Adjust(MParticleAttribute& particle, float, const MParticleSpace&) {
    // Leaves red, green and blue alone. A colour affector that runs later overwrites this alpha,
    // as it sets all four bytes.
    particle.mColor.a = UnitToByte(ValueAt(particle));
}

MSafeRefCountPtr<IMParticleAffector> MParticleAlphaAffector::Clone() const {
    return CopyOf(*this);
}

void MParticleColorAffector::Adjust(MParticleAttribute& particle, float, const MParticleSpace&) {
    const MLinearColor colour = ValueAt(particle);
    particle.mColor.r = UnitToByte(colour.r);
    particle.mColor.g = UnitToByte(colour.g);
    particle.mColor.b = UnitToByte(colour.b);
    particle.mColor.a = UnitToByte(colour.a);
}

MSafeRefCountPtr<IMParticleAffector> MParticleColorAffector::Clone() const {
    return CopyOf(*this);
}

// Sizes.

void MParticleSizeAffector::Adjust(MParticleAttribute& particle, float, const MParticleSpace&) {
    const float size = ValueAt(particle);
    SetSize(particle, size, size);
}

MSafeRefCountPtr<IMParticleAffector> MParticleSizeAffector::Clone() const {
    return CopyOf(*this);
}

void MParticle2DSizeAffector::Adjust(MParticleAttribute& particle, float, const MParticleSpace&) {
    const MVector3 size = ValueAt(particle);
    SetSize(particle, size.x, size.y);
}

MSafeRefCountPtr<IMParticleAffector> MParticle2DSizeAffector::Clone() const {
    return CopyOf(*this);
}

MStream& MParticleNoiseSizeAffector::Serialize(MStream& stream) {
    // The same line reads and writes, so the order, track first and then interval, is the stored
    // layout.
    return SerializeMap(stream, mKeys) << mInterval;
}

void MParticleNoiseSizeAffector::Adjust(MParticleAttribute& particle, float dt, const MParticleSpace&) {
    // The lower bound also keeps the interval above 0, as it is a divisor in fmod and in
    // GetLerpRandomScale.
    const float interval = mInterval > kShortestInterval ? mInterval : kShortestInterval;
    particle.mNoiseTimer += dt;
    if (particle.mNoiseTimer > interval) {
        // The old target becomes the new start, so the size goes on without a jump.
        particle.mNoiseStart = particle.mNoiseTarget;
        MNoiseScaleFrameData previous, next;
        float weight = 0;
        GetLerpData(particle.mAge / particle.mLife, mKeys, previous, next, weight);
        const float r1 = MFrand();
        const float r2 = MFrand();
        // One size is drawn within the bounds of each neighbouring key, then the two are blended
        // by the age. Bounds 1 to 3 with r1 = 0.5 give 2, bounds 4 to 6 with r2 = 0 give 4, and a
        // weight of 0.25 makes the target 2.5.
        const float a = previous.lower + r1 * (previous.upper - previous.lower);
        const float b = next.lower + r2 * (next.upper - next.lower);
        particle.mNoiseTarget = a + (b - a) * weight;
        // Keeps the time beyond the interval: 0.62 at an interval of 0.5 leaves 0.12. A step that
        // spans several intervals still draws just one target.
        particle.mNoiseTimer = std::fmod(particle.mNoiseTimer, interval);
    }
    const float size = particle.GetLerpRandomScale(interval);
    SetSize(particle, size, size);
}

MSafeRefCountPtr<IMParticleAffector> MParticleNoiseSizeAffector::Clone() const {
    return CopyOf(*this);
}

// Texture sheet.

MStream& MParticleUVSerialAffector::Serialize(MStream& stream) {
    stream << mColumns << mRows << mFrameTime << mRandomStart;
    if (stream.IsReading()) InitUVOffset();
    return stream;
}

void MParticleUVSerialAffector::SetColumnRow(int columns, int rows) {
    MAssert(columns > 0 && rows > 0, "a texture sheet needs cells");
    mColumns = columns;
    mRows = rows;
    // The offsets derive from columns and rows, so code that sets those fields directly has to
    // call InitUVOffset too.
    InitUVOffset();
}

void MParticleUVSerialAffector::InitUVOffset() {
    mOffsets.clear();
    // A sheet read from a file may have no cells (or absurdly many); it then holds the first cell.
    if (mColumns <= 0 || mRows <= 0 || int64_t{mColumns} * mRows > int64_t{1} << 20) return;
    mOffsets.reserve(static_cast<size_t>(mColumns) * static_cast<size_t>(mRows));
    for (int row = 0; row < mRows; ++row) {
        for (int column = 0; column < mColumns; ++column) {
            // With 4 columns and 2 rows, frame 5 is column 1 of row 1 and gets the offset (0.25,
            // 0.5).
            mOffsets.push_back({static_cast<float>(column) / static_cast<float>(mColumns),
                                static_cast<float>(row) / static_cast<float>(mRows)});
        }
    }
}

int MParticleUVSerialAffector::FrameOf(MParticleAttribute& particle) const {
    const int count = static_cast<int>(mOffsets.size());
    if (count == 0) return 0;
    if (mRandomStart) {
        // The start frame is drawn once and stays with the particle; resetting the record clears
        // the flag, so its next life draws again.
        if (!particle.mUVStarted) {
            particle.mUVStartFrame = static_cast<int>(lrand48() % count);
            particle.mUVStarted = true;
        }
        if (mFrameTime < 1) return particle.mUVStartFrame;
        // Starting on frame 3 with 50 ms per frame, an age of 0.12 s gives 3 + 120 / 50 = 5.4, so
        // frame 5.
        const float frame = static_cast<float>(particle.mUVStartFrame) +
                            particle.mAge * kMillisecondsPerSecond / static_cast<float>(mFrameTime);
        return Wrapped(TruncateSaturated(frame), count);
    }
    if (mFrameTime < 1) return 0;
    // Here the age is cut to whole milliseconds and divided as integers: 120 / 50 gives frame 2.
    return Wrapped(TruncateSaturated(particle.mAge * kMillisecondsPerSecond) / mFrameTime, count);
}

void MParticleUVSerialAffector::Adjust(MParticleAttribute& particle, float, const MParticleSpace&) {
    const int frame = FrameOf(particle);
    const SOffset offset = mOffsets.empty() ? SOffset{} : mOffsets[frame];
    // Without cells the columns or rows may be 0, so the division is avoided and the matrix leaves
    // the whole texture showing.
    const bool hasCells = !mOffsets.empty();
    particle.mUVMatrix = MMatrix();
    particle.mUVMatrix.m[0][0] = hasCells ? 1.0f / static_cast<float>(mColumns) : 1.0f;
    particle.mUVMatrix.m[1][1] = hasCells ? 1.0f / static_cast<float>(mRows) : 1.0f;
    // The offset is in the third row, for coordinates taken as (u, v, 1). For frame 5 of a 4 by 2
    // sheet the corner (1, 1) lands on (0.5, 1).
    particle.mUVMatrix.m[2][0] = offset.u;
    particle.mUVMatrix.m[2][1] = offset.v;
    particle.mHasUVMatrix = true;
}

MSafeRefCountPtr<IMParticleAffector> MParticleUVSerialAffector::Clone() const {
    return CopyOf(*this);
}

// Motion about a centre.

MStream& MParticleCentrifugalMotionAffector::Serialize(MStream& stream) {
    return SerializeMap(stream, mKeys) << mCentre;
}

void MParticleCentrifugalMotionAffector::Adjust(MParticleAttribute& particle, float, const MParticleSpace& space) {
    const float speed = ValueAt(particle);
    MVector3 outward;
    if (space.emitterSpace) {
        outward = particle.mPosition - mCentre;
    } else {
        // The centre is taken into world space on the first step and then kept, so it does not
        // follow the node when that moves later.
        if (!particle.mWorldCentreValid) {
            particle.mWorldCentre = space.nodeWorld.TransformPoint3(mCentre).XYZ();
            particle.mWorldCentreValid = true;
        }
        outward = particle.mWorldPosition - particle.mWorldCentre;
    }
    // Replaces the velocity, which GrowUp then applies. A particle at (3, 0, 4) from the centre
    // with speed 10 gets (6, 0, 8).
    particle.mVelocity = outward.SafeNormal(kDirectionTolerance) * speed;
}

MSafeRefCountPtr<IMParticleAffector> MParticleCentrifugalMotionAffector::Clone() const {
    return CopyOf(*this);
}

MStream& MParticleRotateAxisAffector::Serialize(MStream& stream) {
    return SerializeMap(stream, mKeys) << mCentre << mAxis;
}

void MParticleRotateAxisAffector::Adjust(MParticleAttribute& particle, float dt, const MParticleSpace&) {
    MMatrix turn;
    // The angle covers this step only, 2 radians per second over 0.05 s being 0.1, and is applied
    // to the current position, so the turns add up.
    MatrixRotationAxis(turn, mAxis, ValueAt(particle) * dt);
    // The turn is about the origin, so the centre is moved there first and put back afterwards.
    particle.mPosition = turn.TransformPoint3(particle.mPosition - mCentre).XYZ() + mCentre;
}

MSafeRefCountPtr<IMParticleAffector> MParticleRotateAxisAffector::Clone() const {
    return CopyOf(*this);
}

}  // namespace Fennibar
