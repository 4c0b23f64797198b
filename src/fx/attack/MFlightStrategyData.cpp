/*
 * Makes flight path records by type number and moves them through a stream. The stream operator
 * transfers the type first, so that a reader can create the matching record before that record's
 * own Serialize transfers its fields; the base's reserved word closes the record. One Serialize
 * serves both directions, since the stream decides whether << reads or writes.
 */
#include "fx/attack/MFlightStrategyData.h"

#include <cmath>

#include "base/log/MAssert.h"
#include "base/stream/MIOException.h"

namespace Fennibar {

MFlightStrategyDataPtr MFlightStrategyData::CreateFlightStrategyData(int type) {
    switch (type) {
        case AEFT_Straight: return MakeSafeRefCounted<MStraightFlightStrategyData>();
        case AEFT_Link: return MakeSafeRefCounted<MLinkStrategyData>();
        case AEFT_Meteor: return MakeSafeRefCounted<MMeteorStrategyData>();
        case AEFT_Projectile: return MakeSafeRefCounted<MProjectileFlightStrategyData>();
        case AEFT_Helix: return MakeSafeRefCounted<MHelixFlightStrategyData>();
        case AEFT_Missile: return MakeSafeRefCounted<MMissileFlightStrategyData>();
        default: return {};
    }
}

// The order of the fields is the file layout, so a change here makes existing files read wrongly.
// The same holds for the other kinds.
void MStraightFlightStrategyData::Serialize(MStream& stream) {
    stream << mInitVelocity << mAcceleration << mKindReserved;
}

void MLinkStrategyData::Serialize(MStream& stream) {
    stream << mKindReserved;
}

void MMeteorStrategyData::Serialize(MStream& stream) {
    stream << mInitVelocity << mAcceleration << mEmitHeight << mKindReserved;
}

void MProjectileFlightStrategyData::Serialize(MStream& stream) {
    stream << mInitVelocity << mAcceleration << mProjectileHeight << mProjectileOffsetAngle << mKindReserved;
}

void MHelixFlightStrategyData::Serialize(MStream& stream) {
    stream << mInitVelocity << mAcceleration << mHelixSpeed << mHelixMaxRadius << mStartFraction << mEndFraction
           << mKindReserved;
}

void MMissileFlightStrategyData::Serialize(MStream& stream) {
    stream << mInitVelocity << mAcceleration << mRandomFlightDistance << mKindReserved;
}

MStream& operator<<(MStream& stream, MFlightStrategyDataPtr& strategy) {
    if (stream.IsReading()) {
        unsigned type = 0;
        // A stored 5, for example, makes a helix record, which then reads six floats and its own
        // reserved word before the base's.
        stream << type;
        // A kind the file cannot name leaves nothing to read the rest by: the file is as good as damaged.
        MFlightStrategyDataPtr made = MFlightStrategyData::CreateFlightStrategyData(static_cast<int>(type));
        if (!made) throw MIOException("unknown flight strategy type " + std::to_string(type), 0);
        // Replaced only once the kind is known, so an unknown type leaves the caller's pointer as
        // it was.
        strategy = std::move(made);
    } else {
        MAssert(strategy, "a flight needs a strategy to be written");
        unsigned type = static_cast<unsigned>(strategy->GetType());
        stream << type;
    }
    strategy->Serialize(stream);
    // The word is private to the base, so it travels through a local: the value to store when
    // writing, the new record's 0 to be overwritten when reading.
    int reserved = strategy->GetReserved();
    stream << reserved;
    if (stream.IsReading()) strategy->SetReserved(reserved);
    return stream;
}

}  // namespace Fennibar
