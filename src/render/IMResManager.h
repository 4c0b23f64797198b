#pragma once

#include <unordered_map>
#include <vector>

#include "base/containers/MLinkedHashMap.h"
#include "base/stream/MIOException.h"
#include "base/thread/MThreadSpinLock.h"
#include "render/ResourceFiles.h"

namespace Fennibar {

/// Hands out one shared object per name. A pool of weak pointers finds an object for as long as anybody holds it,
/// and a cache of strong pointers keeps the latest ones alive a while longer. Names are compared byte for byte.
/// Any thread may call; loading happens outside the lock, so two threads that miss at once both load.
template <class StrongPtr, class WeakPtr, unsigned kCapacity>
class IMResManager {
public:
    virtual ~IMResManager() = default;

    /// The live object of that name, else a newly loaded one. False, with `out` empty, when loading gives nothing.
    bool CreateOrRetrieve(const MString& name, StrongPtr& out, void* userData = nullptr) {
        out = GetData(name);
        if (out) return true;
        out = LoadResFromFileSystem(name, userData);
        if (!out) return false;
        const MSpinLockScoped lock(mLock);
        Enter(name, out);
        return true;
    }

    /// The live object of that name, or an empty pointer. Never loads, and does not refresh the object's age.
    StrongPtr GetData(const MString& name) {
        const MSpinLockScoped lock(mLock);
        const auto entry = mPool.find(name);
        return entry == mPool.end() ? StrongPtr() : entry->second.HardRef();
    }

    /// Enters an object that was made elsewhere, as the newest. False for an empty pointer and, without `replace`,
    /// when the name has a live object.
    bool InsertData(const MString& name, const StrongPtr& object, bool replace) {
        if (!object) return false;
        const MSpinLockScoped lock(mLock);
        WeakPtr& entry = mPool[name];
        if (!replace && entry.IsAlive()) return false;
        entry = object;
        if (replace && kCapacity == 0) return true;
        mCache.Remove(name);
        mCache.Insert(name, object, true);
        return true;
    }

    /// Trims the cache, oldest first, to one less than its capacity; between trims it grows freely. With `clearPool`
    /// also forgets the names of dead objects, at most `maxErase` of them unless that is 0.
    void ClearUnuseRes(bool clearPool, unsigned maxErase) {
        const MSpinLockScoped lock(mLock);
        mCache.Shrink();
        if (!clearPool) return;
        unsigned erased = 0;
        for (auto entry = mPool.begin(); entry != mPool.end() && (maxErase == 0 || erased < maxErase);) {
            if (entry->second.IsAlive()) {
                ++entry;
            } else {
                entry = mPool.erase(entry);
                ++erased;
            }
        }
    }

    /// Forgets every object; those still held elsewhere live on.
    virtual void RemoveAll() {
        const MSpinLockScoped lock(mLock);
        mPool.clear();
        mCache.Clear();
    }

    /// The names the strong cache holds, and those the pool knows, in the order of their hash tables.
    std::vector<MString> GetCacheKeys() {
        const MSpinLockScoped lock(mLock);
        return mCache.GetKeys();
    }
    std::vector<MString> GetPoolKeys() {
        const MSpinLockScoped lock(mLock);
        std::vector<MString> keys;
        for (const auto& entry : mPool) keys.push_back(entry.first);
        return keys;
    }

    /// How many names the pool knows, those of dead objects included.
    size_t GetPoolSize() {
        const MSpinLockScoped lock(mLock);
        return mPool.size();
    }

    /// Makes a new object without looking at pool or cache. This one reads it from its file with the pointer's stream
    /// operator and answers an empty pointer for a file cut short; a kind without that operator must override it.
    virtual StrongPtr LoadResFromFileSystem(const MString& name, void* /*userData*/) {
        if constexpr (requires(MStream & stream, StrongPtr & object) { stream << object; }) {
            const auto stream = OpenResourceFile(name);
            if (!stream->IsValid()) RaiseMissingResourceFile(name);
            try {
                StrongPtr object;
                *stream << object;
                return object;
            } catch (const MIOException&) {
                return {};
            } catch (const MAssertException& failure) {
                LogResourceAssertion(failure);
                throw;
            }
        } else {
            MAssertFail();
        }
    }

protected:
    std::vector<StrongPtr> GetLiveObjects() {
        std::vector<StrongPtr> objects;
        const MSpinLockScoped lock(mLock);
        for (const auto& entry : mPool) {
            if (StrongPtr object = entry.second.HardRef()) objects.push_back(std::move(object));
        }
        return objects;
    }

private:
    class _MCache final : public MLinkedHashMap<MString, StrongPtr> {
    public:
        _MCache() : MLinkedHashMap<MString, StrongPtr>(kCapacity) {}

    private:
        bool RemoveEntity(const MString&, const StrongPtr&) override { return true; }
    };

    void Enter(const MString& name, const StrongPtr& object) {
        mPool[name] = object;
        mCache.Insert(name, object, true);
    }

    _MCache mCache;
    std::unordered_map<MString, WeakPtr> mPool;
    MThreadSpinLock mLock;
};

/// The manager of objects that are shared through thread-safe counted pointers.
template <class T, unsigned kCapacity>
using MSafeResManager = IMResManager<MSafeRefCountPtr<T>, MSafeRefCountWPtr<T>, kCapacity>;

}  // namespace Fennibar
