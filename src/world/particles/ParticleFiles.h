#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry/Geometry.h"
#include "pfs/XMarshal.h"

// The binary companions of particle definitions; see docs/formats/particles.md. Each reads all its versions and
// writes the newest.
namespace Zandrel {

/// A point of a curved path. The curve to the next point leaves by `controlOut` and arrives by its `controlIn`.
struct PATHPOINT {
    POINT point;
    POINT editorPoint;  ///< Kept for the editor.
    POINT controlIn;
    POINT controlOut;
    int editorValue = 0;  ///< Kept for the editor.
};

/// One convex piece of a picture, in fractions of its size.
struct SHAPE {
    std::vector<FPOINT> vertices;
    FPOINT anchor;  ///< What the piece turns about.
};

/// The path of an emitter. Its y grows upwards.
class CPslPathObject : public PObject {
public:
    /// Pixels between the samples of a curve.
    static constexpr float kCoarseSpacing = 8;
    static constexpr float kFineSpacing = 3;

    void marshal(XOStream& out) const override;
    void unmarshal(const XIStream& in) override;

    /// The path as points; nothing for curves that would give an absurd number of them.
    std::optional<std::vector<POINT>> Sample(float spacing) const;

    int pointsOnly = 0;  ///< Whether `points` holds the path, rather than `pathPoints`.
    int polyline = 0;    ///< Whether the path points are joined without curves.
    std::vector<POINT> points;
    std::vector<PATHPOINT> pathPoints;
};

/// The pieces into which a shape system breaks its picture.
class PSVertexsObject : public PObject {
public:
    void marshal(XOStream& out) const override;
    void unmarshal(const XIStream& in) override;

    std::array<int, 4> header{1, 0, 0, 0};  ///< Kept for the editor.
    std::vector<SHAPE> shapes;
};

/// Saved parameters of a system; see PSModifyParam.
class CPsParamObject : public PObject {
public:
    void marshal(XOStream& out) const override;
    void unmarshal(const XIStream& in) override;

    int value = 0;
    float lineLength = -1;
    float rectWidth = -1;
    float rectHeight = -1;
    std::vector<CRECT> blindAreas;
    std::vector<LINE> blockLines;
    std::vector<LINE> reflectLines;
};

/// A list of definitions that belong together.
class pslgroupobject : public PObject {
public:
    struct Entry {
        std::string name;
        int first = 0;
        int second = 0;
    };

    void marshal(XOStream& out) const override;
    void unmarshal(const XIStream& in) override;

    std::vector<Entry> entries;
};

}  // namespace Zandrel
