#pragma once

#include <unordered_map>

#include "base/containers/CVector.h"
#include "framework/async/GAsyncResLoader.h"
#include "framework/sprite/GResRefPool.h"
#include "framework/sprite/ISprite.h"
#include "fx/sprite/IMActionHandlers.h"
#include "fx/sprite/MSpriteNode.h"
#include "scene/values/GValueTypes.h"

namespace Fennibar {

/// Told the event ids of a character's action as they come. The 2D engine implements it.
class IEventHandler {
public:
    virtual ~IEventHandler() = default;
    virtual void Process(const CVector<int>& ids) = 0;
};

/// Told the name of an action that stopped. The 2D engine implements it.
class IStopHandler {
public:
    virtual ~IStopHandler() = default;
    virtual void OnStop(const MString& action) = 0;
};

/// Hands a controller's event ids on to an IEventHandler, which may be swapped or cleared.
class EventHandler final : public IMActionEventHandler {
public:
    explicit EventHandler(IEventHandler* handler) : mHandler(handler) {}
    void Process(const MVector<unsigned>& ids) override;
    /// Answers the handler it replaces.
    IEventHandler* SetEventHandler(IEventHandler* handler) { return std::exchange(mHandler, handler); }

private:
    IEventHandler* mHandler;
};

/// One event of an action: when it comes and its id.
struct GSpriteActionEvent {
    float time = 0;
    uint32_t id = 0;
};

/// The framework's 3D character: a handle on one model node of the scene (a sprite node, or an animation-mesh node)
/// that loads it at once or in the background, plays its actions, moves and turns it through its collision role,
/// swaps its mesh parts and hangs other sprites on its sockets. Without a live node every operation does nothing and
/// answers false, 0 or empty. Main thread only.
class GSprite : public ISprite {
public:
    /// Seconds a turn by pi takes unless SetAutoRotationTimePerPI says otherwise.
    static constexpr float kDefaultTurnTimePerPi = 0.4f;

    /// Takes the next uid and registers it as live.
    GSprite();
    /// Leaves every load it waits for, unloads and unregisters.
    ~GSprite() override;
    GSprite(const GSprite&) = delete;
    GSprite& operator=(const GSprite&) = delete;

    // Loading.

    /// Makes the node from the file now and takes it, registered under `name`. With `allowSync` false the files must
    /// already be in the caches (strict asynchronous creation). False when making it fails.
    bool Load(const MString& file, const MString& name, IEventHandler* handler, bool createAllActions, bool allowSync,
              bool addToScene) override;
    /// Reads the file and all it names in the background, then Loads on the main thread and calls back. Requests of
    /// one file share one read and are served the latest first; a read that fails calls back with false.
    void LoadAsync(const MString& file, const MString& name, GSpriteLoadCallback callback, void* context,
                   EFileSystem fileSystem, IEventHandler* handler, bool createAllActions, bool unused = false) override;
    bool Unload() override;
    /// Takes an existing scene node of that name when it is a character or an animation mesh.
    bool GetSceneSprite(const MString& name) override;
    bool AddToScene() override;
    bool RemoveFromScene() override;

    // The node.

    MString GetName() const override;
    bool SetVisible(bool visible) override;
    bool IsVisible() const override;
    bool EnableShadow(bool on) override;
    _GVector3 GetSize() const override;
    bool SetScale(float scale) override;
    /// 1 floating, 2 on the ground, 4 jumping down, added up; 0 without a character node.
    int GetState() override;
    bool SetColorMask(uint32_t argb) override;
    uint32_t GetColorMask() const override;
    GAABox GetAnimBox() const override;
    /// The corners of the node's local box placed by its world matrix.
    void GetAnimOBox(_GVector3 corners[8]) const override;
    int GetUId() const override { return mUid; }
    void SetNode(const MModelNodePtr& node);
    const MModelNodePtr& GetNode() const { return mNode; }

    // Mesh parts.

    /// Puts the skin of a mesh asset file in place of the part's; an empty file only takes the part's skin off and
    /// answers false. False when the file makes no skinned mesh.
    bool ChangeMesh(int part, const MString& file) override;
    /// Reads a part's file in the background and calls back; at once when the file is empty (false) or already in
    /// use (true). Asserts on a null callback.
    bool PreFetchMeshRes(int part, const MString& file, GMeshLoadCallback callback, void* context,
                         EFileSystem fileSystem) override;
    int GetMeshCount() const;

    // Sockets.

    bool IsSocketExist(const MString& name) const override;
    bool GetSocketTransform(const MString& name, _GMatrix44& out) const override;
    bool GetSocketPosition(const MString& name, _GVector3& out) const override;
    void GetSocketNameList(CVector<MString>& out) const;
    /// Hangs the other sprite's node by its client socket on this node's host socket, with `local` (or no offset).
    bool AttachSprite(const MString& hostSocket, const MString& clientSocket, ISprite* other,
                      const _GMatrix44* local) override;
    bool DetachSprite(ISprite* other) override;

    // Actions.

    bool PlayAction(const MString& name, int repeat) override;
    bool StopAction() override;
    bool IsActionExist(const MString& name) const override;
    int GetActionCount() const override;
    MString GetActionName(int index) const override;
    /// The playing action; empty when stopped.
    MString GetActionName() const override;
    bool SetPlaySpeed(float speed) override;
    bool GetActionTimeByName(const MString& name, float& time) const override;
    /// Plays the actions in turn through the character's bone controller.
    bool PlayActions(const _SAction* actions, int count) override;
    /// The base action the bone controller plays now; empty without one.
    MString GetBaseActionName() const override;
    /// The events of a combine action in time order; `out` is left alone when there is no such action.
    void GetActionEvents(const MString& name, CVector<GSpriteActionEvent>& out) const;
    bool SetEventHandler(IEventHandler* handler) override;
    bool SetStopHandler(IStopHandler* handler) override;

    // Movement.

    /// With `stop` also ends a MoveTo.
    bool SetPosition(const _GVector3& position, bool stop) override;
    _GVector3 GetPosition() const override;
    /// Where the sprite turns to in its updates, or at once.
    bool SetFaceDirection(const _GVector2& direction, bool immediate) override;
    _GVector2 GetFaceDirection(bool desired) const override;
    bool Move(const _GVector3& direction, float speed) override;
    bool MoveTo(const _GVector3& target, float speed) override;
    /// Goes towards the target in its updates at `speed` units a second; arrived when MoveToEnd. With `relative`,
    /// while the character stands on a moving carrier, the target is a point of the carrier's frame after `local`.
    bool MoveTo(const _GVector3& target, float speed, bool relative, const _GMatrix44& local) override;
    bool MoveToEnd() const override { return mMoveSpeed == 0; }
    bool Rotate(float angle) override;
    bool Jump(float speed) override;
    bool AffectByGround(bool on) override;
    bool IsAffectedToGround() const override;
    /// One frame: the walk towards the target, the turn towards the wanted direction and the collision step
    /// (`move`), and the animation (`animate`).
    bool Update(bool move, bool animate) override;
    void SetAutoRotationTimePerPI(float seconds) { mTurnTimePerPi = seconds; }
    float GetAutoRotationTimePerPI() const { return mTurnTimePerPi; }
    /// The 2D location of the owning 2D object, handed to the node before each update.
    void SetLocation2D(int x, int y) {
        mLocation2DX = x;
        mLocation2DY = y;
    }
    void UpdateNodeByElapseTime(float seconds, bool force);
    /// Faces the direction and tilts the character by `tilt` radians about -x, to stand as the 2D map is seen.
    bool ZandrelSetFaceDirection(const _GVector2& direction, float tilt, bool immediate);

    // Drawing for the 2D engine.

    void SetLightEnable(bool on);
    void SetColorMaskScale(float scale, bool propagate);
    void EnableEdgeLight(bool on);
    bool SetMeshColorMask(int part, uint32_t argb) override;
    void GetChildrenNameList(CVector<MString>& out) const override;
    void SetApplyDelayedAnimation(bool on);
    bool NeedApplyDelayedAnimation() const;
    /// Runs the time the node and its child models collected.
    void ApplyDelayedAnimation();
    /// Draws the node and its child models through the selected render frame into the game's viewport.
    void ZandrelRender(bool effects, bool others);
    /// Draws likewise what the attack events cast by this sprite show now: their flights, hits and accompanied
    /// effects, which belong to no sprite.
    void ZandrelRenderAttacks(bool effects, bool others);
    /// Draws what the attack events show that their casters did not draw since the events' marks were cleared: the
    /// flights and hits of a caster that is gone, out of view, hidden or transparent, and of events cast from a
    /// position. True when it drew something.
    static bool ZandrelRenderUndrawnAttacks();

private:
    MSpriteNode* SpriteNode() const;
    bool HasNode() const { return static_cast<bool>(mNode); }
    /// The seconds of this frame.
    static float FrameSeconds();
    void TurnTowardsDesired(float seconds);
    /// The carrier the character stands on, when it moves; empty otherwise.
    ObjectPtr MovingCarrier() const;
    /// Carries the character with its carrier since the last frame; answers this frame's target.
    MVector3 RideCarrier(const IMCollisionObject& carrier);

    MModelNodePtr mNode;
    MRefCountPtr<EventHandler> mEventHandler;
    std::unordered_map<int, MString> mMeshFiles;
    std::unordered_map<int, MString> mMeshSkins;
    MVector3 mInitialPosition{0, 0, 0};
    _GVector2 mInitialFaceDirection{0, -1};
    MMatrix mPlatformMatrix;
    MVector3 mMoveTarget{0, 0, 0};
    float mMoveSpeed = 0;
    bool mMoveRelative = false;
    MMatrix mMoveRelativeMatrix;
    int mStateBits = 0;
    _GVector2 mDesiredFaceDirection{0, 0};
    float mTurnTimePerPi = kDefaultTurnTimePerPi;
    int mLocation2DX = 0;
    int mLocation2DY = 0;
    int mUid;
};

/// The framework's sprites by name. Main thread only.
class GSpriteManager {
public:
    static GSpriteManager& GetInstance();

    /// False, keeping the first, when the name is taken.
    bool RegisterSprite(const MString& name, GSprite* sprite);
    void UnregisterSprite(const MString& name) { mSprites.erase(name); }
    GSprite* GetSpriteFromName(const MString& name) const;
    void GetAllSprites(MVector<GSprite*>& out) const;

    /// The node of an asset file, made ready for a character: reflecting, shadowing, with collision, the event
    /// handler on its controller and, with `createAllActions`, every action's nodes. Empty when none is made.
    MModelNodePtr LoadSprite(const MString& file, const MString& name,
                             const MRefCountPtr<IMActionEventHandler>& handler, bool createAllActions);

private:
    std::unordered_map<MString, GSprite*> mSprites;
};

}  // namespace Fennibar
