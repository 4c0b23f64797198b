#pragma once

#include "support/gui/GuiHarness.h"
#include "support/pfs/MountedRoot.h"

namespace Gui {

/// Loads the scheme DefaultLook into the System that exists, which must read from a MountedRoot with data.
void LoadDefaultLook();

/// The names of the images of an imageset that these quads show, in order; other quads are passed over. The pieces of
/// a frame count as one image: "ButtonNormal".
std::vector<std::string> PicturesIn(const std::vector<RecordedQuad>& quads, const String& imageset = "DefaultLook");

/// What must exist before a DefaultLookHarness's System does.
struct DefaultLookFiles {
    MountedRoot mRoot{MountedRoot::kWithData};
    NativeResourceProvider mProvider;
};

/// A GuiHarness with DefaultLook and its real fonts. Further files go into mRoot, not mFiles.
class DefaultLookHarness : public DefaultLookFiles, public GuiHarness {
public:
    DefaultLookHarness() : GuiHarness(&mProvider) { LoadDefaultLook(); }

    /// What the window itself draws of DefaultLook's images, after a Render.
    std::vector<std::string> PicturesOf(const Window& window) { return PicturesIn(QuadsOf(window)); }
};

}  // namespace Gui
