/*
 * Answers from one table, indexed by direction mode, which directions an animation stores and
 * which it can show. For a direction that is not stored, SourceDirection names the one whose
 * pieces stand in, and IsMirrored tells whether they must be flipped.
 */
#include "world/anim/AniHeader.h"

#include <algorithm>
#include <iterator>

namespace Zandrel {
namespace {

constexpr uint8_t kAllDirections = 0xFF;

struct DirectionMode {
    size_t count;
    int stored[QVDIR_COUNT];
    uint8_t mask;
};

/// By QVANIDIRECTION_MODE.
constexpr DirectionMode kModes[] = {
    {0, {}, 0x00},
    {1, {0}, kAllDirections},
    {8, {0, 1, 2, 3, 4, 5, 6, 7}, kAllDirections},
    {4, {1, 3, 5, 7}, 0xAA},
    {3, {3, 4, 5}, 0x38},
    {5, {0, 1, 2, 3, 4}, kAllDirections},
    {1, {2}, kAllDirections},
    {2, {3, 7}, 0x88},
    {1, {3}, 0x28},
};

// A mode read from a file may be any number. One outside the table, negative ones included, is
// taken as QVANIDM_NULL, which stores no direction.
const DirectionMode& Describe(QVANIDIRECTION_MODE mode) {
    return kModes[static_cast<size_t>(mode) < std::size(kModes) ? mode : QVANIDM_NULL];
}

}  // namespace

std::span<const int> AniHeader::GetStoredDirections() const {
    const DirectionMode& mode = Describe(mDirMode);
    return {mode.stored, mode.count};
}

uint8_t AniHeader::GetDirMask() const {
    return Describe(mDirMode).mask;
}

bool AniHeader::TestDir(int direction) const {
    const auto stored = GetStoredDirections();
    return GetDirMask() == kAllDirections || std::find(stored.begin(), stored.end(), direction) != stored.end();
}

bool AniHeader::IsMirrored(int direction) const {
    return (mDirMode == QVANIDM_8FROM5 && direction > QVDIR_BOTTOM) ||
           (mDirMode == QVANIDM_B2FROM1 && direction == QVDIR_BOTTOMLEFT);
}

// Mirroring maps d to QVDIR_COUNT - d: with eight directions, 5 is drawn from 3 and 6 from 2.
int AniHeader::SourceDirection(int direction) const {
    if (mDirMode == QVANIDM_8USE1 || mDirMode == QVANIDM_8FROM1) return GetStoredDirections().front();
    return IsMirrored(direction) && direction < QVDIR_COUNT ? QVDIR_COUNT - direction : direction;
}

}  // namespace Zandrel
