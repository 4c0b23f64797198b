/*
 * Reads and writes pictures, linked objects and distortion objects. The readers bring older
 * versions into the one shape that the program works with: they start from a reset object, read
 * the fields that the version has, and convert those whose meaning has changed. The writers put
 * out the newest layout whatever version was read, so their order has to match the newest branch
 * of the readers.
 */
#include "world/map/format/ObjectFiles.h"

#include "world/map/format/MapStream.h"

namespace Zandrel {
namespace {

using namespace MapStream;

constexpr size_t kLeastItemSize = 65;

/// Up to version 3 a stretching picture hung by its top or bottom edge, whatever its pivot said.
void MovePivotToEdge(PLANTPICINFO& item) {
    // The axis chose the edge: for a height of 100, 0 gives y = 50 and anything else y = -50.
    const CPOINT edge{0, item.motion.stretchAxis != 0 ? -(item.height / 2) : item.height / 2};
    // Moves the link point along with the pivot, so that the distance between them stays the same.
    // With height 100, axis 0, pivot (3, 4) and link point (10, 20), the link point becomes (7,
    // 66), still (7, 16) from the new pivot (0, 50).
    item.linkPoint = {TruncateToInt(1.0 * item.linkPoint.x - item.pivot.x),
                      TruncateToInt(1.0 * item.linkPoint.y + edge.y - item.pivot.y)};
    // Comes after the link point, which needs the old pivot.
    item.pivot = edge;
    // The pivot now says which edge it is, so the axis is cleared.
    item.motion.stretchAxis = 0;
}

PLANTPICINFO ReadItem(const XIStream& in, unsigned version) {
    PLANTPICINFO item;
    LkoMotion& motion = item.motion;
    if (version >= 9) {
        in >> item.picture;
    } else {
        item.picture = kMapFolder + ReadRawText(in);
    }
    in >> item.isRoot;
    // The link flag sits here in versions 2 to 4 and after the stretch axis from version 5 on.
    // Version 1 has none and keeps the default.
    if (version >= 2 && version <= 4) motion.link = in.pop_byte_8() != 0;
    in >> item.width >> item.height;
    if (version >= 6) in >> item.flags;
    in >> item.offset >> item.pivot >> item.linkPoint;
    in >> motion.minAngle >> motion.maxAngle >> motion.angleSpeed >> motion.kind >> motion.stretchAxis;
    if (version >= 5) in >> motion.link;
    in >> motion.stretchAmplitude >> motion.stretchSpeed;
    if (version >= 8) {
        in >> motion.moveMin.x >> motion.moveMax.x >> motion.moveMin.y >> motion.moveMax.y;
        in >> motion.moveSpeed.x >> motion.moveSpeed.y;
    }
    // Waits until the whole item is read, since it needs the height, both points and the motion.
    if (version <= 3 && motion.kind == LkoMotion::kStretch) MovePivotToEdge(item);
    return item;
}

void WriteItem(XOStream& out, const PLANTPICINFO& item) {
    const LkoMotion& motion = item.motion;
    out.WriteUnitString(item.picture) << item.isRoot << item.width << item.height << item.flags;
    out << item.offset << item.pivot << item.linkPoint;
    out << motion.minAngle << motion.maxAngle << motion.angleSpeed << motion.kind << motion.stretchAxis;
    out << motion.link << motion.stretchAmplitude << motion.stretchSpeed;
    out << motion.moveMin.x << motion.moveMax.x << motion.moveMin.y << motion.moveMax.y;
    out << motion.moveSpeed.x << motion.moveSpeed.y;
}

}  // namespace

void PImg::unmarshal(const XIStream& in) {
    ResetImgObject();
    in >> version >> origin;
    for (CPOINT& corner : base) in >> corner;
    in >> pieceColumns >> pieceRows;
    pieces = ReadList<CRECT>(in);
    in >> spare >> width >> height;
    // These two versions hold a list of rectangles here that is not kept; it is read to get to the
    // fields behind it.
    if (version == 4 || version == 5) ReadList<CRECT>(in);
    if (version >= 6) outline = ReadList<CPOINT>(in);
    if (version >= 5) in >> formatValue >> textureFormat;
}

void PImg::marshal(XOStream& out) const {
    // Not the version that was read, because the fields below follow the newest layout.
    out << kNewestVersion << origin;
    for (const CPOINT& corner : base) out << corner;
    WriteList(out << pieceColumns << pieceRows, pieces);
    WriteList(out << spare << width << height, outline);
    out << formatValue << textureFormat;
}

void PLinkedObject::unmarshal(const XIStream& in) {
    *this = {};
    in >> version >> reference;
    for (CPOINT& corner : base) in >> corner;
    if (version >= 3) in >> bounds;
    if (version >= 7) in >> toolSwitch >> toolValues[0] >> toolValues[1];
    items.resize(in.ReadCount(kLeastItemSize));
    for (int i = 0; i < std::ssize(items); ++i) {
        items[i] = ReadItem(in, version);
        // If several items are marked as root, the last one wins.
        if (items[i].isRoot) rootIndex = i;
    }
}

void PLinkedObject::marshal(XOStream& out) const {
    out << kNewestVersion << reference;
    for (const CPOINT& corner : base) out << corner;
    // The fields in the first argument are written before WriteCount runs, so the count lands
    // right in front of the items.
    WriteCount(out << bounds << toolSwitch << toolValues[0] << toolValues[1], items.size());
    for (const PLANTPICINFO& item : items) WriteItem(out, item);
}

void PDistortionObject::unmarshal(const XIStream& in) {
    *this = {};
    const unsigned version = in.pop_byte_32();
    if (version >= 3) {
        in >> picture >> lightPicture >> hasLight;
    } else {
        picture = ReadRawText(in);
    }
    for (std::string* path : {&picture, &lightPicture}) {
        // Version 3 already stores both paths in the new way but still without the folder. An
        // empty path stays empty, so that it does not turn into the bare folder.
        if (version <= 3 && !path->empty()) path->insert(0, kMapFolder);
    }

    in >> wave.kind >> wave.factor;
    if (version >= 2) {
        wave.curve.resize(in.ReadCount(sizeof(FPOINT)));
        for (FPOINT& point : wave.curve) in >> point.x >> point.y;
    } else if (version == 1) {
        const auto amplitude = in.Read<float>();
        // The single amplitude becomes a flat curve: 3 gives the points (0, 3) and (1, 3). Version
        // 0 stores neither and leaves the curve empty.
        wave.curve = {{0, amplitude}, {1, amplitude}};
    }
    in >> wave.period;
}

void PDistortionObject::marshal(XOStream& out) const {
    (out << kNewestVersion).WriteUnitString(picture).WriteUnitString(lightPicture) << hasLight;
    WriteCount(out << wave.kind << wave.factor, wave.curve.size());
    for (const FPOINT& point : wave.curve) out << point.x << point.y;
    out << wave.period;
}

}  // namespace Zandrel
