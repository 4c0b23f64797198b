#pragma once

#include "base/containers/CMap.h"
#include "base/containers/MVector.h"
#include "base/math/MVector3.h"
#include "base/text/MString.h"

namespace Fennibar {

class MStream;

/// A stretch of an action's time with the way a weight follows it.
struct TimeSpan {
    enum ELerpType : unsigned {
        kFull = 0,     ///< weight 1
        kRising = 1,   ///< the span's progress
        kFalling = 2,  ///< one minus the progress
        kHalf = 3,     ///< weight 0.5
    };

    TimeSpan() = default;
    /// Asserts that the span does not end before it starts.
    TimeSpan(ELerpType type, float start, float end);

    /// start <= time <= end.
    bool IsIn(float time) const { return mStart <= time && time <= mEnd; }
    /// The progress through the span; 0 for a span of no length.
    float GetWeight(float time) const { return mStart == mEnd ? 0 : (time - mStart) / (mEnd - mStart); }

    ELerpType mLerpType = kHalf;
    float mStart = 0;
    float mEnd = 0;
};

/// One skeleton action within a combine action, with its weight ramps.
struct SBaseAction {
    /// 0 outside the active span; 1 inside it unless a weight span holds the time, which then gives the weight.
    float GetWeight(float time) const;

    int mID = -1;
    TimeSpan mActiveSpan;
    TimeSpan mSecondSpan;
    MVector<TimeSpan> mWeightSpans;
    unsigned mFlags = 1;
    MCString mActionName;
    MVector<MCString> mNames;  ///< Not stored.
};

struct SSound {
    float mTime = 0;
    MCString mName;
};

struct SChildAction {
    float mStart = 0;
    float mEnd = 0;
    MCString mFirstName;
    MCString mSecondName;
};

struct SSocketBoneDesc {
    MString mSocketName;
    MCString mFirstName;
    MCString mSecondName;
};

struct SChildNodeDesc {
    /// Copies out the first socket of that name; false when there is none.
    bool GetSocketDescByName(const MString& name, SSocketBoneDesc& out) const;

    MString mNodeName;
    MVector<SSocketBoneDesc> mSockets;
};

struct SVariableHangingObject {
    float mFirst = 0;
    float mSecond = 0;
    int mThird = 0;
    float mFourth = 0;
    MString mAsset;
    MCString mFirstName;
    MCString mSecondName;
    MVector3 mFirstVector{0, 0, 0};
    MVector3 mSecondVector{0, 0, 0};
    MCString mThirdName;
    int mLast = 0;
};

/// An object hung on a model: the model node of an asset, placed by an offset.
struct SFixedHangingObject {
    MString mAsset;
    MCString mFirstName;
    MCString mSecondName;
    MCString mThirdName;
    MVector3 mPosition{0, 0, 0};
    MVector3 mRotation{0, 0, 0};  ///< x pitch, y yaw, z roll
    MCString mAction;
    float mSpeed = 1;
    int mAnimate = 0;  ///< Non-zero: the object's node plays endlessly.
};

struct SCombineAction {
    MCString mName;
    float mLength = 0;
    MVector<SBaseAction> mBaseActions;
    MVector<SVariableHangingObject> mVariableHangingObjects;
    MTreeMap<float, MVector<unsigned>> mTimedIDs;
};

MStream& operator<<(MStream& stream, TimeSpan& span);
/// Id, flags, name, the two spans, the weight spans.
MStream& operator<<(MStream& stream, SBaseAction& action);
MStream& operator<<(MStream& stream, SSound& sound);
MStream& operator<<(MStream& stream, SChildAction& action);
MStream& operator<<(MStream& stream, SSocketBoneDesc& socket);
MStream& operator<<(MStream& stream, SChildNodeDesc& node);
MStream& operator<<(MStream& stream, SVariableHangingObject& object);
MStream& operator<<(MStream& stream, SFixedHangingObject& object);
/// The timed ids go as an ordered map: a count, then each time and its ids.
MStream& operator<<(MStream& stream, SCombineAction& action);

}  // namespace Fennibar
