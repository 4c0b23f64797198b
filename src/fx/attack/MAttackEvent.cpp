/*
 * Turns an attack descriptor and a caster's information into a running event of up to three
 * effects, and keeps the running events in a manager. Starting, stopping and updating go down from
 * the manager through the event to its effects; hit tests, link reports, hits and target moves
 * come back up through the event, which adds the external id and asks the handler. A handler may
 * change the event map in the middle of such a call, so updates and stops work on references held
 * outside it. For drawing, events list their nodes in the scene and carry marks of what was
 * already drawn.
 */
#include "fx/attack/MAttackEvent.h"

namespace Fennibar {

namespace {

/// The effect at the caster: at its position and rotation, or on the unit by name.
MAttackAccompaniedEffectPtr CasterEffect(const MAttackEventDescData& descriptor, const SAttackEventInfo& info) {
    const MAttackAccompaniedEffectDescData& desc = descriptor.GetEmitPointAccompaniedEffectDesc();
    if (info.mEmitFromPosition)
        return MAttackAccompaniedEffect::CreatettackAccompaniedEffect(info.mCasterPosition, info.mCasterRotation, desc);
    return MAttackAccompaniedEffect::CreatettackAccompaniedEffect(MString(info.mEmitUnitName), desc);
}

// Targets is either the list of target descriptors or the list of unit names; which SetEmitTargets
// is called follows from that type at compile time.
template <class Targets>
MComplexAttackEffectPtr RealTargetsEffect(const MAttackEffectDescData& descriptor, const SAttackEventInfo& info,
                                          const Targets& targets) {
    const MRealTargetsAttackEffectPtr effect = MRealTargetsAttackEffect::CreateRealTargetsAttackEffect(descriptor);
    if (info.mEmitFromPosition) {
        effect->SetEmitTargets(info.mCasterPosition, targets);
    } else {
        effect->SetEmitTargets(MString(info.mEmitUnitName), targets);
    }
    return effect;
}

}  // namespace

int MAttackEvent::mNextId = 1;

// The counter is raised before it is read, so the first event gets id 2 and the next one 3.
MAttackEvent::MAttackEvent() : mId(++mNextId) {}

// Builds the parts first and the event last, so a request that yields nothing returns early
// without using up an id. An aimed point and real targets exclude each other: with mVirtualTarget
// set, the target lists are not looked at.
MAttackEventPtr MAttackEvent::CreateAttackEvent(const MAttackEventDescData& descriptor, const SAttackEventInfo& info) {
    const MAttackEffectDescData& effectDesc = descriptor.GetAttackEffectDesc();
    const MAttackAccompaniedEffectPtr casterEffect = CasterEffect(descriptor, info);
    MAttackAccompaniedEffectPtr pointEffect;
    MComplexAttackEffectPtr attackEffect;
    if (info.mVirtualTarget) {
        if (effectDesc.IsValid()) {
            const MVirtualTargetsAttackEffectPtr effect = MVirtualTargetsAttackEffect::CreateVirtualTargetsAttackEffect(
                effectDesc, descriptor.GetVirtualTargetsAttackDesc());
            if (info.mEmitFromPosition) {
                effect->SetEmitTarget(info.mCasterPosition, info.mVirtualTargetPoint);
            } else {
                effect->SetEmitTarget(MString(info.mEmitUnitName), info.mVirtualTargetPoint);
            }
            attackEffect = effect;
        }
        // Requested even when the attack effect's descriptor is invalid, so an attack at a point
        // can consist of accompanied effects alone.
        pointEffect = MAttackAccompaniedEffect::CreatettackAccompaniedEffect(
            info.mVirtualTargetPoint, MMatrix::Identity, descriptor.GetVirtualTargetsPointsAccompaniedEffectDesc());
    } else if (effectDesc.IsValid()) {
        // The flag picks the list and the other one is ignored: with mTargetsAreDescriptors set
        // and mTargetDescs empty, no attack effect is made even if unit names are given.
        if (info.mTargetsAreDescriptors && !info.mTargetDescs.empty()) {
            attackEffect = RealTargetsEffect(effectDesc, info, info.mTargetDescs);
        } else if (!info.mTargetsAreDescriptors && !info.mTargetUnitNames.empty()) {
            attackEffect = RealTargetsEffect(effectDesc, info, info.mTargetUnitNames);
        }
    }
    if (!casterEffect && !pointEffect && !attackEffect) return {};

    const auto event = MakeRefCounted<MAttackEvent>();
    event->mExternalId = info.mExternalId;
    // An event cast from a position keeps an empty name, so the manager's per-caster calls pass it
    // by and its nodes come out through AppendUndrawnNodes instead.
    if (!info.mEmitFromPosition) event->mCasterName = info.mEmitUnitName;
    event->mEmitPointEffect = casterEffect;
    event->mPointEffect = pointEffect;
    event->mAttackEffect = attackEffect;
    if (attackEffect) {
        if (info.mCustomFlightVelocity)
            attackEffect->SetFlightEffectVelocityAcceleration(info.mFlightVelocity, info.mFlightAcceleration);
        // The effect is handed a plain pointer to the event that holds it; through this its
        // questions and reports reach the handler.
        attackEffect->SetUppderController(event.Get());
    }
    return event;
}

void MAttackEvent::Start() {
    if (mEmitPointEffect) mEmitPointEffect->Start();
    if (mPointEffect) mPointEffect->Start();
    if (mAttackEffect) mAttackEffect->Start();
}

void MAttackEvent::Stop() {
    if (mEmitPointEffect) mEmitPointEffect->Stop();
    if (mPointEffect) mPointEffect->Stop();
    if (mAttackEffect) mAttackEffect->Stop();
}

void MAttackEvent::Update(float dt) {
    if (mEmitPointEffect) mEmitPointEffect->Update(dt);
    if (mPointEffect) mPointEffect->Update(dt);
    if (mAttackEffect) mAttackEffect->Update(dt);
}

// One living part is enough: a finished caster effect does not end the event while the attack
// effect is still alive.
bool MAttackEvent::IsAlive() const {
    return (mEmitPointEffect && mEmitPointEffect->IsAlive()) || (mPointEffect && mPointEffect->IsAlive()) ||
           (mAttackEffect && mAttackEffect->IsAlive());
}

void MAttackEvent::SetFlightEffectVelocityAcceleration(float velocity, float acceleration) {
    if (mAttackEffect) mAttackEffect->SetFlightEffectVelocityAcceleration(velocity, acceleration);
}

namespace {

void AppendIfShown(const MFlightEffectNodePtr& node, MVector<MModelNodePtr>& out) {
    if (node && node->IsInScene()) out.push_back(node);
}

void AppendShown(const MAttackAccompaniedEffectPtr& effect, MVector<MModelNodePtr>& out) {
    if (effect && effect->GetController()) AppendIfShown(effect->GetController()->GetAccompaniedEffect(), out);
}

// Looks at the flight node and the hit node of a controller independently, so both are listed when
// both are in the scene at once.
void AppendShown(const MGroupAttackEffect& group, MVector<MModelNodePtr>& out) {
    for (const MAttackEffectPtr& effect : group.GetAttackEffects()) {
        for (const MAttackEffectControllerPtr& controller : effect->GetControllers()) {
            if (const auto& flight = controller->GetFlightController()) AppendIfShown(flight->GetFlightEffect(), out);
            if (const auto& hit = controller->GetHitController()) AppendIfShown(hit->GetHitEffect(), out);
        }
    }
}

}  // namespace

// Without an attack effect both casts give null and only the accompanied effects are listed.
void MAttackEvent::AppendShownNodes(MVector<MModelNodePtr>& out) const {
    AppendShown(mEmitPointEffect, out);
    AppendShown(mPointEffect, out);
    if (const auto* real = dynamic_cast<const MRealTargetsAttackEffect*>(mAttackEffect.Get())) {
        AppendShown(real->GetGroup(), out);
    } else if (const auto* aimed = dynamic_cast<const MVirtualTargetsAttackEffect*>(mAttackEffect.Get())) {
        for (const MGroupAttackEffectPtr& group : aimed->GetGroups()) AppendShown(*group, out);
    }
}

// Without a handler the answer is false and hitPoint is left untouched, so nothing is reported to
// stop the flight.
bool MAttackEvent::IsFlightEffectHitObject(const MVector3& from, const MVector3& to, MVector3& hitPoint) {
    return mHandler && mHandler->IsFlightEffectHitObject(mExternalId, from, to, hitPoint);
}

void MAttackEvent::OnLinkEffect(const MVector3& start, const MVector3& end) {
    if (mHandler) mHandler->OnLinkEffect(mExternalId, start, end);
}

void MAttackEvent::OnHitTarget(const MString& targetUnit, const MCString& hitAction) {
    if (mHandler) mHandler->OnHitTarget(mExternalId, targetUnit, hitAction);
}

bool MAttackEvent::UpdateVirtualTargetPosition(MVector3& position) {
    return mHandler && mHandler->UpdateVirtualTargetPosition(mExternalId, position);
}

// The manager.

MAttackEventManager* MAttackEventManager::GetInstance() {
    static MAttackEventManager instance;
    return &instance;
}

int MAttackEventManager::StartAttackEvent(const SAttackEventInfo& info, const MAttackEventDescData& descriptor) {
    const MAttackEventPtr event = MAttackEvent::CreateAttackEvent(descriptor, info);
    if (!event) return -1;
    // Set before Start, so that a call made while the effects are starting already reaches the
    // handler. The event enters the map only after Start has returned.
    event->SetAttackEventHandler(mHandler);
    event->Start();
    mEvents.emplace(event->GetId(), event);
    return event->GetId();
}

void MAttackEventManager::StopAttackEvent(int externalId) {
    for (auto entry = mEvents.begin(); entry != mEvents.end(); ++entry) {
        if (entry->second->GetExternalId() != externalId) continue;
        // Holds the event past the erase, which drops the map's reference. Erasing before Stop
        // means that a handler reached from Stop no longer finds the event and may change the map;
        // the walk must end here because its iterator is no longer valid.
        const MAttackEventPtr event = entry->second;
        mEvents.erase(entry);
        event->Stop();
        return;
    }
}

void MAttackEventManager::Update(float dt) {
    // A handler reached from an update may start or stop events, so the walk goes over the events as they were.
    mWalk.clear();
    for (const auto& [id, event] : mEvents) mWalk.push_back(event);
    for (const MAttackEventPtr& event : mWalk) {
        // Looked up afresh for each event, since an earlier event's update may have erased this
        // one; mWalk keeps the object itself alive meanwhile.
        const auto entry = mEvents.find(event->GetId());
        if (entry == mEvents.end() || entry->second != event) continue;  // stopped meanwhile
        event->Update(dt);
        if (event->IsAlive()) continue;
        // The update just made may have inserted into the map or erased from it, so the iterator
        // found before it cannot be reused.
        const auto still = mEvents.find(event->GetId());
        if (still != mEvents.end() && still->second == event) mEvents.erase(still);
    }
    // The events dropped here leave the scene now, not at the next update.
    mWalk.clear();
}

void MAttackEventManager::AppendShownNodes(const MCString& caster, MVector<MModelNodePtr>& out) const {
    // Events cast from a position have an empty caster name, so an empty argument would match all
    // of them.
    if (caster.empty()) return;
    for (const auto& [id, event] : mEvents) {
        if (event->GetCasterName() == caster) event->AppendShownNodes(out);
    }
}

void MAttackEventManager::AppendNodesToDraw(const MCString& caster, bool effects, bool others,
                                            MVector<MModelNodePtr>& out) {
    if (caster.empty()) return;
    for (const auto& [id, event] : mEvents) {
        if (event->GetCasterName() != caster) continue;
        event->AppendShownNodes(out);
        // Marks add up until they are cleared: a call for the effects followed by one for the
        // others leaves the event fully drawn. The mark is set even when the event had no node to
        // append.
        event->MarkDrawn(effects, others);
    }
}

void MAttackEventManager::AppendUndrawnNodes(MVector<MModelNodePtr>& both, MVector<MModelNodePtr>& effectsOnly,
                                             MVector<MModelNodePtr>& othersOnly) const {
    for (const auto& [id, event] : mEvents) {
        const bool effects = !event->IsEffectsDrawn(), others = !event->IsOthersDrawn();
        // If the caster drew only the effects, effects is false and others true, so the nodes go
        // to othersOnly. With neither half drawn they go to both, and with both drawn the event is
        // skipped.
        if (effects || others) event->AppendShownNodes(effects && others ? both : effects ? effectsOnly : othersOnly);
    }
}

void MAttackEventManager::ClearDrawnMarks() {
    for (const auto& [id, event] : mEvents) event->ClearDrawnMarks();
}

// Collects the nodes first and advances them afterwards, so the event map is not being walked
// while nodes update.
void MAttackEventManager::AdvanceShownNodes(float dt) {
    mShown.clear();
    for (const auto& [id, event] : mEvents) event->AppendShownNodes(mShown);
    const MSceneNode::UpdatePass pass;
    for (const MModelNodePtr& node : mShown) {
        // As the scene's update walks its roots: a node hung under another is advanced with it.
        if (node->IsActive() && node->IsInScene() && !node->GetParent()) node->UpdateNodeByElapseTime(dt, false);
    }
    mShown.clear();
}

// Running events keep the pointer they were given at their start, so a replaced handler must stay
// valid until the events started under it are gone.
MAttackEventHandler* MAttackEventManager::SetAttackEventHandler(MAttackEventHandler* handler) {
    MAttackEventHandler* const previous = mHandler;
    mHandler = handler;
    return previous;
}

// Empties the map before the first Stop, so a handler reached from there sees none of the old
// events. An event that it starts goes into the emptied map, does not disturb this loop and is
// still running after the return.
void MAttackEventManager::ReleaseAll() {
    MHashMap<int, MAttackEventPtr> events;
    events.swap(mEvents);
    for (const auto& [id, event] : events) event->Stop();
}

// Lends the event without adding a reference: the pointer is good only while something still holds
// the event, and the map may let go of it in Update, StopAttackEvent or ReleaseAll.
MAttackEvent* MAttackEventManager::GetEvent(int eventId) const {
    const auto entry = mEvents.find(eventId);
    return entry == mEvents.end() ? nullptr : entry->second.Get();
}

}  // namespace Fennibar
