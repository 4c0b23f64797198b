#pragma once

#include "gui/text/FontManager.h"
#include "support/pfs/MountedRoot.h"

namespace Gui {

/// Font files as this machine's packages install them.
inline constexpr const char* kLatinFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kChineseFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

/// Makes them "/ui/fonts/latin.ttf" and "/ui/fonts/chinese.ttc".
void InstallFontFiles(const MountedRoot& root);

/// Real fonts of 12 points in the System that exists: "Latin", the default font if it is the first, and "Chinese",
/// the fetch font. Mounts a root of its own, so it does not go with another MountedRoot.
struct TestFonts {
    TestFonts();

    MountedRoot root;
    Font& latin;
    Font& chinese;
};

/// A font for exact sums, which needs no files: every printable ASCII character advances by kBlockAdvance and,
/// but for the space, draws one quad of kBlockAdvance by kBlockHeight from the top of the line. The quad's texels
/// start at x = its code.
inline constexpr float kBlockAdvance = 10;
inline constexpr float kBlockHeight = 20;
Font& AddBlockFont(const String& name = "Block");

}  // namespace Gui
