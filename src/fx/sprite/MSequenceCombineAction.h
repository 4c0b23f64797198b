#pragma once

#include "base/containers/CMap.h"
#include "base/containers/MHashMap.h"
#include "base/containers/MVector.h"
#include "base/math/MColor.h"
#include "base/math/MVector3.h"
#include "base/text/MString.h"
#include "fx/attack/MAttackEventDescData.h"
#include "mesh/skeleton/MSkeleton.h"

namespace Fennibar {

class MStream;

/// An object (a model, or a sound) hung on a socket of a character while an action plays. Stored in sprite-model
/// assets; the controller makes its node through MSpriteNodeFactory.
struct SHangingObject {
    SHangingObject() = default;
    SHangingObject(const SHangingObject&) = default;
    SHangingObject& operator=(const SHangingObject&) = default;
    virtual ~SHangingObject() = default;

    /// Name, host socket, client socket, translation, rotation, action, play action, repeat, play speed, file,
    /// scale, colour mask, fade-out time, is sound, min and max distance. The volume is not stored.
    virtual void Serialize(MStream& stream);

    MCString mHostSocket;
    MCString mClientSocket;
    MVector3 mTranslation{0, 0, 0};
    MVector3 mRotation{0, 0, 0};  ///< x pitch, y yaw, z roll
    MVector3 mScale{1, 1, 1};
    MCString mAction;
    int mPlayAction = 0;  ///< Non-zero: the node selects the action and takes the play speed and the repeat.
    int mRepeat = 1;      ///< -1: endless.
    float mPlaySpeed = 1;
    float mFadeOutTime = 0;  ///< Seconds over which the object fades once released.
    MString mFile;
    MString mName;
    MLinearColor mColorMask{1, 1, 1, 1};
    int mIsSound = 0;
    float mVolume = 1;
    float mMinDistance = 1;
    float mMaxDistance = 0;
};

/// A hanging object with the time at which it appears, on the clock of the list that holds it.
struct SSequenceHangingObject : SHangingObject {
    /// The base's form, then the start time and two values kept for the files.
    void Serialize(MStream& stream) override;

    float mStartTime = 0;
    float mReservedFloat = 0;
    int mReservedInt = 1;
};

/// Seconds on a clock to the id lists handed to the action-event handler then.
using TimedIDs = MTreeMap<float, MVector<unsigned>>;
/// Seconds on a clock to the descriptors of the attack events started then.
using TimedAttackEvents = MTreeMap<float, MVector<MAttackEventDescData>>;

/// One step of a combine action: a skeleton action played `mRepeat` times.
struct SSequenceBaseAction {
    /// Repeat, base action, step objects, cycle objects, timed ids, timed attack events.
    void Serialize(MStream& stream);

    static constexpr unsigned kEndless = 0xFFFFFFFFu;

    unsigned mRepeat = 1;  ///< kEndless: the step never ends by itself.
    MCString mBaseAction;
    MVector<SSequenceHangingObject> mStepObjects;   ///< Timed on the step clock.
    MVector<SSequenceHangingObject> mCycleObjects;  ///< Timed on the cycle clock.
    TimedIDs mTimedIDs;                             ///< On the cycle clock.
    TimedAttackEvents mTimedAttackEvents;           ///< On the cycle clock.
};

/// A named action of a character: steps played in order, with objects and ids timed on the action clock.
struct SSquenceCombineAction {
    /// What GetMaxTime answers for an action that never ends.
    static constexpr float kEndlessTime = 3.4e38f;

    /// Name, steps, action objects, timed ids, timed attack events.
    void Serialize(MStream& stream);
    /// The sum of every step's action length times its repeat; kEndlessTime at the first endless step. Asserts when
    /// the skeleton lacks a step's action.
    float GetMaxTime(const MSkeletonPtr& skeleton) const;

    MCString mName;
    MVector<SSequenceBaseAction> mSteps;
    MVector<SSequenceHangingObject> mActionObjects;  ///< Timed on the controller's clock.
    TimedIDs mTimedIDs;                              ///< On the action clock.
    TimedAttackEvents mTimedAttackEvents;            ///< On the action clock.
};

/// A sprite model's actions by name.
using SpriteActionMap = MHashMap<MCString, SSquenceCombineAction>;

MStream& operator<<(MStream& stream, SSequenceHangingObject& object);
MStream& operator<<(MStream& stream, SSequenceBaseAction& step);
MStream& operator<<(MStream& stream, SSquenceCombineAction& action);

}  // namespace Fennibar
