#pragma once

#include <string>
#include <vector>

#include "pfs/XMarshal.h"
#include "world/anim/AniHeader.h"

namespace Zandrel {

/// An animation as its ".vum" file holds it; see docs/formats/animation.md. AniManager makes an XAni of it.
class PAniPack : public PObject, public AniHeader {
public:
    /// One piece of one frame.
    struct FileSec {
        CRECT rect;                         ///< Relative to the anchor.
        std::string picName;                ///< Appended to the pack's path without its extension.
        FRECT texRect;                      ///< In fractions of the picture.
        std::vector<CPOINT> outLinePoints;  ///< From the piece's top left.
    };
    using Frame = std::vector<FileSec>;

    /// Always in the newest version.
    void marshal(XOStream& out) const override;
    /// A pack that fails to load stays as it was.
    void unmarshal(const XIStream& in) override;

    void SetTime(int milliseconds) { SetPlayTime(milliseconds); }
    const CPOINT& GetCenter() const { return mCenter; }
    void SetCenter(const CPOINT& center) { mCenter = center; }

    /// By stored direction, frame and region; empty when the pack has no pieces.
    const std::vector<std::vector<Frame>>& GetSections() const { return m_data; }

private:
    void ReadHeader(const XIStream& in, int version);
    void ReadSections(const XIStream& in, int version);

    int mUnusedWord = 0;
    CPOINT mCenter;
    std::vector<std::vector<Frame>> m_data;
};

}  // namespace Zandrel
