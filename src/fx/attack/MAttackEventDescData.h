#pragma once

#include "base/math/MVector3.h"
#include "base/text/MString.h"
#include "fx/attack/MAttackEffectData.h"

namespace Fennibar {

/// Offsets applied to one attack effect: translations added to the emit and target points, the hit effect's extra
/// rotation (radians: x pitch, y yaw, z roll) and the local scales of both effects.
class MAttackEffectFlightHitTransformData {
public:
    const MVector3& GetEmitTrans() const { return mEmitTrans; }
    void SetEmitTrans(const MVector3& trans) { mEmitTrans = trans; }
    const MVector3& GetEmitScale() const { return mEmitScale; }
    void SetEmitScale(const MVector3& scale) { mEmitScale = scale; }
    const MVector3& GetHitTrans() const { return mHitTrans; }
    void SetHitTrans(const MVector3& trans) { mHitTrans = trans; }
    const MVector3& GetHitRotate() const { return mHitRotate; }
    void SetHitRotate(const MVector3& angles) { mHitRotate = angles; }
    const MVector3& GetHitScale() const { return mHitScale; }
    void SetHitScale(const MVector3& scale) { mHitScale = scale; }
    int GetReserved() const { return mReserved; }
    void SetReserved(int value) { mReserved = value; }

    friend MStream& operator<<(MStream& stream, MAttackEffectFlightHitTransformData& data);

private:
    MVector3 mEmitTrans{0, 0, 0};
    MVector3 mEmitScale{1, 1, 1};
    MVector3 mHitTrans{0, 0, 0};
    MVector3 mHitRotate{0, 0, 0};
    MVector3 mHitScale{1, 1, 1};
    int mReserved = 0;
};

/// How the attack effects of one group are spread over its targets: the seconds between successive targets, and
/// whether each target is attacked from the previous one in turn. No file stores it, so loaded descriptors keep the
/// defaults.
class MGroupTargetsAttackDescData {
public:
    float GetEmitInterval() const { return mEmitInterval; }
    void SetEmitInterval(float seconds) { mEmitInterval = seconds; }
    bool IsSequenceEmit() const { return mSequenceEmit; }
    void SetSequenceEmit(bool on) { mSequenceEmit = on; }
    int GetReserved() const { return mReserved; }
    void SetReserved(int value) { mReserved = value; }

    friend MStream& operator<<(MStream& stream, MGroupTargetsAttackDescData& data);

private:
    float mEmitInterval = 0.0f;
    bool mSequenceEmit = false;
    int mReserved = 0;
};

/// Which attack-effect file an event plays and how: offsets, spread, the sockets at which flights start and end, and
/// whether the points follow the units while the attack plays.
class MAttackEffectDescData {
public:
    /// Empty for a descriptor without a file, without asking the cache; else the file's data from the cache, or empty
    /// when it cannot be had.
    static MAttackEffectDataPtr GetAttackEffectData(const MAttackEffectDescData& descriptor);

    /// Whether it names a file.
    bool IsValid() const { return !mAttackEffectFile.empty(); }

    const MString& GetAttackEffectFile() const { return mAttackEffectFile; }
    void SetAttackEffectFile(const MString& file) { mAttackEffectFile = file; }
    const MAttackEffectFlightHitTransformData& GetAttackEffectTransform() const { return mTransform; }
    MAttackEffectFlightHitTransformData& GetAttackEffectTransform() { return mTransform; }
    void SetAttackEffectTransform(const MAttackEffectFlightHitTransformData& transform) { mTransform = transform; }
    const MGroupTargetsAttackDescData& GetGroupTargetsAttackDesc() const { return mGroupTargets; }
    MGroupTargetsAttackDescData& GetGroupTargetsAttackDesc() { return mGroupTargets; }
    void SetGroupTargetsAttackDesc(const MGroupTargetsAttackDescData& desc) { mGroupTargets = desc; }
    /// The caster's socket at which flights start.
    const MCString& GetEmitHostSocketName() const { return mEmitHostSocketName; }
    void SetEmitHostSocketName(const MCString& name) { mEmitHostSocketName = name; }
    /// The targets' socket at which flights end.
    const MCString& GetTargetHostSocketName() const { return mTargetHostSocketName; }
    void SetTargetHostSocketName(const MCString& name) { mTargetHostSocketName = name; }
    /// Kept through files; nothing consults it.
    bool IsModelOriginAsDefaultTargetPosition() const { return mModelOriginAsDefaultTargetPosition; }
    void SetModelOriginAsDefaultTargetPosition(bool on) { mModelOriginAsDefaultTargetPosition = on; }
    /// The emit point follows the caster while the attack plays.
    bool IsUpdateEmitPosition() const { return mUpdateEmitPosition; }
    void SetUpdateEmitPosition(bool on) { mUpdateEmitPosition = on; }
    /// Handed to the attack effects as their choice of target point.
    bool IsUpdateTargetPosition() const { return mUpdateTargetPosition; }
    void SetUpdateTargetPosition(bool on) { mUpdateTargetPosition = on; }
    int GetReserved() const { return mReserved; }
    void SetReserved(int value) { mReserved = value; }

    /// File, transform, the two socket names, the two update flags, then the extension word and, when it is set, the
    /// model-origin flag and the reserved word. The group-targets record is not in the stream.
    friend MStream& operator<<(MStream& stream, MAttackEffectDescData& data);

private:
    MString mAttackEffectFile;
    MAttackEffectFlightHitTransformData mTransform;
    MGroupTargetsAttackDescData mGroupTargets;
    MCString mEmitHostSocketName;
    MCString mTargetHostSocketName;
    bool mModelOriginAsDefaultTargetPosition = false;
    bool mUpdateEmitPosition = false;
    bool mUpdateTargetPosition = false;
    int mReserved = 0;
};

/// An effect that accompanies a host point for a while: its asset file, delay and longest life in seconds.
class MAttackAccompaniedEffectData {
public:
    bool IsValid() const { return !mAccompaniedEffectFile.empty(); }

    const MString& GetAccompaniedEffectFile() const { return mAccompaniedEffectFile; }
    void SetAccompaniedEffectFile(const MString& file) { mAccompaniedEffectFile = file; }
    float GetAccompaniedEffectDelayTime() const { return mDelayTime; }
    void SetAccompaniedEffectDelayTime(float seconds) { mDelayTime = seconds; }
    float GetAccompaniedEffectMaxLifeTime() const { return mMaxLifeTime; }
    void SetAccompaniedEffectMaxLifeTime(float seconds) { mMaxLifeTime = seconds; }
    int GetReserved() const { return mReserved; }
    void SetReserved(int value) { mReserved = value; }

    friend MStream& operator<<(MStream& stream, MAttackAccompaniedEffectData& data);

private:
    MString mAccompaniedEffectFile;
    float mDelayTime = 0.0f;
    float mMaxLifeTime = 2.0f;
    int mReserved = 0;
};

/// The accompanied effect's offsets relative to its host: translation, rotation (radians: x pitch, y yaw, z roll) and
/// scale.
class MAttackAccompaniedEffectTransformData {
public:
    const MVector3& GetTrans() const { return mTrans; }
    void SetTrans(const MVector3& trans) { mTrans = trans; }
    const MVector3& GetRotate() const { return mRotate; }
    void SetRotate(const MVector3& angles) { mRotate = angles; }
    const MVector3& GetScale() const { return mScale; }
    void SetScale(const MVector3& scale) { mScale = scale; }
    int GetReserved() const { return mReserved; }
    void SetReserved(int value) { mReserved = value; }

    friend MStream& operator<<(MStream& stream, MAttackAccompaniedEffectTransformData& data);

private:
    MVector3 mTrans{0, 0, 0};
    MVector3 mRotate{0, 0, 0};
    MVector3 mScale{1, 1, 1};
    int mReserved = 0;
};

/// An accompanied effect with its offsets.
class MAttackAccompaniedEffectDescData {
public:
    const MAttackAccompaniedEffectData& GetAttackAccompaniedEffectData() const { return mData; }
    MAttackAccompaniedEffectData& GetAttackAccompaniedEffectData() { return mData; }
    void SetAttackAccompaniedEffectData(const MAttackAccompaniedEffectData& data) { mData = data; }
    const MAttackAccompaniedEffectTransformData& GetAttackAccompaniedEffectTransform() const { return mTransform; }
    MAttackAccompaniedEffectTransformData& GetAttackAccompaniedEffectTransform() { return mTransform; }
    void SetAttackAccompaniedEffectTransform(const MAttackAccompaniedEffectTransformData& transform) {
        mTransform = transform;
    }
    int GetReserved() const { return mReserved; }
    void SetReserved(int value) { mReserved = value; }

    friend MStream& operator<<(MStream& stream, MAttackAccompaniedEffectDescData& data);

private:
    MAttackAccompaniedEffectData mData;
    MAttackAccompaniedEffectTransformData mTransform;
    int mReserved = 0;
};

/// How the spread of an attack at a point is measured.
enum EVirtualTargetsAttackType : int {
    VTAT_Length = 1,
    /// The x and y radii are angles (radians) of a spread around the line of fire.
    VTAT_Angle = 2,
};

/// An attack aimed at a point: groups of attack effects sent at an interval, each group spread around the aimed point
/// across the line of fire (x and y) and along it (z), evenly or at random.
class MVirtualTargesAttackDescData {
public:
    /// VTAT_Angle, or any other value for lengths.
    int GetType() const { return mType; }
    void SetType(int type) { mType = type; }
    int GetEmitGroupCount() const { return mEmitGroupCount; }
    /// Asserts, keeping the count, for a count below 1.
    void SetEmitGroupCount(int count);
    float GetEmitGroupInterval() const { return mEmitGroupInterval; }
    void SetEmitGroupInterval(float seconds) { mEmitGroupInterval = seconds; }
    int GetEmitCountInGroup() const { return mEmitCountInGroup; }
    /// Asserts, keeping the count, for a count below 1.
    void SetEmitCountInGroup(int count);
    float GetXRadius() const { return mXRadius; }
    void SetXRadius(float radius) { mXRadius = radius; }
    float GetYRadius() const { return mYRadius; }
    void SetYRadius(float radius) { mYRadius = radius; }
    /// Always a length.
    float GetZRadius() const { return mZRadius; }
    void SetZRadius(float radius) { mZRadius = radius; }
    bool IsXRandom() const { return mXRandom; }
    void SetXRandom(bool on) { mXRandom = on; }
    bool IsYRandom() const { return mYRandom; }
    void SetYRandom(bool on) { mYRandom = on; }
    bool IsZRandom() const { return mZRandom; }
    void SetZRandom(bool on) { mZRandom = on; }
    /// Not in the stream; kept for callers.
    bool IsUpdateVirtualTarget() const { return mUpdateVirtualTarget; }
    void SetUpdateVirtualTarget(bool on) { mUpdateVirtualTarget = on; }
    int GetReserved() const { return mReserved; }
    void SetReserved(int value) { mReserved = value; }

    /// Type, x and y radius, x and y random, group count, group interval, count in group, then the extension word
    /// and, when it is set, z radius, z random and the reserved word. The two counts are read through their setters,
    /// so that a count below 1 fails the read with the engine assertion.
    friend MStream& operator<<(MStream& stream, MVirtualTargesAttackDescData& data);

private:
    int mType = VTAT_Length;
    int mEmitGroupCount = 1;
    float mEmitGroupInterval = 1.0f;
    int mEmitCountInGroup = 1;
    float mXRadius = 0.0f;
    float mYRadius = 0.0f;
    float mZRadius = 0.0f;
    bool mXRandom = true;
    bool mYRandom = true;
    bool mZRandom = true;
    bool mUpdateVirtualTarget = false;
    int mReserved = 0;
};

/// One attack event as sequence combine actions keep it: the attack effect to play, the effects that accompany the
/// caster's emit point and the aimed point, and how an attack at a point is spread.
class MAttackEventDescData {
public:
    const MAttackEffectDescData& GetAttackEffectDesc() const { return mAttackEffectDesc; }
    MAttackEffectDescData& GetAttackEffectDesc() { return mAttackEffectDesc; }
    void SetAttackEffectDesc(const MAttackEffectDescData& desc) { mAttackEffectDesc = desc; }
    const MAttackAccompaniedEffectDescData& GetEmitPointAccompaniedEffectDesc() const { return mEmitPointEffect; }
    MAttackAccompaniedEffectDescData& GetEmitPointAccompaniedEffectDesc() { return mEmitPointEffect; }
    void SetEmitPointAccompaniedEffectDesc(const MAttackAccompaniedEffectDescData& desc) { mEmitPointEffect = desc; }
    const MAttackAccompaniedEffectDescData& GetVirtualTargetsPointsAccompaniedEffectDesc() const {
        return mVirtualTargetsPointsEffect;
    }
    MAttackAccompaniedEffectDescData& GetVirtualTargetsPointsAccompaniedEffectDesc() {
        return mVirtualTargetsPointsEffect;
    }
    void SetVirtualTargetsPointsAccompaniedEffectDesc(const MAttackAccompaniedEffectDescData& desc) {
        mVirtualTargetsPointsEffect = desc;
    }
    const MVirtualTargesAttackDescData& GetVirtualTargetsAttackDesc() const { return mVirtualTargetsAttackDesc; }
    MVirtualTargesAttackDescData& GetVirtualTargetsAttackDesc() { return mVirtualTargetsAttackDesc; }
    void SetVirtualTargetsAttackDesc(const MVirtualTargesAttackDescData& desc) { mVirtualTargetsAttackDesc = desc; }
    int GetReserved() const { return mReserved; }
    void SetReserved(int value) { mReserved = value; }

    /// The four parts in the order above, then the reserved word.
    friend MStream& operator<<(MStream& stream, MAttackEventDescData& data);

private:
    MAttackEffectDescData mAttackEffectDesc;
    MAttackAccompaniedEffectDescData mEmitPointEffect;
    MAttackAccompaniedEffectDescData mVirtualTargetsPointsEffect;
    MVirtualTargesAttackDescData mVirtualTargetsAttackDesc;
    int mReserved = 0;
};

}  // namespace Fennibar
