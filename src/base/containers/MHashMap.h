#pragma once

#include <unordered_map>

namespace Fennibar {

template <class Key, class Value, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
using CHashMap = std::unordered_map<Key, Value, Hash, Equal>;

/// A hash map with a lookup and an insertion that answer yes or no.
template <class Key, class Value, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>,
          class Base = CHashMap<Key, Value, Hash, Equal>>
class MHashMap : public Base {
public:
    using Base::Base;

    /// Copies the key's value to `out`; false, with `out` untouched, when there is none.
    bool Find(const Key& key, Value& out) const {
        const auto entry = this->find(key);
        if (entry == this->end()) return false;
        out = entry->second;
        return true;
    }

    /// False when the key is present, which keeps its value.
    bool Insert(const Key& key, const Value& value) { return this->try_emplace(key, value).second; }
};

}  // namespace Fennibar
