// The model and the actions of a ComponentSprite; its drawing is in ComponentSpriteDrawing.cpp.
#include "world/sprites/ComponentSprite.h"

#include "audio/MSoundManager.h"
#include "engine/EngineBase.h"
#include "engine/IApp.h"
#include "world/sprites/Component.h"
#include "world/sprites/SpriteManager.h"

namespace Zandrel {

namespace {

constexpr float kFullSoundVolume = 255;

// The speed multiplies the duration, so a larger value plays more slowly: 800 ms at 1.5 become
// 1200 ms.
int ScaleTime(const Action& action, float speed) {
    return TruncateToInt(static_cast<float>(action.GetTime()) * speed);
}

// First pictures alone are enough only for a caller that asked for QVSALT_BASE_ASYNC; any other
// load type waits for QVPR_OK.
bool IsLoadedEnough(QVPREFETCH_RESULT loaded, QVSPRITE_ACTION_LOAD_TYPE load) {
    return loaded == QVPR_OK || (loaded == QVPR_BASE_ASYNC_OK && load == QVSALT_BASE_ASYNC);
}

}  // namespace

ComponentSprite::ComponentSprite(EngineBase* engine, const std::string& model, bool async) : Sprite(engine) {
    EnableShadow(true);
    SetModel(model, async);
}

ComponentSprite::~ComponentSprite() {
    // Components are shared and outlive the sprite, so a hold left behind would keep their
    // animations loaded for good.
    ReleaseHeldActions();
}

SpriteManager& ComponentSprite::Manager() const {
    return *mEngine->GetSpriteManager();
}

// ---- The model and what it wears

bool ComponentSprite::SetModel(const std::string& name, bool async) {
    if (name == mModelName) return true;
    // This must come before the name and the layers change: releasing resolves each action in the
    // old model and looks for its components in the old layers.
    ReleaseHeldActions();
    Sprite::SetModel(name, async);
    mModelName = name;
    // The empty default action is also the sign by which UpdateAction and ReportPassedFrames
    // notice that a listener changed the model.
    mDefault = mCurrent = {};

    const SpriteManager& manager = Manager();
    mLayers.clear();
    for (int layer = 0; layer < manager.GetLayerCount(name); ++layer) {
        mLayers.push_back({.isMount = manager.GetLayerRideEnable(name, layer),
                           .isEffect = manager.GetLayerEffectEnable(name, layer)});
    }
    // The old pointer leads into the previous model's sound table, so it is dropped even when the
    // new name is empty.
    mSoundSet = nullptr;
    if (!name.empty()) {
        mTitleOffset = static_cast<int16_t>(manager.GetTitlePos(name));
        mWaterSurfaceType = manager.GetWaterSurfaceType(name);
        mSoundSet = FindSoundSet("");
    }
    ResetEffectPos();
    return true;
}

// The result points into the manager's sound parameters and is not owned here.
const ModelSoundParam::SoundSet* ComponentSprite::FindSoundSet(const std::string& component) const {
    const ModelSoundParam& sounds = Manager().GetSoundParam(mModelName);
    const auto set = sounds.sets.find(component);
    return set == sounds.sets.end() ? nullptr : &set->second;
}

void ComponentSprite::PlayActionSounds(int frame) const {
    if (!mSoundSet) return;
    const auto sounds = mSoundSet->find(mCurrent.action ? mCurrentActionName : mDefaultActionName);
    if (sounds == mSoundSet->end()) return;
    Fennibar::MSoundManager& manager = *Fennibar::MSoundManager::GetInstance();
    for (const SpriteSoundParam& sound : sounds->second) {
        if (sound.name.empty() || sound.frame != frame) continue;
        // A volume of 51 gives 51 / 255 = 0.2 of the effect volume.
        const float scale = static_cast<float>(sound.volume) / kFullSoundVolume;
        // The first letter alone decides: names that begin with a small e are played as events,
        // all others as files. The check for an empty name above makes reading it valid.
        const bool isFile = sound.name[0] != 'e';
        if (isFile) {
            manager.PlayEffectFile(sound.name, scale, false);
        } else {
            manager.PlayEffectEvent(sound.name, scale);
        }
    }
}

// An empty name takes the piece off. An unknown name or layer returns false and leaves the sprite
// as it was.
bool ComponentSprite::SetComponent(int layer, const std::string& name, QVCOLOR color) {
    Component* component = Manager().GetComponent(mModelName, layer, name);
    if (!HasLayer(layer) || (!component && !name.empty())) return false;

    // The new holds come first, so that wearing the same component again never lets go of it.
    Component* old = std::exchange(mLayers[layer].component, component);
    // The colour is replaced and made opaque, while the dye flag keeps its value, so a dye colour
    // has to be set after the component.
    mLayers[layer].color = color.WithAlpha(255);
    // Only the model's key layer chooses the sounds; taking its piece off silences the actions.
    if (layer == Manager().GetSoundParam(mModelName).key) mSoundSet = component ? FindSoundSet(name) : nullptr;
    for (const std::string& held : mHeldActions) {
        const ResolvedAction resolved = Resolve(held);
        // Holds move only for actions in which this layer takes part, the same test by which
        // HoldAction and ReleaseAction pick their components.
        if (!resolved.action || !resolved.action->TestEquip(layer)) continue;
        if (component) component->HoldAction(mModelName, held, resolved.GetAnimationNames());
        if (old) old->ReleaseAction(held);
    }

    const auto prefetch = [&](ActionSlot& slot, const std::string& action) {
        // GetActor already sees the new component, so it gives null for a layer just made bare,
        // and the pointer used below is never null.
        if (!slot.action || !GetActor(*slot.action, layer)) return;
        if (component->PrefetchAction(mModelName, action, slot.GetAnimationNames()) != QVPR_OK) slot.prefetching = true;
    };
    // Both slots are prefetched, because the default action shows again as soon as the played one
    // ends.
    prefetch(mDefault, mDefaultActionName);
    prefetch(mCurrent, mCurrentActionName);
    return true;
}

bool ComponentSprite::GetComponent(int layer, std::string& name) const {
    if (!HasLayer(layer) || !mLayers[layer].component) return false;
    name = mLayers[layer].component->GetConstName();
    return true;
}

bool ComponentSprite::SetComponentColor(int layer, bool dye, QVCOLOR color) {
    // A bare layer accepts a colour too, but SetComponent will overwrite it. GetComponentColor
    // answers only for a layer that wears something.
    if (!HasLayer(layer)) return false;
    mLayers[layer].dye = dye;
    mLayers[layer].color = color;
    return true;
}

bool ComponentSprite::GetComponentColor(int layer, bool& dye, QVCOLOR& color) const {
    if (!HasLayer(layer) || !mLayers[layer].component) return false;
    dye = mLayers[layer].dye;
    color = mLayers[layer].color;
    return true;
}

void ComponentSprite::SetComponentAniReleaseFlag(QVANI_RELEASE_FLAG flag) {
    for (const Layer& layer : mLayers) {
        // A component is shared by the sprites that wear it, so the flag takes effect beyond this
        // one.
        if (layer.component) layer.component->SetAniReleaseFlag(flag);
    }
}

void ComponentSprite::SetMinMaxEffectAlpha(float min, float max) {
    mMinEffectAlpha = min;
    // The alpha climbs by this step each millisecond for kPulseRise of them: from 0.1 to 0.5 in
    // 400 ms makes 0.001. GetMaxEffectAlpha works the maximum out again from it.
    mEffectAlphaStep = (max - min) / kPulseRise;
}

void ComponentSprite::ResetHorseHeight(const std::string& mount) {
    // ResetEffectPos reads this height, so it has to run afterwards for the position to follow a
    // new mount.
    mHorseHeight = Manager().GetHorseHeight(mModelName, mount);
}

void ComponentSprite::ResetEffectPos() {
    constexpr double kAboveSaddle = 25;
    // Up is negative: riding a mount of height 60 gives -(60 + 25) = -85, and on foot it is 0.
    mEffectPos = {0, mRiding ? TruncateToInt(-(mHorseHeight + kAboveSaddle)) : 0};
}

// ---- Loading actions

std::set<std::string> ComponentSprite::ResolvedAction::GetAnimationNames() const {
    // An ordinary action has one animation, named like itself. Otherwise each frame names its own,
    // and the set drops repeats: frames linked to a, a and b give a and b. The action must not be
    // null.
    if (!action->IsInd()) return {name};
    std::set<std::string> names;
    for (int frame = 0; frame < action->GetFrameCount(); ++frame) names.insert(action->GetLinkName(frame));
    return names;
}

ComponentSprite::ResolvedAction ComponentSprite::Resolve(const std::string& name) const {
    std::string resolved = Manager().GetActionRef(mModelName, name);
    // Braces evaluate from left to right, so the action is looked up before the name is moved
    // away. With parentheses that order would not be guaranteed.
    return {resolved.empty() ? nullptr : Manager().GetAction(mModelName, resolved), std::move(resolved)};
}

Component* ComponentSprite::GetActor(const Action& action, int layer) const {
    return HasLayer(layer) && action.TestEquip(layer) ? mLayers[layer].component : nullptr;
}

QVPREFETCH_RESULT ComponentSprite::PrefetchAction(const std::string& name) {
    const ResolvedAction resolved = Resolve(name);
    // An unknown action answers as if it were loading, so an asynchronous play of it never starts.
    if (!resolved.action) return QVPR_ASYNC_LOADING;
    const std::set<std::string> animations = resolved.GetAnimationNames();
    QVPREFETCH_RESULT result = QVPR_OK;
    for (int layer = 0; HasLayer(layer); ++layer) {
        if (Component* actor = GetActor(*resolved.action, layer)) {
            // The least loaded component decides, which relies on the enum's values rising from
            // loaded to loading. An action without any actor counts as loaded.
            result = std::max(result, actor->PrefetchAction(mModelName, name, animations));
        }
    }
    return result;
}

void ComponentSprite::HoldAction(const std::string& name) {
    const ResolvedAction resolved = Resolve(name);
    // The set lets a sprite hold an action only once, however often it asks, so a single release
    // ends it. Unknown actions are not recorded.
    if (!resolved.action || !mHeldActions.insert(name).second) return;
    const std::set<std::string> animations = resolved.GetAnimationNames();
    for (int layer = 0; HasLayer(layer); ++layer) {
        if (Component* actor = GetActor(*resolved.action, layer)) actor->HoldAction(mModelName, name, animations);
    }
}

void ComponentSprite::ReleaseAction(const std::string& name) {
    if (mHeldActions.erase(name) == 0) return;
    const Action* action = Resolve(name).action;
    for (int layer = 0; action && HasLayer(layer); ++layer) {
        // The components found now are those that hold the action, since SetComponent moves the
        // holds whenever a layer changes.
        if (Component* actor = GetActor(*action, layer)) actor->ReleaseAction(name);
    }
}

void ComponentSprite::ReleaseHeldActions() {
    // The loop runs over a copy because ReleaseAction erases from mHeldActions. The qualified call
    // avoids virtual dispatch, as the destructor comes through here.
    for (const std::string& name : std::set(mHeldActions)) ComponentSprite::ReleaseAction(name);
}

// ---- Questions about actions

void ComponentSprite::DumpAllActionNames(Fennibar::CVector<std::string>& names) const {
    names.clear();
    Manager().DumpAction(mModelName, names);
}

bool ComponentSprite::GetActionTimeByName(const std::string& name, float& seconds) const {
    const Action* action = Resolve(name).action;
    // This is the action's own length, without the speed it is played at: 800 ms give 0.8. For an
    // unknown action the output is left alone.
    if (action) seconds = static_cast<float>(action->GetTime()) / 1000;
    return action != nullptr;
}

int ComponentSprite::GetTotalFrame() const {
    return mDefault.action ? Shown().action->GetFrameCount() : 0;
}

uint16_t ComponentSprite::GetCurrentActionType() const {
    return mCurrent.action ? Sprite::GetCurrentActionType() : mDefaultActionType;
}

// ---- Playing actions

void ComponentSprite::Rewind() {
    // A changed count tells ReportPassedFrames that its run is over, and -1 below lets frame 0 be
    // reported again.
    ++mRun;
    mStartTick = mEngine->GetTick();
    mFrame = 0;
    mReportedFrame = -1;
}

bool ComponentSprite::SetDefaultAction(const std::string& name, QVSPRITE_ACTION_LOAD_TYPE load, float speed,
                                       bool playOnce) {
    const ResolvedAction resolved = Resolve(name);
    if (!resolved.action) return false;
    // The prefetch also runs for a synchronous load. Its result only sets the prefetching flag:
    // the action becomes the default even if nothing has arrived yet.
    mDefault = {resolved, load != QVSALT_SYNC, PrefetchAction(name) != QVPR_OK};
    mDefaultActionName = name;
    mDefaultActionType = LookUpActionType(name);
    mActionTime = mDefaultActionTime = ScaleTime(*resolved.action, speed);
    mPlayOnce = playOnce;
    mHoldLastFrame = false;
    Rewind();
    return true;
}

bool ComponentSprite::PlayActionImpl(const std::string& name, QVSPRITE_ACTION_LOAD_TYPE load, float speed) {
    if (name.empty()) return ReturnToDefaultAction(load);

    mCurrent.async = load != QVSALT_SYNC;
    if (mCurrent.async) {
        const QVPREFETCH_RESULT loaded = PrefetchAction(name);
        mCurrent.prefetching = loaded != QVPR_OK;
        if (!IsLoadedEnough(loaded, load)) {
            // The action shown so far stays and starts over; the caller learns from false that the
            // new one has not begun.
            if (mCurrent.action) Rewind();
            return false;
        }
    }
    const ResolvedAction resolved = Resolve(name);
    if (!resolved.action) return false;
    // The cast assigns only the action and its name, so the async and prefetching flags set above
    // survive.
    static_cast<ResolvedAction&>(mCurrent) = resolved;
    mActionTime = ScaleTime(*resolved.action, speed);
    mHoldLastFrame = false;
    Rewind();
    return true;
}

bool ComponentSprite::ReturnToDefaultAction(QVSPRITE_ACTION_LOAD_TYPE load) {
    // A synchronous return does not look at what is loaded. If the default action is showing
    // already, the call succeeds without restarting it.
    if (load != QVSALT_SYNC && !IsLoadedEnough(PrefetchAction(mDefaultActionName), load)) return false;
    if (mCurrent.action) {
        DropCurrentAction();
        Rewind();
    }
    return true;
}

void ComponentSprite::DropCurrentAction() {
    mCurrent = {};
    mCurrentActionName.clear();
    // Without this the default action would run for the length of the dropped one.
    mActionTime = mDefaultActionTime;
    PlayDefaultAction();
}

void ComponentSprite::FinishCycle() {
    // The next cycle starts from the current tick, so time beyond the end is not carried over.
    // Reporting comes last, so that nothing here overrides what a listener starts.
    Rewind();
    if (mCurrent.action) {
        DropCurrentAction();
        Report(QVUSA_PLAY_ACTION_FINISH);
    } else if (mPlayOnce) {
        mHoldLastFrame = true;
    } else {
        Report(QVUSA_DEFAULT_ACTION_FINISH);
    }
}

void ComponentSprite::UpdateAction(unsigned /*delta*/) {
    if (!mDefault.action) return;
    const auto elapsed = [this] { return static_cast<double>(mEngine->GetTick() - mStartTick); };
    const bool ends = elapsed() > mActionTime;
    if (!mHoldLastFrame) {
        // A video frame may last longer than a frame of the action: those passed over are reported as if shown.
        const Action& passing = *Shown().action;
        const int last = passing.GetFrameCount() - 1;
        // The last frame of a default action played once stays on, and is reported as the frame landed on.
        const bool holds = ends && !mCurrent.action && mPlayOnce;
        // Of ten frames, with frame 2 reported last and the time now at frame 6, this gives 5:
        // frames 3 to 5 are reported here and 6 at the bottom. If the action ends it gives 9, or 8
        // when frame 9 is to be held.
        const int passed = !ends   ? passing.GetFrameAt(static_cast<float>(elapsed() / mActionTime)) - 1
                           : holds ? last - 1
                                   : last;
        // The listener's new action has its own start tick, so the old run must not finish it.
        if (!ReportPassedFrames(passed)) return;
    }
    if (ends) FinishCycle();
    // The application may have changed the model as it heard of the end.
    if (!mDefault.action) return;

    // The shown action is fetched anew, as FinishCycle may have gone back to the default one;
    // elapsed likewise reads the new start tick.
    const Action& action = *Shown().action;
    mFrame = mHoldLastFrame ? std::max(action.GetFrameCount() - 1, 0)
                            : action.GetFrameAt(static_cast<float>(elapsed() / mActionTime));
    // The frame is stored before the listeners hear of it, so each is reported once, and a restart
    // from within a listener keeps its -1.
    if (std::exchange(mReportedFrame, mFrame) != mFrame) ReportFrame(mFrame);
}

bool ComponentSprite::ReportPassedFrames(int through) {
    // Starting an action goes through Rewind and changes mRun, whereas SetModel only clears the
    // actions, hence the two tests in the loop.
    const unsigned run = mRun;
    for (int frame = mReportedFrame + 1; frame <= through; ++frame) {
        mFrame = mReportedFrame = frame;
        ReportFrame(frame);
        // A listener that starts another action, or takes the model away, ends this run.
        if (mRun != run || !mDefault.action) return false;
    }
    return true;
}

void ComponentSprite::ReportFrame(int frame) {
    // Sounds come first, because a listener may switch the action and with it the list they are
    // taken from.
    PlayActionSounds(frame);
    NotifyFrame(frame);
}

}  // namespace Zandrel
