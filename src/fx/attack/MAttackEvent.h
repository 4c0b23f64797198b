#pragma once

#include "base/containers/MHashMap.h"
#include "fx/attack/MAttackEffect.h"

namespace Fennibar {

class MAttackEvent;
using MAttackEventPtr = MRefCountPtr<MAttackEvent>;

/// What a caster tells an attack event: the id the caller chose, whom it attacks (target points, units of the scene or
/// one aimed point), where it stands and how fast its flights go.
struct SAttackEventInfo {
    /// Reported with every notification and used to stop the event.
    int mExternalId = -1;
    /// Used when mTargetsAreDescriptors is set.
    MVector<SAttackTargetDesc> mTargetDescs;
    /// Names of model nodes in the current scene.
    MVector<MString> mTargetUnitNames;
    MVector3 mCasterPosition;
    /// Only the upper 3 x 3 counts.
    MMatrix mCasterRotation;
    MCString mEmitUnitName;
    bool mTargetsAreDescriptors = false;
    /// Emit from the caster position and rotation, else from the emit unit by name.
    bool mEmitFromPosition = false;
    MVector3 mVirtualTargetPoint;
    bool mVirtualTarget = false;
    /// The two values below replace the flight strategies' initial velocity and acceleration.
    bool mCustomFlightVelocity = false;
    float mFlightVelocity = 0;
    float mFlightAcceleration = 0;
};

/// What the host learns of attack events and may decide for them, each call carrying the event's external id.
/// Implemented by the host; nothing in the engine implements it.
class MAttackEventHandler {
public:
    virtual ~MAttackEventHandler() = default;
    /// True, with the point where it stops, when something stops a flight that moves from `from` to `to`.
    virtual bool IsFlightEffectHitObject(int externalId, const MVector3& from, const MVector3& to,
                                         MVector3& hitPoint) = 0;
    /// A link effect shows between the two points this frame.
    virtual void OnLinkEffect(int externalId, const MVector3& start, const MVector3& end) = 0;
    /// A flight reached a target unit (an empty name for point targets), with the record's hit action.
    virtual void OnHitTarget(int externalId, const MString& targetUnit, const MCString& hitAction) = 0;
    /// True when the host moved the target point, which the attack effect then takes.
    virtual bool UpdateVirtualTargetPosition(int externalId, MVector3& position) = 0;
};

/// One use of an attack by a caster: the effect at the caster's emit point, the attack effect that flies to the
/// targets, and for an attack at a point the effect shown there. Owned by the event manager; main thread only.
class MAttackEvent {
public:
    /// Null when neither part can be made: no accompanied effect and no attack effect (no file, or no targets).
    static MAttackEventPtr CreateAttackEvent(const MAttackEventDescData& descriptor, const SAttackEventInfo& info);

    MAttackEvent();
    MAttackEvent(const MAttackEvent&) = delete;
    MAttackEvent& operator=(const MAttackEvent&) = delete;
    virtual ~MAttackEvent() = default;

    // Each passes on to the emit-point effect, the aimed-point effect and the attack effect, those present.
    void Start();
    void Stop();
    void Update(float dt);
    /// Any part present and alive.
    bool IsAlive() const;

    int GetId() const { return mId; }
    int GetExternalId() const { return mExternalId; }
    /// Not owned; may be null.
    void SetAttackEventHandler(MAttackEventHandler* handler) { mHandler = handler; }
    void SetFlightEffectVelocityAcceleration(float velocity, float acceleration);

    /// The unit that the event emits from, as its information named it; empty for an event cast from a position.
    const MCString& GetCasterName() const { return mCasterName; }
    /// Appends the effect nodes that the event shows now: those of its flights, hits and accompanied effects that are
    /// in the scene.
    void AppendShownNodes(MVector<MModelNodePtr>& out) const;
    /// Notes that the caster drew this frame what the event shows: its effect nodes, its other nodes, or both.
    void MarkDrawn(bool effects, bool others) {
        mEffectsDrawn = mEffectsDrawn || effects;
        mOthersDrawn = mOthersDrawn || others;
    }
    bool IsEffectsDrawn() const { return mEffectsDrawn; }
    bool IsOthersDrawn() const { return mOthersDrawn; }
    void ClearDrawnMarks() { mEffectsDrawn = mOthersDrawn = false; }

    const MAttackAccompaniedEffectPtr& GetEmitPointAccompaniedEffect() const { return mEmitPointEffect; }
    const MAttackAccompaniedEffectPtr& GetVirtualTargetsPointAccompaniedEffect() const { return mPointEffect; }
    const MComplexAttackEffectPtr& GetAttackEffect() const { return mAttackEffect; }

    // From the attack effect, passed to the handler with the external id.
    bool IsFlightEffectHitObject(const MVector3& from, const MVector3& to, MVector3& hitPoint);
    void OnLinkEffect(const MVector3& start, const MVector3& end);
    void OnHitTarget(const MString& targetUnit, const MCString& hitAction);
    bool UpdateVirtualTargetPosition(MVector3& position);

    static int mNextId;

private:
    int mId;
    int mExternalId = -1;
    MCString mCasterName;
    MAttackAccompaniedEffectPtr mEmitPointEffect;
    MAttackAccompaniedEffectPtr mPointEffect;
    MComplexAttackEffectPtr mAttackEffect;
    MAttackEventHandler* mHandler = nullptr;
    bool mEffectsDrawn = false;
    bool mOthersDrawn = false;
};

/// The running attack events by id, updated once a frame by the 3D application and released at exit. A handler
/// reached from an update may start and stop events, even the one being updated: a stopped event is not updated
/// again, a started one waits for the next update. Main thread only.
class MAttackEventManager {
public:
    static MAttackEventManager* GetInstance();

    /// The new event's id, or -1 when the descriptor and information make none.
    int StartAttackEvent(const SAttackEventInfo& info, const MAttackEventDescData& descriptor);
    /// Stops and drops the first event in map order with that external id.
    void StopAttackEvent(int externalId);
    /// Updates every event and drops those no longer alive.
    void Update(float dt);
    /// Whether no event of that id runs.
    bool IsAttackEnd(int eventId) const { return mEvents.find(eventId) == mEvents.end(); }
    /// For events started afterwards; answers the previous handler. Not owned.
    MAttackEventHandler* SetAttackEventHandler(MAttackEventHandler* handler);
    /// Stops and drops every event.
    void ReleaseAll();

    /// Appends the nodes that the events cast by the unit `caster` show now (AppendShownNodes).
    void AppendShownNodes(const MCString& caster, MVector<MModelNodePtr>& out) const;
    /// As AppendShownNodes, for a caster that draws them now: marks those events drawn in the halves named, their
    /// effect nodes and their other nodes.
    void AppendNodesToDraw(const MCString& caster, bool effects, bool others, MVector<MModelNodePtr>& out);
    /// Appends what the events show that no caster drew since the marks were last cleared, by the halves still to
    /// draw: both, the effect nodes only, the other nodes only. For a caster that is gone, out of view or hidden,
    /// whose flights and hits still show.
    void AppendUndrawnNodes(MVector<MModelNodePtr>& both, MVector<MModelNodePtr>& effectsOnly,
                            MVector<MModelNodePtr>& othersOnly) const;
    /// Forgets which events their casters drew; once a frame, before anything is drawn.
    void ClearDrawnMarks();
    /// Advances the nodes that every event shows by dt seconds, as the scene's update would. For the frames that the
    /// 2D engine drives, which update no scene: there nothing else advances these nodes, which are nobody's children.
    void AdvanceShownNodes(float dt);

    size_t GetEventCount() const { return mEvents.size(); }
    /// Null for an id that does not run.
    MAttackEvent* GetEvent(int eventId) const;

private:
    MHashMap<int, MAttackEventPtr> mEvents;
    MAttackEventHandler* mHandler = nullptr;
    /// The events of one update, kept between updates so that a steady frame allocates nothing.
    MVector<MAttackEventPtr> mWalk;
    /// The nodes of one advance, kept likewise.
    MVector<MModelNodePtr> mShown;
};

}  // namespace Fennibar
