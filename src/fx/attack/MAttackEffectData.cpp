#include "fx/attack/MAttackEffectData.h"

#include "base/log/MAssert.h"
#include "scene/asset/MFileHeader.h"

namespace Fennibar {

namespace {

/// The word that says whether a record's later fields follow: always written as 1, and when read as 0 the fields
/// keep their defaults.
bool SerializeExtension(MStream& stream) {
    int present = 1;
    stream << present;
    return present != 0;
}

}  // namespace

void MAttackEffectFlightHitData::Serialize(MStream& stream) {
    stream << mFlightEffectFile << mFromTargetToEmitPoint << mHitEffectOnEmitPoint << mEmitPointRandomRadius
           << mFlightEffectDelayTime << mFlightEffectPrepareTime << mFlightEffectMaxLifeTime << mFlightEffectLastTime
           << mFlightEffectFadeOutTime << mFlightStrategy << mHitEffectFile << mHitEffectDelayTime
           << mHitEffectMaxLifeTime << mHitAction;
    if (SerializeExtension(stream)) stream << mHitEffectFaceFlyDir << mReserved;
}

MStream& operator<<(MStream& stream, MAttackEffectDataPtr& data) {
    SerializeFileHeader(stream, MAttackEffectData::mSignature);
    if (stream.IsReading()) {
        MAttackEffectDataPtr read = MakeSafeRefCounted<MAttackEffectData>();
        read->mFlightHitData.Serialize(stream);
        stream << read->mEmitDelayTime << read->mEmitEffectCount << read->mEmitEffectInterval << read->mReserved;
        data = std::move(read);
    } else {
        MAssert(data);
        data->mFlightHitData.Serialize(stream);
        stream << data->mEmitDelayTime << data->mEmitEffectCount << data->mEmitEffectInterval << data->mReserved;
    }
    return stream;
}

}  // namespace Fennibar
