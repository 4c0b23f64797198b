/*
 * Handles the mouse on a caption and keeps its parent's layout in step with its font. Left-button
 * events are marked as handled after the base class has seen them, and other buttons are left to
 * the base class. The dragging flag is only stored and announced here.
 */
#include "gui/widgets/containers/Titlebar.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/widgets/containers/FrameWindow.h"

namespace Gui {
namespace {

// The default text "True" has to agree with the initial value of mDraggingEnabled.
const PropertyTable<Titlebar> kProperties{
    {"DraggingEnabled", "True", &Titlebar::isDraggingEnabled, &Titlebar::setDraggingEnabled},
};

}  // namespace

const String Titlebar::WidgetTypeName("Gui/Titlebar");
const String Titlebar::EventNamespace("Titlebar");

Titlebar::Titlebar(const String& type, const String& name) : Window(type, name) {
    addProperties(kProperties);
    d_alwaysOnTop = true;
}

bool Titlebar::testClassName_impl(const String& className) const {
    return className == "Titlebar" || Window::testClassName_impl(className);
}

void Titlebar::setDraggingEnabled(bool enabled) {
    // The new value is stored before the notification, and setting the same value again notifies
    // nobody.
    if (std::exchange(mDraggingEnabled, enabled) != enabled) notify(&Titlebar::onDraggingModeChanged);
}

void Titlebar::onMouseButtonDown(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    if (e.button == LeftButton) ++e.handled;
}

void Titlebar::onMouseButtonUp(MouseEventArgs& e) {
    Window::onMouseButtonUp(e);
    if (e.button != LeftButton) return;
    releaseInput();
    ++e.handled;
}

void Titlebar::onMouseDoubleClicked(MouseEventArgs& e) {
    Window::onMouseDoubleClicked(e);
    if (e.button != LeftButton) return;
    // Only unrolls: a double click on an open frame is counted as handled but changes nothing. The
    // cast gives null for a missing parent or one of another type.
    if (auto* frame = dynamic_cast<FrameWindow*>(d_parent); frame && frame->isRolledup()) frame->toggleRollup();
    ++e.handled;
}

void Titlebar::onFontChanged(WindowEventArgs& e) {
    Window::onFontChanged(e);
    if (d_parent) d_parent->performChildWindowLayout();
}

}  // namespace Gui
