#pragma once

#include <array>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "engine/geometry/Color.h"
#include "pfs/XMarshal.h"

namespace Zandrel::SubMap {

inline constexpr int kObjectLayerCount = 12;

class GetObjFileNameException : public std::exception {
public:
    const char* what() const noexcept override { return "GetObjFileNameException"; }
};

/// One placement of a file on the map.
struct ObjInfo {
    unsigned fileId = 0;  ///< A key of its table's names.
    int index = 0;        ///< Its place in its layer.
    QVCOLOR color = kOpaqueWhite;
    CRECT rect{};
    CPOINT anchor{};
    FPOINT scale{1, 1};
    float rotation = 0;    ///< In radians.
    bool deleted = false;  ///< Kept so that a tool can undo; never written.
};

struct ObjLayer {
    std::vector<ObjInfo> objects;
    int liveCount = 0;
};

/// The placements of one kind of object, in twelve layers, and the names of their files.
class MapObjs {
public:
    /// The fields that a kind of object does not store.
    enum Flags : unsigned { kNoAnchor = 1, kNoScale = 2, kNoRotation = 4 };

    explicit MapObjs(unsigned flags) : mFlags(flags) { Init(); }

    /// Forgets all names and objects.
    void Init();

    void unmarshal(const XIStream& in, unsigned version);
    void marshal(XOStream& out) const;

    /// Both throw GetObjFileNameException when there is no such name or object.
    const std::string& GetObjFileName(unsigned fileId) const;
    const std::string& GetObjFileName(int layer, int index) const;

    bool HasLayer(int layer) const { return layer >= 0 && layer < kObjectLayerCount; }
    bool HasObj(int layer, int index) const;

    // For tools. A layer or object that does not exist answers -1 or false.
    /// Answers the new object's index.
    int AddObj(int layer, unsigned fileId, const CRECT& rect, const CPOINT& anchor, QVCOLOR color);
    bool DeleteObj(int layer, int index) { return SetDeleted(layer, index, true); }
    bool ReAddObj(int layer, int index) { return SetDeleted(layer, index, false); }
    bool DestoryLastObj(int layer);

    std::map<unsigned, std::string> names;
    std::array<ObjLayer, kObjectLayerCount> layers;

private:
    void ReadNames(const XIStream& in, unsigned version);
    void ReadObject(const XIStream& in, unsigned version, ObjInfo& object) const;
    void WriteObject(XOStream& out, const ObjInfo& object) const;
    bool SetDeleted(int layer, int index, bool deleted);

    unsigned mFlags;
};

}  // namespace Zandrel::SubMap
