#pragma once

#include "base/text/MString.h"
#include "engine/geometry/Geometry.h"
#include "framework/async/GAsyncResLoader.h"
#include "framework/sprite/IObject.h"
#include "scene/values/GValueTypes.h"

namespace Fennibar {

class IEffect;
class IEffectStopHandler;

/// An effect's background load ends: with the effect, whether it loaded and the caller's context.
using GEffectLoadCallback = void (*)(IEffect* effect, bool ok, void* context);

/// What the framework's 3D effects offer their hosts: loading, playing, placing, hanging on a socket, ribbons, their
/// look and their stop. The 2D engine holds its 3D effects through it.
class IEffect {
public:
    virtual ~IEffect() = default;

    // Loading and the scene.

    virtual bool Load(const MString& file, const MString& name, bool addToScene) = 0;
    virtual bool Load(const MString& file, const MString& name, IObject* host, const MString& socket,
                      const _GMatrix44& local, bool addToScene) = 0;
    virtual void LoadAsync(const MString& file, const MString& name, IObject* host, const MString& socket,
                           const _GMatrix44& local, GEffectLoadCallback callback, void* context, EFileSystem fileSystem,
                           bool addToScene) = 0;
    virtual bool Unload() = 0;
    virtual bool AddToScene() = 0;
    virtual bool RemoveFromScene() = 0;

    // Playing.

    virtual bool Play(int repeat) = 0;
    virtual bool Stop() = 0;
    virtual bool IsPlaying() const = 0;
    virtual GAABox GetAnimBox() const = 0;
    virtual void GetAnimOBox(_GVector3 corners[8]) const = 0;

    // Placing.

    virtual bool SetScale(float scale) = 0;
    virtual float GetScale() const = 0;
    virtual bool SetPosition(const _GVector3& position) = 0;
    virtual _GVector3 GetPosition() const = 0;
    virtual bool SetRotation(const _GMatrix33& rotation) = 0;
    virtual _GMatrix33 GetRotation() const = 0;

    // Ribbons and look.

    virtual bool SetRibbonTarget(const _GVector3& target) = 0;
    virtual bool SetRibbonUVScale(float u, float v) = 0;
    virtual bool SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    virtual bool SetColorMask(uint32_t argb) = 0;
    virtual uint32_t GetColorMask() const = 0;
    virtual bool SetStopHandler(IEffectStopHandler* handler) = 0;
    virtual float GetTotalTime() const = 0;
    virtual bool SetActive(bool active) = 0;
    virtual bool IsActive() const = 0;
    virtual int GetUId() const = 0;

    // Hanging on another object.

    virtual bool AttachToObject(IObject* host, const MString& socket, const _GMatrix44& local) = 0;
    virtual bool DetachFromObject() = 0;
    virtual void SetLocation(const Zandrel::CPOINT& location) = 0;
};

}  // namespace Fennibar
