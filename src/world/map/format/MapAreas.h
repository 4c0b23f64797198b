#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/geometry/Geometry.h"
#include "pfs/XMarshal.h"

// The parts of a map file that mark out areas: water, triggers and transparency. Their editing operations serve
// the map tools; one that names something missing changes nothing and answers false, or an id of -1.
namespace Zandrel::SubMap {

/// Rectangles under ids that stay valid while others come and go. A file numbers them from 0 again.
struct NumberedRects {
    std::map<uint16_t, CRECT> byId;
    uint16_t nextId = 0;

    int Add(const CRECT& rect);
    bool Modify(int id, const CRECT& rect);
    bool Remove(int id);

    void unmarshal(const XIStream& in);
    void marshal(XOStream& out) const;
};

struct WaterAreaInfo {
    unsigned first = 0;
    unsigned second = 0;
    NumberedRects rects;
};

struct WaterAreaID {
    int area = -1;
    int rect = -1;
};

class PWaterArea {
public:
    int AddAnWaterArea(unsigned first, unsigned second);
    bool ModifyAnWaterArea(int id, unsigned first, unsigned second);
    bool RemoveAnWaterArea(int id);

    WaterAreaID AddAnWaterArea(int id, const CRECT& rect);
    bool ModifyAnWaterArea(WaterAreaID id, const CRECT& rect);
    bool RemoveAnWaterArea(WaterAreaID id);

    void unmarshal(const XIStream& in);
    void marshal(XOStream& out) const;

    std::map<uint16_t, WaterAreaInfo> areas;

private:
    uint16_t mHighestId = 0;
};

/// One effect of a trigger. The client gives its values no meaning.
struct TriggerInfo {
    unsigned effectId = 0;  ///< A key of the effect table's names.
    int16_t first = 0;      ///< Negative marks the entry as deleted.
    int16_t second = 0;
    std::array<unsigned, 5> words{};
    std::array<int, 3> numbers{};
};

struct TriggerObjInfo {
    std::string name;
    std::vector<TriggerInfo> entries;
    NumberedRects areas;
};

struct TriggerID {
    int trigger = -1;
    int area = -1;
};

class PTriggerObjs {
public:
    int AddAnTriggerInfoVet(const std::string& name, const std::vector<TriggerInfo>& entries);
    bool ModifyAnTriggerInfoVet(int id, const std::string& name, const std::vector<TriggerInfo>& entries);
    bool RemoveAnTriggerInfoVet(int id);

    TriggerID AddAnTriggerArea(int id, const CRECT& rect);
    bool ModifyAnTriggerArea(TriggerID id, const CRECT& rect);
    bool RemoveAnTriggerArea(TriggerID id);

    void unmarshal(const XIStream& in);
    void marshal(XOStream& out) const;

    std::map<uint16_t, TriggerObjInfo> triggers;

private:
    uint16_t mNextId = 0;
};

/// The client gives these values no meaning.
struct TransObjInfo {
    std::array<int, 6> head{};
    unsigned word = 0;
    std::array<int, 2> tail{};
};

class PTransObjs {
public:
    unsigned AddAnTransObj(const TransObjInfo& info);
    bool ModifyAnTransObj(unsigned id, const TransObjInfo& info);
    bool RemoveAnTransObj(unsigned id) { return objects.erase(id) != 0; }

    void unmarshal(const XIStream& in);
    void marshal(XOStream& out) const;

    std::map<unsigned, TransObjInfo> objects;

private:
    unsigned mHighestId = 0;
};

}  // namespace Zandrel::SubMap
