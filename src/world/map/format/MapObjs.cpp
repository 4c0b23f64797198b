/*
 * Keeps the file names and the layered placements of one kind of object, for loading and for the
 * map tools. The flags decide which fields the kind stores at all, and the version of the file
 * decides which layers and fields are present; what is absent keeps the default of ObjInfo.
 * Writing uses the newest layout only. Deleting marks an object and leaves it in place, so indexes
 * stay valid until a save drops it and the next load numbers the rest anew.
 */
#include "world/map/format/MapObjs.h"

#include "world/map/format/MapStream.h"

namespace Zandrel::SubMap {
namespace {

// Room set aside in advance, not a limit.
constexpr size_t kReservedObjects = 100;
constexpr size_t kLeastNameSize = 8;
// A file id and a rectangle, which every version and kind stores.
constexpr size_t kLeastObjectSize = 20;

/// The version that first stored each layer.
constexpr unsigned kFirstVersionOfLayer[kObjectLayerCount] = {0, 43, 0, 0, 0, 43, 44, 44, 0, 50, 0, 0};
constexpr unsigned kFirstVersionWithScale = 46;
constexpr unsigned kFirstVersionWithRotation = 47;
constexpr unsigned kLastVersionWithToolPaths = 40;
constexpr unsigned kLastVersionWithShortPaths = 48;
/// The length of the build folder that the oldest tool left in front of every path.
constexpr size_t kToolPrefixLength = 11;

std::string ToLower(std::string text) {
    for (char& c : text) {
        // Changes ASCII letters only, so the bytes of other characters pass through untouched.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

void MapObjs::Init() {
    names.clear();
    for (ObjLayer& layer : layers) {
        layer = {};
        layer.objects.reserve(kReservedObjects);
    }
}

void MapObjs::unmarshal(const XIStream& in, unsigned version) {
    Init();
    ReadNames(in, version);
    for (int i = 0; i < kObjectLayerCount; ++i) {
        // Such a file has no count for the layer either, so nothing may be read. Version 45, for
        // example, skips only layer 9, which came with version 50.
        if (version < kFirstVersionOfLayer[i]) continue;
        ObjLayer& layer = layers[i];
        layer.objects.resize(in.ReadCount(kLeastObjectSize));
        for (ObjInfo& object : layer.objects) {
            // Numbers the objects from 0 and leaves liveCount equal to their number, since none is
            // deleted yet.
            object.index = layer.liveCount++;
            ReadObject(in, version, object);
        }
    }
}

void MapObjs::ReadNames(const XIStream& in, unsigned version) {
    bool hasToolPrefix = false;
    const unsigned count = in.ReadCount(kLeastNameSize);
    for (unsigned i = 0; i < count; ++i) {
        unsigned id = 0;
        std::string path;
        in >> id >> path;
        if (version <= kLastVersionWithToolPaths) {
            path = ToLower(path);
            // The first path decides for the whole table; the later ones are cut without a look at
            // them. The test relies on the lower case made just before.
            if (i == 0) hasToolPrefix = path.starts_with("/bin");
            if (hasToolPrefix) path.erase(0, kToolPrefixLength);
        }
        // Has to follow the cut, which may be what brings "/ele" to the front. "/ele/a.img"
        // becomes "/map/ele/a.img".
        if (version <= kLastVersionWithShortPaths && path.starts_with("/ele")) path = MapStream::kMapFolder + path;
        names[id] = std::move(path);
    }
}

void MapObjs::ReadObject(const XIStream& in, unsigned version, ObjInfo& object) const {
    const bool turns = !(mFlags & kNoRotation);
    in >> object.fileId >> object.rect;
    if (!(mFlags & kNoAnchor)) in >> object.anchor;
    // Kinds without rotation have a color in every version; the others got theirs together with
    // the rotation in version 47 and are opaque white before that.
    if (!turns || version >= kFirstVersionWithRotation) in >> object.color.data;
    if (!(mFlags & kNoScale) && version >= kFirstVersionWithScale) in >> object.scale.x >> object.scale.y;
    if (turns && version >= kFirstVersionWithRotation) in >> object.rotation;
}

void MapObjs::marshal(XOStream& out) const {
    MapStream::WriteCount(out, names.size());
    // Readers lower the case only up to version 40, so it has to be done here for newer files.
    for (const auto& [id, path] : names) (out << id).WriteUnitString(ToLower(path));
    for (const ObjLayer& layer : layers) {
        // Must match the number of objects written below, or a reader would take the next fields
        // for the wrong ones. SetDeleted and AddObj keep it so.
        out << layer.liveCount;
        for (const ObjInfo& object : layer.objects) {
            if (!object.deleted) WriteObject(out, object);
        }
    }
}

void MapObjs::WriteObject(XOStream& out, const ObjInfo& object) const {
    out << object.fileId << object.rect;
    if (!(mFlags & kNoAnchor)) out << object.anchor;
    out << object.color.data;
    if (!(mFlags & kNoScale)) out << object.scale.x << object.scale.y;
    if (!(mFlags & kNoRotation)) out << object.rotation;
}

const std::string& MapObjs::GetObjFileName(unsigned fileId) const {
    const auto found = names.find(fileId);
    if (found == names.end()) throw GetObjFileNameException();
    return found->second;
}

const std::string& MapObjs::GetObjFileName(int layer, int index) const {
    if (!HasObj(layer, index)) throw GetObjFileNameException();
    return GetObjFileName(layers[layer].objects[index].fileId);
}

bool MapObjs::HasObj(int layer, int index) const {
    // Deleted objects count as present, which lets ReAddObj reach them.
    return HasLayer(layer) && index >= 0 && index < std::ssize(layers[layer].objects);
}

int MapObjs::AddObj(int layer, unsigned fileId, const CRECT& rect, const CPOINT& anchor, QVCOLOR color) {
    if (!HasLayer(layer)) return -1;
    auto& objects = layers[layer].objects;
    const int index = static_cast<int>(objects.size());
    // Objects are added and removed only at the end, so `index` remains the position in the
    // vector.
    objects.push_back({.fileId = fileId, .index = index, .color = color, .rect = rect, .anchor = anchor});
    ++layers[layer].liveCount;
    return index;
}

bool MapObjs::SetDeleted(int layer, int index, bool deleted) {
    if (!HasObj(layer, index)) return false;
    ObjInfo& object = layers[layer].objects[index];
    // Only a real change moves the count, so deleting an object twice takes off one.
    if (object.deleted != deleted) layers[layer].liveCount += deleted ? -1 : 1;
    object.deleted = deleted;
    return true;
}

bool MapObjs::DestoryLastObj(int layer) {
    if (!HasLayer(layer) || layers[layer].objects.empty()) return false;
    // Marking it first takes a live object off liveCount; one that was already deleted has left
    // the count before.
    DeleteObj(layer, layers[layer].objects.back().index);
    layers[layer].objects.pop_back();
    return true;
}

}  // namespace Zandrel::SubMap
