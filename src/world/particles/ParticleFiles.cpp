/*
 * Reads and writes the binary companions of particle definitions, and turns paths into points.
 * Each marshal writes a version, then its fields and counted lists, and its unmarshal must read
 * them in the same order. The path and shape readers branch on the version, and what an old one
 * lacks keeps its default. Sample works on a loaded path and reduces either of its two forms to a
 * plain list of points.
 */
#include "world/particles/ParticleFiles.h"

#include "world/particles/ParticleMath.h"

namespace Zandrel {
namespace {

constexpr int kPathVersion = 3;
constexpr int kShapeVersion = 4;
constexpr int kParameterVersion = 1;
constexpr int kGroupVersion = 1;

// Sizes in bytes, used for the smallest space that a list element can take in the stream.
constexpr size_t kWord = 4;
constexpr size_t kPair = 2 * kWord;

/// Over a hundred screens of the finest sampling.
constexpr size_t kMaxCurveSamples = 1 << 16;

/// Reads a count, and then that many elements of at least `elementSize` bytes.
template <class T, class Read>
void ReadList(const XIStream& in, std::vector<T>& list, size_t elementSize, Read read) {
    // Starting from T{} gives fields that an old version lacks their defaults, such as 0 for a
    // path point's editorValue.
    list.assign(in.ReadCount(elementSize), T{});
    for (T& element : list) read(element);
}

template <class T, class Write>
void WriteList(XOStream& out, const std::vector<T>& list, Write write) {
    out << static_cast<int>(list.size());
    for (const T& element : list) write(element);
}

}  // namespace

void CPslPathObject::marshal(XOStream& out) const {
    out << kPathVersion << pointsOnly << polyline;
    // Only the list that `pointsOnly` selects is written; the contents of the other are not saved.
    if (pointsOnly) return WriteList(out, points, [&](const POINT& p) { out << p; });
    WriteList(out, pathPoints, [&](const PATHPOINT& p) {
        out << p.point << p.editorPoint << p.controlIn << p.controlOut << p.editorValue;
    });
}

void CPslPathObject::unmarshal(const XIStream& in) {
    *this = {};
    const int version = in.Read<int>();
    in >> pointsOnly;
    if (version > 1) in >> polyline;
    if (pointsOnly) return ReadList(in, points, kPair, [&](POINT& p) { in >> p; });
    // The smallest element is the four points shared by all versions, 32 bytes. The editorValue of
    // version 3 comes on top.
    ReadList(in, pathPoints, 4 * kPair, [&](PATHPOINT& p) {
        in >> p.point >> p.editorPoint >> p.controlIn >> p.controlOut;
        if (version >= 3) in >> p.editorValue;
    });
}

std::optional<std::vector<POINT>> CPslPathObject::Sample(float spacing) const {
    if (pointsOnly) return points;

    std::vector<POINT> samples;
    // A single point has no segment, so the loop below would give nothing for it.
    if (polyline || pathPoints.size() == 1) {
        for (const PATHPOINT& p : pathPoints) samples.push_back(p.point);
        return samples;
    }
    for (size_t i = 1; i < pathPoints.size(); ++i) {
        const PATHPOINT& from = pathPoints[i - 1];
        const PATHPOINT& to = pathPoints[i];
        const float distance = ComputerDistance(from.point, to.point);
        // Coinciding points have no length to divide by.
        if (distance == 0) continue;
        // The count follows the straight distance, not the curve's length. A distance of 20 with a
        // spacing of 8 gives 2 samples, at t = 0 and 0.4.
        const int count = TruncateToInt(distance / spacing);
        // Checked before the segment is sampled, so the list cannot outgrow the limit. The whole
        // path is refused, not cut short.
        if (samples.size() + static_cast<size_t>(count) > kMaxCurveSamples) return std::nullopt;

        const float step = spacing / distance;
        for (int k = 0; k < count; ++k) {
            const float t = static_cast<float>(k) * step;
            samples.push_back(Computer3BezierCurvePoint(t, from.point, from.controlOut, to.controlIn, to.point));
        }
        // In that example 2 * 0.4 stays below 1, so the end point is added. At a distance of 16
        // the steps reach 1 exactly and it is not.
        if (static_cast<float>(count) * step < 1) samples.push_back(to.point);
    }
    return samples;
}

void PSVertexsObject::marshal(XOStream& out) const {
    out << kShapeVersion;
    for (const int value : header) out << value;
    WriteList(out, shapes, [&](const SHAPE& shape) {
        out << static_cast<int>(shape.vertices.size()) << shape.anchor.x << shape.anchor.y;
        for (const FPOINT& vertex : shape.vertices) out << vertex.x << vertex.y;
    });
}

void PSVertexsObject::unmarshal(const XIStream& in) {
    *this = {};
    const int version = in.Read<int>();
    // Version 1 has no header, versions 2 and 3 have three values, and version 4 has all four.
    if (version > 1) in >> header[0] >> header[1] >> header[2];
    if (version > 3) in >> header[3];

    const auto readPoint = [&](FPOINT& point) {
        // Before version 3, each point follows 8 further bytes, which are skipped.
        if (version < 3) in.ReadBytes(kPair);
        in >> point.x >> point.y;
    };
    ReadList(in, shapes, kWord + kPair, [&](SHAPE& shape) {
        // The vertex count comes before the anchor in the stream, so the list is sized first and
        // filled after it.
        shape.vertices.resize(in.ReadCount(kPair));
        readPoint(shape.anchor);
        for (FPOINT& vertex : shape.vertices) readPoint(vertex);
    });
}

void CPsParamObject::marshal(XOStream& out) const {
    out << kParameterVersion << value << lineLength << rectWidth << rectHeight;
    WriteList(out, blindAreas, [&](const CRECT& area) { out << area; });
    // Block lines come before reflect lines, and the reader relies on this order, as nothing in
    // the stream tells the two lists apart.
    for (const auto* lines : {&blockLines, &reflectLines}) {
        WriteList(out, *lines, [&](const LINE& line) { out << line.pt0 << line.pt1; });
    }
}

void CPsParamObject::unmarshal(const XIStream& in) {
    in.ReadBytes(kWord);  // The version.
    in >> value >> lineLength >> rectWidth >> rectHeight;
    ReadList(in, blindAreas, 2 * kPair, [&](CRECT& area) { in >> area; });
    for (auto* lines : {&blockLines, &reflectLines}) {
        ReadList(in, *lines, 2 * kPair, [&](LINE& line) { in >> line.pt0 >> line.pt1; });
    }
}

void pslgroupobject::marshal(XOStream& out) const {
    out << kGroupVersion;
    WriteList(out, entries, [&](const Entry& entry) { out << entry.name << entry.first << entry.second; });
}

void pslgroupobject::unmarshal(const XIStream& in) {
    in.ReadBytes(kWord);  // The version.
    // Even an entry with an empty name takes 12 bytes: the name's length and two numbers.
    ReadList(in, entries, kWord + kPair, [&](Entry& entry) {
        const auto name = in.ReadBytes(in.ReadCount(1));
        // The stored length may include padding, so the name ends at the first zero byte, or at
        // the full length if there is none.
        entry.name.assign(name.begin(), std::find(name.begin(), name.end(), 0));
        in >> entry.first >> entry.second;
    });
}

}  // namespace Zandrel
