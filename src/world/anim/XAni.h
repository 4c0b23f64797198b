#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/geometry/Shapes.h"
#include "world/anim/AniHeader.h"

namespace Zandrel {

class IBaseRenderer;
class PAniPack;

/// A loaded animation: for each stored direction and frame, the pieces that make up its image. AniManager owns and
/// fills it. Users keep an XWeakRef, and stamp its tick whenever they draw, or the animation is collected as idle.
class XAni : public AniHeader {
public:
    /// One picture file, shared by all the pieces that are cut from it.
    struct XBigPic {
        int handle = 0;  ///< The renderer's; 0 while not loaded.
        std::string path;
    };

    /// One piece of one frame.
    struct XPic {
        XBigPic* picture = nullptr;  ///< The animation's own.
        CRECT rect;                  ///< Relative to the anchor.
        FRECT texRect{0, 0, 1, 1};   ///< In fractions of the picture.
        QVPolygon outline;           ///< From the piece's top left.

        /// 0 while there is nothing to draw.
        int GetHandle() const { return picture ? picture->handle : 0; }
    };

    QVANI_STATE GetState() const { return mState; }
    QVANI_RELEASE_FLAG GetReleaseFlag() const { return mReleaseFlag; }
    void SetReleaseFlag(QVANI_RELEASE_FLAG flag) { mReleaseFlag = flag; }

    /// The pieces of a frame in drawing order, not copied; none for a direction or frame that is not there.
    /// Flip them when IsMirrored(direction).
    std::span<const XPic> GetPieces(int direction, int frame) const;
    bool HasFrames(int direction) const { return !GetPieces(direction, 0).empty(); }
    /// Copies one piece; false when there is none.
    bool GetPic(int direction, int frame, int region, XPic& out) const;
    /// Replaces one piece; false when there is none. The mirror image of QVANIDM_B2FROM1 cannot be named.
    bool SetPic(int direction, int frame, int region, const XPic& piece);

    /// In the order of loading: those of each direction's first frame, then the rest by name.
    const std::vector<std::unique_ptr<XBigPic>>& GetPictures() const { return mPictures; }

    /// Whether a point, relative to the anchor, hits the frame. QVTM_POLYGON asks the first piece's outline. The
    /// other modes look for an alpha of at least `alphaThreshold` (0 to 1) within `tolerance` pixels (at most 2).
    bool TestPoint(int direction, int frame, CPOINT point, QVMOUSE_TEST_MODE mode, IBaseRenderer* renderer,
                   int tolerance, float alphaThreshold) const;

private:
    friend class AniManager;

    /// These two expect that no picture is loaded.
    void Build(const PAniPack& pack, const std::string& basePath);
    void Clear();

    QVANI_STATE mState = QVANISTATE_NULL;
    QVANI_RELEASE_FLAG mReleaseFlag = QVANIRF_KEEP;
    std::array<std::vector<XPic>, QVDIR_COUNT> mPieces;  ///< By stored direction: frame after frame.
    std::vector<std::unique_ptr<XBigPic>> mPictures;
};

}  // namespace Zandrel
