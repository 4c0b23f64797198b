/*
 * Gives the standard ordered map two interchangeable names; the key order can be replaced.
 */
#pragma once

#include <map>

namespace Fennibar {

template <class Key, class Value, class Less = std::less<Key>>
using CMap = std::map<Key, Value, Less>;

template <class Key, class Value, class Less = std::less<Key>>
using MTreeMap = CMap<Key, Value, Less>;

}  // namespace Fennibar
