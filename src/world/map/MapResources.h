#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Zandrel {

class EngineBase;
class IEffect;

/// A picture file that maps use, loaded while it is near the view.
struct PicResrc {
    std::string path;
    int handle = 0;    ///< The renderer's; 0 while not loaded.
    int refCount = 0;  ///< Its entries in the picture lists of all maps.
};

/// A set of pointers that remembers the order in which they came.
template <class T>
class KeepSet {
public:
    void Insert(T* item) {
        if (mMembers.insert(item).second) mOrder.push_back(item);
    }
    void Insert(const KeepSet& other) {
        for (T* item : other) Insert(item);
    }
    template <class Predicate>
    void EraseIf(Predicate goes) {
        std::erase_if(mOrder, [&](T* item) { return goes(item) && mMembers.erase(item); });
    }

    bool Contains(T* item) const { return mMembers.contains(item); }
    size_t size() const { return mOrder.size(); }
    auto begin() const { return mOrder.begin(); }
    auto end() const { return mOrder.end(); }

private:
    std::vector<T*> mOrder;
    std::unordered_set<T*> mMembers;
};

/// The pictures and effects that a view needs.
struct KeepSets {
    KeepSet<PicResrc> pictures;
    KeepSet<IEffect> effects;
};

/// The pictures of the world's maps, one for each path, and which of them and of the maps' effects are kept loaded.
/// The world owns it, and it outlives the maps. Main thread only.
class MapResources {
public:
    explicit MapResources(EngineBase* engine) : mEngine(engine) {}

    /// The record of a path, with one more reference.
    PicResrc* Acquire(const std::string& path);
    /// For a map that goes: drops a reference for each entry of `pictures`, frees those that have none left, and
    /// forgets the effects.
    void Release(const std::vector<PicResrc*>& pictures, const KeepSet<IEffect>& effects);
    size_t GetPictureCount() const { return mPictures.size(); }

    /// Failures are logged, and leave the picture without a handle.
    void Load(PicResrc& picture);
    /// Reads and decodes on the executor thread. Unless the picture's record has gone by then, `done` is called on the
    /// main thread, whatever came of it. False when the read was refused.
    bool LoadAsync(PicResrc& picture, std::function<void()> done);

    /// What is loaded or being loaded.
    const KeepSets& GetResident() const { return mResident; }
    /// The part of it that is kept for a view to come.
    const KeepSets& GetPrefetched() const { return mPrefetched; }
    /// Changes with the two.
    unsigned GetRevision() const { return mRevision; }

    /// Makes `needed` resident and unloads all else. The caller loads what is new.
    void KeepOnly(KeepSets needed);
    /// Adds `needed` to what is resident, and makes it what is prefetched.
    void KeepAhead(KeepSets needed);
    void ForgetPrefetched() { KeepAhead({}); }
    /// Frees every picture, so that it counts as new when it is needed next.
    void UnloadPictures();

private:
    class MapPicElementReadTask;

    void Adopt(PicResrc& picture, int handle);
    void Unload(PicResrc& picture);

    EngineBase* mEngine;
    /// Shared only so that reads can hold them weakly.
    std::unordered_map<std::string, std::shared_ptr<PicResrc>> mPictures;
    KeepSets mResident;
    KeepSets mPrefetched;
    unsigned mRevision = 1;
};

/// Writes a failed load to the engine's log twice, as a debugging line and as an error. `format` takes one value.
template <class Value>
void LogLoadFailure(const char* format, Value value);

}  // namespace Zandrel
