#pragma once

#include "gui/looks/WidgetLookManager.h"
#include "support/gui/GuiHarness.h"

namespace Gui {

/// A GuiHarness for looks written in the test. It has every window renderer, the block font "Block" as its default, and
/// the imageset "Set": "A" to "I" (8 x 8), "Tile" (10 x 10), "Wide" (30 x 8), "Empty" (0 x 0) and "Moved" (8 x 8, with
/// the offset 2, 3).
class LookHarness : public GuiHarness {
public:
    LookHarness();

    void LoadLookFile(const std::string& xml);
    /// Defines a look from the elements inside its "WidgetLook".
    void DefineLook(const std::string& name, const std::string& body);
    /// A plain window on the sheet with that look.
    Window* AddLooked(const String& look, const Rect& area, const String& renderer = "Skin/Default");

    WidgetLookManager& mLooks = WidgetLookManager::getSingleton();
};

/// An "Area" element of four constant edges.
std::string AreaXml(const Rect& area);
/// A state that draws a section of its own name with these contents.
std::string StateXml(const std::string& name, const std::string& sectionBody);

}  // namespace Gui
