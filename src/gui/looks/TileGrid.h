#pragma once

#include "gui/looks/LookEnums.h"

namespace Gui {

/// Where the copies of an image go when it is aligned, stretched or tiled in an area.
class TileGrid {
public:
    /// An image without size has no tiles. Throws InvalidRequestException, its text beginning with `errorPrefix`, for
    /// an unknown formatting and for more tiles than any screen could show.
    TileGrid(const Size& image, const Rect& area, HorizontalFormatting horz, VerticalFormatting vert,
             const char* errorPrefix);

    /// Calls `draw(tile, mayOverhang)` row by row. Only the last tiles of a tiled axis may overhang the area.
    template <class Draw>
    void forEachTile(Draw draw) const {
        for (unsigned row = 0; row < mRows.count; ++row) {
            for (unsigned column = 0; column < mColumns.count; ++column) {
                const Rect tile({mColumns.positionOf(column), mRows.positionOf(row)}, {mColumns.size, mRows.size});
                draw(tile, mColumns.mayOverhang(column) || mRows.mayOverhang(row));
            }
        }
    }

private:
    struct Axis {
        float start;
        float size;
        unsigned count = 1;
        bool tiled = false;

        float positionOf(unsigned index) const { return start + static_cast<float>(index) * size; }
        bool mayOverhang(unsigned index) const { return tiled && index + 1 == count; }
    };

    static Axis layOut(HorizontalFormatting formatting, float begin, float end, float size);

    Axis mColumns{};
    Axis mRows{};
};

/// The part of the area that the clipper, which may be null, lets through.
inline Rect clipTo(const Rect& area, const Rect* clipper) {
    return clipper ? area.getIntersection(*clipper) : area;
}

}  // namespace Gui
