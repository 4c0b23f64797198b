/*
 * Holds what all kinds of effect share: the play state, the elapsed time, the loop count and the
 * listeners. An effect and its listeners know each other, so whichever dies first removes itself
 * from the other. A listener may delete the effect during a notice; Watch objects on the stack
 * learn of that, and code that goes on after a notice must first ask one, or the notice's result.
 */
#include "world/effects/IEffect.h"

#include "base/log/MLogManager.h"

using namespace Fennibar;

namespace Zandrel {
namespace {

/// The squared cosine and sine of 22.5 degrees.
constexpr double kNearlyLevel = 0.8535534;
constexpr double kNearlyUpright = 0.1464466;

// Each direction covers 45 degrees, and y grows downwards. Comparing squares avoids roots and
// angles: (3, 1) gives 0.9 and so right, (1, 1) gives 0.5 and so bottom right. A zero vector gives
// QVDIR_TOP.
QVDIRECTION NearestDirection(double x, double y) {
    const double length = x * x + y * y;
    const double levelness = length > 0 ? x * x / length : 0;
    if (levelness > kNearlyLevel) return x > 0 ? QVDIR_RIGHT : QVDIR_LEFT;
    if (levelness > kNearlyUpright) {
        if (x > 0) return y > 0 ? QVDIR_BOTTOMRIGHT : QVDIR_TOPRIGHT;
        return y > 0 ? QVDIR_BOTTOMLEFT : QVDIR_TOPLEFT;
    }
    return y > 0 ? QVDIR_BOTTOM : QVDIR_TOP;
}

}  // namespace

IEffectNotify::~IEffectNotify() {
    // Does not use RemoveNotify, which would change mSubjects during the loop.
    for (IEffect* effect : mSubjects) effect->mListeners.erase(this);
}

IEffect::IEffect(EngineBase* engine, std::string name) : Renderable(engine), mName(std::move(name)) {
    ++s_effectNum;
}

IEffect::~IEffect() {
    // The listeners are told while they are still listed. The derived parts are gone by now, so
    // virtual calls on the effect no longer reach their overrides.
    NotifyDelete();
    IEffect::ClearNotify();
    for (Watch* watch = mWatches; watch; watch = watch->mOuter) watch->mEffect = nullptr;
    --s_effectNum;
}

void IEffect::AddNotify(IEffectNotify* listener) {
    if (listener && mListeners.insert(listener).second) listener->mSubjects.push_back(this);
}

void IEffect::RemoveNotify(IEffectNotify* listener) {
    // The listener is touched only if it was listed, so null or a stranger does nothing.
    if (mListeners.erase(listener) != 0) std::erase(listener->mSubjects, this);
}

void IEffect::ClearNotify() {
    for (IEffectNotify* listener : mListeners) std::erase(listener->mSubjects, this);
    mListeners.clear();
}

/// No iterator is kept across a call, in which anything may happen to the set.
template <class Event>
bool IEffect::Send(Event event) {
    const Watch watch(*this);
    for (auto next = mListeners.begin(); next != mListeners.end();) {
        IEffectNotify* const listener = *next;
        event(*listener);
        if (!watch.IsAlive()) return false;
        // Looks up the place after this listener afresh, which works even if the listener has
        // removed itself. One added meanwhile is called if it sorts later.
        next = mListeners.upper_bound(listener);
    }
    return true;
}

bool IEffect::NotifyStop() {
    return Send([this](IEffectNotify& listener) { listener.OnStop(this); });
}

bool IEffect::NotifyEnd() {
    return Send([this](IEffectNotify& listener) { listener.OnEnd(this); });
}

bool IEffect::NotifyAsyncLoadResult(bool ok) {
    return Send([this, ok](IEffectNotify& listener) { listener.OnAsyncLoaded(this, ok); });
}

void IEffect::NotifyDelete() {
    Send([this](IEffectNotify& listener) { listener.OnDelete(this); });
}

bool IEffect::Play() {
    if (mState != QVES_STOP) return false;
    mState = QVES_PLAYING;
    mLoopsDone = 0;
    // -1 marks that no update has come since the start; see Advance.
    mElapsed = -1;
    return true;
}

bool IEffect::Stop() {
    if (mState != QVES_PLAYING && mState != QVES_PAUSE) return false;
    mState = QVES_STOP;
    mLoopsDone = 0;
    mElapsed = -1;
    // The state is set before the notice, so a listener can call Play again, and a second Stop is
    // refused. Nothing is touched afterwards, as the effect may be gone.
    NotifyStop();
    return true;
}

bool IEffect::Pause() {
    if (mState != QVES_PLAYING) return false;
    mState = QVES_PAUSE;
    return true;
}

bool IEffect::Resume() {
    if (mState != QVES_PAUSE) return false;
    mState = QVES_PLAYING;
    return true;
}

bool IEffect::Update(unsigned milliseconds) {
    if (s_effectLog) MLogManager::Log(kEngineLog, ELogLevel::Error, "UpdateEffect : %s", mName.c_str());
    const int scaled = TruncateToInt(static_cast<float>(milliseconds) * mPlaySpeed);
    // 40 ms at speed 0.5 count as 20. A negative speed gives 0, not a huge unsigned number.
    return OnUpdate(static_cast<unsigned>(std::max(scaled, 0)));
}

unsigned IEffect::Advance(unsigned milliseconds) {
    // The first update after Play counts as 0 ms, however long it took to come, so playing begins
    // at the very start.
    if (mElapsed < 0) {
        mElapsed = 0;
        return 0;
    }
    mElapsed = TruncateToInt(static_cast<double>(mElapsed) + milliseconds);
    return milliseconds;
}

IEffect::LoopEnd IEffect::EndLoop() {
    // kOver also stands for a deleted effect, so a caller must not touch the effect after it.
    if (!NotifyEnd()) return LoopEnd::kOver;
    if (mState != QVES_PLAYING) return LoopEnd::kInterrupted;
    ++mLoopsDone;
    // With a loop number of 2, the first end counts 1 and goes on, and the second stops. A mode
    // other than the two loop modes stops at the first end.
    if (mPlayMode != QVPM_LOOP && (mPlayMode != QVPM_LOOPNUM || mLoopsDone >= mPlayValue)) {
        Stop();
        return LoopEnd::kOver;
    }
    mElapsed = 0;
    return LoopEnd::kAgain;
}

bool IEffect::SetLoopNum(int count) {
    // Any negative count means endless. 0 still plays once, since the count is compared only at
    // the end of a pass.
    mPlayMode = count < 0 ? QVPM_LOOP : QVPM_LOOPNUM;
    mPlayValue = std::max(count, -1);
    return true;
}

bool IEffect::SetPlayTime(unsigned milliseconds) {
    mPlayMode = QVPM_TIME;
    mPlayValue = TruncateToInt(milliseconds);
    return true;
}

int IEffect::GetLoopNum() const {
    if (mPlayMode == QVPM_LOOP) return -1;
    return mPlayMode == QVPM_LOOPNUM ? mPlayValue : 0;
}

int IEffect::GetPlayTime() const {
    if (mPlayMode == QVPM_LOOP) return -1;
    // Three passes of 12500 ms give 37500. The product is formed in double, where it cannot
    // overflow an int.
    return mPlayMode == QVPM_LOOPNUM ? TruncateToInt(static_cast<double>(GetPlayOnceTime()) * mPlayValue) : mPlayValue;
}

void IEffect::SetDirection(const FPOINT& vector) {
    mDirection = NearestDirection(vector.x, vector.y);
}

}  // namespace Zandrel
