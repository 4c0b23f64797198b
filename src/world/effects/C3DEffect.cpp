/*
 * Drives one framework effect from the state of a 2D effect. AssureResource makes the framework
 * object, at once or in the background, and a successful load installs the handlers and applies
 * the scale and facing kept meanwhile. From then on OnUpdate places and advances it, Render draws
 * it, and GMEffectNotify carries its stop and period end back. Calls into the framework mostly go
 * through Guarded, which turns an assertion into false. Release undoes it all and allows a new
 * AssureResource.
 */
#include "world/effects/C3DEffect.h"

#include <algorithm>
#include <cmath>

#include "base/log/MAssert.h"
#include "base/log/MLogManager.h"
#include "draw/Renderer.h"
#include "engine/EngineBase.h"
#include "engine/IApp.h"
#include "framework/sprite/GSprite.h"
#include "world/sprites/C3DSprite.h"

namespace Zandrel {
namespace {

/// Names the 3D objects of the effects; the names key the scene, so each is taken once.
int gNextObject = 0;

// Indexed by QVDIRECTION. The diagonals are longer than 1, which does no harm because
// FaceDirection divides by the length.
constexpr FPOINT kSteps[QVDIR_COUNT] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

}  // namespace

void GMEffectNotify::OnStop() {
    // The flag makes OnUpdate answer false. The call below names IEffect::Stop because the
    // override would call Stop on the framework effect again, from inside its own callback.
    mEffect->mStopped = true;
    // A 3D effect that ran out stops its 2D side with it, which tells the listeners; a stop that the 2D side asked
    // for has told them already.
    if (mEffect->mState == QVES_PLAYING || mEffect->mState == QVES_PAUSE) mEffect->IEffect::Stop();
}

void GMEffectNotify::OnEnd() {
    mEffect->NotifyEnd();
}

C3DEffect::C3DEffect(EngineBase* engine, const std::string& name)
    : IEffect(engine, name), mNotify(std::make_unique<GMEffectNotify>(this)) {
    mBoundingBox = {-128, -128, 128, 128};
    // The name "3d\fire\big" gives the file "3d/fire/big.aef". The base class gets the name
    // unchanged.
    mFile = name + ".aef";
    std::replace(mFile.begin(), mFile.end(), '\\', '/');
}

// Members die in reverse order, so mNotify would go before m3DEffect, which holds pointers to it.
// Release clears those handlers while both still exist.
C3DEffect::~C3DEffect() {
    Release();
}

// Only MAssertException is caught. It skips the rest of the call's block, so steps that must
// happen anyway, such as the reset in Release, stand outside the block.
template <class Call>
bool C3DEffect::Guarded(Call call) {
    try {
        return call();
    } catch (const Fennibar::MAssertException&) {
        if (IApp* const app = mEngine ? mEngine->GetApp() : nullptr) app->On3DAssertErr();
        return false;
    }
}

void C3DEffect::InstallHandlers() {
    m3DEffect->SetStopHandler(mNotify.get());
    m3DEffect->SetEndHandler(mNotify.get());
}

int C3DEffect::AssureResource(bool async) {
    // The object exists from the start of a load, so its presence does not mean ready; a
    // successful load moves the state off QVES_EMPTY.
    if (m3DEffect) return mState == QVES_EMPTY ? QVEARR_LOADING : QVEARR_RESREADY;
    const Fennibar::MString object = "Effect_" + std::to_string(gNextObject++);
    m3DEffect = std::make_unique<Fennibar::GEffect>();
    if (async) {
        // True only says that no assertion came up while starting; the result of the load arrives
        // in On3DEffectLoaded.
        const bool started = Guarded([&] {
            m3DEffect->LoadAsync(mFile, object, nullptr, "", Fennibar::_GMatrix44(), &C3DEffect::OnLoaded, this,
                                 Fennibar::kFileSystemStreams, true);
            return true;
        });
        if (started) return QVEARR_LOADING;
    } else if (Guarded([&] { return m3DEffect->Load(mFile, object, true); })) {
        Guarded([&] {
            InstallHandlers();
            return m3DEffect->SetScale(Fennibar::_GVector3{mScale.x, mScale.y, 1});
        });
        mState = QVES_STOP;
        FaceDirection();
        return QVEARR_RESREADY;
    }
    Fennibar::MLogManager::Log(Fennibar::kEngineLog, Fennibar::ELogLevel::Error, "Load GEffect 失败 (%s)",
                               GetName().c_str());
    // Dropping the object lets a later AssureResource try again.
    m3DEffect.reset();
    return QVEARR_LOAD_ERROR;
}

void C3DEffect::OnLoaded(Fennibar::IEffect* effect, bool ok, void* context) {
    static_cast<C3DEffect*>(context)->On3DEffectLoaded(effect, ok);
}

void C3DEffect::On3DEffectLoaded(const Fennibar::IEffect* effect, bool ok) {
    // A notice about an object that has since been released or replaced is ignored.
    if (effect != m3DEffect.get()) return;
    if (ok) {
        mState = QVES_STOP;
        Guarded([&] {
            InstallHandlers();
            return m3DEffect->SetScale(Fennibar::_GVector3{mScale.x, mScale.y, 1});
        });
        if (mPending) {
            FaceStep(QVDIR_BOTTOM);
            Guarded([&] { return m3DEffect->AttachToObject(mPending->sprite, mPending->socket, mPending->local); });
        } else {
            OnUpdate(0);
        }
        if (mAutoPlay) Play();
    } else {
        mState = QVES_EMPTY;
    }
    FaceDirection();
    mPending.reset();
    // Told last, when the state, the facing and the waiting attachment are settled, so that
    // listeners find the effect in its final condition.
    NotifyAsyncLoadResult(ok);
}

void C3DEffect::Release() {
    if (m3DEffect) {
        Guarded([&] {
            // The handlers go before Unload, so that a stop during unloading does not reach the 2D
            // side.
            m3DEffect->DetachFromObject();
            m3DEffect->SetStopHandler(nullptr);
            m3DEffect->SetEndHandler(nullptr);
            return m3DEffect->Unload();
        });
        m3DEffect.reset();
        mPending.reset();
    }
    mStopped = false;
    mState = QVES_EMPTY;
}

// ---- Sockets

bool C3DEffect::AttachToObject(Fennibar::GSprite* sprite, const Fennibar::MString& socket,
                               const Fennibar::_GMatrix44& local, bool async) {
    if (!m3DEffect) return false;
    // With the object in place this starts no load; it only tells whether the effect has left
    // QVES_EMPTY.
    const int result = AssureResource(async);
    if (result == QVEARR_LOADING) {
        // A newer request replaces the waiting one. The sprite is not owned and must live until
        // the load ends, or until DetachFromObject or Release drops the request.
        mPending = std::make_unique<SPendingAttachment>(SPendingAttachment{sprite, socket, local});
        return true;
    }
    if (result == QVEARR_LOAD_ERROR) return false;
    FaceStep(QVDIR_BOTTOM);
    FaceDirection();
    Play();
    return Guarded([&] { return m3DEffect->AttachToObject(sprite, socket, local); });
}

bool C3DEffect::DetachFromObject() {
    if (!m3DEffect) return false;
    // Otherwise the end of a running load would still attach the effect.
    mPending.reset();
    return Guarded([&] { return m3DEffect->DetachFromObject(), true; });
}

// ---- Playing

bool C3DEffect::Play() {
    if (!m3DEffect || !IEffect::Play()) return false;
    mStopped = false;
    const int loops = mPlayMode == QVPM_LOOPNUM ? mPlayValue : -1;
    if (Guarded([&] { return m3DEffect->Play(loops); })) return true;
    // The 2D side is already playing here, so a failed start has to be taken back on both sides.
    Stop();
    return false;
}

bool C3DEffect::Stop() {
    // The 2D side goes first; in the other order OnStop would still find it playing and stop it
    // from the callback.
    if (!m3DEffect || !IEffect::Stop()) return false;
    mStopped = true;
    Guarded([&] { return m3DEffect->Stop(); });
    return true;
}

// Only the 2D state changes. The 3D effect stands still because OnUpdate advances it only while
// playing, yet Render goes on drawing it.
bool C3DEffect::Pause() {
    return m3DEffect && IEffect::Pause();
}

bool C3DEffect::Resume() {
    return m3DEffect && IEffect::Resume();
}

bool C3DEffect::SetLoopNum(int count) {
    IEffect::SetLoopNum(count);
    // Play hands over the count only at a start, so a running effect is given the new one
    // directly.
    if (m3DEffect && mState == QVES_PLAYING) Guarded([&] { return m3DEffect->Play(count); });
    return true;
}

bool C3DEffect::OnUpdate(unsigned milliseconds) {
    if (mState != QVES_PLAYING) return true;
    Update3DPos();
    if (!m3DEffect) return true;
    Guarded([&] {
        m3DEffect->SetLocation(mLocation);
        // The framework counts in seconds: 40 milliseconds become 0.04. An OnStop raised in here
        // sets mStopped, and this same update then answers false.
        m3DEffect->UpdateNodeByElapseTime(static_cast<float>(milliseconds) / 1000.0f, true);
        m3DEffect->ApplyDelayedAnimation();
        return true;
    });
    return !mStopped;
}

int C3DEffect::GetPlayOnceTime() const {
    if (!m3DEffect || mState == QVES_EMPTY) return 0;
    return static_cast<int>(m3DEffect->GetTotalTime() * 1000);
}

float C3DEffect::GetEffectTime() {
    return m3DEffect ? static_cast<float>(static_cast<int>(m3DEffect->GetTotalTime() * 1000)) : 0;
}

bool C3DEffect::Render(Canvas*) {
    if (!m3DEffect) return false;
    if (mState == QVES_PLAYING || mState == QVES_PAUSE) {
        Guarded([&] { return m3DEffect->ZandrelRender(true, true), true; });
        // Outside the guarded call, so the 2D renderer takes over again even after an assertion in
        // the 3D drawing.
        if (Renderer* const renderer = mEngine ? mEngine->GetRenderer() : nullptr) renderer->ResumeFrom3DRender();
    }
    return true;
}

bool C3DEffect::GetBase(QVBase& base) {
    if (!m3DEffect || mState != QVES_PLAYING) return false;
    base = {{-20, 0}, {20, 0}};
    return true;
}

// ---- Placing

void C3DEffect::FaceDirection() {
    if (!m3DEffect) return;
    const float d = std::sqrt(mFace.x * mFace.x + mFace.y * mFace.y);
    if (d == 0) return;
    const float c = mFace.y / d, s = mFace.x / d;
    Fennibar::_GMatrix33 rotation;
    rotation.m[0][0] = c;
    rotation.m[0][2] = s;
    rotation.m[1][1] = 1;
    rotation.m[2][0] = -s;
    rotation.m[2][2] = c;
    Guarded([&] { return m3DEffect->SetRotation(rotation); });
}

// Only stores the facing; FaceDirection must follow to turn the 3D effect. A direction out of
// range faces {0, 1}.
void C3DEffect::FaceStep(QVDIRECTION direction) {
    mDirection = direction;
    mFace = direction >= 0 && direction < QVDIR_COUNT ? kSteps[direction] : FPOINT{0, 1};
}

void C3DEffect::SetDirection(QVDIRECTION direction) {
    FaceStep(direction);
    FaceDirection();
}

void C3DEffect::SetDirection(const FPOINT& vector) {
    // A zero vector has no direction, and FaceDirection would leave the old rotation standing.
    mFace = vector.x == 0 && vector.y == 0 ? FPOINT{0, 1} : vector;
    IEffect::SetDirection(mFace);
    FaceDirection();
}

void C3DEffect::SetDirection(QVDIRECTION, const FPOINT& vector) {
    SetDirection(vector);
}

void C3DEffect::SetScale(float x, float y) {
    IEffect::SetScale(x, y);
    if (m3DEffect) Guarded([&] { return m3DEffect->SetScale(Fennibar::_GVector3{x, 1, y}); });
}

void C3DEffect::Set3DScale(float x, float y, float z) {
    if (m3DEffect) Guarded([&] { return m3DEffect->SetScale(Fennibar::_GVector3{x, y, z}); });
}

void C3DEffect::SetLocation3D(float x, float y, float z) {
    // The fractions are cut toward zero, 10.9 to 10 and -10.9 to -10, while the height keeps its
    // own.
    SetLocation({static_cast<int>(x), static_cast<int>(y)});
    mHeight = z;
}

void C3DEffect::SetRel3DLocation(const CPOINT& location) {
    mLocation = location;
    if (!m3DEffect) return;
    // With a height of 5 and a y scale of 0.5, location (100, 60) lands at (100, 5, -120).
    const Fennibar::_GVector3 at{static_cast<float>(location.x), mHeight,
                                 -(static_cast<float>(location.y) / C3DSprite::GetYScale())};
    Guarded([&] { return m3DEffect->SetPosition(at); });
}

void C3DEffect::Update3DPos() {
    SetRel3DLocation(mLocation);
}

void C3DEffect::SetRibbonTarget(float x, float y, float z) {
    // Same mapping as in SetRel3DLocation, with z as the height. The target is not kept, so a call
    // without a 3D effect is lost.
    if (m3DEffect) Guarded([&] { return m3DEffect->SetRibbonTarget({x, z, -(y / C3DSprite::GetYScale())}); });
}

void C3DEffect::SetRibbonUVScale(float u, float v) {
    if (m3DEffect) Guarded([&] { return m3DEffect->SetRibbonUVScale(u, v); });
}

}  // namespace Zandrel
