/*
 * Chains member effects so that one plays after another, and builds such a chain from a start, a
 * middle and an end effect. The list passes its own placement, colour and time to the current
 * member at each update, and moves on when that member's update answers false. The builder
 * collects load results, sizes the middle part, then hands the parts over; while loads are pending
 * the list owns it.
 */
#include "world/effects/ListEffect.h"

#include <utility>

namespace Zandrel {

ListEffect::ListEffect(EngineBase* engine) : TintedEffect(engine) {}

ListEffect::~ListEffect() = default;

void ListEffect::PushAnEffect(IEffect* effect) {
    if (!effect) return;
    mMembers.emplace_back(effect);
    // Loads synchronously before the play time is read, since a length may depend on the
    // resources.
    effect->AssureResource(false);
    effect->SetScreenCrood(mOnScreen);
    effect->SetScaleType(mScaleType);
    mPlayOnceTime = TruncateToInt(static_cast<double>(mPlayOnceTime) + effect->GetPlayTime());
}

int ListEffect::AssureResource(bool) {
    if (mState == QVES_EMPTY) mState = QVES_STOP;
    return QVEARR_RESREADY;
}

void ListEffect::Release() {
    if (mState == QVES_STOP) mState = QVES_EMPTY;
}

bool ListEffect::Play() {
    if (!IEffect::Play()) return false;
    // After a stop midway the index still points at the same member, so Play goes on with that
    // one.
    if (!Current()) mIndex = 0;  // A list that ran to its end starts over.
    if (Current()) Current()->Play();
    return true;
}

bool ListEffect::Stop() {
    // Stopping calls listeners, which may delete this list, so the members are touched only if it
    // still exists.
    const Watch watch(*this);
    if (!IEffect::Stop()) return false;
    if (watch.IsAlive() && Current()) Current()->Stop();
    return true;
}

bool ListEffect::Pause() {
    if (!IEffect::Pause()) return false;
    if (Current()) Current()->Pause();
    return true;
}

bool ListEffect::Resume() {
    if (!IEffect::Resume()) return false;
    if (Current()) Current()->Resume();
    return true;
}

bool ListEffect::OnUpdate(unsigned milliseconds) {
    if (mState != QVES_PLAYING) return true;
    // The whole step goes to the current member. One that takes over within the same update starts
    // with 0, so time left over by its predecessor is not carried on.
    for (unsigned step = Advance(milliseconds); IEffect* member = Current(); step = 0, ++mIndex) {
        if (UpdateMember(*member, step)) return true;
        member->Stop();
    }

    // After kOver the list may be gone, so nothing of it is read beyond this line.
    if (const LoopEnd end = EndLoop(); end != LoopEnd::kAgain) return end == LoopEnd::kInterrupted;
    mIndex = 0;
    for (const auto& member : mMembers) member->Play();
    return true;
}

bool ListEffect::UpdateMember(IEffect& member, unsigned milliseconds) const {
    member.SetDirection(mDirection);
    member.SetLocation(mLocation);
    member.SetTranslation(mTranslation);
    member.SetScale(mScale);
    member.SetRotationRadian(mRotation);
    member.SetVertexColor(mColor);
    // Repeated at every update because a member whose turn has just come may not be playing yet;
    // where the state does not allow it, Play changes nothing.
    member.Play();
    // OnUpdate rather than Update: the time already carries the list's play speed, and the
    // member's own is left out.
    return member.OnUpdate(milliseconds);
}

void ListEffect::SetScreenCrood(bool on) {
    // The new value is stored before the test, so members pushed later get it even when the loop
    // is skipped.
    if (std::exchange(mOnScreen, on) == on || mState == QVES_EMPTY) return;
    for (const auto& member : mMembers) member->SetScreenCrood(on);
}

void ListEffect::SetScaleType(QVEFFECT_SCALE_TYPE type) {
    if (std::exchange(mScaleType, type) == type || mState == QVES_EMPTY) return;
    for (const auto& member : mMembers) member->SetScaleType(type);
}

QVEFFECT_BIND_TYPE ListEffect::GetEffectBindType() const {
    return mMembers.empty() ? QVEBT_NULL : mMembers.front()->GetEffectBindType();
}

std::unique_ptr<ListEffect> ContinueEffectInfo::Build(EngineBase* engine, Parts parts, int totalMilliseconds, bool loop,
                                                      bool async) {
    auto list = std::make_unique<ListEffect>(engine);
    std::unique_ptr<ContinueEffectInfo> info(new ContinueEffectInfo(*list, std::move(parts), totalMilliseconds, loop));
    info->StartLoads(async);
    if (info->mPendingLoads > 0) {
        list->mBuilder = std::move(info);
    } else if (!info->Complete()) {
        return nullptr;
    }
    return list;
}

void ContinueEffectInfo::StartLoads(bool async) {
    for (auto& part : mParts) {
        if (!part) continue;
        switch (part->AssureResource(async)) {
            case QVEARR_RESREADY: part->Play(); break;
            case QVEARR_LOADING:
                ++mPendingLoads;
                part->AddNotify(this);
                break;
            default: part.reset();
        }
    }
}

void ContinueEffectInfo::OnAsyncLoaded(IEffect* effect, bool ok) {
    // Must come first, as a failed part is deleted below.
    effect->RemoveNotify(this);
    if (ok) effect->Play();
    for (auto& part : mParts) {
        if (!ok && part.get() == effect) part.reset();
    }
    if (--mPendingLoads > 0) return;

    // The list's listeners may delete it, so it gives this builder up first.
    const std::unique_ptr<ContinueEffectInfo> self = std::move(mList.mBuilder);
    Complete();
}

int ContinueEffectInfo::CountMiddleLoops() const {
    const auto lengthOf = [](const auto& part) -> int64_t { return part ? part->GetPlayOnceTime() : 0; };
    const auto& [start, middle, end] = mParts;
    // 64-bit sums cannot overflow here, and the lower bound of 1 covers a total shorter than start
    // and end together.
    const int64_t remaining = std::clamp<int64_t>(mTotalTime - lengthOf(start) - lengthOf(end), 1, INT_MAX);
    const int64_t once = lengthOf(middle);
    // Rounds up, so the middle fills the time: 5000 in total, less 800 and 700, leaves 3500, and a
    // middle of 1000 gives 4499 / 1000 = 4 loops.
    return once > 0 ? static_cast<int>((once + remaining - 1) / once) : 1;
}

/// False when no part is left.
bool ContinueEffectInfo::Complete() {
    const auto& [start, middle, end] = mParts;
    const bool any = start || middle || end;
    if (any) {
        // Set before the push, which adds the member's play time, loops included, to the list's
        // length.
        if (middle) middle->SetLoopNum(CountMiddleLoops());
        for (auto& part : mParts) mList.PushAnEffect(part.release());
        mList.AssureResource(false);
        mList.SetLoopNum(mLoop ? -1 : 1);
        mList.Play();
    }
    // Comes last because a listener may delete the list; only the local result is used afterwards.
    mList.NotifyAsyncLoadResult(any);
    return any;
}

}  // namespace Zandrel
