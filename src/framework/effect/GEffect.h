#pragma once

#include "engine/geometry/Geometry.h"
#include "framework/async/GAsyncResLoader.h"
#include "framework/effect/IEffect.h"
#include "fx/asset/MAssetNode.h"
#include "fx/effect/IMEffectContext.h"
#include "scene/async/MAsyncResources.h"
#include "scene/values/GValueTypes.h"

namespace Fennibar {

class GEffect;

/// Hands an asset node's stop on to a handler of the 2D engine.
class StopHandler final : public IEffectStopHandler {
public:
    explicit StopHandler(IEffectStopHandler* handler) : mHandler(handler) {}
    void OnStop() override {
        if (mHandler) mHandler->OnStop();
    }

private:
    IEffectStopHandler* mHandler;
};

/// Hands an asset node's period end on to a handler of the 2D engine.
class EndHandler final : public IEffectEndHandler {
public:
    explicit EndHandler(IEffectEndHandler* handler) : mHandler(handler) {}
    void OnEnd() override {
        if (mHandler) mHandler->OnEnd();
    }

private:
    IEffectEndHandler* mHandler;
};

/// The framework's 3D effect: a handle on one effect node of the scene (normally the asset node of an effect file)
/// that loads it at once or in the background, plays and stops it, places it, hangs it on a socket of a sprite, feeds
/// it a ribbon target, reports its stop and end and draws it for the 2D engine. Without a live node every operation
/// does nothing and answers false, 0 or zero values. Main thread only.
class GEffect : public IEffect {
public:
    /// Takes the next uid and registers it as live.
    GEffect();
    /// Unloads and unregisters: a background load that ends later skips the effect.
    ~GEffect() override;
    GEffect(const GEffect&) = delete;
    GEffect& operator=(const GEffect&) = delete;

    // Loading.

    /// Makes the node of the file, named `name`; with `addToScene` also adds it to the scene. False when no node is
    /// made (a damaged file too).
    bool Load(const MString& file, const MString& name, bool addToScene) override;
    /// Loads, then hangs the effect on the host's socket with `local`.
    bool Load(const MString& file, const MString& name, IObject* host, const MString& socket, const _GMatrix44& local,
              bool addToScene) override;
    /// Reads the file and all it names in the background, then Loads on the main thread (on the host's socket when a
    /// host is given) and calls back. A read that fails calls back with false; an effect deleted meanwhile hears
    /// nothing.
    void LoadAsync(const MString& file, const MString& name, IObject* host, const MString& socket,
                   const _GMatrix44& local, GEffectLoadCallback callback, void* context, EFileSystem fileSystem,
                   bool addToScene) override;
    bool Unload() override;
    bool AddToScene() override;
    bool RemoveFromScene() override;

    // Playing.

    /// -1 repeats for ever.
    bool Play(int repeat) override;
    bool Stop() override;
    /// Paused and stopped effects are not playing.
    bool IsPlaying() const override;
    GAABox GetAnimBox() const override;
    /// The corners of the node's local box placed by its world matrix.
    void GetAnimOBox(_GVector3 corners[8]) const override;
    float GetTotalTime() const override;
    void Pause();
    void Resume();
    void SeekToTime(float seconds);

    // Placing.

    /// The uniform scale; remembered also while nothing is loaded.
    bool SetScale(float scale) override;
    float GetScale() const override { return mScale; }
    /// A scale per axis; GetScale stays.
    bool SetScale(const _GVector3& scale);
    bool SetPosition(const _GVector3& position) override;
    _GVector3 GetPosition() const override;
    bool SetRotation(const _GMatrix33& rotation) override;
    /// The identity when nothing is loaded.
    _GMatrix33 GetRotation() const override;
    /// False when nothing is loaded, the effect is already hung on something, or the host has no node in the scene.
    bool AttachToObject(IObject* host, const MString& socket, const _GMatrix44& local) override;
    bool DetachFromObject() override;
    /// The 2D point handed to the node before each update.
    void SetLocation(const Zandrel::CPOINT& location) override { mLocation = location; }
    const Zandrel::CPOINT& GetLocation() const { return mLocation; }

    // Ribbons: asset nodes only.

    bool SetRibbonTarget(const _GVector3& target) override;
    bool SetRibbonUVScale(float u, float v) override;

    // Look.

    bool SetVisible(bool visible) override;
    bool IsVisible() const override;
    bool SetColorMask(uint32_t argb) override;
    uint32_t GetColorMask() const override;
    bool SetActive(bool active) override;
    bool IsActive() const override;

    // Reports: asset nodes only. The handler is called when the effect stops, or when a period of it ends; null
    // clears it.

    bool SetStopHandler(IEffectStopHandler* handler) override;
    bool SetEndHandler(IEffectEndHandler* handler);

    int GetUId() const override { return mUid; }
    /// Empty when nothing is loaded.
    const MString& GetName() const;
    const MModelNodePtr& GetNode() const;

    // Driving it from the 2D engine.

    /// Runs the time the node and its child models collected.
    void ApplyDelayedAnimation();
    /// Hands the 2D location to the node, then runs the node's own update.
    void UpdateNodeByElapseTime(float seconds, bool force);
    /// Draws the node and its child models through the selected render frame into the game's viewport.
    void ZandrelRender(bool effects, bool others);

private:
    class _GImpl;

    bool IsLoaded() const;
    MAssetNode* AssetNode() const;

    _GImpl* mImpl;
    Zandrel::CPOINT mLocation{0, 0};
    float mScale = 1.0f;
    int mUid;
};

/// The root of a game effect's background load: once the tree is read, Loads the effect on the main thread.
class MAEffectNodeRes final : public MAResAMD {
public:
    struct SRequest {
        GEffect* effect = nullptr;
        int uid = 0;
        IObject* host = nullptr;
        MString socket;
        _GMatrix44 local;
        GEffectLoadCallback callback = nullptr;
        void* context = nullptr;
        bool addToScene = false;
        MString nodeName;
    };

    MAEffectNodeRes(const MString& file, SRequest request)
        : MAResAMD(file, nullptr, nullptr), mRequest(std::move(request)) {}
    /// Nothing for an effect deleted meanwhile (answers true).
    bool CreateRenderObject() override;
    /// Calls back with false, unless the effect was deleted meanwhile.
    void OnLoadFailed() override;

private:
    SRequest mRequest;
};

}  // namespace Fennibar
