#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/sprite/GSprite.h"

namespace Zandrel {

class EngineBase;

/// What owns a framework sprite that the pool handed out: told on the main thread when its background load ends.
class I3DSpriteOwner {
public:
    virtual ~I3DSpriteOwner() = default;
    virtual void On3DSpriteLoaded(Fennibar::GSprite* sprite, bool ok) = 0;
};

/// Idle framework sprites of one model, loaded and ready to be handed out again; the last given back goes first.
struct GMSpritePool {
    GMSpritePool() = default;
    GMSpritePool(const GMSpritePool&) = delete;
    GMSpritePool& operator=(const GMSpritePool&) = delete;
    /// Deletes the idle sprites.
    ~GMSpritePool();

    std::vector<Fennibar::GSprite*> free;
    unsigned size = 0;  ///< How many idle sprites it may keep.
};

/// Hands out the framework sprites behind the 2D world's 3D sprites: loads a model's sprite at once or in the
/// background, remembers each sprite's owner so that a background load reaches it, and keeps per model a bounded pool
/// of idle loaded sprites, so that a model shown again is not read again. The sprite manager owns the one instance.
/// Main thread only.
class GMSpriteManager {
public:
    explicit GMSpriteManager(EngineBase* engine);
    /// Deletes the sprites given back while loading, and the pools' idle sprites.
    ~GMSpriteManager();
    GMSpriteManager(const GMSpriteManager&) = delete;
    GMSpriteManager& operator=(const GMSpriteManager&) = delete;

    /// The one instance, made with the engine.
    static GMSpriteManager* GetInstance() { return sInstance; }

    /// The file of a model: "/model/anm/N/N.anm" when its third character is 'a', "/model/N/default.spr" when it is
    /// 's', else empty.
    static std::string ModelFile(const std::string& model);

    /// An idle sprite of the model, or a new one. `async` asks for a background load and tells on return whether the
    /// sprite still loads. Null when a load at once fails.
    Fennibar::GSprite* GetSprite(const std::string& model, bool& async, I3DSpriteOwner* owner);
    Fennibar::GSprite* NewSprite(const std::string& model, bool async, I3DSpriteOwner* owner);
    /// Gives a sprite back: into its model's pool when that has room (handlers cleared, reset; one still loading waits
    /// for its load), else it is deleted.
    void ReleaseSprite(const std::string& model, Fennibar::GSprite* sprite, I3DSpriteOwner* owner, bool stillLoading);

    /// 0 removes the pool and its idle sprites; a smaller size deletes those beyond it.
    void SetPoolSize(const std::string& model, unsigned size);
    unsigned GetPoolSize(const std::string& model) const;
    /// Deletes every idle sprite; the pools keep their sizes.
    void ReleaseAllSprite();

    /// The end of every background load that the pool starts.
    static void On3DSpriteLoadedFun(Fennibar::ISprite* sprite, bool ok, void* context);

private:
    void OnLoaded(Fennibar::GSprite* sprite, bool ok);
    GMSpritePool* PoolWithRoom(const std::string& model);

    static GMSpriteManager* sInstance;

    std::map<std::string, GMSpritePool> mPools;
    std::map<Fennibar::GSprite*, I3DSpriteOwner*> mOwners;
    std::map<Fennibar::GSprite*, std::string> mPendingReturns;
    EngineBase* mEngine;
};

}  // namespace Zandrel
