#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/geometry/Geometry.h"
#include "pfs/XMarshal.h"

// The parts of a map file that change its look with the time of day.
namespace Zandrel {

/// A game day in milliseconds.
inline constexpr int kDayLength = 7'200'000;

struct QVColorBalanceParam {
    std::array<float, 6> values{0, 0, 0, 0, 1, 0};
    /// Where the hero's lamp shines, relative to the view; not stored.
    CPOINT lightPosition{-10000, -10000};
};

/// A picture laid over the whole map. Its alpha comes to `firstAlpha` at the mask's time, and leaves from
/// `secondAlpha`.
struct QVMaskParam {
    std::string picture;
    int blend = 0;  ///< A QVTEXTURE_BLENDMODE.
    uint8_t firstAlpha = 0;
    uint8_t secondAlpha = 0;
};

namespace SubMap {

/// Values by time of day.
template <class Param>
class DayKeys {
public:
    std::map<int, Param> keys;

protected:
    bool Add(int time, const Param& param) { return keys.emplace(time, param).second; }
    bool Modify(int oldTime, int newTime, const Param& param) {
        if (newTime != oldTime && keys.contains(newTime)) return false;
        Param copy = param;  // It may be the entry that goes.
        Remove(oldTime);
        return Add(newTime, copy);
    }
    bool Remove(int time) { return keys.erase(time) != 0; }
};

class PTimeEffect : public DayKeys<QVColorBalanceParam> {
public:
    /// Adding and modifying answer false, and change nothing, when another entry has that time.
    bool AddAnTimeEffect(int time, const QVColorBalanceParam& param) { return Add(time, param); }
    bool ModifyAnTimeEffect(int oldTime, int newTime, const QVColorBalanceParam& param) {
        return Modify(oldTime, newTime, param);
    }
    bool RemoveAnTimeEffect(int time) { return Remove(time); }

    /// The balance between the entries before and after `time`, also across midnight; neutral without entries.
    QVColorBalanceParam At(int time) const;

    void unmarshal(const XIStream& in);
    void marshal(XOStream& out) const;
};

class PMask : public DayKeys<QVMaskParam> {
public:
    /// What is to be drawn at some time.
    struct Shown {
        std::string picture;  ///< Empty for nothing.
        int blend = 0;
        uint8_t alpha = 0;
    };

    /// Adding and modifying answer false, and change nothing, when another entry has that time.
    bool AddAMask(int time, const QVMaskParam& param) { return Add(time, param); }
    bool ModifyAMask(int oldTime, int newTime, const QVMaskParam& param) { return Modify(oldTime, newTime, param); }
    bool RemoveAMask(int time) { return Remove(time); }

    Shown At(int time) const;

    void unmarshal(const XIStream& in, unsigned version);
    void marshal(XOStream& out) const;
};

}  // namespace SubMap
}  // namespace Zandrel
