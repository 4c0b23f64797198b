#pragma once

#include "base/containers/MVector.h"
#include "fx/attack/MAttackEffectController.h"
#include "fx/attack/MAttackEventDescData.h"

namespace Fennibar {

class MAttackEvent;
class MAttackEffect;
class MAttackAccompaniedEffect;
class MComplexAttackEffect;
class MGroupAttackEffect;
class MRealTargetsAttackEffect;
class MVirtualTargetsAttackEffect;
using MAttackEffectPtr = MRefCountPtr<MAttackEffect>;
using MAttackAccompaniedEffectPtr = MRefCountPtr<MAttackAccompaniedEffect>;
using MComplexAttackEffectPtr = MRefCountPtr<MComplexAttackEffect>;
using MGroupAttackEffectPtr = MRefCountPtr<MGroupAttackEffect>;
using MRealTargetsAttackEffectPtr = MRefCountPtr<MRealTargetsAttackEffect>;
using MVirtualTargetsAttackEffectPtr = MRefCountPtr<MVirtualTargetsAttackEffect>;

/// A target point with the scale factor of the hit effects shown at it.
struct SAttackTargetDesc {
    MVector3 mPosition;
    float mHitZoom = 1.0f;
};

/// The most flights one attack effect sends, attack effects one group sends and groups one attack at a point sends:
/// counts beyond it, which only damaged data hold, are cut to it rather than made all at once.
inline constexpr int kMostAttackParts = 1024;

/// Where a unit of the current scene is hit: its world position (with `useOrigin`) or the centre of its world box,
/// or, when it is a character with that socket on a bone of its skeleton, the socket's world position. False, with
/// `position` untouched, when the scene has no model node of that name.
bool GetUnitAttackPosition(const MString& unit, const MCString& socket, bool useOrigin, MVector3& position);

/// One attack-effect file played from one emit point to one target point: it sends the file's flights, each one
/// controller, at the file's delay and interval, and keeps the points up to date while units move. Owned by its group;
/// main thread only.
class MAttackEffect final : public IMAttackEffectControllerListener {
public:
    explicit MAttackEffect(MAttackEffectDataPtr data);
    MAttackEffect(const MAttackEffect&) = delete;
    MAttackEffect& operator=(const MAttackEffect&) = delete;
    ~MAttackEffect() override;

    // Each setter stores the value and passes it to every running flight.
    void SetEmitPosition(const MVector3& position);
    void SetTargetPosition(const MVector3& position);
    void SetEmitTrans(const MVector3& trans);
    void SetEmitScale(const MVector3& scale);
    void SetHitTrans(const MVector3& trans);
    void SetHitRotate(const MVector3& angles);
    void SetHitScale(const MVector3& scale);
    void SetHitZoom(float zoom);

    /// Emits from the unit's socket (its box centre without one), resolved now and, with `update`, every update.
    void SetEmitUnit(const MString& unit, const MCString& socket, bool update);
    /// Aims at the unit's socket, its origin (`atOrigin`) or its box centre, resolved now and, with `update`, every
    /// update.
    void SetTargetUnit(const MString& unit, const MCString& socket, bool atOrigin, bool update);
    /// Asks the event's handler for the target point every update.
    void SetUseCallbackUpdateTarget(bool on) { mUseCallbackUpdateTarget = on; }
    /// For flights sent afterwards.
    void SetFlightEffectVelocityAcceleration(float velocity, float acceleration);
    /// Not owned.
    void SetUppderController(MGroupAttackEffect* group) { mUpperController = group; }

    /// Begins, with the first flight `extraDelay` seconds after the file's delay, and updates by 0 seconds.
    void Start(float extraDelay);
    /// Nothing unless started.
    void Update(float dt);
    /// Stops and drops every flight.
    void Stop();
    /// Flights left to send, or one still alive.
    bool IsAlive() const;
    /// Latched once the first flight has hit.
    bool IsFirstAttackHitTarget() const { return mFirstAttackHitTarget; }
    int GetId() const { return mId; }
    const MVector3& GetEmitPosition() const { return mEmitPosition; }
    const MVector3& GetTargetPosition() const { return mTargetPosition; }
    const MVector<MAttackEffectControllerPtr>& GetControllers() const { return mControllers; }

    // From the flights.
    void OnHitTarget(const MCString& hitAction) override;
    bool IsFlightEffectHitObject(const MVector3& from, const MVector3& to, MVector3& hitPoint) override;
    void OnLinkEffect(const MVector3& start, const MVector3& end) override;

    static int mNextId;

private:
    template <class F>
    void ForEachController(F&& f);
    void Emit();

    int mId;
    MAttackEffectDataPtr mData;
    MVector<MAttackEffectControllerPtr> mControllers;
    int mEmitCount;
    int mEmitted = 0;
    float mEmitInterval;
    bool mStarted = false;
    bool mFirstAttackHitTarget = false;
    float mElapsed = 0;
    float mFirstEmitTime;
    MVector3 mEmitPosition;
    MVector3 mTargetPosition;
    float mHitZoom = 1.0f;
    bool mUpdateEmitPosition = false;
    MString mEmitUnit;
    MCString mEmitSocket;
    bool mUpdateTargetPosition = false;
    MString mTargetUnit;
    MCString mTargetSocket;
    bool mTargetAtModelOrigin = false;
    bool mUseCallbackUpdateTarget = false;
    MVector3 mEmitTrans;
    MVector3 mEmitScale{1, 1, 1};
    MVector3 mHitTrans;
    MVector3 mHitRotate;
    MVector3 mHitScale{1, 1, 1};
    bool mCustomVelocity = false;
    float mVelocity = 10.0f;
    float mAcceleration = 0.0f;
    MGroupAttackEffect* mUpperController = nullptr;
};

/// One attack effect per target, sent at once, staggered by the descriptor's interval, or one after the other from
/// each target to the next. It has exactly one emit source (points, or a unit) and one target list (points, or units).
class MGroupAttackEffect {
public:
    MGroupAttackEffect();
    MGroupAttackEffect(const MGroupAttackEffect&) = delete;
    MGroupAttackEffect& operator=(const MGroupAttackEffect&) = delete;

    /// Copies the descriptor and takes its file's data; without data the group sends nothing.
    void SetAttackEffectDescData(const MAttackEffectDescData& descriptor);
    // The setters assert, keeping the group as it was, when a source or target list is set already.
    void SetEmitPosition(const MVector3& position);
    void SetEmitUnit(const MString& unit);
    void SetTargetsDes(const MVector<SAttackTargetDesc>& targets);
    void SetTargetsUnit(const MVector<MString>& units);
    /// One more emit point with its target; asserts when the counts of both differ or targets are units.
    void AddEmitTargetPair(const MVector3& emit, const SAttackTargetDesc& target);
    void SetUseCallbackUpdateTarget(bool on) { mUseCallbackUpdateTarget = on; }
    void SetFlightEffectVelocityAcceleration(float velocity, float acceleration);
    /// Not owned.
    void SetUppderController(MComplexAttackEffect* upper) { mUpperController = upper; }

    /// Begins and updates by 0 seconds.
    void Start();
    void Update(float dt);
    /// Only stops the group's own sending and updating.
    void Stop() { mStarted = false; }
    bool IsAlive() const;
    /// The attack effect for the next target.
    MAttackEffectPtr CreateNextAttackEffect();

    int GetId() const { return mId; }
    const MAttackEffectDataPtr& GetAttackEffectData() const { return mData; }
    const MVector<MAttackEffectPtr>& GetAttackEffects() const { return mAttackEffects; }
    const MVector<MVector3>& GetEmitPositions() const { return mEmitPositions; }
    const MVector<SAttackTargetDesc>& GetTargetsDes() const { return mTargetsDes; }

    // From the attack effects, passed up.
    void OnHitTarget(const MString& targetUnit, const MCString& hitAction);
    void OnLinkEffect(const MVector3& start, const MVector3& end);
    bool IsFlightEffectHitObject(const MVector3& from, const MVector3& to, MVector3& hitPoint);
    bool UpdateVirtualTargetPosition(MVector3& position);

    static int mNextId;

private:
    bool HasEmitSource() const { return !mEmitPositions.empty() || !mEmitUnit.empty(); }
    bool HasTargets() const { return !mTargetsDes.empty() || !mTargetUnits.empty(); }
    void Send(float extraDelay);

    int mId;
    bool mStarted = false;
    float mElapsed = 0;
    MVector<MAttackEffectPtr> mAttackEffects;
    int mEmitted = 0;
    int mTotal = 0;
    MAttackEffectDataPtr mData;
    MAttackEffectDescData mDescriptor;
    bool mUseCallbackUpdateTarget = false;
    MVector<MVector3> mEmitPositions;
    MVector<SAttackTargetDesc> mTargetsDes;
    MString mEmitUnit;
    MVector<MString> mTargetUnits;
    bool mCustomVelocity = false;
    float mVelocity = 10.0f;
    float mAcceleration = 0.0f;
    MComplexAttackEffect* mUpperController = nullptr;
};

/// The attack effect that an event owns: at units or given points, or at an aimed point.
class MComplexAttackEffect {
public:
    MComplexAttackEffect();
    MComplexAttackEffect(const MComplexAttackEffect&) = delete;
    MComplexAttackEffect& operator=(const MComplexAttackEffect&) = delete;
    virtual ~MComplexAttackEffect() = default;

    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsAlive() const = 0;
    virtual void Update(float dt) = 0;
    virtual void SetFlightEffectVelocityAcceleration(float velocity, float acceleration) = 0;

    int GetId() const { return mId; }
    /// Not owned.
    void SetUppderController(MAttackEvent* event) { mUpperController = event; }

    // Passed up to the event.
    void OnHitTarget(const MString& targetUnit, const MCString& hitAction);
    void OnLinkEffect(const MVector3& start, const MVector3& end);
    /// False without an event.
    bool IsFlightEffectHitObject(const MVector3& from, const MVector3& to, MVector3& hitPoint);
    /// False without an event.
    bool UpdateVirtualTargetPosition(MVector3& position);

    static int mNextId;

private:
    int mId;
    MAttackEvent* mUpperController = nullptr;
};

/// An attack at units or given points: one group.
class MRealTargetsAttackEffect final : public MComplexAttackEffect {
public:
    static MRealTargetsAttackEffectPtr CreateRealTargetsAttackEffect(const MAttackEffectDescData& descriptor);

    void SetEmitTargets(const MVector3& emit, const MVector<SAttackTargetDesc>& targets);
    void SetEmitTargets(const MString& emitUnit, const MVector<SAttackTargetDesc>& targets);
    void SetEmitTargets(const MVector3& emit, const MVector<MString>& targetUnits);
    void SetEmitTargets(const MString& emitUnit, const MVector<MString>& targetUnits);

    void Start() override { mGroup.Start(); }
    void Stop() override { mGroup.Stop(); }
    bool IsAlive() const override { return mGroup.IsAlive(); }
    void Update(float dt) override { mGroup.Update(dt); }
    void SetFlightEffectVelocityAcceleration(float velocity, float acceleration) override {
        mGroup.SetFlightEffectVelocityAcceleration(velocity, acceleration);
    }
    const MGroupAttackEffect& GetGroup() const { return mGroup; }

private:
    MGroupAttackEffect mGroup;
};

/// An attack at an aimed point: groups sent at the descriptor's interval, each spread around the aimed point across
/// and along the line of fire.
class MVirtualTargetsAttackEffect final : public MComplexAttackEffect {
public:
    static MVirtualTargetsAttackEffectPtr CreateVirtualTargetsAttackEffect(const MAttackEffectDescData& descriptor,
                                                                           const MVirtualTargesAttackDescData& spread);
    /// The offset of flight `index` of a group, in the frame whose z runs along the line of fire of length
    /// `distance`: an even fan (0, -1, 1, -2, 2 ... steps) or random within the radii.
    static MVector3 GetVirtualTargetDeltaTranslate(int index, float distance,
                                                   const MVirtualTargesAttackDescData& spread);

    void SetEmitTarget(const MVector3& emit, const MVector3& aimedPoint);
    /// Resolves the unit once, at its emit socket (box centre without one); the emit point stays zero without it.
    void SetEmitTarget(const MString& emitUnit, const MVector3& aimedPoint);
    MGroupAttackEffectPtr CreateNextGroupAttackEffect();

    void Start() override;
    void Stop() override;
    bool IsAlive() const override;
    void Update(float dt) override;
    void SetFlightEffectVelocityAcceleration(float velocity, float acceleration) override;
    const MVector<MGroupAttackEffectPtr>& GetGroups() const { return mGroups; }

private:
    bool mStarted = false;
    float mElapsed = 0;
    int mGroupsEmitted = 0;
    MVirtualTargesAttackDescData mSpread;
    MAttackEffectDescData mDescriptor;
    MVector<MGroupAttackEffectPtr> mGroups;
    MVector3 mEmitPosition;
    MVector3 mTargetPosition;
    bool mCustomVelocity = false;
    float mVelocity = 10.0f;
    float mAcceleration = 0.0f;
};

/// An effect that accompanies a host point (the caster's emit point, or the aimed point) for a limited time. The host
/// is taken once; the effect does not follow it.
class MAttackAccompaniedEffect {
public:
    /// Makes the node "_AccompaniedEffect__<id>" and its controller when the data name a file.
    explicit MAttackAccompaniedEffect(const MAttackAccompaniedEffectData& data);
    MAttackAccompaniedEffect(const MAttackAccompaniedEffect&) = delete;
    MAttackAccompaniedEffect& operator=(const MAttackAccompaniedEffect&) = delete;
    /// Stops.
    ~MAttackAccompaniedEffect();

    // Empty when the descriptor names no file.
    static MAttackAccompaniedEffectPtr CreatettackAccompaniedEffect(const MVector3& hostPosition,
                                                                    const MMatrix& hostRotation,
                                                                    const MAttackAccompaniedEffectDescData& desc);
    static MAttackAccompaniedEffectPtr CreatettackAccompaniedEffect(const MString& hostUnit, const MCString& socket,
                                                                    const MAttackAccompaniedEffectDescData& desc);
    static MAttackAccompaniedEffectPtr CreatettackAccompaniedEffect(const MString& hostUnit,
                                                                    const MAttackAccompaniedEffectDescData& desc);

    void SetHostTransform(const MVector3& position, const MMatrix& rotation);
    /// The unit's box centre and rotation, or its socket's world pose; nothing for a unit not in the scene.
    void SetHostUnit(const MString& unit, const MCString& socket);
    /// The unit's local translation and rotation; nothing for a unit not in the scene.
    void SetHostUnit(const MString& unit);
    void SetEffectTransform(const MAttackAccompaniedEffectTransformData& transform);

    void Start();
    void Stop();
    void Fini() { Stop(); }
    void Update(float dt);
    /// A controller that has not reached its dead stage.
    bool IsAlive() const;
    int GetId() const { return mId; }
    const MAttackAccompaniedEffectControllerPtr& GetController() const { return mController; }

    static int mNextId;

private:
    int mId;
    MAttackAccompaniedEffectControllerPtr mController;
    bool mStarted = false;
};

}  // namespace Fennibar
