#pragma once

#include <string_view>

#include "base/text/MString.h"
#include "fx/attack/MFlightStrategyData.h"

namespace Fennibar {

class MAttackEffectData;
using MAttackEffectDataPtr = MSafeRefCountPtr<MAttackEffectData>;

/// What one flight of an attack looks like: the effect that flies (an asset file), when and how long, along which
/// path, and the effect that bursts where it hits. Times are in seconds. An empty file name means that part is absent.
class MAttackEffectFlightHitData {
public:
    const MString& GetFlightEffectFile() const { return mFlightEffectFile; }
    void SetFlightEffectFile(const MString& file) { mFlightEffectFile = file; }
    /// The flight runs from the target back to the emit point.
    bool IsFlightEffectFromTargetToEmitPoint() const { return mFromTargetToEmitPoint; }
    void SetFlightEffectFromTargetToEmitPoint(bool on) { mFromTargetToEmitPoint = on; }
    /// The hit effect shows at the emit point instead of the target.
    bool IsHitEffectOnEmitPoint() const { return mHitEffectOnEmitPoint; }
    void SetHitEffectOnEmitPoint(bool on) { mHitEffectOnEmitPoint = on; }
    /// The radius of the random offset added to the emit point of each flight.
    float GetEmitPointRandomRadius() const { return mEmitPointRandomRadius; }
    void SetEmitPointRandomRadius(float radius) { mEmitPointRandomRadius = radius; }
    float GetFlightEffectDelayTime() const { return mFlightEffectDelayTime; }
    void SetFlightEffectDelayTime(float seconds) { mFlightEffectDelayTime = seconds; }
    /// How long the flight effect shows at its start pose before it moves.
    float GetFlightEffectPrepareTime() const { return mFlightEffectPrepareTime; }
    void SetFlightEffectPrepareTime(float seconds) { mFlightEffectPrepareTime = seconds; }
    /// The longest flight; it ends on a hit or when this has passed.
    float GetFlightEffectMaxLifeTime() const { return mFlightEffectMaxLifeTime; }
    void SetFlightEffectMaxLifeTime(float seconds) { mFlightEffectMaxLifeTime = seconds; }
    /// How long the flight effect stays after the flight, before it fades.
    float GetFlightEffectLastTime() const { return mFlightEffectLastTime; }
    void SetFlightEffectLastTime(float seconds) { mFlightEffectLastTime = seconds; }
    float GetFlightEffectFadeOutTime() const { return mFlightEffectFadeOutTime; }
    void SetFlightEffectFadeOutTime(float seconds) { mFlightEffectFadeOutTime = seconds; }
    /// A new reference to the shared record; empty until one is set.
    MFlightStrategyDataPtr GetFlightStrategy() const { return mFlightStrategy; }
    void SetFlightStrategy(MFlightStrategyDataPtr strategy) { mFlightStrategy = std::move(strategy); }
    const MString& GetHitEffectFile() const { return mHitEffectFile; }
    void SetHitEffectFile(const MString& file) { mHitEffectFile = file; }
    /// Counted from the hit.
    float GetHitEffectDelayTime() const { return mHitEffectDelayTime; }
    void SetHitEffectDelayTime(float seconds) { mHitEffectDelayTime = seconds; }
    float GetHitEffectMaxLifeTime() const { return mHitEffectMaxLifeTime; }
    void SetHitEffectMaxLifeTime(float seconds) { mHitEffectMaxLifeTime = seconds; }
    /// The hit effect turns to the direction of flight.
    bool IsHitEffectFaceFlyDir() const { return mHitEffectFaceFlyDir; }
    void SetHitEffectFaceFlyDir(bool on) { mHitEffectFaceFlyDir = on; }
    /// The name reported with every hit.
    const MCString& GetHitAction() const { return mHitAction; }
    void SetHitAction(const MCString& action) { mHitAction = action; }
    int GetReserved() const { return mReserved; }
    void SetReserved(int value) { mReserved = value; }

    /// Transfers the record. Writing asserts without a strategy, which the stream must carry.
    void Serialize(MStream& stream);

private:
    MString mFlightEffectFile;
    bool mFromTargetToEmitPoint = false;
    bool mHitEffectOnEmitPoint = false;
    float mEmitPointRandomRadius = 0.0f;
    float mFlightEffectDelayTime = 0.0f;
    float mFlightEffectPrepareTime = 0.0f;
    float mFlightEffectMaxLifeTime = 5.0f;
    float mFlightEffectLastTime = 0.0f;
    float mFlightEffectFadeOutTime = 0.0f;
    MFlightStrategyDataPtr mFlightStrategy;
    MString mHitEffectFile;
    float mHitEffectDelayTime = 0.0f;
    float mHitEffectMaxLifeTime = 2.0f;
    bool mHitEffectFaceFlyDir = true;
    MCString mHitAction;
    int mReserved = 0;
};

/// The content of an attack-effect file ("MM.ATE"): one flight-and-hit record and how many flights one attack
/// effect sends, when. Read on any thread, then shared read-only through MAttackEffectDataPtr.
class MAttackEffectData {
public:
    static constexpr std::string_view mSignature = "MM.ATE";

    const MAttackEffectFlightHitData& GetFlightHitData() const { return mFlightHitData; }
    MAttackEffectFlightHitData& GetFlightHitData() { return mFlightHitData; }
    /// From the start of the attack effect to its first flight.
    float GetEmitDelayTime() const { return mEmitDelayTime; }
    void SetEmitDelayTime(float seconds) { mEmitDelayTime = seconds; }
    unsigned GetEmitEffectCount() const { return mEmitEffectCount; }
    void SetEmitEffectCount(unsigned count) { mEmitEffectCount = count; }
    /// Between two flights.
    float GetEmitEffectInterval() const { return mEmitEffectInterval; }
    void SetEmitEffectInterval(float seconds) { mEmitEffectInterval = seconds; }
    int GetReserved() const { return mReserved; }
    void SetReserved(int value) { mReserved = value; }

private:
    friend MStream& operator<<(MStream& stream, MAttackEffectDataPtr& data);

    MAttackEffectFlightHitData mFlightHitData;
    float mEmitDelayTime = 0.0f;
    unsigned mEmitEffectCount = 1;
    float mEmitEffectInterval = 0.5f;
    int mReserved = 0;
};

/// The word with which several attack records end: always written as 1, and followed by further fields when it is
/// set; a record that reads 0 ends there, its further fields keeping their defaults. Answers whether they follow.
bool SerializeAttackRecordExtension(MStream& stream);

/// A whole attack-effect file: the header ("MM.ATE", 1.19), the flight-and-hit record and the emission fields.
/// Reading replaces the pointer with new data. A wrong signature or version raises the engine assertion; a file cut
/// short, naming a flight kind that does not exist or holding a number that is not finite throws MIOException. Writing
/// asserts without data.
MStream& operator<<(MStream& stream, MAttackEffectDataPtr& data);

}  // namespace Fennibar
