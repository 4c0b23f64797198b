/*
 * Streams the records that describe an attack event and fetches the effect data a descriptor
 * names. One operator per record serves both reading and writing, so its field order is the stored
 * layout. The event's operator calls those of its parts, down to the transforms. Group counts read
 * from a stream pass the setters' check before they are stored.
 */
#include "fx/attack/MAttackEventDescData.h"

#include "base/log/MAssert.h"
#include "fx/attack/MAttackEffectResManager.h"

namespace Fennibar {

MStream& operator<<(MStream& stream, MAttackEffectFlightHitTransformData& data) {
    return stream << data.mEmitTrans << data.mEmitScale << data.mHitTrans << data.mHitRotate << data.mHitScale
                  << data.mReserved;
}

MStream& operator<<(MStream& stream, MGroupTargetsAttackDescData& data) {
    return stream << data.mEmitInterval << data.mSequenceEmit << data.mReserved;
}

MAttackEffectDataPtr MAttackEffectDescData::GetAttackEffectData(const MAttackEffectDescData& descriptor) {
    if (!descriptor.IsValid()) return {};
    MAttackEffectDataPtr data;
    // The cache fills `data` by reference. The engine assertion becomes an empty result; other
    // exceptions pass on to the caller.
    try {
        MAttackEffectResManager::GetInstance()->CreateOrRetrieve(descriptor.GetAttackEffectFile(), data);
    } catch (const MAssertException&) {
        return {};  // a missing or damaged file, reported by the cache
    }
    return data;
}

MStream& operator<<(MStream& stream, MAttackEffectDescData& data) {
    stream << data.mAttackEffectFile << data.mTransform << data.mEmitHostSocketName << data.mTargetHostSocketName
           << data.mUpdateEmitPosition << data.mUpdateTargetPosition;
    // Without the extension, an object being read keeps the flag and reserved word it already had.
    if (SerializeAttackRecordExtension(stream)) stream << data.mModelOriginAsDefaultTargetPosition << data.mReserved;
    return stream;
}

MStream& operator<<(MStream& stream, MAttackAccompaniedEffectData& data) {
    return stream << data.mAccompaniedEffectFile << data.mDelayTime << data.mMaxLifeTime << data.mReserved;
}

MStream& operator<<(MStream& stream, MAttackAccompaniedEffectTransformData& data) {
    return stream << data.mTrans << data.mRotate << data.mScale << data.mReserved;
}

MStream& operator<<(MStream& stream, MAttackAccompaniedEffectDescData& data) {
    return stream << data.mData << data.mTransform << data.mReserved;
}

void MVirtualTargesAttackDescData::SetEmitGroupCount(int count) {
    MAssert(count > 0, "emit group count %d is not above 0", count);
    mEmitGroupCount = count;
}

void MVirtualTargesAttackDescData::SetEmitCountInGroup(int count) {
    MAssert(count > 0, "emit count in group %d is not above 0", count);
    mEmitCountInGroup = count;
}

MStream& operator<<(MStream& stream, MVirtualTargesAttackDescData& data) {
    // The locals keep unchecked counts out of the object: a group count of 0 stops at the setter's
    // assertion and the old count stays.
    int groupCount = data.mEmitGroupCount;
    int countInGroup = data.mEmitCountInGroup;
    stream << data.mType << data.mXRadius << data.mYRadius << data.mXRandom << data.mYRandom << groupCount
           << data.mEmitGroupInterval << countInGroup;
    if (stream.IsReading()) {
        // A count below 1 would send nothing or divide by it later: the file is refused as the setters refuse it.
        data.SetEmitGroupCount(groupCount);
        data.SetEmitCountInGroup(countInGroup);
    }
    if (SerializeAttackRecordExtension(stream)) stream << data.mZRadius << data.mZRandom << data.mReserved;
    return stream;
}

// Both accompanied effects share one layout, so swapping them here would still read cleanly but
// exchange the emit point's effect with the aimed point's.
MStream& operator<<(MStream& stream, MAttackEventDescData& data) {
    return stream << data.mAttackEffectDesc << data.mEmitPointEffect << data.mVirtualTargetsPointsEffect
                  << data.mVirtualTargetsAttackDesc << data.mReserved;
}

}  // namespace Fennibar
