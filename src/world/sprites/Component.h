#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/XHardRef.h"
#include "world/anim/AniManager.h"
#include "world/sprites/SpriteTypes.h"

namespace Zandrel {

/// One wearable piece of one layer of a model, with an animation pack for each action. The model owns it, and all
/// sprites that wear it share it. It refers to its animations weakly, except for actions that are held.
class Component : public AniLoadingNotify {
public:
    /// With a `linkName`, it uses the packs of the component of that name.
    Component(EngineBase* engine, int layer, const std::string& name, const std::string& linkName = {})
        : mEngine(engine), mLayer(layer), mName(name), mLinkName(linkName) {}
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override;

    int GetLayer() const { return mLayer; }
    std::string GetName() const { return mName; }
    const std::string& GetConstName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }
    const std::string& GetLinkName() const { return mLinkName; }
    void SetLinkName(const std::string& name) { mLinkName = name; }

    /// Reads the pack if need be, but not its pictures.
    XWeakRef<XAni> GetAni(const std::string& model, const std::string& animation, bool async);
    /// Starts loading those of the action's animations that are not there.
    QVPREFETCH_RESULT PrefetchAction(const std::string& model, const std::string& action,
                                     const std::set<std::string>& animations);
    /// The same, and keeps them until each hold has been released.
    QVPREFETCH_RESULT HoldAction(const std::string& model, const std::string& action,
                                 const std::set<std::string>& animations);
    void ReleaseAction(const std::string& action);
    void SetAniReleaseFlag(QVANI_RELEASE_FLAG flag);
    /// Forgets its animations.
    void Release() { mAnimations.clear(); }

    void OnLoadAniReady(const std::string& path) override;
    void OnLoadAniBaseReady(const std::string& path) override;

    // For editors; these do nothing.
    void DeleteAction(const std::string& /*model*/, const std::string& /*action*/) {}
    void RenameAction(const std::string& /*model*/, const std::string& /*from*/, const std::string& /*to*/) {}

private:
    struct Load {
        std::string animation;
        std::set<std::string> waitingActions;
    };
    struct Hold {
        int count = 0;
        std::map<std::string, XHardRef<XAni>> animations;
    };

    std::string GetPackPath(const std::string& model, const std::string& animation) const;
    const XWeakRef<XAni>& Recall(const std::string& animation, const std::string& path);

    EngineBase* mEngine;
    int mLayer;
    std::string mName;
    std::string mLinkName;
    std::map<std::string, XWeakRef<XAni>> mAnimations;
    std::map<std::string, Load> mLoads;  ///< By pack path.
    std::map<std::string, Hold> mHolds;  ///< By action.
};

}  // namespace Zandrel
