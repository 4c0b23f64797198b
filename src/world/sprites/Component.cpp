/*
 * Finds, loads and keeps the animation packs of one component. A request turns model, layer, name
 * and animation into a pack path and asks the engine's AniManager for it, remembering the answer
 * weakly in mAnimations. Packs still loading are noted in mLoads by path, until OnLoadAniReady
 * hands the finished one to the holds of the actions that waited for it. Only the hard references
 * in mHolds keep an animation for an action, until its count falls to zero.
 */
#include "world/sprites/Component.h"

#include "engine/EngineBase.h"
#include "world/sprites/DefinitionFile.h"
#include "world/sprites/SpriteManager.h"

namespace Zandrel {

Component::~Component() {
    // Loads still pending are registered with this object's pointer, which must not stay with the
    // manager once the object is gone.
    for (const auto& load : mLoads) mEngine->GetAniManager()->RemoveLoadingNotify(load.first, this);
}

std::string Component::GetPackPath(const std::string& model, const std::string& animation) const {
    return GetModelDirectory(model) + mEngine->GetSpriteManager()->GetLayerName(model, mLayer) + "/" +
           (mLinkName.empty() ? mName : mLinkName) + "/" + animation + ".vum";
}

const XWeakRef<XAni>& Component::Recall(const std::string& animation, const std::string& path) {
    XWeakRef<XAni>& ani = mAnimations[animation];
    // The manager is asked only when the weak reference is empty. The result refers into
    // mAnimations, so it is valid only until Release clears the map.
    if (!ani) ani = mEngine->GetAniManager()->GetAni(path, true);
    return ani;
}

XWeakRef<XAni> Component::GetAni(const std::string& model, const std::string& animation, bool async) {
    XWeakRef<XAni>& ani = mAnimations[animation];
    if (!ani || ani->GetState() == QVANISTATE_NO_VUM) {
        ani = mEngine->GetAniManager()->GetAni(GetPackPath(model, animation), async);
    }
    return ani;
}

QVPREFETCH_RESULT Component::PrefetchAction(const std::string& model, const std::string& action,
                                            const std::set<std::string>& animations) {
    QVPREFETCH_RESULT result = QVPR_OK;
    for (const std::string& animation : animations) {
        // A failed animation counts as there: no amount of waiting would bring it.
        const XWeakRef<XAni>& ani = mAnimations[animation];
        if (ani && ani->GetState() != QVANISTATE_NO_VUM && ani->GetState() != QVANISTATE_NOPICTURE) {
            ani.SetTick(mEngine->GetTick());
            if (ani->GetState() == QVANISTATE_BASE_PIC) result = std::max(result, QVPR_BASE_ASYNC_OK);
            continue;
        }

        // This call answers "loading" even if the manager has the pack already and Recall stores
        // it at once; the next call then finds it.
        result = QVPR_ASYNC_LOADING;
        const std::string path = GetPackPath(model, animation);
        if (mEngine->GetAniManager()->AsyncLoadAni(path, this) == AniManager::kLoading) {
            mLoads[path].animation = animation;
            // Actions that share an animation share its load: if two of them need the same pack,
            // its one entry lists both.
            mLoads[path].waitingActions.insert(action);
        } else {
            Recall(animation, path);
        }
    }
    return result;
}

QVPREFETCH_RESULT Component::HoldAction(const std::string& model, const std::string& action,
                                        const std::set<std::string>& animations) {
    Hold& hold = mHolds[action];
    // Each call counts, so two sprites that hold the same action must both release it.
    ++hold.count;
    const QVPREFETCH_RESULT result = PrefetchAction(model, action, animations);
    // Those that are still loading follow in OnLoadAniReady.
    for (const std::string& animation : animations) {
        if (XHardRef<XAni> ani = mAnimations[animation].HardRef()) hold.animations[animation] = std::move(ani);
    }
    return result;
}

void Component::ReleaseAction(const std::string& action) {
    const auto hold = mHolds.find(action);
    if (hold != mHolds.end() && --hold->second.count == 0) mHolds.erase(hold);
}

void Component::SetAniReleaseFlag(QVANI_RELEASE_FLAG flag) {
    for (const auto& [name, ani] : mAnimations) {
        if (ani) ani->SetReleaseFlag(flag);
    }
}

void Component::OnLoadAniReady(const std::string& path) {
    const auto node = mLoads.extract(path);
    if (!node) return;
    mEngine->GetAniManager()->RemoveLoadingNotify(path, this);
    const Load& load = node.mapped();
    const XHardRef<XAni> ani = Recall(load.animation, path).HardRef();
    ani.SetTick(mEngine->GetTick());
    for (const std::string& action : load.waitingActions) {
        // An action released during the load has no hold any more and is passed over.
        if (const auto hold = mHolds.find(action); hold != mHolds.end()) hold->second.animations[load.animation] = ani;
    }
}

void Component::OnLoadAniBaseReady(const std::string& path) {
    // The entry stays in mLoads, because the holds are filled only when the whole animation is
    // ready.
    if (const auto load = mLoads.find(path); load != mLoads.end()) Recall(load->second.animation, path);
}

}  // namespace Zandrel
