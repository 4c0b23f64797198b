/*
 * Works out where the copies of an image go in an area, by treating columns and rows as two
 * independent axes of one kind. The constructor checks the formattings, lays out both axes and
 * then limits the product of their counts, so a grid that exists can be walked in bounded time.
 */
#include "gui/looks/TileGrid.h"

#include "gui/core/support/Exceptions.h"

namespace Gui {
namespace {

/// More than a 1280 x 720 screen of tiles three pixels square.
constexpr unsigned kMaxTiles = 1u << 17;

// The two formattings match value for value, so one routine lays out both axes.
static_assert(int{VF_TOP_ALIGNED} == HF_LEFT_ALIGNED && int{VF_CENTRE_ALIGNED} == HF_CENTRE_ALIGNED &&
              int{VF_BOTTOM_ALIGNED} == HF_RIGHT_ALIGNED && int{VF_STRETCHED} == HF_STRETCHED &&
              int{VF_TILED} == HF_TILED);

// Rounds up for whole-pixel sizes: a length of 100 with tiles of 30 gives 129 / 30 = 4.3, so 4
// tiles, and a length of 90 gives 119 / 30, so 3.
unsigned countTiles(float length, float size) {
    if (size <= 0) return 0;
    const float count = std::abs((length + size - 1) / size);
    // Compared before the cast, because converting a float too large for unsigned is undefined.
    // NaN fails the comparison too and ends as a count over the limit.
    return count <= kMaxTiles ? static_cast<unsigned>(count) : kMaxTiles + 1;
}

}  // namespace

TileGrid::TileGrid(const Size& image, const Rect& area, HorizontalFormatting horz, VerticalFormatting vert,
                   const char* errorPrefix) {
    const auto refusal = [errorPrefix](const char* why) { return InvalidRequestException(String(errorPrefix) + why); };
    // Checked here because layOut() would quietly treat an unknown value as left aligned.
    if (horz < HF_LEFT_ALIGNED || horz > HF_TILED)
        throw refusal("An unknown HorizontalFormatting value was specified.");
    if (vert < VF_TOP_ALIGNED || vert > VF_TILED) throw refusal("An unknown VerticalFormatting value was specified.");

    mColumns = layOut(horz, area.left, area.right, image.width);
    mRows = layOut(static_cast<HorizontalFormatting>(vert), area.top, area.bottom, image.height);
    // Multiplied in 64 bits: 65536 columns by 65536 rows would wrap to 0 in 32 bits and pass.
    if (uint64_t{mColumns.count} * mRows.count > kMaxTiles) throw refusal("The area holds too many tiles.");
}

TileGrid::Axis TileGrid::layOut(HorizontalFormatting formatting, float begin, float end, float size) {
    const float length = end - begin;
    switch (formatting) {
        case HF_CENTRE_ALIGNED: return {begin + PixelAligned((length - size) * 0.5f), size};
        // With an end of 110 and a size of 30 the image starts at 80; one larger than the area
        // starts before its beginning.
        case HF_RIGHT_ALIGNED: return {end - size, size};
        case HF_STRETCHED: return {begin, length};
        case HF_TILED: return {begin, size, countTiles(length, size), true};
        default: return {begin, size};
    }
}

}  // namespace Gui
