/*
 * Turns a pack into flat lists of picture pieces, one list for each stored direction, and answers
 * lookups and hit tests on them. Build appends the pieces frame after frame, and GetPieces relies
 * on m_nRegion of them a frame to cut one out as a span; copying, replacing and hit testing go
 * through it. A direction is first mapped to its stored source, so mirrored ones share pieces and
 * TestPoint flips the point instead. Pieces point into mPictures without owning the pictures.
 */
#include "world/anim/XAni.h"

#include <algorithm>
#include <map>

#include "base/log/MLogManager.h"
#include "draw/IBaseRenderer.h"
#include "world/anim/PAniPack.h"

using namespace Fennibar;

namespace Zandrel {
namespace {

constexpr int kMaxTolerance = 2;
// 2 * 2 + 1 = 5, so a sample is at most 5 by 5 pixels and fits a fixed array.
constexpr int kMaxSampleSide = 2 * kMaxTolerance + 1;

/// Whether a pixel in `box` has an alpha, its top `kAlphaBits`, of at least `threshold`.
template <class Pixel, int kAlphaBits>
bool HasOpaquePixel(IBaseRenderer& renderer, int handle, const CRECT& box, float threshold) {
    // Zeroed, since a renderer that cannot read textures back leaves it alone.
    std::array<Pixel, kMaxSampleSide * kMaxSampleSide> pixels{};
    // The pitch is exactly one row of the box, so the sample fills the first Width * Height
    // entries without gaps.
    if (!renderer.GetPictureData(handle, pixels.data(), box.Width() * static_cast<int>(sizeof(Pixel)), &box)) {
        return false;
    }
    return std::any_of(pixels.begin(), pixels.begin() + box.Width() * box.Height(), [&](Pixel pixel) {
        // Only the alpha is left after the shift: a threshold of 0.5 asks for 128 with 8 bits, for
        // 8 with 4.
        return static_cast<float>(pixel >> (8 * sizeof(Pixel) - kAlphaBits)) >= threshold * (1 << kAlphaBits);
    });
}

/// The texture pixels within `reach` of `at`, along one axis of a piece that spans [low, high) from `origin` on.
std::pair<int, int> SampleRange(int at, int reach, int low, int high, float origin) {
    // In 64 bits, so that the reach cannot overflow an int. With at 10, reach 2, low 9, high 40
    // and origin 64 the span is [9, 13), which gives [64, 68).
    const int64_t first = std::max<int64_t>(int64_t{at} - reach, low);
    const int64_t end = std::min<int64_t>(int64_t{at} + reach + 1, high);
    const int start = std::min(TruncateToInt(static_cast<double>(first - low) + origin), INT_MAX - kMaxSampleSide);
    return {start, start + static_cast<int>(end - first)};
}

// Takes one pixel of the rect for one pixel of the texture. The point itself must lie in the rect;
// the tolerance does not reach past its edge.
bool TestAlpha(const XAni::XPic& piece, CPOINT point, IBaseRenderer& renderer, int tolerance, float threshold) {
    const int handle = piece.GetHandle();
    PictureInfo info;
    if (handle == 0 || !piece.rect.PtInRect(point) || !renderer.GetPictureInfo(handle, info)) return false;

    const int reach = std::clamp(tolerance, 0, kMaxTolerance);
    const auto [left, right] = SampleRange(point.x, reach, piece.rect.left, piece.rect.right,
                                           piece.texRect.left * static_cast<float>(info.width));
    const auto [top, bottom] = SampleRange(point.y, reach, piece.rect.top, piece.rect.bottom,
                                           piece.texRect.top * static_cast<float>(info.height));
    const CRECT box(left, top, right, bottom);
    switch (info.format) {
        case QVTEXFMT_A8R8G8B8:
        case QVTEXFMT_DXT1:
        case QVTEXFMT_DXT2:
        case QVTEXFMT_DXT3:
        case QVTEXFMT_DXT4:
        case QVTEXFMT_DXT5: return HasOpaquePixel<uint32_t, 8>(renderer, handle, box, threshold);
        case QVTEXFMT_A4R4G4B4: return HasOpaquePixel<uint16_t, 4>(renderer, handle, box, threshold);
        default:
            MLogManager::Log(kEngineLog, ELogLevel::Error, "warning, unknown texturefmt, %d\n", info.format);
            return false;
    }
}

}  // namespace

std::span<const XAni::XPic> XAni::GetPieces(int direction, int frame) const {
    const int source = SourceDirection(direction);
    if (source < 0 || source >= QVDIR_COUNT || frame < 0 || frame >= m_nFrame) return {};
    const std::vector<XPic>& pieces = mPieces[static_cast<size_t>(source)];
    if (pieces.empty()) return {};
    const auto regions = static_cast<size_t>(m_nRegion);
    // With 3 regions, frame 2 is entries 6 to 8. The span looks into mPieces, so Build and Clear
    // invalidate it.
    return {&pieces[static_cast<size_t>(frame) * regions], regions};
}

bool XAni::GetPic(int direction, int frame, int region, XPic& out) const {
    const auto pieces = GetPieces(direction, frame);
    // A negative region becomes a huge size_t, so one comparison rejects it along with one that is
    // too high.
    if (static_cast<size_t>(region) >= pieces.size()) return false;
    out = pieces[static_cast<size_t>(region)];
    return true;
}

bool XAni::SetPic(int direction, int frame, int region, const XPic& piece) {
    const auto pieces = GetPieces(direction, frame);
    if (!TestDir(direction) || static_cast<size_t>(region) >= pieces.size()) return false;
    const_cast<XPic&>(pieces[static_cast<size_t>(region)]) = piece;
    return true;
}

bool XAni::TestPoint(int direction, int frame, CPOINT point, QVMOUSE_TEST_MODE mode, IBaseRenderer* renderer,
                     int tolerance, float alphaThreshold) const {
    // Negated as a double, since the lowest int has no positive counterpart.
    if (IsMirrored(direction)) point.x = TruncateToInt(-static_cast<double>(point.x));
    const auto pieces = GetPieces(direction, frame);
    if (pieces.empty()) return false;
    if (mode == QVTM_POLYGON) {
        const XPic& first = pieces.front();
        return first.outline.IsPointIn(TruncateToInt(static_cast<double>(point.x) - first.rect.left),
                                       TruncateToInt(static_cast<double>(point.y) - first.rect.top));
    }
    return renderer && std::any_of(pieces.begin(), pieces.end(), [&](const XPic& piece) {
               return TestAlpha(piece, point, *renderer, tolerance, alphaThreshold);
           });
}

void XAni::Build(const PAniPack& pack, const std::string& basePath) {
    Clear();
    // After Clear, which zeroes these fields, and before the loop, which needs the new frame and
    // region counts.
    static_cast<AniHeader&>(*this) = pack;
    const auto& sections = pack.GetSections();

    std::map<std::string, std::unique_ptr<XBigPic>> byName;
    for (size_t index = 0; index < sections.size(); ++index) {
        std::vector<XPic>& pieces = mPieces[static_cast<size_t>(GetStoredDirections()[index])];
        pieces.reserve(static_cast<size_t>(m_nFrame) * static_cast<size_t>(m_nRegion));
        for (const PAniPack::Frame& frame : sections[index]) {
            for (const PAniPack::FileSec& section : frame) {
                auto& picture = byName[section.picName];
                if (!picture) picture.reset(new XBigPic{0, basePath + section.picName});
                pieces.push_back({picture.get(), section.rect, section.texRect, QVPolygon(section.outLinePoints)});
            }
        }
    }

    // A picture that was moved out leaves a null behind, so each is listed once. The pieces'
    // pointers stay valid, as only the ownership moves.
    const auto enlist = [this](std::unique_ptr<XBigPic>& picture) {
        if (picture) mPictures.push_back(std::move(picture));
    };
    // Needs at least one frame in each listed direction.
    for (const auto& direction : sections) {
        for (const PAniPack::FileSec& section : direction.front()) enlist(byName[section.picName]);
    }
    for (auto& [name, picture] : byName) enlist(picture);
    mState = QVANISTATE_NOPICTURE;
}

// Forgets the handles without releasing them at the renderer, which is why no picture may be
// loaded here.
void XAni::Clear() {
    mPieces = {};
    mPictures.clear();
    m_nRegion = 0;
    m_nFrame = 0;
    mDirMode = QVANIDM_NULL;
    mState = QVANISTATE_NULL;
}

}  // namespace Zandrel
