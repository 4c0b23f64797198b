/*
 * Turns pointer events over a line of text into hovering and pushed states and into two reports of
 * a tap. Entering, leaving and losing the capture go through setLook, which also drops the pushed
 * state. A left press sets that state and fires the event, and the left release calls the System's
 * link hook with the user id before it resets the state and lets go of the input.
 */
#include "gui/widgets/text/LinkText.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/system/System.h"

namespace Gui {
namespace {

const PropertyTable<LinkText> kProperties{
    {"UserID", "0", &LinkText::getUserID, &LinkText::setUserID},
};

}  // namespace

const String LinkText::WidgetTypeName("Gui/LinkText");
const String LinkText::EventNamespace("LinkText");
const String LinkText::EventLinkTextClicked("LinkTextClicked");

LinkText::LinkText(const String& type, const String& name) : Window(type, name) {
    addProperties(kProperties);
}

bool LinkText::testClassName_impl(const String& className) const {
    return className == "LinkText" || Window::testClassName_impl(className);
}

void LinkText::setLook(bool hovering) {
    mPushed = false;
    mHovering = hovering;
    invalidate();
}

void LinkText::onMouseEnters(MouseEventArgs& e) {
    Window::onMouseEnters(e);
    setLook(true);
    ++e.handled;
}

void LinkText::onMouseLeaves(MouseEventArgs& e) {
    Window::onMouseLeaves(e);
    setLook(false);
    ++e.handled;
}

void LinkText::onCaptureLost(WindowEventArgs& e) {
    Window::onCaptureLost(e);
    // Losing the capture ends hovering too, wherever the pointer is.
    setLook(false);
    ++e.handled;
}

void LinkText::onMouseButtonDown(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    if (e.button != LeftButton) return;
    mPushed = true;
    fireEvent(EventLinkTextClicked, e, EventNamespace);
    invalidate();
    ++e.handled;
}

void LinkText::onMouseButtonUp(MouseEventArgs& e) {
    Window::onMouseButtonUp(e);
    if (e.button != LeftButton) return;
    const auto report = System::getSingleton().getHooks().linkTextClick;
    // The default id of 0 reports nothing.
    if (mUserId > 0 && mReportLink && report) report(mUserId);
    mPushed = false;
    releaseInput();
    invalidate();
    ++e.handled;
}

}  // namespace Gui
