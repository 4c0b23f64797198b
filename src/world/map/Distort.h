#pragma once

#include <span>

#include "world/map/MapObject.h"
#include "world/map/format/ObjectFiles.h"

namespace Zandrel {

struct PicResrc;

struct DistortImgInfo {
    PicResrc* picture = nullptr;
    CRECT rect;  ///< Relative to the object.
};

/// A picture drawn through a mesh that sine waves displace, or plainly where the renderer cannot do that.
class DistortBase : public MapObject {
public:
    /// A piece's mesh, which lasts until any distortion object builds the next.
    struct Mesh {
        std::span<const VERTEX_PCT> vertices;  ///< Row by row.
        std::span<const uint16_t> indices;
    };

    DistortBase(EngineBase* engine, DistortionEffectParam wave) : MapObject(engine), mWave(std::move(wave)) {}

    virtual void setPos(const CRECT& rect) { mRect = rect; }
    /// Lets the wave run on.
    void Update(float seconds);

    using MapObject::Render;
    /// True when all of it went through the mesh and, at night, its lights are loaded.
    bool Render(Canvas* canvas, bool mid) override;
    /// For one of the pictures, in screen pixels. A piece of more than 32 cells a side gets larger cells.
    Mesh BuildMesh(const CRECT& piece, QVCOLOR color) const;

    std::vector<DistortImgInfo> pictures;
    /// One for each picture, or none.
    std::vector<DistortImgInfo> lights;

private:
    static constexpr int kCellSize = 16;
    static constexpr int kMaxCells = 32;

    bool CanUseMesh() const;
    bool NeedsLights() const;
    float Swing(int cell, int cellCount) const;
    /// The object's left top, relative to the view.
    CPOINT GetOffset() const;

    static inline VERTEX_PCT s_vertexs[(kMaxCells + 1) * (kMaxCells + 1)];
    static inline uint16_t s_index[kMaxCells * kMaxCells * 6];

    DistortionEffectParam mWave;
};

/// A distortion object that stands on a map, and is sorted by its picture's base.
class Distort : public DistortBase {
public:
    Distort(EngineBase* engine, DistortionEffectParam wave, const BasePoints& base)
        : DistortBase(engine, std::move(wave)), mBase(base) {}

    void setPos(const CRECT& rect) override;

private:
    BasePoints mBase;
};

}  // namespace Zandrel
