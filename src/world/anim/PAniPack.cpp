/*
 * Reads and writes the pack format. unmarshal takes the version, then the header, then the
 * sections, whose number follows from the header's counts and direction mode. Older layouts are
 * converted while reading, so the rest of the program sees only the newest form, and marshal
 * writes no other.
 */
#include "world/anim/PAniPack.h"

namespace Zandrel {
namespace {

constexpr int kOldestVersion = 10;  ///< Its rectangles are relative to the picture's corner.
constexpr int kVersionWithCenter = 12;
constexpr int kVersionWithOutlines = 14;
constexpr int kNewestVersion = 14;

/// Two rectangles and the length of the name.
constexpr size_t kLeastSectionSize = 2 * sizeof(CRECT) + sizeof(uint32_t);
/// Bounds the counts of a pack without pieces, which the size of the file does not.
constexpr int kMaxUnbackedCount = 0xFFFF;

/// Wraps, since a file may hold any numbers.
int Minus(int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b));
}

// The number is not checked against the enumeration. AniHeader treats an unknown direction mode as
// one that stores no directions.
template <class Enum>
void ReadEnum(const XIStream& in, Enum& value) {
    value = static_cast<Enum>(in.Read<int>());
}

// Corners are relative to the rectangle's own corner and lie on its last pixels: left -10, top
// -20, right 22, bottom 44 gives (31, 63) as the far one.
std::vector<CPOINT> CornersOf(const CRECT& rect) {
    const int right = Minus(Minus(rect.right, rect.left), 1);
    const int bottom = Minus(Minus(rect.bottom, rect.top), 1);
    return {{0, 0}, {right, 0}, {right, bottom}, {0, bottom}};
}

void ReadSection(const XIStream& in, int version, CPOINT center, PAniPack::FileSec& section) {
    auto& [rect, name, texture, outline] = section;
    in >> rect >> name >> texture.left >> texture.top >> texture.right >> texture.bottom;
    // Subtracting the centre makes the rectangle relative to the anchor: with center.x 50, a left
    // edge of 30 becomes -20.
    if (version == kOldestVersion) {
        rect = {Minus(rect.left, center.x), Minus(rect.top, center.y), Minus(rect.right, center.x),
                Minus(rect.bottom, center.y)};
    }
    if (version < kVersionWithOutlines) {
        outline = CornersOf(rect);
        return;
    }
    outline.resize(in.ReadCount(sizeof(CPOINT)));
    for (CPOINT& point : outline) in >> point;
}

// The order must match ReadSection. The outline is written even if it was derived from the
// rectangle, since the version that marshal states promises one.
void WriteSection(XOStream& out, const PAniPack::FileSec& section) {
    const auto& [rect, name, texture, outline] = section;
    out << rect;
    out.WriteUnitString(name);
    out << texture.left << texture.top << texture.right << texture.bottom << static_cast<unsigned>(outline.size());
    for (const CPOINT& point : outline) out << point;
}

}  // namespace

void PAniPack::unmarshal(const XIStream& in) {
    const int version = in.Read<int>();
    if (version < kOldestVersion) throw Exception();
    // Filled apart from this object, which stays unchanged if a read throws.
    PAniPack read;
    read.ReadHeader(in, version);
    read.ReadSections(in, version);
    *this = std::move(read);
}

void PAniPack::ReadHeader(const XIStream& in, int version) {
    in >> mFileFormat;
    ReadEnum(in, mTextureFormat);
    ReadEnum(in, mBlend);
    in >> mPlayTime >> m_nRegion >> m_nFrame;
    ReadEnum(in, mDirMode);
    in >> mUnusedWord >> mSystemLevel;
    ReadEnum(in, mBindType);

    if (version == kOldestVersion) {
        // The oldest layout puts the centre before the base and follows each base point with
        // another that is skipped.
        CPOINT unused;
        in >> mCenter >> mBase.left >> unused >> mBase.right >> unused;
    } else {
        in >> mBase.left >> mBase.right;
        if (version >= kVersionWithCenter) in >> mCenter;
    }
    in >> mBorder;
}

// Runs after ReadHeader, on whose counts, mode and centre it depends.
void PAniPack::ReadSections(const XIStream& in, int version) {
    if (m_nFrame < 0 || m_nRegion < 0) throw Exception();
    const size_t directions = GetStoredDirections().size();
    const auto frames = static_cast<size_t>(m_nFrame);
    const auto regions = static_cast<size_t>(m_nRegion);
    if (directions == 0 || frames == 0 || regions == 0) {
        if (m_nFrame > kMaxUnbackedCount || m_nRegion > kMaxUnbackedCount) throw Exception();
        return;
    }

    // Asked before memory is reserved, so a short file with huge counts cannot force a huge
    // allocation. Five directions, 10 frames and 2 regions need room for 100 least sections. The
    // product of two non-negative ints fits in 64 bits.
    in.Require(uint64_t{frames} * regions, directions * kLeastSectionSize);
    // The first index is the place among the stored directions, not the direction itself: in
    // QVANIDM_4, index 2 holds direction 5.
    m_data.assign(directions, std::vector<Frame>(frames, Frame(regions)));
    for (auto& direction : m_data) {
        for (Frame& frame : direction) {
            for (FileSec& section : frame) ReadSection(in, version, mCenter, section);
        }
    }
}

// Follows the order in which ReadHeader takes the newest version. Rectangles converted from the
// oldest version are not shifted again when read back, as the version written here skips that
// step.
void PAniPack::marshal(XOStream& out) const {
    for (const int word :
         std::initializer_list<int>{kNewestVersion, mFileFormat, mTextureFormat, mBlend, mPlayTime, m_nRegion, m_nFrame,
                                    mDirMode, mUnusedWord, mSystemLevel, mBindType}) {
        out << word;
    }
    out << mBase.left << mBase.right << mCenter << mBorder;
    for (const auto& direction : m_data) {
        for (const Frame& frame : direction) {
            for (const FileSec& section : frame) WriteSection(out, section);
        }
    }
}

}  // namespace Zandrel
