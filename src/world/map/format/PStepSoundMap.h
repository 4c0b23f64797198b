#pragma once

#include <memory>

#include "engine/geometry/Geometry.h"
#include "world/map/format/Grid.h"

namespace Zandrel {

/// Which step sound plays where on a map: a byte for each cell of 64 x 64 pixels.
class PStepSoundMap : public PObject {
public:
    static constexpr int kCellSize = 64;

    /// Makes zeroed cells; false for a size without any, or beyond that of the largest map.
    bool Init(int columns, int rows);
    bool Init() { return Init(cells.Columns(), cells.Rows()); }

    /// At a point in pixels; 0 outside.
    uint8_t GetData(const CPOINT& point) const { return cells.Get(point.x / kCellSize, point.y / kCellSize); }
    std::unique_ptr<PStepSoundMap> Clone() const { return std::make_unique<PStepSoundMap>(*this); }

    void unmarshal(const XIStream& in) override;
    void marshal(XOStream& out) const override;

    Grid<uint8_t> cells;
};

}  // namespace Zandrel
