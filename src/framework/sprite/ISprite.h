#pragma once

#include "base/containers/CVector.h"
#include "base/text/MString.h"
#include "framework/async/GAsyncResLoader.h"
#include "framework/sprite/IObject.h"
#include "scene/values/GValueTypes.h"

namespace Fennibar {

class IEventHandler;
class IStopHandler;
class ISprite;

/// A sprite's background load ends: with the sprite, whether it loaded and the caller's context.
using GSpriteLoadCallback = void (*)(ISprite* sprite, bool ok, void* context);
/// A mesh part's background load ends: whether it loaded, the file, the part and the caller's context.
using GMeshLoadCallback = bool (*)(bool ok, const MString& file, int part, void* context);

/// What the framework's 3D characters offer their hosts: loading, the scene, mesh parts, sockets, actions and
/// movement. The 2D engine holds its characters through it.
class ISprite : public IObject {
public:
    /// One action of a list played in turn.
    struct _SAction {
        MString name;
        /// -1 repeats for ever.
        int repeat = 1;
        /// Handed on to the action list of the character's bone controller.
        float value = 0;
    };

    ~ISprite() override = default;

    // Loading and the scene.

    virtual bool Load(const MString& file, const MString& name, IEventHandler* handler, bool createAllActions,
                      bool allowSync, bool addToScene) = 0;
    virtual bool Unload() = 0;
    virtual void LoadAsync(const MString& file, const MString& name, GSpriteLoadCallback callback, void* context,
                           EFileSystem fileSystem, IEventHandler* handler, bool createAllActions, bool unused) = 0;
    virtual bool GetSceneSprite(const MString& name) = 0;
    virtual void GetChildrenNameList(CVector<MString>& out) const = 0;
    virtual bool AddToScene() = 0;
    virtual bool RemoveFromScene() = 0;

    // The node.

    virtual _GVector3 GetSize() const = 0;
    virtual bool SetScale(float scale) = 0;
    virtual int GetState() = 0;
    virtual bool SetColorMask(uint32_t argb) = 0;
    virtual uint32_t GetColorMask() const = 0;
    virtual GAABox GetAnimBox() const = 0;
    virtual void GetAnimOBox(_GVector3 corners[8]) const = 0;

    // Mesh parts and sockets.

    virtual bool ChangeMesh(int part, const MString& file) = 0;
    virtual bool PreFetchMeshRes(int part, const MString& file, GMeshLoadCallback callback, void* context,
                                 EFileSystem fileSystem) = 0;
    virtual bool SetMeshColorMask(int part, uint32_t argb) = 0;
    virtual bool AttachSprite(const MString& hostSocket, const MString& clientSocket, ISprite* other,
                              const _GMatrix44* local) = 0;
    virtual bool DetachSprite(ISprite* other) = 0;

    // Movement and handlers.

    virtual bool AffectByGround(bool on) = 0;
    virtual bool IsAffectedToGround() const = 0;
    virtual bool SetEventHandler(IEventHandler* handler) = 0;
    virtual bool SetStopHandler(IStopHandler* handler) = 0;
    virtual bool IsActionExist(const MString& name) const = 0;
    virtual int GetUId() const = 0;
    virtual bool SetPosition(const _GVector3& position, bool stop) = 0;
    virtual _GVector3 GetPosition() const = 0;
    virtual bool SetFaceDirection(const _GVector2& direction, bool immediate) = 0;
    virtual _GVector2 GetFaceDirection(bool desired) const = 0;
    virtual bool Move(const _GVector3& direction, float speed) = 0;
    virtual bool MoveTo(const _GVector3& target, float speed) = 0;
    virtual bool MoveTo(const _GVector3& target, float speed, bool relative, const _GMatrix44& local) = 0;
    virtual bool MoveToEnd() const = 0;
    virtual bool Rotate(float angle) = 0;
    virtual bool Jump(float speed) = 0;
    virtual bool Update(bool move, bool animate) = 0;

    // Actions.

    virtual bool PlayAction(const MString& name, int repeat) = 0;
    virtual bool StopAction() = 0;
    virtual int GetActionCount() const = 0;
    virtual MString GetActionName(int index) const = 0;
    virtual MString GetActionName() const = 0;
    virtual bool PlayActions(const _SAction* actions, int count) = 0;
    virtual bool SetPlaySpeed(float speed) = 0;
    virtual MString GetBaseActionName() const = 0;
    virtual bool GetActionTimeByName(const MString& name, float& time) const = 0;
};

}  // namespace Fennibar
