#include "gui/core/window/GUISheet.h"

#include "gui/core/system/System.h"

namespace Gui {

const String GUISheet::WidgetTypeName("DefaultWindow");

GUISheet::GUISheet(const String& type, const String& name) : Window(type, name) {
    setSize(kWholeExtent);
}

bool GUISheet::testClassName_impl(const String& className) const {
    return className == "DefaultWindow" || className == "GUISheet" || Window::testClassName_impl(className);
}

bool GUISheet::moveToFront_impl(bool wasClicked) {
    return Window::moveToFront_impl(wasClicked) && !isPassThroughRoot();
}

void GUISheet::onDragMove(const Vector2& delta) {
    if (!d_parent) return;
    if (mDragMovingEnabled) {
        if (d_parent->getType() == WidgetTypeName) d_parent->offsetPixelPosition(delta);
    } else if (d_handleDragMove) {
        offsetPixelPosition(delta);
    } else {
        d_parent->onDragMove(delta);
    }
}

void GUISheet::uncountIfPassThrough(MouseEventArgs& e) const {
    if (isPassThroughRoot() && e.handled != 0) --e.handled;
}

void GUISheet::onMouseMove(MouseEventArgs& e) {
    Window::onMouseMove(e);
    uncountIfPassThrough(e);
}

void GUISheet::onMouseWheel(MouseEventArgs& e) {
    Window::onMouseWheel(e);
    uncountIfPassThrough(e);
}

void GUISheet::onMouseButtonDown(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    uncountIfPassThrough(e);
}

void GUISheet::onMouseButtonUp(MouseEventArgs& e) {
    Window::onMouseButtonUp(e);
    uncountIfPassThrough(e);
}

void GUISheet::onMouseClicked(MouseEventArgs& e) {
    Window::onMouseClicked(e);
    uncountIfPassThrough(e);
}

void GUISheet::onMouseDoubleClicked(MouseEventArgs& e) {
    Window::onMouseDoubleClicked(e);
    uncountIfPassThrough(e);
}

void GUISheet::onMouseTripleClicked(MouseEventArgs& e) {
    Window::onMouseTripleClicked(e);
    if (!System::getSingleton().isMouseClickEventGenerationEnabled()) uncountIfPassThrough(e);
}

}  // namespace Gui
