#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fx/attack/MAttackEvent.h"
#include "scene/manager/IMSceneManager.h"
#include "support/fx/EffectTestKinds.h"
#include "support/pfs/MountedRoot.h"
#include "support/scene/FormatFiles.h"
#include "support/scene/TestKinds.h"

/// An asset node without elements, as strategies move them.
Fennibar::MRefCountPtr<Fennibar::MAssetNode> EmptyEffectNode(const std::string& name);

/// A scene for attack events: the test asset kinds, a mounted root holding the effect files "/effect/fly.amd",
/// "/effect/hit.amd" and "/effect/glow.amd" (asset nodes of one square that play for 10 s) and "/effect/mesh.amd" (a
/// node that is no effect), the current scene manager, and empty caches and event manager on the way in and out.
class AttackWorld {
public:
    AttackWorld();
    ~AttackWorld();
    AttackWorld(const AttackWorld&) = delete;
    AttackWorld& operator=(const AttackWorld&) = delete;

    /// Runs a script of the attack writer and writes every emitted file under its name.
    void WriteAttackFiles(const std::string& script) const;
    /// One frame as the 3D application runs it: the events, then the scene.
    void Frame(float dt) const;
    /// The names of the scene's root nodes that begin with `prefix`.
    std::vector<std::string> RootsNamed(const std::string& prefix) const;
    /// A plain model node named `name` standing at `position` (a box 1 wide and 2 high over it), in the scene.
    Fennibar::MModelNodePtr AddUnit(const std::string& name, const Fennibar::MVector3& position) const;

    Fennibar::MAttackEventManager& mEvents = *Fennibar::MAttackEventManager::GetInstance();
    TestKinds mKinds;
    EffectTestKinds mEffectKinds;
    const MountedRoot mRoot;
    std::unique_ptr<Fennibar::IMSceneManager> mScene;

private:
    Fennibar::MAssetDataFactory::Creator mFormerMeshKind;
};

/// Remembers what attack events report, and answers as told.
class RecordingHandler : public Fennibar::MAttackEventHandler {
public:
    struct Hit {
        int externalId;
        std::string unit;
        std::string action;
    };

    bool IsFlightEffectHitObject(int externalId, const Fennibar::MVector3& from, const Fennibar::MVector3& to,
                                 Fennibar::MVector3& hitPoint) override;
    void OnLinkEffect(int externalId, const Fennibar::MVector3& start, const Fennibar::MVector3& end) override;
    void OnHitTarget(int externalId, const Fennibar::MString& unit, const Fennibar::MCString& action) override;
    bool UpdateVirtualTargetPosition(int externalId, Fennibar::MVector3& position) override;

    std::vector<Hit> mHits;
    int mLinks = 0;
    /// Flights are stopped where they would pass x = mWallX.
    float mWallX = 1e30f;
    /// Run on every hit, after it is recorded.
    std::function<void(const Hit&)> mOnHit;
};
