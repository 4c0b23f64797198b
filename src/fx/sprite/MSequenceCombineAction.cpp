/*
 * Reads or writes the records of a combine action through one stream operator per field, and works
 * out how long an action lasts. An action streams its steps and objects through the operators at
 * the end, which call back into each record's Serialize. The order of the fields is the stored
 * format, so moving one breaks existing data.
 */
#include "fx/sprite/MSequenceCombineAction.h"

#include "base/log/MAssert.h"
#include "base/stream/MStream.h"

namespace Fennibar {
void SHangingObject::Serialize(MStream& stream) {
    stream << mName << mHostSocket << mClientSocket << mTranslation << mRotation << mAction << mPlayAction << mRepeat
           << mPlaySpeed << mFile << mScale << mColorMask << mFadeOutTime << mIsSound << mMinDistance << mMaxDistance;
}

void SSequenceHangingObject::Serialize(MStream& stream) {
    SHangingObject::Serialize(stream);
    stream << mStartTime;
    SerializeCarried(stream, mReservedFloat);
    stream << mReservedInt;
}

void SSequenceBaseAction::Serialize(MStream& stream) {
    stream << mRepeat << mBaseAction << mStepObjects << mCycleObjects << mTimedIDs << mTimedAttackEvents;
}

void SSquenceCombineAction::Serialize(MStream& stream) {
    stream << mName << mSteps << mActionObjects << mTimedIDs << mTimedAttackEvents;
}

float SSquenceCombineAction::GetMaxTime(const MSkeletonPtr& skeleton) const {
    float total = 0;
    for (const SSequenceBaseAction& step : mSteps) {
        const auto* action = skeleton ? skeleton->GetActionByName(step.mBaseAction) : nullptr;
        MAssert(action != nullptr, "the skeleton has no action %s", step.mBaseAction.c_str());
        // Tested before multiplying, since the endless marker would otherwise count as some four
        // billion repeats. Steps of 2 s played three times and 1.5 s played once give 7.5; steps
        // after an endless one are not looked at.
        if (step.mRepeat == SSequenceBaseAction::kEndless) return kEndlessTime;
        total += action->GetMaxAnimTime() * static_cast<float>(step.mRepeat);
    }
    return total;
}

MStream& operator<<(MStream& stream, SSequenceHangingObject& object) {
    object.Serialize(stream);
    return stream;
}

MStream& operator<<(MStream& stream, SSequenceBaseAction& step) {
    step.Serialize(stream);
    return stream;
}

MStream& operator<<(MStream& stream, SSquenceCombineAction& action) {
    action.Serialize(stream);
    return stream;
}

}  // namespace Fennibar
