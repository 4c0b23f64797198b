/*
 * Names the standard hash set; hash and equality can be replaced.
 */
#pragma once

#include <unordered_set>

namespace Fennibar {

template <class Key, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
using CHashSet = std::unordered_set<Key, Hash, Equal>;

}  // namespace Fennibar
