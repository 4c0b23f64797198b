/*
 * Reads and writes attack-effect data with the same code, since each `<<` transfers in the
 * direction of the stream. The order of the fields is therefore the layout of the file, and
 * changing it breaks existing files. The flight-and-hit record follows the header, then come the
 * emission fields.
 */
#include "fx/attack/MAttackEffectData.h"

#include "base/log/MAssert.h"
#include "scene/asset/MFileHeader.h"

namespace Fennibar {

bool SerializeAttackRecordExtension(MStream& stream) {
    int present = 1;
    stream << present;
    return present != 0;
}

void MAttackEffectFlightHitData::Serialize(MStream& stream) {
    stream << mFlightEffectFile << mFromTargetToEmitPoint << mHitEffectOnEmitPoint << mEmitPointRandomRadius
           << mFlightEffectDelayTime << mFlightEffectPrepareTime << mFlightEffectMaxLifeTime << mFlightEffectLastTime
           << mFlightEffectFadeOutTime << mFlightStrategy << mHitEffectFile << mHitEffectDelayTime
           << mHitEffectMaxLifeTime << mHitAction;
    if (SerializeAttackRecordExtension(stream)) stream << mHitEffectFaceFlyDir << mReserved;
}

MStream& operator<<(MStream& stream, MAttackEffectDataPtr& data) {
    SerializeFileHeader(stream, MAttackEffectData::mSignature);
    if (stream.IsReading()) {
        // The fields go into a fresh object that replaces the pointer only at the end, so an
        // exception part way leaves the caller's data as it was.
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
