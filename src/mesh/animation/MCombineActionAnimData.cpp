/*
 * Works out how strongly a skeleton action counts at a given time and moves the records of a
 * combine action through a stream. The stream operators serve reading and writing alike, so the
 * order of the fields in each chain is the stored layout, and changing it breaks existing data.
 * Records nest: a base action carries its spans, and a combine action carries its base actions and
 * hanging objects.
 */
#include "mesh/animation/MCombineActionAnimData.h"

#include "base/log/MAssert.h"
#include "base/stream/MStream.h"

namespace Fennibar {

// Equal ends pass the check and give a span that holds a single moment.
TimeSpan::TimeSpan(ELerpType type, float start, float end) : mLerpType(type), mStart(start), mEnd(end) {
    MAssert(!(start > end), "span from %f to %f", start, end);
}

// The first weight span in list order that holds the time decides, so order matters where spans
// touch, as both ends are inclusive. A falling span from 4 to 6 at time 4.5 has progress 0.25 and
// gives 0.75.
float SBaseAction::GetWeight(float time) const {
    if (!mActiveSpan.IsIn(time)) return 0;
    for (const TimeSpan& span : mWeightSpans) {
        if (!span.IsIn(time)) continue;
        const float p = span.GetWeight(time);
        switch (span.mLerpType) {
            case TimeSpan::kFull: return 1;
            case TimeSpan::kRising: return p;
            case TimeSpan::kFalling: return 1 - p;
            // Takes kHalf and also any number outside the enum that a stream brought in.
            default: return 0.5f;
        }
    }
    return 1;
}

bool SChildNodeDesc::GetSocketDescByName(const MString& name, SSocketBoneDesc& out) const {
    for (const SSocketBoneDesc& socket : mSockets) {
        if (socket.mSocketName == name) {
            out = socket;
            return true;
        }
    }
    return false;
}

MStream& operator<<(MStream& stream, TimeSpan& span) {
    // The enum travels as an unsigned through a local and is put back afterwards; on writing this
    // restores the same value.
    unsigned type = span.mLerpType;
    stream << type << span.mStart << span.mEnd;
    span.mLerpType = static_cast<TimeSpan::ELerpType>(type);
    return stream;
}

MStream& operator<<(MStream& stream, SBaseAction& action) {
    return stream << action.mID << action.mFlags << action.mActionName << action.mActiveSpan << action.mSecondSpan
                  << action.mWeightSpans;
}

MStream& operator<<(MStream& stream, SSound& sound) {
    return stream << sound.mTime << sound.mName;
}

MStream& operator<<(MStream& stream, SChildAction& action) {
    return stream << action.mStart << action.mEnd << action.mFirstName << action.mSecondName;
}

MStream& operator<<(MStream& stream, SSocketBoneDesc& socket) {
    return stream << socket.mSocketName << socket.mFirstName << socket.mSecondName;
}

MStream& operator<<(MStream& stream, SChildNodeDesc& node) {
    return stream << node.mNodeName << node.mSockets;
}

MStream& operator<<(MStream& stream, SVariableHangingObject& object) {
    return stream << object.mFirst << object.mSecond << object.mThird << object.mFourth << object.mAsset
                  << object.mFirstName << object.mSecondName << object.mFirstVector << object.mSecondVector
                  << object.mThirdName << object.mLast;
}

MStream& operator<<(MStream& stream, SFixedHangingObject& object) {
    return stream << object.mAsset << object.mFirstName << object.mSecondName << object.mThirdName << object.mPosition
                  << object.mRotation << object.mAction << object.mSpeed << object.mAnimate;
}

MStream& operator<<(MStream& stream, SCombineAction& action) {
    return stream << action.mName << action.mLength << action.mBaseActions << action.mVariableHangingObjects
                  << action.mTimedIDs;
}

}  // namespace Fennibar
