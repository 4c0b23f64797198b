#pragma once

#include <array>
#include <string>
#include <vector>

#include "draw/DrawTypes.h"
#include "pfs/XMarshal.h"

// The files that describe the objects placed on a map; see docs/formats/maps.md. Each reads every version and
// writes the newest.
namespace Zandrel {

/// An object's footprint on the ground. Corners 0 and 2 are its left and right ends, by which it is sorted.
using BasePoints = std::array<CPOINT, 4>;

/// An element picture, ".img": a picture cut into pieces, each of which is a file of its own.
class PImg : public PObject {
public:
    static constexpr unsigned kNewestVersion = 6;

    void ResetImgObject() { *this = {}; }
    void unmarshal(const XIStream& in) override;
    void marshal(XOStream& out) const override;

    unsigned version = kNewestVersion;
    CPOINT origin;
    BasePoints base;
    /// The grid that the pieces form.
    int pieceColumns = 0;
    int pieceRows = 0;
    std::vector<CRECT> pieces;  ///< Inside the picture.
    int spare = 0;
    int width = 0;
    int height = 0;
    std::vector<CPOINT> outline;
    int formatValue = 4;
    unsigned textureFormat = QVTEXFMT_DXT5;
};

/// How a picture of a linked object moves.
struct LkoMotion {
    enum Kind : int { kSwing, kStretch, kMove };
    /// What a child takes from its parent.
    enum Link : int { kFollowPlace, kFollowPosition, kFollowAll };

    int kind = kSwing;  ///< Any unknown value moves.
    int link = kFollowPlace;
    // Degrees, and degrees a second.
    float minAngle = -1;
    float maxAngle = 1;
    float angleSpeed = 1;
    /// 0 shears x along y, any other value y along x.
    int stretchAxis = 0;
    // Pixels, and pixels a second.
    int stretchAmplitude = 5;
    int stretchSpeed = 5;
    FPOINT moveMin{-2, 0};
    FPOINT moveMax{2, 0};
    FPOINT moveSpeed{2, 2};
};

/// One picture of a linked object.
struct PLANTPICINFO {
    /// In `flags`: shown only at night.
    static constexpr unsigned kLamp = 1;

    std::string picture;  ///< An ".img" file.
    bool isRoot = false;
    int width = 0;
    int height = 0;
    unsigned flags = 0;
    CPOINT offset{};
    CPOINT pivot{};  ///< From the picture's middle.
    CPOINT linkPoint{};
    LkoMotion motion;
};

/// A linked object: a root picture and the pictures that hang on it.
class PLinkedObject : public PObject {
public:
    static constexpr unsigned kNewestVersion = 9;

    void unmarshal(const XIStream& in) override;
    void marshal(XOStream& out) const override;

    unsigned version = kNewestVersion;
    CPOINT reference;  ///< The point of the root picture that lies on a placement's anchor.
    BasePoints base;
    CRECT bounds{-500, -500, 500, 500};
    // Kept for the tools.
    bool toolSwitch = true;
    std::array<float, 2> toolValues{1, 0};
    std::vector<PLANTPICINFO> items;
    int rootIndex = 0;
};

/// The wave that runs through a distortion object.
struct DistortionEffectParam {
    int kind = 0;         ///< Which way the wave runs and swings.
    float factor = 0.2f;  ///< Radians for each cell of 16 pixels.
    /// The amplitude in cells over the position across the picture, from 0 to 1; in ascending x.
    std::vector<FPOINT> curve{{0, 1}, {1, 1}};
    float period = 2;  ///< Seconds.
    float phase = 0;   ///< Not stored.
};

class PDistortionObject : public PObject {
public:
    static constexpr unsigned kNewestVersion = 4;

    void unmarshal(const XIStream& in) override;
    void marshal(XOStream& out) const override;

    // ".img" files.
    std::string picture;
    std::string lightPicture;
    bool hasLight = false;
    DistortionEffectParam wave;
};

}  // namespace Zandrel
