/*
 * Saves and loads a walkability grid as a tagged, versioned record. Size, centre and cells are set
 * together in the three-argument Init, to which both unmarshal and the shorter Init lead, so the
 * cell count matches width times height.
 */
#include "world/sprites/PSpriteMaze.h"

namespace Zandrel {

namespace {

constexpr uint8_t kTag[] = {'S', 'M', 'A', 'Z'};
constexpr int kVersionWithCentre = 2;

/// The middle of the middle one of `count` cells.
int Middle(int count, int cellSize) {
    // Five cells of 24 pixels give 2 * 24 + 12 = 60, and so do four, as the count is halved in
    // whole numbers. The product is a double, so a huge count from a file cannot overflow an int
    // here.
    return TruncateToInt(static_cast<double>(count / 2) * cellSize + cellSize / 2);
}

CPOINT MiddleOf(int width, int height) {
    return {Middle(width, PSpriteMaze::kCellWidth), Middle(height, PSpriteMaze::kCellHeight)};
}

}  // namespace

void PSpriteMaze::marshal(XOStream& out) const {
    out.push_byte(kTag, sizeof kTag) << kVersionWithCentre << mWidth << mHeight << mCentre;
    out.push_byte(mCells.data(), static_cast<unsigned>(mCells.size()));
}

void PSpriteMaze::unmarshal(const XIStream& in) {
    if (!std::equal(std::begin(kTag), std::end(kTag), in.ReadBytes(sizeof kTag).begin())) throw Exception();
    const int version = in.Read<int>();
    const int width = in.Read<int>();
    const int height = in.Read<int>();
    if (width < 0 || height < 0) throw Exception();
    CPOINT centre = MiddleOf(width, height);
    // Older records hold no centre and keep the computed one.
    if (version >= kVersionWithCentre) in >> centre;

    const auto cells = in.ReadBytes(static_cast<uint64_t>(width) * static_cast<uint64_t>(height));
    // A record with a zero side is read without an exception, but Init refuses it and the old grid
    // stays.
    if (Init(width, height, centre)) std::copy(cells.begin(), cells.end(), mCells.begin());
}

bool PSpriteMaze::Init(int width, int height) {
    return Init(width, height, MiddleOf(width, height));
}

bool PSpriteMaze::Init(int width, int height, const CPOINT& centre) {
    // Testing the signs first keeps the division from meeting a zero height.
    if (width <= 0 || height <= 0 || width > INT_MAX / height) return false;
    mCells.assign(static_cast<size_t>(width * height), 0);
    mWidth = width;
    mHeight = height;
    mCentre = centre;
    return true;
}

}  // namespace Zandrel
