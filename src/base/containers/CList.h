/*
 * Gives the standard linked list two interchangeable names.
 */
#pragma once

#include <list>

namespace Fennibar {

template <class T>
using CList = std::list<T>;

template <class T>
using MList = CList<T>;

}  // namespace Fennibar
