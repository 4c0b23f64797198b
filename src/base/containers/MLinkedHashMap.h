#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>
#include <vector>

namespace Fennibar {

/// A hash map of bounded size that evicts in the order of insertion; lookups do not refresh an
/// entry. The deriving class decides whether the oldest entry may go.
template <class Key, class Value, class Hash = std::hash<Key>>
class MLinkedHashMap {
public:
    /// Eviction starts when the map holds `capacity` entries.
    explicit MLinkedHashMap(unsigned capacity) : mCapacity(capacity) {}
    virtual ~MLinkedHashMap() = default;
    MLinkedHashMap(const MLinkedHashMap&) = delete;
    MLinkedHashMap& operator=(const MLinkedHashMap&) = delete;

    /// Evicts one entry of a full map, unless `skipEviction`, then adds the key as the newest.
    /// False when the key is present: it keeps its value and its age.
    bool Insert(Key key, Value value, bool skipEviction) {
        if (!skipEviction) EvictOldest();
        if (mEntries.contains(key)) return false;
        mKeys.push_front(key);
        mEntries.emplace(std::move(key), Entry{mKeys.begin(), std::move(value)});
        return true;
    }

    /// Evicts until the map is below its capacity or empty, or RemoveEntity refuses.
    void Shrink() {
        while (EvictOldest()) {
        }
    }

    /// Null when the key is absent.
    const Value* Find(const Key& key) const {
        const auto entry = mEntries.find(key);
        return entry == mEntries.end() ? nullptr : &entry->second.value;
    }

    /// False when the key is absent.
    bool Remove(const Key& key) {
        // The value dies last, when the map is whole again.
        const auto node = mEntries.extract(key);
        if (node) mKeys.erase(node.mapped().position);
        return !node.empty();
    }

    void Clear() {
        mKeys.clear();
        mEntries.clear();
    }

    std::size_t Size() const { return mEntries.size(); }
    unsigned GetCapacity() const { return mCapacity; }

    /// Every key, in the order of the hash table.
    std::vector<Key> GetKeys() const {
        std::vector<Key> keys;
        keys.reserve(mEntries.size());
        for (const auto& entry : mEntries) keys.push_back(entry.first);
        return keys;
    }

protected:
    /// Whether the oldest entry may be evicted.
    virtual bool RemoveEntity(const Key& key, const Value& value) = 0;

private:
    struct Entry {
        typename std::list<Key>::iterator position;
        Value value;
    };

    bool EvictOldest() {
        if (mEntries.empty() || mEntries.size() < mCapacity) return false;
        const Key& oldest = mKeys.back();
        return RemoveEntity(oldest, *Find(oldest)) && Remove(oldest);
    }

    unsigned mCapacity;
    std::unordered_map<Key, Entry, Hash> mEntries;
    std::list<Key> mKeys;  // newest first
};

}  // namespace Fennibar
