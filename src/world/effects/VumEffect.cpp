/*
 * Turns a named animation pack into a playing effect. AssureResource fetches the pack and reaches
 * Start either directly or later through OnLoadAniReady; Start measures the pack, leaves
 * QVES_EMPTY and begins playback. From then on OnUpdate moves the clock, lets CountLoops end or
 * wrap it and derives the frame, which Render draws piece by piece. Since the pack is held weakly,
 * code that needs it goes through Pack, which may fetch it again and may still return null.
 */
#include "world/effects/VumEffect.h"

#include <utility>

#include "base/log/MLogManager.h"
#include "engine/settings/ConfigManager.h"
#include "world/effects/PackDrawing.h"
#include "xml/XMLIO.h"

using namespace Fennibar;

namespace Zandrel {
namespace {

constexpr float kMillisecondsPerSecond = 1000;

/// How a picture that faces right is made to face each direction, on ground that is seen at a slant.
constexpr struct {
    // Applied before the rotation, so x is along the picture's own length and y across it.
    FPOINT scale;
    float radians;
} kTurns[QVDIR_COUNT] = {
    {{0.8f, 1.3f}, -1.5708f}, {{0.9f, 1.1f}, -0.5061f}, {{1, 1}, 0},       {{0.9f, 1.1f}, 0.5061f},
    {{0.8f, 1.3f}, 1.5708f},  {{0.9f, 1.1f}, 2.631f},   {{1, 1}, 3.1416f}, {{0.9f, 1.1f}, -2.631f},
};

/// Scales, then rotates, then translates.
QVMATRIX3 Compose(const FPOINT& scale, float radians, const FPOINT& offset = {}) {
    QVMATRIX3 rotation;
    QVMatrixRotationPoint(&rotation, nullptr, radians);
    const auto& r = rotation.m;
    // Points are row vectors here: the translation sits in the third row, and in a product of
    // matrices the left one acts first.
    return {{{r[0][0] * scale.x, r[0][1] * scale.x, 0},
             {r[1][0] * scale.y, r[1][1] * scale.y, 0},
             {offset.x, offset.y, 1}}};
}

QVMATRIX3 GetRotationScalingMartrixByDirection(const XAni& pack, QVDIRECTION direction) {
    // The range check keeps the direction a valid index into kTurns; others fall through to the
    // mirror test.
    if (pack.GetDirMode() == QVANIDM_8FROM1 && direction >= 0 && direction < QVDIR_COUNT) {
        return Compose(kTurns[direction].scale, kTurns[direction].radians);
    }
    return Compose({pack.IsMirrored(direction) ? -1.0f : 1.0f, 1}, 0);
}

}  // namespace

// Withdraws the loading request, so that the manager does not call back into a destroyed effect.
VumEffect::~VumEffect() {
    if (AniManager* animations = mEngine->GetAniManager()) animations->RemoveLoadingNotify(EffectPackPath(mName), this);
}

int VumEffect::AssureResource(bool async) {
    if (mState != QVES_EMPTY) return QVEARR_RESREADY;
    if (!mEngine->GetAniManager()) return QVEARR_LOAD_ERROR;
    AniManager& animations = *mEngine->GetAniManager();
    const std::string path = EffectPackPath(mName);
    async = async && mEngine->IsAsyncRead();
    mAni = animations.GetAni(path, async);
    if (!CheckLoaded()) return QVEARR_LOAD_ERROR;
    // Any other answer means no callback is to be waited for, so loading is finished below within
    // this call.
    if (async && animations.AsyncLoadAni(path, this) == AniManager::kLoading) return QVEARR_LOADING;

    // A listener left from an earlier asynchronous request could start the effect a second time.
    animations.RemoveLoadingNotify(path, this);
    animations.SyncLoadAni(mAni.HardRef());
    Start();
    return QVEARR_RESREADY;
}

void VumEffect::OnLoadAniReady(const std::string&) {
    const bool ok = CheckLoaded();
    if (ok) Start();
    // Comes last, when the state is settled, because a listener may give the effect up in
    // response, as EffectLayers does on failure.
    NotifyAsyncLoadResult(ok);
}

void VumEffect::OnLoadAniBaseReady(const std::string&) {
    if (mAni) MeasurePack();
}

bool VumEffect::CheckLoaded() {
    if (mAni && mAni->GetState() != QVANISTATE_NULL) return true;
    // Back to empty, so that Pack answers null and a later AssureResource tries again.
    mState = QVES_EMPTY;
    MLogManager::Log(kEngineLog, ELogLevel::Error, "加载资源失败：%s\n", EffectPackPath(mName).c_str());
    return false;
}

// Overwrites mPlayOnceTime, so a value from SetPlayOnceTime lasts only if it is set after loading.
void VumEffect::MeasurePack() {
    // A frame time that is already set, by SetFps or an earlier call, wins: 40 ms and 12 frames
    // give a loop of 480 ms. The product is taken in double because it may exceed an int.
    if (mFrameTime != 0) {
        mPlayOnceTime = TruncateToInt(static_cast<double>(mFrameTime) * mAni->GetFrameCount());
    } else {
        mPlayOnceTime = std::max(mAni->GetPlayTime(), 0);
        mFrameTime = mAni->GetFrameTime();
    }
    mBoundingBox = mAni->GetBorder();
}

void VumEffect::Start() {
    MeasurePack();
    mState = QVES_STOP;
    // Honours a HoldRes that came before the pack was loaded.
    if (mHoldRequested) mHeld = mAni.HardRef();
    Play();
}

XAni* VumEffect::Pack() const {
    if (mState == QVES_EMPTY) return nullptr;
    // The pack may have been collected since the last call. It is then fetched synchronously,
    // which is why mAni is mutable.
    if (!mAni || mAni->GetState() == QVANISTATE_NO_VUM) {
        mAni = mEngine->GetAniManager()->GetAni(EffectPackPath(mName), false);
    }
    return mAni.get();
}

void VumEffect::Release() {
    // An effect that is still playing keeps its pack; it has to be stopped first.
    if (mState != QVES_STOP) return;
    mAni = {};
    mHeld = {};
    mHoldRequested = false;
    mState = QVES_EMPTY;
}

void VumEffect::HoldRes() {
    // The request is recorded even while the effect is empty and Pack answers null; Start then
    // takes the reference. Repeated calls do nothing.
    if (!std::exchange(mHoldRequested, true) && Pack()) mHeld = mAni.HardRef();
}

void VumEffect::SetFps(float fps) {
    // Written as a negation so that NaN is refused too.
    if (!(fps > 0)) return;
    mFrameTime = TruncateToInt(kMillisecondsPerSecond / fps);
    if (const XAni* pack = Pack()) {
        // Uses the exact rate, not the truncated frame time: 12 frames at 30 fps last 400 ms,
        // where 12 times 33 ms would be 396.
        mPlayOnceTime = TruncateToInt(static_cast<float>(pack->GetFrameCount()) * kMillisecondsPerSecond / fps);
    }
}

int VumEffect::LoadAttribute(const XMLIO::CINode& clip) {
    SetFps(static_cast<float>(clip.GetAttributeFloat("fps")));
    LoadPlayback(clip);
    return 0;
}

int VumEffect::SaveAttribute(XMLIO::CONode& clip) {
    // Without a pace 0 is written, which SetFps ignores on loading, so the pack's own pace applies
    // again.
    const bool paced = mState != QVES_EMPTY && mFrameTime > 0;
    clip.SetAttribute("fps", paced ? kMillisecondsPerSecond / static_cast<float>(mFrameTime) : 0.0f);
    SavePlayback(clip);
    return 0;
}

bool VumEffect::Play() {
    if (!IEffect::Play()) return false;
    mFrame = 0;
    return true;
}

bool VumEffect::OnUpdate(unsigned milliseconds) {
    if (mState != QVES_PLAYING) return true;
    Advance(milliseconds);
    // Nothing of this object may be touched after a false answer, since a listener may have
    // deleted it.
    if (!CountLoops()) return false;

    const XAni* const pack = Pack();
    if (!pack || mFrameTime == 0) {
        Stop();
        return false;
    }
    if (!pack->HasFrames(mDirection)) mDirection = QVDIR_TOP;
    // In QVPM_TIME the clock runs on over many loops, hence the remainder: 250 ms at 40 ms a frame
    // is step 6, which is frame 0 of 6. A negative clock shows frame 0.
    if (pack->GetFrameCount() > 0) mFrame = std::max(mElapsed, 0) / mFrameTime % pack->GetFrameCount();
    return true;
}

/// False when the effect has stopped, and may be gone.
bool VumEffect::CountLoops() {
    const bool timed = mPlayMode == QVPM_TIME;
    if (mElapsed < (timed ? mPlayValue : mPlayOnceTime)) return true;
    if (!NotifyEnd()) return false;
    ++mLoopsDone;
    if (timed || (mPlayMode == QVPM_LOOPNUM && mLoopsDone >= mPlayValue)) {
        Stop();
        return false;
    }
    // Carries the surplus into the next loop: 500 ms in a loop of 480 leaves 20. One update counts
    // at most one loop, however long it was.
    mElapsed = TruncateToInt(static_cast<double>(mElapsed) - mPlayOnceTime);
    return true;
}

bool VumEffect::Render(Canvas*) {
    if (mState == QVES_STOP) return false;
    // While the clock is below zero the effect is alive but not yet visible.
    if (mElapsed < 0) return true;
    const XAni* const pack = Pack();
    Renderer* const renderer = mEngine->GetRenderer();
    if (!pack || !renderer) return false;
    mAni.SetTick(mEngine->GetTick());
    const ConfigManager* const config = mEngine->GetConfigManager();
    // Too demanding for the configured level: nothing is drawn, yet this does not count as a
    // failure.
    if (config && config->GetSystemLevel() < pack->GetSystemLevel()) return true;

    const PackDrawing drawing(*mEngine, mAni);
    const QVMATRIX3 transform = Transform(*pack);
    const QVCOLOR color = Modulate(mColor, mTint);
    for (const XAni::XPic& piece : pack->GetPieces(mDirection, mFrame)) {
        if (piece.GetHandle() == 0) continue;
        const FRECT rect = piece.rect.ToFloat();
        renderer->DrawPicture({.handle = piece.GetHandle(),
                               .pRect = &rect,
                               .pMatrix = &transform,
                               .pColor = &color,
                               .colorCount = 1,
                               .blend = pack->GetBlend(),
                               .pSrcrect = &piece.texRect});
    }
    return true;
}

// QVEST_ALLSCALE scales size and position with the world, QVEST_NOSCALE neither, and other types
// the position only. At world scale 2, an effect at x 300 in a view that starts at 100 lands at
// 400, or at 200 with QVEST_NOSCALE.
QVMATRIX3 VumEffect::Transform(const XAni& pack) const {
    const float worldScale = mEngine->GetWorldScale();
    const FPOINT origin = mOnScreen ? FPOINT() : mEngine->GetViewport().LeftTop().ToFloat();
    const FPOINT scale = mScale * (mScaleType == QVEST_ALLSCALE ? worldScale : 1);
    const FPOINT offset = (GetPosition() - origin) * (mScaleType == QVEST_NOSCALE ? 1 : worldScale);
    return GetRotationScalingMartrixByDirection(pack, mDirection) * Compose(scale, mRotation, offset);
}

bool VumEffect::GetBase(QVBase& base) {
    const XAni* const pack = Pack();
    if (pack) base = pack->GetBase();
    return pack != nullptr;
}

// Has no effect while the effect is empty; the type is not remembered for later.
void VumEffect::SetEffectBindType(QVEFFECT_BIND_TYPE type) {
    if (XAni* pack = Pack()) pack->SetEffectBindType(type);
}

QVEFFECT_BIND_TYPE VumEffect::GetEffectBindType() const {
    const XAni* const pack = Pack();
    return pack ? pack->GetEffectBindType() : QVEBT_NULL;
}

}  // namespace Zandrel
