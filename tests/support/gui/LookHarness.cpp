/*
 * Sets up a GUI in which a test can write its own looks. The constructor installs the renderers
 * scheme, a font and the imageset, all of which must be there before a look that uses them is
 * applied. Look XML then travels from a string through a file in mFiles to the look manager, and
 * AddLooked puts it on a window. AreaXml and StateXml build pieces for the bodies that DefineLook
 * wraps.
 */
#include "support/gui/LookHarness.h"

#include "gui/resources/ImagesetManager.h"
#include "gui/resources/SchemeManager.h"
#include "support/gui/TestFonts.h"

namespace Gui {

LookHarness::LookHarness() {
    mFiles.Write("renderers.scheme", R"(<GUIScheme Name="Renderers"><WindowRendererSet/></GUIScheme>)");
    SchemeManager::getSingleton().create("renderers.scheme");
    AddBlockFont();

    Imageset& images = ImagesetManager::getSingleton().create("Set", mRenderer.createTexture(Size(256, 256)));
    // The letters lie side by side in the top row: "A" starts at x = 0, "C" at 16 and "I" at 64.
    for (utf16 name = u'A'; name <= u'I'; ++name) {
        images.defineImage(String(1, name), Rect({8.0f * (name - u'A'), 0}, Size(8, 8)), {});
    }
    images.defineImage("Tile", {0, 16, 10, 26}, {});
    images.defineImage("Wide", {16, 16, 46, 24}, {});
    images.defineImage("Empty", {}, {});
    images.defineImage("Moved", {48, 16, 56, 24}, {2, 3});
}

void LookHarness::LoadLookFile(const std::string& xml) {
    // Each call writes the same file name again, so the file holds the latest XML only.
    mFiles.Write("test.looknfeel", xml);
    mLooks.parseLookNFeelSpecification("test.looknfeel");
}

void LookHarness::DefineLook(const std::string& name, const std::string& body) {
    LoadLookFile("<Skin><WidgetLook name=\"" + name + "\">" + body + "</WidgetLook></Skin>");
}

Window* LookHarness::AddLooked(const String& look, const Rect& area, const String& renderer) {
    Window* window = AddPanel("", area);
    window->setWindowRenderer(renderer);
    window->setLookNFeel(look);
    window->performChildWindowLayout();
    return window;
}

std::string AreaXml(const Rect& area) {
    const auto edge = [](const std::string& type, float value) {
        // The edge name is completed here, "Left" to "LeftEdge", and std::to_string writes 8 as
        // "8.000000".
        return "<Dim type=\"" + type + "Edge\"><AbsoluteDim value=\"" + std::to_string(value) + "\"/></Dim>";
    };
    return "<Area>" + edge("Left", area.left) + edge("Top", area.top) + edge("Right", area.right) +
           edge("Bottom", area.bottom) + "</Area>";
}

std::string StateXml(const std::string& name, const std::string& sectionBody) {
    return "<ImagerySection name=\"" + name + "\">" + sectionBody + "</ImagerySection><StateImagery name=\"" + name +
           "\"><Layer><Section section=\"" + name + "\"/></Layer></StateImagery>";
}

}  // namespace Gui
