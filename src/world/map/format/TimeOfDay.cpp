/*
 * Works out the colour balance and the mask for a time of day from keyed entries, and reads and
 * writes these entries. Both At methods build an Interval, which finds the neighbouring keys on a
 * day that wraps at midnight, and blend by the share of it that has passed. They deal with an
 * empty map first, since Interval needs a key.
 */
#include "world/map/format/TimeOfDay.h"

#include "world/map/format/MapStream.h"

namespace Zandrel::SubMap {
namespace {

constexpr size_t kTimeEffectSize = 28;
constexpr size_t kLeastMaskSize = 14;
constexpr unsigned kFirstVersionWithMasks = 44;
// The file keeps values[3] last: its fourth and fifth numbers go to values[4] and values[5].
constexpr int kStoredBalanceOrder[] = {0, 1, 2, 4, 5, 3};

// Steps back one key, from the first to the last. A lone key is its own predecessor.
template <class Keys, class Iterator>
Iterator Before(const Keys& keys, Iterator key) {
    return std::prev(key == keys.begin() ? keys.end() : key);
}

/// The two keys that a time lies between. There must be at least one key.
template <class Param>
struct Interval {
    Interval(const std::map<int, Param>& keys, int time) : next(keys.lower_bound(time)) {
        // After the day's last key the next one is the first of the following day.
        if (next == keys.end()) next = keys.begin();
        previous = Before(keys, next);
        exact = next == previous || next->first == time;
        passed = Since(previous->first, time);
        // A lone key spans no time, and the minimum of 1 keeps the length fit as a divisor.
        length = std::max<int64_t>(1, Since(previous->first, next->first));
    }

    // Adds a day when the way leads across midnight. With keys at 7,000,000 and 400,000, a time of
    // 200,000 has passed 400,000 of 600,000, two thirds.
    static int64_t Since(int64_t from, int64_t to) { return to - from + (to < from ? kDayLength : 0); }

    typename std::map<int, Param>::const_iterator next, previous;
    bool exact;  ///< `next` holds as it stands.
    int64_t passed;
    int64_t length;
};

}  // namespace

QVColorBalanceParam PTimeEffect::At(int time) const {
    if (keys.empty()) return {};
    const Interval interval(keys, time);
    // Starts as a copy of the next entry, so lightPosition comes from there unblended.
    QVColorBalanceParam balance = interval.next->second;
    if (interval.exact) return balance;
    for (size_t i = 0; i < balance.values.size(); ++i) {
        const float from = interval.previous->second.values[i];
        balance.values[i] = from + (balance.values[i] - from) * static_cast<float>(interval.passed) /
                                       static_cast<float>(interval.length);
    }
    return balance;
}

void PTimeEffect::unmarshal(const XIStream& in) {
    keys.clear();
    for (unsigned count = in.ReadCount(kTimeEffectSize); count > 0; --count) {
        // A repeated time overwrites the earlier entry, so fewer keys than the count may remain.
        QVColorBalanceParam& balance = keys[in.Read<int>()];
        for (const int i : kStoredBalanceOrder) in >> balance.values[i];
    }
}

void PTimeEffect::marshal(XOStream& out) const {
    MapStream::WriteCount(out, keys.size());
    for (const auto& [time, balance] : keys) {
        out << time;
        for (const int i : kStoredBalanceOrder) out << balance.values[i];
    }
}

PMask::Shown PMask::At(int time) const {
    if (keys.empty()) return {};
    const Interval interval(keys, time);
    const QVMaskParam& next = interval.next->second;
    // At its own time a mask already shows the alpha with which it leaves.
    if (interval.exact) return {next.picture, next.blend, next.secondAlpha};

    auto pictured = interval.next;
    // While the next mask has no picture, looks backwards for one that has, so that a picture can
    // fade out towards an empty entry. The limit visits each key at most once and ends with an
    // empty picture if none has any.
    for (size_t tried = 1; tried < keys.size() && pictured->second.picture.empty(); ++tried) {
        pictured = Before(keys, pictured);
    }
    const int from = interval.previous->second.secondAlpha;
    // Multiplies before dividing to keep the fraction: from 200 to 50, two thirds of the way,
    // gives 100.
    const auto alpha = static_cast<uint8_t>(from + interval.passed * (next.firstAlpha - from) / interval.length);
    return {pictured->second.picture, pictured->second.blend, alpha};
}

void PMask::unmarshal(const XIStream& in, unsigned version) {
    keys.clear();
    // Older maps hold no mask data, so nothing may be read here; the keys are already cleared.
    if (version < kFirstVersionWithMasks) return;
    for (unsigned count = in.ReadCount(kLeastMaskSize); count > 0; --count) {
        QVMaskParam& mask = keys[in.Read<int>()];
        in >> mask.picture >> mask.blend;
        mask.firstAlpha = in.pop_byte_8();
        mask.secondAlpha = in.pop_byte_8();
    }
}

void PMask::marshal(XOStream& out) const {
    MapStream::WriteCount(out, keys.size());
    for (const auto& [time, mask] : keys) {
        (out << time).WriteUnitString(mask.picture) << mask.blend;
        out.push_byte(mask.firstAlpha).push_byte(mask.secondAlpha);
    }
}

}  // namespace Zandrel::SubMap
