/*
 * Lends framework sprites to owners and takes them back for reuse. A sprite is listed in mOwners
 * while lent, in mPendingReturns when it came back before its load ended, and in a pool's free
 * list while idle. GetSprite takes an idle sprite or falls back to NewSprite; ReleaseSprite and
 * OnLoaded put sprites into a pool or delete them. Background loads report through a static
 * callback, which finds the manager by sInstance.
 */
#include "world/sprites/GMSpriteManager.h"

#include <cstdint>

#include "base/log/MAssert.h"
#include "base/log/MLogManager.h"
#include "engine/EngineBase.h"
#include "engine/IApp.h"

using namespace Fennibar;

namespace Zandrel {
namespace {

// Shared by all models, so node names stay distinct: the first sprite made may be "01a5_1", and
// the next ends in "_2" whatever its model.
uint32_t gInstanceCounter = 0;

constexpr uint32_t kWhite = 0xFFFFFFFF;

/// Stands a given-back sprite as a new one would: no scale, colour, turn time, speed or action of its last owner.
void Reset(GSprite& sprite) {
    sprite.SetScale(1.0f);
    sprite.SetColorMask(kWhite);
    sprite.SetAutoRotationTimePerPI(0);
    sprite.SetPlaySpeed(1.0f);
    sprite.StopAction();
}

}  // namespace

GMSpriteManager* GMSpriteManager::sInstance = nullptr;

GMSpritePool::~GMSpritePool() {
    for (GSprite* sprite : free) delete sprite;
}

GMSpriteManager::GMSpriteManager(EngineBase* engine) : mEngine(engine) {
    sInstance = this;
}

GMSpriteManager::~GMSpriteManager() {
    for (const auto& [sprite, model] : mPendingReturns) delete sprite;
    mPendingReturns.clear();
    // Runs the pool destructor for each entry, which deletes the idle sprites.
    mPools.clear();
    // From here on a late load callback finds no manager and does nothing.
    if (sInstance == this) sInstance = nullptr;
}

std::string GMSpriteManager::ModelFile(const std::string& model) {
    // The third character is read below, so shorter names must leave first.
    if (model.size() < 3) return {};
    if (model[2] == 'a') return "/model/anm/" + model + "/" + model + ".anm";
    if (model[2] == 's') return "/model/" + model + "/default.spr";
    return {};
}

GSprite* GMSpriteManager::GetSprite(const std::string& model, bool& async, I3DSpriteOwner* owner) {
    const auto pool = mPools.find(model);
    if (pool != mPools.end() && !pool->second.free.empty()) {
        GSprite* const sprite = pool->second.free.back();
        pool->second.free.pop_back();
        // A pooled sprite has finished loading and no callback will follow, so the caller must not
        // wait for one.
        async = false;
        mOwners[sprite] = owner;
        return sprite;
    }
    return NewSprite(model, async, owner);
}

GSprite* GMSpriteManager::NewSprite(const std::string& model, bool async, I3DSpriteOwner* owner) {
    auto* const sprite = new GSprite;
    const std::string nodeName = model + "_" + std::to_string(++gInstanceCounter);
    const std::string file = ModelFile(model);
    if (async) {
        sprite->LoadAsync(file, nodeName, &On3DSpriteLoadedFun, owner, kFileSystemStreams, nullptr, false, true);
    } else {
        bool loaded = false;
        bool asserted = false;
        try {
            loaded = sprite->Load(file, nodeName, nullptr, false, true, true);
        } catch (const MAssertException&) {
            asserted = true;
        }
        if (!loaded) {
            delete sprite;
            MLogManager::Log(kEngineLog, ELogLevel::Error, "Load GSprite 失败 (%s)", model.c_str());
            IApp* const app = mEngine ? mEngine->GetApp() : nullptr;
            if (asserted && app) app->On3DAssertErr();  // last: the application may throw
            return nullptr;
        }
    }
    // Entered only once a load at once has succeeded; a failed sprite is deleted above and never
    // gets an owner.
    mOwners[sprite] = owner;
    return sprite;
}

GMSpritePool* GMSpriteManager::PoolWithRoom(const std::string& model) {
    const auto pool = mPools.find(model);
    // With size 2, one idle sprite leaves room and two give null, as does a model without a pool.
    return pool != mPools.end() && pool->second.free.size() < pool->second.size ? &pool->second : nullptr;
}

void GMSpriteManager::ReleaseSprite(const std::string& model, GSprite* sprite, I3DSpriteOwner*, bool stillLoading) {
    if (!sprite) return;
    // Must come before the sprite is parked: OnLoaded looks for an owner first, and would
    // otherwise report to the one that gave the sprite back.
    mOwners.erase(sprite);
    GMSpritePool* const pool = PoolWithRoom(model);
    if (!pool) {
        delete sprite;
        return;
    }
    sprite->SetEventHandler(nullptr);
    sprite->SetStopHandler(nullptr);
    if (stillLoading) {
        // The model name is kept because OnLoaded receives only the sprite and needs it to find
        // the pool.
        mPendingReturns[sprite] = model;
        return;
    }
    pool->free.push_back(sprite);
    Reset(*sprite);
}

void GMSpriteManager::SetPoolSize(const std::string& model, unsigned size) {
    if (size == 0) {
        mPools.erase(model);
        return;
    }
    GMSpritePool& pool = mPools[model];
    pool.size = size;
    while (pool.free.size() > size) {
        delete pool.free.back();
        pool.free.pop_back();
    }
}

unsigned GMSpriteManager::GetPoolSize(const std::string& model) const {
    const auto pool = mPools.find(model);
    return pool == mPools.end() ? 0 : pool->second.size;
}

void GMSpriteManager::ReleaseAllSprite() {
    for (auto& [model, pool] : mPools) {
        for (GSprite* sprite : pool.free) delete sprite;
        // The pool lives on, so its list must not keep pointers that its destructor would delete a
        // second time.
        pool.free.clear();
    }
}

void GMSpriteManager::On3DSpriteLoadedFun(Fennibar::ISprite* sprite, bool ok, void*) {
    // Only sprites of this pool are loaded with this callback.
    if (sInstance) sInstance->OnLoaded(static_cast<GSprite*>(sprite), ok);
}

void GMSpriteManager::OnLoaded(GSprite* sprite, bool ok) {
    if (const auto owner = mOwners.find(sprite); owner != mOwners.end()) {
        owner->second->On3DSpriteLoaded(sprite, ok);
        if (ok) return;
        // Erased by key, not through the iterator, which the owner's callback may have made
        // invalid by changing the map.
        mOwners.erase(sprite);
        delete sprite;
        return;
    }
    const auto pending = mPendingReturns.find(sprite);
    std::string model;
    if (pending != mPendingReturns.end()) {
        model = pending->second;
        mPendingReturns.erase(pending);
    }
    if (ok && !model.empty()) {
        // Room is checked again, since the pool may have filled, shrunk or gone while the sprite
        // was loading.
        if (GMSpritePool* const pool = PoolWithRoom(model)) {
            pool->free.push_back(sprite);  // freshly loaded: nothing to reset
            return;
        }
    }
    delete sprite;
}

}  // namespace Zandrel
