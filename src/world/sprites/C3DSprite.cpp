/*
 * Plays, places and draws one animated 3D model within the 2D world, through a framework sprite
 * borrowed from a pool. SetModel fetches it; during an asynchronous load wishes are just noted,
 * and On3DSpriteLoaded applies them. UpdateAction then moves time and position forward, and
 * RenderSprite draws. Sprites can hang on sockets of one another: the root is counted by the
 * engine, placed and drawn, while its tree is updated, faded and released through it. Component
 * loads and effects end later than they are asked for, so the removal of effects and of the sprite
 * itself can be put off.
 */
#include "world/sprites/C3DSprite.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/log/MAssert.h"
#include "base/log/MLogManager.h"
#include "base/math/MMatrix.h"
#include "draw/Renderer.h"
#include "engine/EngineBase.h"
#include "engine/IApp.h"
#include "engine/settings/ConfigManager.h"
#include "render/AppSettings.h"
#include "scene/camera/MCameraNode.h"
#include "scene/frame/MRenderFrame2D.h"
#include "world/World.h"

using namespace Fennibar;

namespace Zandrel {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr float kHighlightScale = 1.5f;
/// The footprint's and the image's reach round the feet, in world pixels.
constexpr int kBaseHalfWidth = 50;
constexpr int kImageHalfWidth = 100;
constexpr int kImageAbove = 150;
constexpr int kImageBelow = 50;
/// The sine of the map's tilt by which a location's y becomes the diamond axis.
constexpr double kDiamondScale = 0.5299192642332049;
/// The tilt of the 2D frame when none is selected: 30 degrees.
constexpr float kDefaultTilt = 0.5235988f;
/// A sprite this opaque draws in one pass.
constexpr uint8_t kOpaqueAlpha = 250;
/// The share of the box's depth that the draw rectangle reaches above its top.
constexpr float kDepthLift = 0.2f;
/// The reach of the drawing round the draw rectangles, in screen pixels.
constexpr float kBoundsMargin = 20;
constexpr float kBoundsMarginBelow = 5;
/// GetMaxRect's start, which any rectangle replaces.
constexpr FRECT kNoMaxRect{100000, 100000, -100000, -100000};

// Kept as a factor on the duration, the inverse of the speed: speed 2 is stored as 0.5, so an
// action of 1.2 seconds is timed at 600 milliseconds. Zero and negative speeds count as 1.
float StoredSpeed(float speed) {
    return speed <= 0 ? 1.0f : 1.0f / speed;
}

_GMatrix44 Translation(float x, float y, float z) {
    _GMatrix44 matrix;
    matrix.m[3][0] = x;
    matrix.m[3][1] = y;
    matrix.m[3][2] = z;
    return matrix;
}

C3DSprite* As3DSprite(Sprite* sprite) {
    return sprite && sprite->GetType() == k3DSpriteType ? dynamic_cast<C3DSprite*>(sprite) : nullptr;
}

}  // namespace

void C3DSpriteNotify::Process(const CVector<int>& ids) {
    mSprite->ProcessEvent(ids);
}

void C3DSpriteNotify::OnStop(const MString&) {
    mSprite->OnActionEnd();
}

C3DSprite::C3DSprite(EngineBase* engine, const std::string& model, bool async)
    : Sprite(engine), mNotify(std::make_unique<C3DSpriteNotify>(this)) {
    mEngine->Add3DSprite(false);  // active, visible and free: it counts for the 3D updates
    SetModel(model, async);
}

C3DSprite::~C3DSprite() {
    ReleaseAll();
}

template <class Call>
bool C3DSprite::Guarded(Call call) const {
    // A framework assertion becomes a plain false and is reported to the application, so a failed
    // call does not break off the caller. Other exceptions pass through. Callbacks round a call
    // without a useful result return true themselves.
    try {
        return call();
    } catch (const MAssertException&) {
        if (IApp* const app = mEngine->GetApp()) app->On3DAssertErr();
        return false;
    }
}

// The factor by which the tilted view shortens the map's y. At the default 30 degrees it is 0.5.
float C3DSprite::GetYScale() {
    const auto* const frame =
        dynamic_cast<const MRenderFrame2D*>(MRenderFrameManager::GetInstance()->GetCurrentFrame().Get());
    return std::sin(frame ? frame->GetTiltAngle() : kDefaultTilt);
}

_GVector3 C3DSprite::Mapped3DPosition() const {
    const CPOINT location = GetLocation();
    // The map's y runs down the screen and becomes negative depth, stretched to undo the tilt: at
    // 30 degrees (40, 100) goes to x 40 and z -200, with the height as y.
    return {static_cast<float>(location.x), mHeight, -static_cast<float>(location.y) / GetYScale()};
}

_GVector2 C3DSprite::MappedFacing() const {
    const FPOINT facing = GetVectorDirection();
    return {facing.x, -facing.y / GetYScale()};
}

// ---- The model

bool C3DSprite::SetModel(const std::string& name, bool async) {
    if (name == mModelName) return true;
    Sprite::SetModel(name, async);
    GMSpriteManager* const pool = GMSpriteManager::GetInstance();
    if (mGSprite) {
        // Just the framework's links are undone. The entries in mChildren stay, and RebindRes
        // hangs the children on the new model from them.
        for (const auto& [child, sockets] : mChildren) {
            auto* const hung = static_cast<C3DSprite*>(child);
            if (!mLoading && hung->IsLive()) Guarded([&] { return mGSprite->DetachSprite(hung->mGSprite); });
        }
        DropAllEffects();
        PutOffAllComponent();
        // mModelName must still be the old name here, the one under which this framework sprite
        // was fetched; it changes only after the new model is in hand.
        if (pool) pool->ReleaseSprite(mModelName, mGSprite, this, mLoading);
        mGSprite = nullptr;
    }
    bool stillLoading = async;
    GSprite* const sprite = pool ? pool->GetSprite(name, stillLoading, this) : nullptr;
    if (!sprite) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "Load GSprite 失败 (%s)", name.c_str());
        mLoading = false;
        return false;
    }
    mGSprite = sprite;
    mLoading = stillLoading;
    if (!mLoading) {
        mGSprite->SetStopHandler(mNotify.get());
        mGSprite->SetEventHandler(mNotify.get());
        RebindRes();
        OnHighlight(IsHighlight());
    }
    mModelName = name;
    return true;
}

// mRequiredLayers holds the layers that were given a component, so the model is whole once it has
// at least as many meshes. Until then RenderSprite draws nothing, and a half-dressed model is not
// seen.
bool C3DSprite::IsModelValid() const {
    return IsLive() && mGSprite->GetMeshCount() >= static_cast<int>(mRequiredLayers.size());
}

void C3DSprite::On3DSpriteLoaded(GSprite* sprite, bool ok) {
    if (!mLoading || sprite != mGSprite) return;
    // Cleared before anything is applied, because LoadComponent does no more than note the
    // component while this is set.
    mLoading = false;
    if (!ok) {
        mGSprite = nullptr;
        MLogManager::Log(kEngineLog, ELogLevel::Error, "Async Load GSprite 失败 (%s)", mModelName.c_str());
        mComponents.clear();
        mBoundEffects.clear();
        return;
    }
    Guarded([&] {
        mGSprite->SetStopHandler(mNotify.get());
        mGSprite->SetEventHandler(mNotify.get());
        mGSprite->SetScale(GetScale());
        mGSprite->SetAutoRotationTimePerPI(mTurnTime);
        mGSprite->ZandrelSetFaceDirection(MappedFacing(), 0, true);
        mGSprite->SetLightEnable(mLightEnabled);
        return true;
    });
    // A copy is walked, as LoadComponent writes to mComponents, and an answer may change an entry
    // too.
    for (const auto& [layer, component] : std::map(mComponents)) LoadComponent(layer, component.name, component.color);
    for (auto bound = mBoundEffects.begin(); bound != mBoundEffects.end();) {
        const bool attached =
            AttachEffect(*bound->second.effect.get(), bound->second.offset, bound->second.socket, true);
        bound = attached ? std::next(bound) : mBoundEffects.erase(bound);
    }
    OnSetAlpha(GetAlpha());
    RebindRes();
    OnHighlight(IsHighlight());
    if (IApp* const app = mEngine->GetApp()) app->On3DSpriteLoaded(this);
}

void C3DSprite::LinkChild(C3DSprite& child, const AttachSpriteSockets& sockets, const char* retried,
                          const char* failed) {
    // If the sockets do not fit, the child is hung with empty socket names and no offset, so that
    // it is still on the model. Both outcomes are logged as errors, with different texts. The
    // scale follows under a guard of its own, so it is set even when attaching failed.
    Guarded([&] {
        const _GMatrix44 local = Translation(sockets.offset.x, sockets.offset.y, sockets.offset.z);
        if (mGSprite->AttachSprite(sockets.socket, sockets.childSocket, child.mGSprite, &local)) return true;
        const bool placed = mGSprite->AttachSprite("", "", child.mGSprite, nullptr);
        MLogManager::Log(kEngineLog, ELogLevel::Error, placed ? retried : failed, mModelName.c_str(),
                         sockets.socket.c_str(), child.mModelName.c_str(), sockets.childSocket.c_str());
        return placed;
    });
    Guarded([&] { return child.ApplyScale(this), true; });
}

void C3DSprite::ApplyScale(const C3DSprite* carrier) {
    // Only the node: the role keeps the sprite's own size, by which its title is placed.
    const MModelNodePtr& node = mGSprite->GetNode();
    if (!node) return;
    // The carrier's scale is divided out, since the child inherits it: a child of 1.5 on a carrier
    // of 2 gets 0.75, which shows as 1.5 again. A carrier without a positive scale is left out of
    // the sum.
    const float share = carrier && carrier->GetScale() > 0 ? GetScale() / carrier->GetScale() : GetScale();
    node->SetLocalScale({share, share, share});
    node->UpdateTransformMatrix();
}

// Restores what a new framework sprite knows nothing of: its place on the parent, the children
// hung on it and the action under way. Links to sprites still loading are left out; those sprites
// make them when their own load is done.
void C3DSprite::RebindRes() {
    if (!IsLive()) return;
    if (mParent && mParent->IsLive()) {
        if (const auto entry = mParent->mChildren.find(this); entry != mParent->mChildren.end()) {
            mParent->LinkChild(*this, entry->second, "RebindRes attach Father失败!父：%s 的 %s; 子：%s 的 %s",
                               "RebindRes attach Father完全失败!父：%s 的 %s; 子：%s 的 %s");
        }
    }
    for (const auto& [child, sockets] : mChildren) {
        auto* const hung = static_cast<C3DSprite*>(child);
        if (!hung->IsLive()) continue;
        LinkChild(*hung, sockets, "RebindRes attach child失败!父：%s 的 %s; 子：%s 的 %s",
                  "RebindRes attach child完全失败!父：%s 的 %s; 子：%s 的 %s");
    }
    Guarded([&] {
        const std::string& action = !mCurrentActionName.empty() ? mCurrentActionName : mDefaultActionName;
        if (action.empty()) return true;
        const float speed = !mCurrentActionName.empty() ? mCurrentSpeed : mDefaultSpeed;
        mGSprite->SetPlaySpeed(speed);
        mGSprite->PlayAction(action, 1);
        mActionTime = GetActionTimeByNameAndSpeed(action, speed);
        return true;
    });
    ResetTitlePos();
}

// ---- Actions

int C3DSprite::GetActionTimeByNameAndSpeed(const std::string& name, float speed) const {
    float seconds = 0;
    if (!mGSprite || !Guarded([&] { return mGSprite->GetActionTimeByName(name, seconds); })) return 0;
    // An endless action lasts for ever; a time past what an int holds is the longest there is.
    const float milliseconds = speed * seconds * 1000;
    // NaN would fail both comparisons below and reach the cast.
    if (std::isnan(milliseconds)) return 0;
    // As a float the largest int rounds up to 2147483648, so the test has to include equality to
    // keep that value from the cast.
    if (milliseconds >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (milliseconds <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(milliseconds);
}

bool C3DSprite::SetDefaultAction(const std::string& name, QVSPRITE_ACTION_LOAD_TYPE, float speed, bool playOnce) {
    mDefaultSpeed = StoredSpeed(speed);
    mPlayOnce = playOnce;
    if (!mGSprite) return false;
    if (mLoading) {
        mDefaultActionName = name;
        return true;
    }
    return Guarded([&] {
        mGSprite->SetPlaySpeed(mDefaultSpeed);
        // With another action under way the name is just noted, and OnActionEnd plays it when that
        // one is over.
        if (!mCurrentActionName.empty()) {
            mDefaultActionName = name;
            return true;
        }
        if (!mGSprite->PlayAction(name, 1)) return false;
        mActionTime = GetActionTimeByNameAndSpeed(name, mDefaultSpeed);
        mDefaultActionName = name;
        PlayDefaultAction();
        return true;
    });
}

bool C3DSprite::PlayActionImpl(const std::string& name, QVSPRITE_ACTION_LOAD_TYPE, float speed) {
    mCurrentSpeed = StoredSpeed(speed);
    if (!mGSprite) return false;
    if (mLoading) return true;
    return Guarded([&] {
        mGSprite->SetPlaySpeed(mCurrentSpeed);
        if (!mGSprite->PlayAction(name, 1)) return false;
        // The clock starts afresh, or time left over from the action before would end this one
        // early.
        mElapsed = 0;
        mActionTime = GetActionTimeByNameAndSpeed(name, mCurrentSpeed);
        return true;
    });
}

// Reached by two ways: from the framework through C3DSpriteNotify, and from UpdateAction, which
// times sprites that it does not advance through the framework. An ended action gives way to the
// default one; an ended default action is played again unless it was to play once. Without a
// default action the current name stays set.
void C3DSprite::OnActionEnd() {
    if (mReleased) return;
    if (!mCurrentActionName.empty()) {
        if (!mDefaultActionName.empty()) {
            if (IsLive()) {
                Guarded([&] {
                    mGSprite->SetPlaySpeed(mDefaultSpeed);
                    mGSprite->PlayAction(mDefaultActionName, 1);
                    return true;
                });
            }
            PlayDefaultAction();
            mActionTime = GetActionTimeByNameAndSpeed(mDefaultActionName, mDefaultSpeed);
            mCurrentActionName.clear();
        }
        // Reported after the switch, so an action that the application starts in reply is not
        // overwritten by the default one.
        Report(QVUSA_PLAY_ACTION_FINISH);
        return;
    }
    if (!mPlayOnce) {
        PlayDefaultAction();
        if (IsLive()) Guarded([&] { return mGSprite->PlayAction(mDefaultActionName, 1); });
        mActionTime = GetActionTimeByNameAndSpeed(mDefaultActionName, mDefaultSpeed);
    }
    Report(QVUSA_DEFAULT_ACTION_FINISH);
}

void C3DSprite::ProcessEvent(const CVector<int>& ids) {
    if (mReleased) return;
    if (IApp* const app = mEngine->GetApp()) app->OnUpdateSpriteEvent(this, ids);
}

void C3DSprite::DumpAllActionNames(CVector<std::string>& names) const {
    names.clear();
    if (!mGSprite) return;
    for (int i = 0; i < mGSprite->GetActionCount(); ++i) names.push_back(mGSprite->GetActionName(i));
}

bool C3DSprite::GetActionTimeByName(const std::string& name, float& seconds) const {
    return IsLive() && Guarded([&] { return mGSprite->GetActionTimeByName(name, seconds); });
}

void C3DSprite::GetActionEvents(const std::string& name, CVector<SpriteActionEvent>& events) const {
    if (!mGSprite) return;
    CVector<GSpriteActionEvent> framework;
    mGSprite->GetActionEvents(name, framework);
    events.clear();
    for (const GSpriteActionEvent& event : framework) events.push_back({event.time, static_cast<int>(event.id)});
}

// Without a loaded model and its node the frame is kept in mPendingSeekFrame, and UpdateAction
// tries again until they are there. -1 means that nothing waits. A seek also pauses the animation
// at that frame; ResumeAction sets it going again.
void C3DSprite::SeekToFrame(int frame) {
    const MModelNodePtr node = mGSprite ? mGSprite->GetNode() : MModelNodePtr();
    if (!IsLive() || !node) {
        mPendingSeekFrame = frame;
        return;
    }
    Guarded([&] {
        node->SeekToFrame(frame);
        node->Pause();
        return true;
    });
    mPendingSeekFrame = -1;
}

void C3DSprite::PauseAction() {
    if (IsLive() && mGSprite->GetNode()) mGSprite->GetNode()->Pause();
}

void C3DSprite::ResumeAction() {
    if (IsLive() && mGSprite->GetNode()) mGSprite->GetNode()->Play();
}

// ---- Components

std::string C3DSprite::ComponentFile(const std::string& name) const {
    // The name serves as folder and as file: model m and component n give model/m/body/n/n.skn.
    // On3DSpriteComponentPrefetch compares answers with this path too, so both sides must build it
    // here.
    return "model/" + mModelName + "/body/" + name + "/" + name + ".skn";
}

bool C3DSprite::SetComponent(int layer, const std::string& name, QVCOLOR color) {
    if (!mGSprite) return false;
    if (name.empty()) {
        mRequiredLayers.erase(layer);
    } else {
        mRequiredLayers.insert(layer);
    }
    const auto stored = mComponents.find(layer);
    if (stored != mComponents.end() && stored->second.name == name && stored->second.color == color) return true;
    return LoadComponent(layer, name, color);
}

bool C3DSprite::LoadComponent(int layer, const std::string& name, QVCOLOR color) {
    if (!mGSprite) return false;
    // Stored before the request, because the answer is checked against this entry and takes its
    // colour from it.
    mComponents[layer] = {name, color};
    if (mLoading) return true;
    if (name.empty()) return Guarded([&] { return mGSprite->ChangeMesh(layer, ""), true; });
    // The request holds a bare pointer to this sprite as its context. The count keeps Release from
    // deleting the sprite before the answer, so it must rise before the call.
    ++mPendingComponentLoads;
    return Guarded([&] {
        return mGSprite->PreFetchMeshRes(layer, ComponentFile(name), &OnComponentAnswer, this, kFileSystemStreams);
    });
}

bool C3DSprite::OnComponentAnswer(bool ok, const MString& file, int layer, void* context) {
    static_cast<C3DSprite*>(context)->On3DSpriteComponentPrefetch(ok, file, layer);
    return true;
}

// Takes the answer to LoadComponent's request. A released sprite has waited for this, and the last
// answer deletes it, so nothing may touch its members after that.
void C3DSprite::On3DSpriteComponentPrefetch(bool ok, const std::string& file, int layer) {
    if (mPendingComponentLoads > 0) --mPendingComponentLoads;
    if (mReleased) {
        if (mPendingComponentLoads == 0) delete this;
        return;
    }
    const auto entry = mComponents.find(layer);
    // An outdated answer is dropped: if a layer was given a and then b, the file of a no longer
    // matches the entry.
    if (entry == mComponents.end() || file != ComponentFile(entry->second.name) || !mGSprite) return;
    Guarded([&] {
        if (ok) {
            mGSprite->ChangeMesh(layer, file);
        } else {
            mGSprite->ChangeMesh(layer, "");
            entry->second = {"", kWhite};
            mRequiredLayers.erase(layer);  // the layer has no component now, so the model is whole without it
        }
        return mGSprite->SetMeshColorMask(layer, entry->second.color);
    });
}

// A layer whose component was taken off by an empty name keeps an entry, so it answers true with
// an empty name; false means that the layer has no entry.
bool C3DSprite::GetComponent(int layer, std::string& name) const {
    const auto entry = mComponents.find(layer);
    name = entry == mComponents.end() ? std::string() : entry->second.name;
    return entry != mComponents.end();
}

bool C3DSprite::GetComponentColor(int layer, bool& dye, QVCOLOR& color) const {
    const auto entry = mComponents.find(layer);
    if (entry == mComponents.end()) {
        color = kWhite;
        return false;
    }
    color = entry->second.color;
    dye = false;
    return true;
}

void C3DSprite::PutOffAllComponent() {
    if (!mGSprite) return;
    if (!mLoading) {
        for (const auto& entry : mComponents) Guarded([&] { return mGSprite->ChangeMesh(entry.first, ""); });
    }
    mComponents.clear();
}

// ---- Appearance

void C3DSprite::SetScale(float scale) {
    Sprite::SetScale(scale);
    if (!IsLive()) return;
    Guarded([&] {
        mGSprite->SetScale(scale);
        if (mParent && mParent->IsLive()) ApplyScale(mParent);
        return true;
    });
    // What hangs on it is scaled by its node.
    for (const auto& [child, sockets] : mChildren) {
        // A child's node carries its share of this scale, which has now changed: if this goes from
        // 1 to 2, the node of a child of 1 goes from 1 to 0.5 and the child keeps its size.
        auto* const hung = static_cast<C3DSprite*>(child);
        if (hung->IsLive()) Guarded([&] { return hung->ApplyScale(this), true; });
    }
}

void C3DSprite::SetAutoRotationTimePerPI(float seconds) {
    mTurnTime = seconds;
    if (IsLive()) mGSprite->SetAutoRotationTimePerPI(seconds);
}

void C3DSprite::SetLightEnable(bool on) {
    mLightEnabled = on;
    if (mGSprite) mGSprite->SetLightEnable(on);
}

void C3DSprite::OnSetAlpha(uint8_t alpha) {
    if (!IsLive()) return;
    Guarded([&] { return mGSprite->SetColorMask(uint32_t{alpha} << 24 | 0xFFFFFF); });
    for (const auto& [child, sockets] : mChildren) child->SetAlpha(alpha);
}

void C3DSprite::OnHighlight(bool on) {
    if (mGSprite) mGSprite->SetColorMaskScale(on ? kHighlightScale : 1.0f, true);
}

// Tells whether the engine counts this sprite for its 3D updates. A hung sprite is left out, since
// its parent updates it.
bool C3DSprite::UpdateState() const {
    return mActive && !mParent && mVisibleState;
}

// Expects UpdateState from before the change and compares it with the present one, so the engine's
// count moves once for a real change. Callers must take that value before they alter mActive,
// mParent or mVisibleState; otherwise the count drifts.
void C3DSprite::PushPopUpdateQueue(bool wasQueued) {
    if (UpdateState() == wasQueued) return;
    if (wasQueued) {
        mEngine->Remove3DSprite(mUpdateEveryFrame);
    } else {
        mEngine->Add3DSprite(mUpdateEveryFrame);
    }
}

void C3DSprite::OnSetVisible() {
    const bool visible = IsVisible() && IsEntityVisible();
    if (visible == mVisibleState) return;
    const bool was = UpdateState();
    mVisibleState = visible;
    PushPopUpdateQueue(was);
}

void C3DSprite::SetActive(bool active) {
    if (active == mActive) return;
    const bool was = UpdateState();
    mActive = active;
    PushPopUpdateQueue(was);
}

void C3DSprite::SetUpdateEveryFrame(bool on) {
    if (on == mUpdateEveryFrame) return;
    mUpdateEveryFrame = on;
    if (mActive) mEngine->Modify3DSprite(on);
}

// ---- Sockets

bool C3DSprite::IsSocketExist(const std::string& name) const {
    return mGSprite && mGSprite->IsSocketExist(name);
}

bool C3DSprite::GetSocketPos(const std::string& name, QVVECTOR3& position) const {
    _GVector3 at;
    if (!IsLive() || !Guarded([&] { return mGSprite->GetSocketPosition(name, at); })) return false;
    // Mapped3DPosition turned round: at 30 degrees a z of -200 becomes 100, the map's y, and is
    // given in the third component after the height.
    position = QVVECTOR3(at.x, at.y, -at.z * GetYScale());
    return true;
}

// ---- The frame

void C3DSprite::UpdateAction(unsigned delta) {
    if (!mStoppedEffects.empty()) {
        // Moved out first: deleting an effect may tell this sprite again.
        const std::vector<IEffect*> stopped = std::move(mStoppedEffects);
        mStoppedEffects.clear();
        for (IEffect* const effect : stopped) mBoundEffects.erase(effect);
    }
    if (!IsLive()) return;
    if (mParent) {
        SetLocation(mParent->GetLocation());
        const FPOINT facing = mParent->GetVectorDirection();
        GetMover().setDirection(QVVECTOR3(facing.x, facing.y, 0));
        UpdateEffect(delta);
    }
    mElapsed += static_cast<int>(delta);
    // A sprite that the engine counts passes its gathered time to the framework and goes back to
    // 0, so the clock below runs out just for hung, hidden or inactive ones. Time gathered while
    // hidden is passed on when the sprite shows again.
    if (UpdateState()) {
        Update3DPos();
        Guarded([&] {
            mGSprite->SetLocation2D(GetLocation().x, GetLocation().y);
            mGSprite->UpdateNodeByElapseTime(static_cast<float>(mElapsed) / 1000, false);
            mGSprite->ApplyDelayedAnimation();
            return true;
        });
        mElapsed = 0;
    }
    if (mActionTime > 0 && mElapsed >= mActionTime) {
        // The surplus counts towards the next round: 1023 of 1000 milliseconds leaves 23. One call
        // ends at most one action of this sprite by the clock, however long the step.
        mElapsed -= mActionTime;
        OnActionEnd();
    }
    if (mPendingSeekFrame != -1) SeekToFrame(mPendingSeekFrame);
    // A child's report may make the application take children off.
    std::vector<Sprite*> children;
    for (const auto& [child, sockets] : mChildren) children.push_back(child);
    for (Sprite* const child : children) {
        if (mChildren.contains(child)) child->UpdateAction(delta);
    }
}

void C3DSprite::Update3DPos() {
    if (!IsLive() || mParent) return;
    Guarded([&] {
        mGSprite->ZandrelSetFaceDirection(MappedFacing(), 0, false);
        mGSprite->SetPosition(Mapped3DPosition(), true);
        if (mHead && mHead->mGSprite) mHead->mGSprite->Update(false, false);
        return true;
    });
}

void C3DSprite::SetLocation3D(float x, float y, float z) {
    SetLocation({static_cast<int>(x), static_cast<int>(y)});
    mHeight = z;
}

bool C3DSprite::TestViewport(const CRECT& viewport) {
    const CPOINT at = GetLocation();
    const World* const world = mEngine->GetWorld();
    const CRECT margin = world ? world->GetViewportMargin() : CRECT{};
    return viewport.left - margin.left <= at.x && at.x < viewport.right + margin.right &&
           viewport.top - margin.top <= at.y && at.y < viewport.bottom + margin.bottom;
}

void C3DSprite::GetBase(SortBaseRectType& base) const {
    if (!mGSprite) return;
    const CPOINT at = GetLocation();
    // Turns the location into the two axes of the map's diamonds, (d + x) / 2 and (d - x) / 2. At
    // (100, 53) d is 100, so the footprint's centre is (100, 0) and it reaches from 75 to 125 and
    // from -25 to 25.
    const int d = static_cast<int>(at.y / kDiamondScale);
    base.base = {(d + at.x - kBaseHalfWidth) / 2, (d - at.x - kBaseHalfWidth) / 2, (d + at.x + kBaseHalfWidth) / 2,
                 (d - at.x + kBaseHalfWidth) / 2};
    base.bounding = {at.x - kImageHalfWidth, at.y - kImageAbove, at.x + kImageHalfWidth, at.y + kImageBelow};
    base.order = at.y;
}

void C3DSprite::RenderSprite(bool sync, Canvas* canvas, FRECT* bounds, bool solid) {
    if (!IsModelValid() || mParent) return;
    const uint8_t alpha = GetAlpha();
    if (IsSolidMask()) {
        if (const ConfigManager* const config = mEngine->GetConfigManager()) {
            OnSetAlpha(solid ? static_cast<uint8_t>(static_cast<float>(alpha) * config->GetMaskAlpha()) : alpha);
        }
    }
    // A global setting, so it is put back after both passes. Guarded catches assertions, so a draw
    // that fails on one still reaches the restoring line.
    const bool border = gSAppSettings.mCartoonBorder;
    const auto draw = [&] {
        mGSprite->ZandrelRender(sync, true);
        return true;
    };
    if (alpha < kOpaqueAlpha) {
        // The depth alone first: the translucent pass then shows only the nearest surfaces.
        OnSetAlpha(0);
        gSAppSettings.mCartoonBorder = false;
        Guarded(draw);
        gSAppSettings.mCartoonBorder = border;
        OnSetAlpha(alpha);
    }
    gSAppSettings.mCartoonBorder = border && mBorderEnabled;
    Guarded(draw);
    gSAppSettings.mCartoonBorder = border;
    RenderAttacks(sync, true);
    if (Renderer* const renderer = mEngine->GetRenderer()) renderer->ResumeFrom3DRender();
    if (bounds) {
        // The screen shows the viewport at the world's scale.
        const FRECT reach = GetMaxRect();
        const FPOINT origin = mEngine->GetViewport().LeftTop().ToFloat();
        const float scale = mEngine->GetWorldScale();
        *bounds = {(reach.left - origin.x) * scale - kBoundsMargin, (reach.top - origin.y) * scale - kBoundsMargin,
                   (reach.right - origin.x) * scale + kBoundsMargin,
                   (reach.bottom - origin.y) * scale + kBoundsMarginBelow};
    }
    if (canvas) X3DRenderCanvas(this, canvas);
}

void C3DSprite::Render3DFrontEffect() {
    if (!IsLive() || mParent) return;
    Guarded([&] { return mGSprite->ZandrelRender(true, false), true; });
    RenderAttacks(true, false);
}

void C3DSprite::RenderAttacks(bool effects, bool others) {
    if (!IsLive()) return;
    Guarded([&] { return mGSprite->ZandrelRenderAttacks(effects, others), true; });
    for (const auto& [child, sockets] : mChildren) static_cast<C3DSprite*>(child)->RenderAttacks(effects, others);
}

CRECT C3DSprite::GetDrawRect() const {
    const auto* const frame =
        dynamic_cast<const MRenderFrame2D*>(MRenderFrameManager::GetInstance()->GetCurrentFrame().Get());
    if (!mGSprite || !frame || !frame->GetCamera()) return {};
    const GAABox box = mGSprite->GetAnimBox();
    const MMatrix& view = frame->GetCamera()->GetViewMatrix();
    MVector4 low, high;
    // Two opposite corners of the box go through the camera, whose origin lies at the viewport's
    // middle, and y is turned over for the screen. In a viewport of 800 by 600 at (0, 0), view x
    // of -30 and 30 give 370 and 430, and a low y of -10 gives a bottom of 310.
    MatrixTransformVector4(low, MVector4(box.min.x, box.min.y, box.min.z, 1), view);
    MatrixTransformVector4(high, MVector4(box.max.x, box.max.y, box.max.z, 1), view);
    const CRECT viewport = mEngine->GetViewport();
    const int halfWidth = (viewport.right - viewport.left) / 2;
    const int halfHeight = (viewport.bottom - viewport.top) / 2;
    const auto left = static_cast<float>(viewport.left + halfWidth);
    const auto top = static_cast<float>(viewport.top + halfHeight);
    return {static_cast<int>(left + low.x), static_cast<int>(top - high.y + (box.max.z - box.min.z) * kDepthLift),
            static_cast<int>(left + high.x), static_cast<int>(top - low.y)};
}

void C3DSprite::WidenMaxRect(FRECT& rect) const {
    if (!IsLive()) return;
    const FRECT drawn = GetDrawRect().ToFloat();
    rect = {std::min(rect.left, drawn.left), std::min(rect.top, drawn.top), std::max(rect.right, drawn.right),
            std::max(rect.bottom, drawn.bottom)};
    for (const auto& [child, sockets] : mChildren) static_cast<const C3DSprite*>(child)->WidenMaxRect(rect);
}

FRECT C3DSprite::GetMaxRect() const {
    FRECT rect = kNoMaxRect;
    WidenMaxRect(rect);
    return rect;
}

void C3DSprite::X3DRenderCanvas(Sprite* owner, Canvas* canvas) {
    if (!IsLive() || !canvas) return;
    // Children enter their rectangles under the sprite the walk began with, passed down as owner,
    // not under themselves.
    canvas->elements.push_back({owner, GetDrawRect().ToFloat()});
    for (const auto& [child, sockets] : mChildren) child->X3DRenderCanvas(owner, canvas);
}

CPOINT C3DSprite::GetSize() {
    if (!IsLive()) return {};
    const CRECT drawn = GetDrawRect();
    return {drawn.Width(), drawn.Height()};
}

// ---- Sprites hung on sockets

bool C3DSprite::AttachSprite(const std::string& socket, const std::string& childSocket, Sprite* child,
                             const QVVECTOR3& offset, int head) {
    C3DSprite* const hung = As3DSprite(child);
    if (!mGSprite || !hung) return false;
    // A sprite hangs in one place and never under itself: the trees are walked every frame and own their children.
    if (hung->mParent) return false;
    for (const C3DSprite* above = this; above; above = above->mParent) {
        if (above == hung) return false;
    }
    const AttachSpriteSockets sockets{socket, childSocket, offset};
    // While one of the two is loading, the entry in mChildren is enough: RebindRes links them when
    // the load is done.
    if (IsLive() && hung->IsLive()) {
        Guarded([&] { return hung->mGSprite->SetPosition({0, 0, 0}, true); });
        LinkChild(*hung, sockets, "AttachSprite失败! 父：%s 的 %s; 子：%s 的 %s",
                  "AttachSprite完全失败! 父：%s 的 %s; 子：%s 的 %s");
    }
    hung->SetAlpha(GetAlpha());
    const bool wasQueued = hung->UpdateState();
    hung->mParent = this;
    hung->PushPopUpdateQueue(wasQueued);
    mChildren[child] = sockets;
    // The head is the child itself or one that it carries already, and SetHead passes it up to the
    // root.
    if (C3DSprite* const carrier = head ? hung : hung->mHead) {
        mHead = carrier;
        SetHead();
        ResetTitlePos();
    }
    hung->OnHighlight(IsHighlight());
    return true;
}

bool C3DSprite::DetachSprite(Sprite* child) {
    const auto entry = mChildren.find(child);
    if (!mGSprite || entry == mChildren.end()) return false;
    auto* const hung = static_cast<C3DSprite*>(child);
    if (IsLive() && hung->IsLive()) {
        Guarded([&] { return mGSprite->DetachSprite(hung->mGSprite); });
        Guarded([&] { return hung->ApplyScale(nullptr), true; });
    }
    const bool wasQueued = hung->UpdateState();
    hung->mParent = nullptr;
    hung->PushPopUpdateQueue(wasQueued);
    // From here on the child belongs to the caller: ReleaseChildren no longer finds it.
    mChildren.erase(entry);
    // The head leaves with the child if it is that child or hangs below it, so the ancestors lose
    // it too. Both trees then place their titles anew.
    if (mHead && (hung == mHead || hung->mHead == mHead)) {
        mHead = nullptr;
        SetHead();
        ResetTitlePos();
        hung->ResetTitlePos();
    }
    return true;
}

void C3DSprite::SetHead() {
    for (C3DSprite* below = this; below->mParent; below = below->mParent) below->mParent->mHead = below->mHead;
}

void C3DSprite::ResetTitlePos() {
    C3DSprite* root = this;
    while (root->mParent) root = root->mParent;
    if (!root->IsLive()) return;
    C3DSprite* const carrier = root->mHead == this ? this : mHead;
    if (!carrier) {
        if (mGSprite) mTitleOffset = static_cast<int16_t>(mGSprite->GetSize().y);
        return;
    }
    if (!carrier->IsLive()) return;
    Guarded([&] {
        // Both framework sprites are brought up to date before their positions are compared. With
        // the head at height 70 and 12 tall, and the root at 10, the title stands 72 above the
        // root.
        carrier->mGSprite->Update(false, true);
        root->mGSprite->Update(false, true);
        const float lift =
            carrier->mGSprite->GetPosition().y - root->mGSprite->GetPosition().y + carrier->mGSprite->GetSize().y;
        root->mTitleOffset = static_cast<int16_t>(lift);
        return true;
    });
}

void C3DSprite::RenderChildSpriteEffectFront() {
    for (const auto& [child, sockets] : mChildren) child->RenderEffectFront(nullptr);
}

void C3DSprite::RenderChildSpriteEffectBack() {
    for (const auto& [child, sockets] : mChildren) child->RenderEffectBack(nullptr);
}

// ---- 3D effects on sockets

bool C3DSprite::AttachEffect(C3DEffect& effect, const CPOINT& offset, const std::string& socket, bool async) {
    _GMatrix44 local;
    local.m[3][0] = static_cast<float>(offset.x);
    local.m[3][1] = static_cast<float>(offset.y);
    return effect.AttachToObject(mGSprite, socket, local, async);
}

bool C3DSprite::SetDurativeEffectImpl(const XHardRef<C3DEffect>& effect, const CPOINT& offset,
                                      const std::string& socket, bool async) {
    if (!effect) return false;
    effect->AssureResource(async);
    effect->SetLoopNum(-1);
    // A model that is not loaded yet cannot refuse: the effect is kept and On3DSpriteLoaded
    // attaches it. On a live one, an effect that cannot be attached is not kept.
    if (IsLive() && !AttachEffect(*effect.get(), offset, socket, async)) return false;
    mBoundEffects[effect.get()] = {effect, socket, offset};
    return true;
}

void C3DSprite::PlayEffectImpl(C3DEffect* effect, const CPOINT& offset, int loops, const std::string& socket,
                               bool async) {
    if (!effect) return;
    XHardRef<C3DEffect> reference(effect);  // the sprite owns it from here on
    effect->AssureResource(async);
    effect->SetAutoPlayAfterAsyncLoad(async);
    effect->SetLoopNum(loops);
    if (IsLive() && !AttachEffect(*effect, offset, socket, async)) return;
    mBoundEffects[effect] = {std::move(reference), socket, offset};
    // Its stop comes back to OnStop, which queues it for removal. SetDurativeEffectImpl asks for
    // no such notice, so a durative effect stays until it is removed, moved or dropped with the
    // model.
    effect->AddNotify(this);
}

void C3DSprite::OnStop(IEffect* effect) {
    // Erasing it here could delete the effect inside its own call, so UpdateAction does it later.
    // An effect that is no longer bound is not queued.
    if (mBoundEffects.contains(effect)) mStoppedEffects.push_back(effect);
}

bool C3DSprite::RemoveEffectImpl(IEffect* effect) {
    const auto bound = mBoundEffects.find(effect);
    if (bound == mBoundEffects.end()) return false;
    bound->second.effect->Stop();
    // Stop may already have queued it through OnStop; a second entry does no harm, since
    // UpdateAction erases by key.
    mStoppedEffects.push_back(effect);
    return true;
}

bool C3DSprite::ChangeEffectOffsetImpl(IEffect* effect, const CPOINT& offset) {
    const auto bound = mBoundEffects.find(effect);
    if (bound == mBoundEffects.end()) return false;
    bound->second.effect->SetRel3DLocation(offset);
    bound->second.offset = offset;
    return true;
}

bool C3DSprite::MoveDurativeEffectToOtherSprite(IEffect* effect, ISprite* target, const CPOINT& offset,
                                                const std::string& socket) {
    const auto bound = mBoundEffects.find(effect);
    if (bound == mBoundEffects.end() || !target) return false;
    const XHardRef<C3DEffect> reference = bound->second.effect;
    reference->DetachFromObject();
    mStoppedEffects.push_back(effect);
    return target->SetDurativeEffectImpl(reference, offset, socket, true);
}

void C3DSprite::DropAllEffects() {
    if (mGSprite) {
        for (auto& [effect, bound] : mBoundEffects) bound.effect->DetachFromObject();
    }
    // It holds bare pointers. Left in place, one could match a later effect at the same address
    // and remove that.
    mStoppedEffects.clear();
    // Moved out first: deleting an effect may tell this sprite.
    const auto effects = std::move(mBoundEffects);
    // Empty for certain, as a moved-from map need not be: OnStop then ignores effects that report
    // while they are deleted.
    mBoundEffects.clear();
}

// ---- Release

void C3DSprite::ReleaseChildren() {
    const auto children = std::move(mChildren);
    mChildren.clear();
    for (const auto& [child, sockets] : children) {
        auto* const hung = static_cast<C3DSprite*>(child);
        // Taken off first: our framework sprite may go back to a pool and be handed out again.
        if (IsLive() && hung->IsLive()) Guarded([&] { return mGSprite->DetachSprite(hung->mGSprite); });
        child->Release();
    }
    mHead = nullptr;
    DropAllEffects();
}

void C3DSprite::ReleaseAll() {
    // The destructor calls this again for a sprite that Release has already emptied; the flag
    // stops a second return to the pool.
    if (mReleased) return;
    // Children, effects and components are taken off while the framework sprite is still held,
    // before the pool gets it back.
    ReleaseChildren();
    PutOffAllComponent();
    if (GMSpriteManager* const pool = GMSpriteManager::GetInstance(); pool && mGSprite) {
        pool->ReleaseSprite(mModelName, mGSprite, this, mLoading);
    }
    mGSprite = nullptr;
    // A hung sprite left the count when it was attached, and UpdateState is false for it, so it is
    // not taken off twice.
    if (UpdateState()) mEngine->Remove3DSprite(mUpdateEveryFrame);
    mReleased = true;
}

void C3DSprite::Release() {
    // Requests under way still point at this sprite, so it gives up its resources now and is
    // deleted by the last answer. Callers must not use it after this in either case.
    if (mPendingComponentLoads > 0) {
        ReleaseAll();
        return;
    }
    delete this;
}

}  // namespace Zandrel
