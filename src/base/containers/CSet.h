/*
 * Gives the standard ordered set two interchangeable names, with replaceable order.
 */
#pragma once

#include <set>

namespace Fennibar {

template <class Key, class Less = std::less<Key>>
using CSet = std::set<Key, Less>;

template <class Key, class Less = std::less<Key>>
using MSet = CSet<Key, Less>;

}  // namespace Fennibar
