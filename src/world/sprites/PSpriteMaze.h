#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/geometry/Geometry.h"
#include "pfs/XMarshal.h"

namespace Zandrel {

/// A small walkability grid, one byte for each cell. The file is described in docs/formats/sprites.md.
class PSpriteMaze : public PObject {
public:
    /// In world pixels.
    static constexpr int kCellWidth = 24;
    static constexpr int kCellHeight = 16;

    void marshal(XOStream& out) const override;
    /// A file that is refused leaves the maze as it was.
    void unmarshal(const XIStream& in) override;

    /// Becomes a zeroed grid centred on its middle cell. False, and no change, unless both sides are positive.
    virtual bool Init(int width, int height);
    virtual bool Init(int width, int height, const CPOINT& centre);

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    const CPOINT& GetCentre() const { return mCentre; }
    /// Row by row.
    std::span<uint8_t> GetCells() { return mCells; }

private:
    CPOINT mCentre;
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mCells;
};

}  // namespace Zandrel
