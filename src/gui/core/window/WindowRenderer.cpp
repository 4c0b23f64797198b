/*
 * Gives renderers their shared base: a list of borrowed property pointers, the link back to the
 * window and an inner rectangle taken from the look. Window::getPropertyObject reaches the
 * registered properties through findProperty, after the table of its type. The geometry and attach
 * methods use d_window unchecked, so they need an attached window, whereas invalidateWindow does
 * nothing without one.
 */
#include "gui/core/window/WindowRenderer.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/system/System.h"
#include "gui/core/window/Window.h"
#include "gui/core/window/WindowLook.h"

namespace Gui {

WindowRenderer::WindowRenderer(const String& name, const String& className) : d_name(name), d_class(className) {}

WindowRenderer* WindowRenderer::fromReceiver(PropertyReceiver* receiver) {
    // The cast gives null for a null receiver as well as for one that is not a Window, so callers
    // have to expect null.
    const auto* window = dynamic_cast<const Window*>(receiver);
    return window ? window->getWindowRenderer() : nullptr;
}

void WindowRenderer::registerProperties(const PropertyList& properties) {
    d_properties.insert(d_properties.end(), properties.begin(), properties.end());
}

void WindowRenderer::invalidateWindow() const {
    if (d_window) d_window->invalidate();
}

Property* WindowRenderer::findProperty(const String& name) const {
    for (Property* property : d_properties) {
        if (property->getName() == name) return property;
    }
    return nullptr;
}

Rect WindowRenderer::getUnclippedInnerRect() const {
    const Rect outer = d_window->getUnclippedOuterRect();
    if (d_window->getLookNFeel().empty()) return outer;
    const WindowLook& look = System::getSingleton().getWindowLook(d_window->getLookNFeel());
    return look.findNamedAreaRect("inner_rect", *d_window, outer).value_or(outer);
}

void WindowRenderer::getRenderingContext(RenderingContext& context) const {
    d_window->getRenderingContext_impl(context);
}

void WindowRenderer::onAttach() {
    for (Property* property : d_properties) d_window->addProperty(property);
}

void WindowRenderer::onDetach() {
    for (auto it = d_properties.rbegin(); it != d_properties.rend(); ++it) d_window->removeProperty((*it)->getName());
}

}  // namespace Gui
