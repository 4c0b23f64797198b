/*
 * Has the look draw one of two states, chosen afresh at each render from the window's disabled
 * flag.
 */
#include "gui/renderers/SkinDefault.h"

#include "gui/core/window/Window.h"
#include "gui/looks/WidgetLookFeel.h"

namespace Gui {

const String SkinDefault::TypeName("Skin/Default");

void SkinDefault::render() {
    getLookNFeel().renderState(*d_window, d_window->isDisabled() ? "Disabled" : "Enabled");
}

}  // namespace Gui
