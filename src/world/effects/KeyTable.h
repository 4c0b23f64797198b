#pragma once

#include <algorithm>
#include <vector>

#include "engine/geometry/Transform.h"

namespace Zandrel {

constexpr float Lerpf(float from, float to, float t) {
    return from + (to - from) * t;
}
constexpr FPOINT Lerpf(const FPOINT& from, const FPOINT& to, float t) {
    return {Lerpf(from.x, to.x, t), Lerpf(from.y, to.y, t)};
}
constexpr QVVECTOR4 Lerpf(const QVVECTOR4& from, const QVVECTOR4& to, float t) {
    return {Lerpf(from.x, to.x, t), Lerpf(from.y, to.y, t), Lerpf(from.z, to.z, t), Lerpf(from.w, to.w, t)};
}

template <class Value>
struct CKeyValue {
    float frame = 0;
    Value value{};
};

/// A value over time: keys in order of their frames, between which it changes linearly.
template <class Value>
class CKeyTable {
public:
    using Key = CKeyValue<Value>;

    const std::vector<Key>& GetKeys() const { return mKeys; }

    /// Before the first key and past the last the value stands still; without keys it is `fallback`.
    Value Evaluate(float frame, const Value& fallback) const {
        if (mKeys.empty()) return fallback;
        if (frame <= mKeys.front().frame) return mKeys.front().value;
        const auto next = FirstAfter(frame);
        if (next == mKeys.end()) return mKeys.back().value;
        const Key& previous = next == mKeys.begin() ? *next : next[-1];
        return Lerpf(previous.value, next->value, (frame - previous.frame) / (next->frame - previous.frame));
    }

    /// After any key of the same frame. Answers the new key's index.
    int Add(float frame, const Value& value) {
        const auto added = mKeys.insert(FirstAfter(frame), {frame, value});
        return static_cast<int>(added - mKeys.begin());
    }
    bool Get(unsigned index, int& frame, Value& value) const {
        if (index >= mKeys.size()) return false;
        frame = TruncateToInt(mKeys[index].frame);
        value = mKeys[index].value;
        return true;
    }
    /// The index of the first key within that whole frame, or -1.
    int Find(int frame, Value& value) const {
        const auto key =
            std::find_if(mKeys.begin(), mKeys.end(), [&](const Key& k) { return TruncateToInt(k.frame) == frame; });
        if (key == mKeys.end()) return -1;
        value = key->value;
        return static_cast<int>(key - mKeys.begin());
    }
    bool Set(unsigned index, const Value& value) {
        if (index >= mKeys.size()) return false;
        mKeys[index].value = value;
        return true;
    }
    bool Remove(unsigned index) {
        if (index >= mKeys.size()) return false;
        mKeys.erase(mKeys.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    }
    void Clear() { mKeys.clear(); }

private:
    auto FirstAfter(float frame) const {
        return std::upper_bound(mKeys.begin(), mKeys.end(), frame,
                                [](float f, const Key& key) { return f < key.frame; });
    }

    std::vector<Key> mKeys;
};

using CPosKeyTable = CKeyTable<FPOINT>;
using CScaleKeyTable = CKeyTable<FPOINT>;
using CRotationKeyTable = CKeyTable<float>;
using CAlphaKeyTable = CKeyTable<float>;
using CColorKeyTable = CKeyTable<QVVECTOR4>;
using CDivideKeyTable = CKeyTable<float>;

}  // namespace Zandrel
