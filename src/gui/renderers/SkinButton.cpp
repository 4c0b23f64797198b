/*
 * Draws button-like windows in one of two ways. Some renderers turn the window's flags into a
 * state name and hand it to the look, passing it through the virtual actualStateName first so that
 * a subclass can rename it. The others take ready images from the widget and draw them unscaled in
 * a named area of the look. Where a renderer needs a particular widget class, it draws nothing for
 * a window of another class.
 */
#include "gui/renderers/SkinButton.h"

#include "gui/core/properties/PropertyHelper.h"
#include "gui/looks/WidgetLookFeel.h"
#include "gui/resources/Image.h"
#include "gui/widgets/buttons/AnimationButton.h"
#include "gui/widgets/buttons/IrregularButton.h"
#include "gui/widgets/buttons/Switch.h"

// A scheme may give these renderers to any window, so each checks what it is drawing.

namespace Gui {
namespace {

constexpr const char* kNormal = "Normal";

// Disabled wins over pushed. A window that is not a ButtonBase has no pushed flag to ask for, so
// it counts as normal unless it is disabled.
const char* ButtonState(const Window& window) {
    if (window.isDisabled()) return "Disabled";
    const auto* button = dynamic_cast<const ButtonBase*>(&window);
    if (!button || !button->isPushed()) return kNormal;
    return button->isHovering() ? "Pushed" : "PushedOff";
}

// There is no "PushedOff" here: a pushed switch gives "Pushed" whether or not it is hovered.
const char* SwitchState(const Switch& widget) {
    if (widget.isDisabled()) return "Disabled";
    if (widget.isPushed()) return "Pushed";
    return widget.isHovering() ? "Hover" : kNormal;
}

/// At its own size, from the top left of the area. Without a clip the image is cut to that rectangle.
void DrawUnscaled(const Window& window, const Image* image, const Rect& area, const Rect* clip = nullptr) {
    if (!image) return;
    const Rect place(area.getPosition(), image->getSize());
    image->draw(window.getGeometryBuffer(), place, clip ? clip : &place, colour(0xFFFFFFFF));
}

}  // namespace

const String SkinButton::TypeName("Skin/Button");
const String SkinSystemButton::TypeName("Skin/SystemButton");
const String SkinToggleButton::TypeName("Skin/ToggleButton");
const String SkinSwitch::TypeName("Skin/Switch");
const String SkinAnimationButton::TypeName("Skin/AnimationButton");
const String SkinIrregularButton::TypeName("Skin/IrregularButton");
const String SkinIrregularFigure::TypeName("Skin/IrregularFigure");

void SkinButton::render() {
    // The fallback goes through actualStateName too, so a selected toggle button falls back to
    // "SelectedNormal", not to "Normal".
    getLookNFeel().renderFirstState(*d_window, {actualStateName(ButtonState(*d_window)), actualStateName(kNormal)});
}

String SkinToggleButton::actualStateName(const String& name) const {
    return PropertyHelper::stringToBool(d_window->getProperty("Selected")) ? "Selected" + name : name;
}

void SkinSwitch::render() {
    const auto* widget = dynamic_cast<const Switch*>(d_window);
    if (!widget) return;
    const WidgetLookFeel& look = getLookNFeel();
    const char* state = SwitchState(*widget);
    // The bare name is tested, not the composed one. With "ON" and "Hover", a look without a state
    // "Hover" gets "ONNormal" even if it has "ONHover".
    if (!look.isStateImageryPresent(state)) state = kNormal;
    look.renderState(*d_window, actualStateName(widget->getStatusString() + state));
}

void SkinAnimationButton::render() {
    const auto* button = dynamic_cast<const AnimationButton*>(d_window);
    if (!button) return;
    DrawUnscaled(*button, button->getShownImage(), getLookNFeel().getAreaRect(*button, "AniBtnRenderingArea"));
}

void SkinIrregularButton::render() {
    const auto* button = dynamic_cast<const IrregularButton*>(d_window);
    if (!button) return;
    const Rect area = getLookNFeel().getAreaRect(*button, "IrregularButtonRenderingArea");
    // Each overlay starts at the same corner. Passing the area as the clip cuts larger images at
    // its edge.
    for (const ImageRef& image : button->getAreaImages()) DrawUnscaled(*button, image, area, &area);
}

void SkinIrregularFigure::render() {
    const auto* figure = dynamic_cast<const IrregularFigure*>(d_window);
    if (!figure) return;
    const Rect area = getLookNFeel().getAreaRect(*figure, "IrregularFigureRenderingArea");
    // The back image goes first, so that the hover image is added over it.
    DrawUnscaled(*figure, figure->getBackImage(), area);
    DrawUnscaled(*figure, figure->getHoverImage(), area);
}

}  // namespace Gui
