/*
 * Drives one system of the particle manager as an effect that can be loaded, played, looped and
 * moved. The effect keeps the system's handle and its own copy of the parameters; setters change
 * that copy, and either Modify or the next update passes it on. Create makes the system, and
 * AssureResource loads it, at once or through OnReady; both ways end in EndLoad, which starts play
 * on success. OnUpdate then steps the system and counts loops against mPlayOnceTime, which SetLife
 * measures. A handle of 0 means that there is no system to drive.
 */
#include "world/particles/ParticleEffect.h"

#include "draw/Renderer.h"
#include "engine/EngineBase.h"
#include "world/particles/ParticleManager.h"
#include "xml/XMLIO.h"

namespace Zandrel {
namespace {

constexpr std::string_view kDefinitionFolder = "particle/psl/";
constexpr int kEffectLayer = 1;
constexpr float kMillisecondsPerSecond = 1000;
constexpr float kShortestLife = 0.1f;

}  // namespace

std::unique_ptr<ParticleEffect> ParticleEffect::Create(EngineBase* engine, const std::string& name,
                                                       PSParameter parameter) {
    ParticleManager* const manager = engine->GetRenderer() ? engine->GetRenderer()->GetParticleManager() : nullptr;
    if (!manager) return nullptr;
    parameter.layer = kEffectLayer;
    std::unique_ptr<ParticleEffect> effect(new ParticleEffect(engine, name, *manager, std::move(parameter)));

    // The manager gets the name within the folder: "particle/psl/fire" is passed on as "fire", and
    // a plain "fire" as it is.
    const bool hasFolder = name.find(kDefinitionFolder) != name.npos;
    effect->mHandle =
        manager->CreateParticleSystem(name.substr(hasFolder ? kDefinitionFolder.size() : 0), effect->mParameter, false);
    // The destructor deletes nothing for a handle of 0, so the unfinished effect can simply be
    // dropped.
    if (effect->mHandle == 0) return nullptr;
    effect->mBoundingBox = effect->GetParticleSystemInfo().m_rctMaxBox;
    return effect;
}

// Only the sign of `life` counts: -1 gives pulses, while 0 and 2 both give unbroken emission.
std::unique_ptr<ParticleEffect> ParticleEffect::CreateLinked(EngineBase* engine, const std::string& name,
                                                             const CPOINT& from, const CPOINT& to, float life) {
    PSParameter parameter;
    parameter.m_bModifyLineEmitter = true;
    // Each end is stored twice. SetLocation and SetEmitterLinkPoint later change only the copies
    // in the block.
    parameter.m_ptLineEmitterStrt = parameter.m_psModifyParam.m_fpoint0 = from.ToFloat();
    parameter.m_ptLineEmitterEnd = parameter.m_psModifyParam.m_fpoint1 = to.ToFloat();
    auto effect = Create(engine, name, std::move(parameter));
    if (!effect) return nullptr;
    effect->SetCycleMode(life < 0 ? QVPCM_PULSE_EMISSION : QVPCM_ALWAY_EMISSION);
    // The midpoint is assigned directly, (0, 0) and (100, 40) giving (50, 20), because SetLocation
    // would also shift the two ends.
    effect->mLocation = CPOINT((from.ToFloat() + to.ToFloat()) / 2);
    return effect;
}

ParticleEffect::ParticleEffect(EngineBase* engine, const std::string& name, IParticleManager& manager,
                               PSParameter parameter)
    : TintedEffect(engine, name), mManager(manager), mParameter(std::move(parameter)) {}

ParticleEffect::~ParticleEffect() {
    if (mHandle != 0) mManager.DeleteParticleSystem(mHandle);
}

// ---- Resources

int ParticleEffect::AssureResource(bool async) {
    if (mState != QVES_EMPTY) return QVEARR_RESREADY;
    if (mHandle == 0) return QVEARR_LOAD_ERROR;
    // The effect passes itself as the listener. While the answer is "loading", the state stays
    // empty and OnReady finishes the work later.
    const int state = mManager.EnsureParticleSystemResouce(mHandle, async && mEngine->IsAsyncRead(), this);
    if (state == kParticleLoading) return QVEARR_LOADING;
    EndLoad(state == kParticleReady);
    return state == kParticleReady ? QVEARR_RESREADY : QVEARR_LOAD_ERROR;
}

void ParticleEffect::OnReady(bool success) {
    // The state and the handle are settled before listeners hear of the result, so they see the
    // effect as it now is.
    EndLoad(success);
    NotifyAsyncLoadResult(success);
}

void ParticleEffect::EndLoad(bool success) {
    // Set before Play, so that this assignment cannot overwrite the state of an effect that has
    // started.
    mState = success ? QVES_STOP : QVES_EMPTY;
    if (success) {
        Play();
    } else {
        // Zeroing the handle makes a later AssureResource report an error, and keeps the
        // destructor from deleting the system twice.
        mManager.DeleteParticleSystem(std::exchange(mHandle, 0));
    }
}

// Gives up the resources of a stopped effect only. The handle is kept, so AssureResource can load
// them again.
void ParticleEffect::Release() {
    if (mState != QVES_STOP) return;
    mManager.ReleaseParticleSystemRes(mHandle);
    mState = QVES_EMPTY;
}

int ParticleEffect::LoadAttribute(const XMLIO::CINode& clip) {
    mColor = clip.GetAttributeUnsignedInteger("vertex_color", 0);
    if (mColor == kEditorNoTint) mColor = kOpaqueWhite;
    mLocation = {clip.GetAttributeInteger("rel_x"), clip.GetAttributeInteger("rel_y")};
    // A mode other than these three leaves the loop settings as they were.
    switch (clip.GetAttributeInteger("play_mode")) {
        case QVPM_LOOP: SetLoopNum(-1); break;
        case QVPM_LOOPNUM: SetLoopNum(clip.GetAttributeInteger("loop_num")); break;
        case QVPM_TIME: SetPlayTime(static_cast<unsigned>(clip.GetAttributeInteger("play_time"))); break;
    }
    return 0;
}

int ParticleEffect::SaveAttribute(XMLIO::CONode& clip) {
    SavePlayback(clip);
    return 0;
}

// ---- Playing

bool ParticleEffect::Play() {
    if (!IEffect::Play()) return false;
    mManager.ResetParticleSystem(mHandle);
    return true;
}

bool ParticleEffect::OnUpdate(unsigned milliseconds) {
    if (mState != QVES_PLAYING) return true;
    if (mHandle == 0) return false;
    UpdateSystem(Advance(milliseconds));

    // At most one loop is counted per update. With a loop of 1000 ms and 2500 ms elapsed, 1500 ms
    // are carried over and the next update counts another.
    if (mElapsed >= mPlayOnceTime) {
        ++mLoopsDone;
        if (!NotifyEnd()) return false;
        if (mElapsed < 0) return true;  // A listener has stopped the effect, or started it again.
        mElapsed -= mPlayOnceTime;
        // An endless loop of unbroken emission runs on; a reset would interrupt it. Pulses and
        // counted loops start afresh here.
        if (mPlayMode != QVPM_LOOP || mPlayValue != QVPCM_ALWAY_EMISSION) mManager.ResetParticleSystem(mHandle);
    }
    // A count of 3 ends after the third loop and a play time after the first. An endless effect
    // does not end here.
    const bool over = mPlayMode == QVPM_LOOPNUM ? mLoopsDone >= mPlayValue : mPlayMode == QVPM_TIME && mLoopsDone > 0;
    if (over) Stop();
    return !over;
}

// Rewrites the block's placing and colour from the effect's fields, so values put there by other
// means last only until the next update. The block is handed over before the step, which therefore
// already uses it.
void ParticleEffect::UpdateSystem(unsigned milliseconds) {
    PSModifyParam& block = Block();
    block.m_fEmitterSpinAngle = mRotation;
    block.m_fEmissionScale = mScale.x;
    block.m_pointCent = GetPosition();
    block.m_fParticlePosCoef = mEngine->GetWorldScale();
    block.m_dwColor = Modulate(mColor, mTint);
    mManager.ModifyParticleSystem(mHandle, block);
    mManager.UpdateParticleSystem(mHandle, static_cast<float>(milliseconds) / kMillisecondsPerSecond);
}

bool ParticleEffect::Render(Canvas*) {
    if (mState == QVES_STOP || mState == QVES_EMPTY) return false;
    // A loop that has not begun yet draws nothing, but the effect still counts as alive.
    if (mElapsed < 0) return true;
    if (mHandle == 0) return false;
    mManager.RenderParticleSystem(mHandle, true);
    return true;
}

void ParticleEffect::Modify() {
    mManager.ModifyParticleSystem(mHandle, mParameter);
}

void ParticleEffect::SetLife(float seconds, bool cycle) {
    mParameter.time = seconds;
    mParameter.cycle = cycle;
    // The system must have the new life before it is asked for it below. A life of 2 s and
    // particles of 0.5 s then make a loop of 2500 ms.
    Modify();
    mPlayOnceTime = std::max(0, TruncateToInt((GetSysLife() + GetParticleMaxLife()) * kMillisecondsPerSecond));
}

bool ParticleEffect::SetLoopNum(int count) {
    IEffect::SetLoopNum(count);
    SetLife(PSParameter::kOwnLife, count < 0);
    return true;
}

bool ParticleEffect::SetPlayTime(unsigned milliseconds) {
    IEffect::SetPlayTime(milliseconds);
    // The last particles must die within the play time: 3000 ms with particles of 0.5 s leaves the
    // system 2.5 s. For 300 ms the result would be negative, so kShortestLife is used and the loop
    // lasts 600 ms.
    const float life = static_cast<float>(milliseconds) / kMillisecondsPerSecond - GetParticleMaxLife();
    SetLife(life < 0 ? kShortestLife : life, false);
    return true;
}

bool ParticleEffect::SetCycleMode(QVParticleEffectCycleMode mode) {
    if (mode == QVPCM_NO_CYCLE) return false;
    // The base method is called directly, since the override would also set a life, with cycling
    // on even for pulses.
    IEffect::SetLoopNum(-1);
    if (mode == QVPCM_PULSE_EMISSION) mPlayValue = mode;
    // A pulse is a system that does not cycle by itself; OnUpdate resets it at the end of each
    // loop.
    SetLife(PSParameter::kOwnLife, mode != QVPCM_PULSE_EMISSION);
    return true;
}

QVParticleEffectCycleMode ParticleEffect::GetCycleMode() const {
    const bool cycles = mPlayValue == QVPCM_PULSE_EMISSION || mPlayValue == QVPCM_ALWAY_EMISSION;
    return cycles ? static_cast<QVParticleEffectCycleMode>(mPlayValue) : QVPCM_NO_CYCLE;
}

bool ParticleEffect::SetSysLife(float seconds) {
    if (GetCycleMode() != QVPCM_PULSE_EMISSION) return false;
    mParameter.time = seconds;
    Modify();
    return true;
}

// ---- Placing

void ParticleEffect::SetLocation(const CPOINT& location) {
    if (mParameter.m_bModifyLineEmitter) {
        // Must be computed before mLocation changes. Moving from (50, 20) to (60, 20) shifts both
        // ends by 10 in x, which keeps the link's length and slope.
        const FPOINT movement = location.ToFloat() - mLocation.ToFloat();
        Block().m_fpoint0 += movement;
        Block().m_fpoint1 += movement;
    }
    mLocation = location;
}

bool ParticleEffect::SetEmitterLinkPoint(const FPOINT& point, int index) {
    if (!HasLinkPoint(index)) return false;
    (index == 0 ? Block().m_fpoint0 : Block().m_fpoint1) = point;
    // Keeps the location at the middle of the link, without SetLocation, which would move the ends
    // again.
    mLocation = CPOINT(CPOINT(Block().m_fpoint0 + Block().m_fpoint1).ToFloat() / 2);
    return true;
}

bool ParticleEffect::GetEmitterLinkPoint(FPOINT& point, int index) const {
    if (!HasLinkPoint(index)) return false;
    point = index == 0 ? mParameter.m_psModifyParam.m_fpoint0 : mParameter.m_psModifyParam.m_fpoint1;
    return true;
}

void ParticleEffect::SetScreenCrood(bool on) {
    // The exchange returns the old value, so the system is modified only on a real change.
    if (std::exchange(mParameter.m_bScreenCoord, on) != on) Modify();
}

void ParticleEffect::SetScaleType(QVEFFECT_SCALE_TYPE type) {
    if (std::exchange(Block().m_scaleType, type) != type) Modify();
}

QVEFFECT_SCALE_TYPE ParticleEffect::GetScaleType() const {
    return static_cast<QVEFFECT_SCALE_TYPE>(mParameter.m_psModifyParam.m_scaleType);
}

void ParticleEffect::ModifyRectWH(float width, float height) {
    Block().m_fRctWidth = width;
    Block().m_fRctHeight = height;
}

bool ParticleEffect::GetBase(QVBase& base) {
    base = {{-10, 0}, {10, 0}};
    return true;
}

// ---- The system's own

QVEFFECT_BIND_TYPE ParticleEffect::GetEffectBindType() const {
    return static_cast<QVEFFECT_BIND_TYPE>(mManager.GetEffectBindType(mHandle));
}

PSINFO ParticleEffect::GetParticleSystemInfo() const {
    return mManager.GetParticleSystemInfo(mHandle);
}

float ParticleEffect::GetSysLife() const {
    return mManager.GetSysLife(mHandle);
}

int ParticleEffect::GetNumActiveParticles() const {
    return mManager.GetNumActiveParticles(mHandle);
}

float ParticleEffect::GetParticleMaxLife() const {
    return mManager.GetParticleMaxLife(mHandle);
}

bool ParticleEffect::SetSpecialPsTexture(int picture, float u, float v) {
    return mManager.SetSpecialPsTexture(mHandle, picture, u, v);
}

int ParticleEffect::GetSpecialPSTextureHandle() const {
    return mManager.GetSpecialPSTextureHandle(mHandle);
}

bool ParticleEffect::SetSpecialPsScale(float x, float y) {
    return mManager.SetSpecialPsScale(mHandle, x, y);
}

bool ParticleEffect::SetSilentTime(float seconds) {
    return mManager.SetSilentTime(mHandle, seconds);
}

}  // namespace Zandrel
