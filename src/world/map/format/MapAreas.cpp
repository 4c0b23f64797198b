/*
 * Edits, reads and writes the tables of water areas, triggers and transparency objects. Edits of
 * the 16-bit tables look their entry up through Find, which turns an unknown id into null. Every
 * unmarshal empties its table before it reads a count and that many records, and marshal writes
 * the fields back in the same order. Water areas and transparency objects keep their ids in the
 * file, while triggers and rectangles are numbered by position, so their ids can change over a
 * save and a load once one has been removed.
 */
#include "world/map/format/MapAreas.h"

#include <utility>

#include "world/map/format/MapStream.h"

namespace Zandrel::SubMap {
namespace {

using MapStream::WriteCount;

// The least sizes are those of records with empty lists: here an id, two words and a rectangle
// count, at 4 bytes each.
constexpr size_t kLeastWaterAreaSize = 16;
constexpr size_t kLeastTriggerSize = 12;
// 4 bytes of effect id, 2 * 2 for the short numbers, 5 * 4 for the words and 3 * 4 for the
// numbers.
constexpr size_t kTriggerInfoSize = 40;
constexpr size_t kTransObjSize = 40;

template <class T>
T* Find(std::map<uint16_t, T>& entries, int id) {
    // Without this check the cast would wrap: -1 would find entry 65535, and 65536 would find
    // entry 0.
    if (!std::in_range<uint16_t>(id)) return nullptr;
    const auto found = entries.find(static_cast<uint16_t>(id));
    return found == entries.end() ? nullptr : &found->second;
}

template <class T>
bool Erase(std::map<uint16_t, T>& entries, int id) {
    // The cast loses nothing, because Find has already turned away ids that do not fit.
    return Find(entries, id) && entries.erase(static_cast<uint16_t>(id));
}

TriggerInfo ReadTriggerInfo(const XIStream& in) {
    // Braces evaluate their items from left to right, so the three reads follow the order of the
    // file. Function arguments would not promise that.
    TriggerInfo entry{in.pop_byte_32(), in.Read<int16_t>(), in.Read<int16_t>()};
    for (unsigned& word : entry.words) in >> word;
    for (int& number : entry.numbers) in >> number;
    return entry;
}

void WriteTriggerInfo(XOStream& out, const TriggerInfo& entry) {
    (out << entry.effectId).push_byte(entry.first).push_byte(entry.second);
    for (const unsigned word : entry.words) out << word;
    for (const int number : entry.numbers) out << number;
}

}  // namespace

int NumberedRects::Add(const CRECT& rect) {
    byId[nextId] = rect;
    // Remove does not lower nextId: when 2 of the ids 0, 1 and 2 is removed, the next rectangle
    // gets 3, and an old id of 2 does not come to mean another one.
    return nextId++;
}

bool NumberedRects::Modify(int id, const CRECT& rect) {
    CRECT* const known = Find(byId, id);
    if (known) *known = rect;
    return known != nullptr;
}

bool NumberedRects::Remove(int id) {
    return Erase(byId, id);
}

void NumberedRects::unmarshal(const XIStream& in) {
    *this = {};
    // Add numbers the rectangles by position, so what was saved under 0, 2 and 5 comes back as 0,
    // 1 and 2.
    for (const CRECT& rect : MapStream::ReadList<CRECT>(in)) Add(rect);
}

void NumberedRects::marshal(XOStream& out) const {
    WriteCount(out, byId.size());
    for (const auto& [id, rect] : byId) out << rect;
}

int PWaterArea::AddAnWaterArea(unsigned first, unsigned second) {
    // Counts up before use, so the first area of an empty table gets 1. Triggers and rectangles
    // start at 0.
    areas[++mHighestId] = {first, second, {}};
    return mHighestId;
}

bool PWaterArea::ModifyAnWaterArea(int id, unsigned first, unsigned second) {
    WaterAreaInfo* const area = Find(areas, id);
    if (!area) return false;
    area->first = first;
    area->second = second;
    return true;
}

bool PWaterArea::RemoveAnWaterArea(int id) {
    return Erase(areas, id);
}

WaterAreaID PWaterArea::AddAnWaterArea(int id, const CRECT& rect) {
    WaterAreaInfo* const area = Find(areas, id);
    return area ? WaterAreaID{id, area->rects.Add(rect)} : WaterAreaID{};
}

bool PWaterArea::ModifyAnWaterArea(WaterAreaID id, const CRECT& rect) {
    WaterAreaInfo* const area = Find(areas, id.area);
    return area && area->rects.Modify(id.rect, rect);
}

bool PWaterArea::RemoveAnWaterArea(WaterAreaID id) {
    WaterAreaInfo* const area = Find(areas, id.area);
    return area && area->rects.Remove(id.rect);
}

void PWaterArea::unmarshal(const XIStream& in) {
    *this = {};
    for (unsigned count = in.ReadCount(kLeastWaterAreaSize); count > 0; --count) {
        // The file holds 32 bits, of which the low 16 become the key. A repeated id replaces the
        // earlier record whole, as the rectangles are also read anew.
        const auto id = static_cast<uint16_t>(in.pop_byte_32());
        // Records may come in any order, so the maximum is kept for AddAnWaterArea to number on
        // from.
        mHighestId = std::max(mHighestId, id);
        WaterAreaInfo& area = areas[id];
        in >> area.first >> area.second;
        area.rects.unmarshal(in);
    }
}

void PWaterArea::marshal(XOStream& out) const {
    WriteCount(out, areas.size());
    for (const auto& [id, area] : areas) area.rects.marshal(out << unsigned{id} << area.first << area.second);
}

int PTriggerObjs::AddAnTriggerInfoVet(const std::string& name, const std::vector<TriggerInfo>& entries) {
    triggers[mNextId] = {name, entries, {}};
    return mNextId++;
}

bool PTriggerObjs::ModifyAnTriggerInfoVet(int id, const std::string& name, const std::vector<TriggerInfo>& entries) {
    TriggerObjInfo* const trigger = Find(triggers, id);
    if (!trigger) return false;
    trigger->name = name;
    // The areas stay as they are; they have operations of their own.
    trigger->entries = entries;
    return true;
}

bool PTriggerObjs::RemoveAnTriggerInfoVet(int id) {
    return Erase(triggers, id);
}

TriggerID PTriggerObjs::AddAnTriggerArea(int id, const CRECT& rect) {
    TriggerObjInfo* const trigger = Find(triggers, id);
    return trigger ? TriggerID{id, trigger->areas.Add(rect)} : TriggerID{};
}

bool PTriggerObjs::ModifyAnTriggerArea(TriggerID id, const CRECT& rect) {
    TriggerObjInfo* const trigger = Find(triggers, id.trigger);
    return trigger && trigger->areas.Modify(id.area, rect);
}

bool PTriggerObjs::RemoveAnTriggerArea(TriggerID id) {
    TriggerObjInfo* const trigger = Find(triggers, id.trigger);
    return trigger && trigger->areas.Remove(id.area);
}

void PTriggerObjs::unmarshal(const XIStream& in) {
    *this = {};
    for (unsigned count = in.ReadCount(kLeastTriggerSize); count > 0; --count) {
        // No id is stored, so the position in the file becomes the id, and mNextId ends up ready
        // for the next addition.
        TriggerObjInfo& trigger = triggers[mNextId++];
        in >> trigger.name;
        trigger.entries.resize(in.ReadCount(kTriggerInfoSize));
        for (TriggerInfo& entry : trigger.entries) entry = ReadTriggerInfo(in);
        trigger.areas.unmarshal(in);
    }
}

void PTriggerObjs::marshal(XOStream& out) const {
    WriteCount(out, triggers.size());
    for (const auto& [id, trigger] : triggers) {
        // The count goes out ahead of the entries, so the deleted ones are dropped from a copy
        // first. Entries whose `first` is 5, -1 and 0 are written as a count of 2 and two entries.
        std::vector<TriggerInfo> live = trigger.entries;
        std::erase_if(live, [](const TriggerInfo& entry) { return entry.first < 0; });
        WriteCount(out.WriteUnitString(trigger.name), live.size());
        for (const TriggerInfo& entry : live) WriteTriggerInfo(out, entry);
        trigger.areas.marshal(out);
    }
}

unsigned PTransObjs::AddAnTransObj(const TransObjInfo& info) {
    objects[++mHighestId] = info;
    return mHighestId;
}

bool PTransObjs::ModifyAnTransObj(unsigned id, const TransObjInfo& info) {
    // The subscript below would otherwise create an entry for an unknown id.
    if (!objects.contains(id)) return false;
    objects[id] = info;
    return true;
}

void PTransObjs::unmarshal(const XIStream& in) {
    *this = {};
    for (unsigned count = in.ReadCount(kTransObjSize); count > 0; --count) {
        const unsigned id = in.pop_byte_32();
        mHighestId = std::max(mHighestId, id);
        // A repeated id overwrites all values of the earlier record.
        TransObjInfo& info = objects[id];
        for (int& value : info.head) in >> value;
        in >> info.word >> info.tail[0] >> info.tail[1];
    }
}

void PTransObjs::marshal(XOStream& out) const {
    WriteCount(out, objects.size());
    for (const auto& [id, info] : objects) {
        out << id;
        for (const int value : info.head) out << value;
        out << info.word << info.tail[0] << info.tail[1];
    }
}

}  // namespace Zandrel::SubMap
