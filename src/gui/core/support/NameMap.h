#pragma once

#include <map>

#include "gui/core/text/String.h"

namespace Gui {

/// A table keyed by name, in the GUI's key order: shorter names first.
template <class Value>
using NameMap = std::map<String, Value, String::FastLessCompare>;

/// What the getIterator() operations answer: a read-only walk over a NameMap. Native code uses it as a range,
/// `for (const auto& [name, value] : manager.getIterator())`; the scripts step it with isAtEnd() and next().
/// Removing the current entry invalidates it.
template <class Value>
class NameIterator {
public:
    explicit NameIterator(const NameMap<Value>& map) : mCurrent(map.begin()), mEnd(map.end()) {}

    bool isAtEnd() const { return mCurrent == mEnd; }
    void next() {
        if (!isAtEnd()) ++mCurrent;
    }
    /// The walk must not be at its end.
    const String& getCurrentKey() const { return mCurrent->first; }
    const Value& getCurrentValue() const { return mCurrent->second; }

    auto begin() const { return mCurrent; }
    auto end() const { return mEnd; }

private:
    typename NameMap<Value>::const_iterator mCurrent;
    typename NameMap<Value>::const_iterator mEnd;
};

}  // namespace Gui
