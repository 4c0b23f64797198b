#pragma once

#include "gui/core/support/Exceptions.h"
#include "support/gui/DefaultLook.h"
#include "support/gui/GuiTest.h"
#include "support/gui/LookHarness.h"

namespace Gui {

/// The base of tests with looks of their own; LookHarness says what it offers.
class LookTest : public testing::Test, public LookHarness {
protected:
    using Names = std::vector<std::string>;
    using Rects = std::vector<Rect>;

    /// A component that draws one image of "Set" at the window's top left.
    static std::string ImageXml(const std::string& image, const std::string& more = "") {
        return R"(<ImageryComponent><Image imageset="Set" image=")" + image + "\"/>" + more + "</ImageryComponent>";
    }
    Names PicturesOf(const Window& window) { return PicturesIn(QuadsOf(window), "Set"); }
    Rects AreasOf(const Window& window) {
        Rects areas;
        for (const RecordedQuad& quad : QuadsOf(window)) areas.push_back(quad.area);
        return areas;
    }
};

}  // namespace Gui
