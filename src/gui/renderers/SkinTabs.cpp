/*
 * Draws tab buttons and tab controls, and creates the buttons for a control. A button's look state
 * is named from its control's pane position and its own condition, with plainer names as
 * fallbacks, and its text is then formatted afresh at each draw, so no cached format can go stale.
 * The control's renderer draws one state and makes buttons of the window type set through its
 * property, which must be set before the first button is requested.
 */
#include "gui/renderers/SkinTabs.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/window/WindowManager.h"
#include "gui/looks/WidgetLookFeel.h"
#include "gui/text/FormattedRenderedString.h"
#include "gui/widgets/tabs/TabButton.h"

namespace Gui {
namespace {

// Top and bottom are the ends of a vertical gradient over the text, border the colour of its
// outline.
struct TextColours {
    argb_t top, bottom, border;
};
constexpr TextColours kNormalText{0xFFBFF8FC, 0xFF0397D5, 0xFF015387};
constexpr TextColours kSelectedText{0xFFFFFFFF, 0xFF42C8FF, 0xFF03568B};
/// Pixels below the middle of the text area.
constexpr float kTextDrop = 2;

const PropertyTable<SkinTabControl> kControlProperties{
    {"TabButtonType", "", &SkinTabControl::getTabButtonType, &SkinTabControl::setTabButtonType},
};

/// "Top" for a button outside any control.
String PositionOf(const TabButton& button) {
    // A button sits in a pane and the pane in the control, so the control is the grandparent.
    const Window* pane = button.getParent();
    const auto* control = pane ? dynamic_cast<const TabControl*>(pane->getParent()) : nullptr;
    return control ? control->getProperty("TabPanePosition") : "Top";
}

const char* StateOf(const TabButton& button) {
    // The order is the precedence: a selected button under the cursor gives "Selected", and a
    // disabled one gives "Disabled" whatever else holds.
    if (button.isDisabled()) return "Disabled";
    if (button.isSelected()) return "Selected";
    if (button.isPushed()) return "Pushed";
    return button.isHovering() ? "Hover" : "Normal";
}

}  // namespace

const String SkinTabButton::TypeName("Skin/TabButton");

SkinTabButton::SkinTabButton(const String& type) : WindowRenderer(type, TabButton::EventNamespace) {}

Rect SkinTabButton::getTextRenderArea() const {
    const WidgetLookFeel& look = getLookNFeel();
    return look.isNamedAreaDefined("TextRenderArea") ? look.getAreaRect(*d_window, "TextRenderArea") : Rect();
}

void SkinTabButton::render() {
    const auto& button = static_cast<const TabButton&>(*d_window);
    const String position = PositionOf(button);
    // A pushed button in a control at "Bottom" asks for "BottomPushed", then "BottomNormal", then
    // "Normal", so a look may leave out states it does not tell apart.
    getLookNFeel().renderFirstState(*d_window, {position + StateOf(button), position + "Normal", "Normal"});
    renderText(button.isSelected());
}

void SkinTabButton::renderText(bool selected) {
    const TextColours& tone = selected ? kSelectedText : kNormalText;
    const Rect area = getTextRenderArea();
    CentredRenderedString text(d_window->getRenderedString());
    text.SetBorderInf(true, colour(tone.border));
    text.format(area.getSize());

    // The corners go top-left, top-right, bottom-left, bottom-right, so the colour changes only
    // from top to bottom.
    ColourRect colours(tone.top, tone.top, tone.bottom, tone.bottom);
    colours.modulateAlpha(d_window->getEffectiveAlpha());
    // With the area's top at 10, its height 30 and text 20 high, this gives 10 + 5 + 2 = 17.
    const float top = area.top + PixelAligned((area.getHeight() - text.getVerticalExtent()) / 2) + kTextDrop;
    text.draw(d_window->getGeometryBuffer(), {area.left, top}, &colours, &area);
}

const String SkinTabControl::TypeName("Skin/TabControl");

SkinTabControl::SkinTabControl(const String& type) : TabControlWindowRenderer(type) {
    registerProperties(kControlProperties);
}

void SkinTabControl::render() {
    getLookNFeel().renderState(*d_window, d_window->isDisabled() ? "Disabled" : "Enabled");
}

TabButton* SkinTabControl::createTabButton(const String& name) const {
    if (mButtonType.empty()) {
        throw InvalidRequestException("SkinTabControl::createTabButton - d_tabButtonType has not been set!");
    }
    Window* window = WindowManager::getSingleton().createWindow(mButtonType, name);
    if (auto* button = dynamic_cast<TabButton*>(window)) return button;
    // The window has already been created under the given name, so it is destroyed before the
    // throw rather than left behind.
    window->destroy();
    throw InvalidRequestException("SkinTabControl::createTabButton - '" + mButtonType + "' is not a tab button type.");
}

}  // namespace Gui
