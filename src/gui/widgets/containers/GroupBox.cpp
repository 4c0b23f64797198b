/*
 * Routes the children of a group box into its content pane, a separate window found by name
 * through the WindowManager each time it is needed. initialiseComponents attaches that pane to the
 * box itself; from then on added children go to the pane. While no pane exists, children are
 * attached to the box directly, and removal looks in both places.
 */
#include "gui/widgets/containers/GroupBox.h"

#include "gui/core/support/Logger.h"
#include "gui/core/window/WindowManager.h"

namespace Gui {
namespace {

bool IsContentPane(const Window& window) {
    return window.getName().find(GroupBox::ContentPaneNameSuffix) != String::npos;
}

}  // namespace

const String GroupBox::WidgetTypeName("Gui/GroupBox");
const String GroupBox::EventNamespace("GroupBox");
const String GroupBox::ContentPaneNameSuffix("__auto_contentpane__");

bool GroupBox::testClassName_impl(const String& className) const {
    return className == "GroupBox" || Window::testClassName_impl(className);
}

void GroupBox::initialiseComponents() {
    // Calls the base version directly, because the box's own addChild_impl ignores content panes.
    if (Window* pane = getContentPane(); pane && !isChild(pane)) Window::addChild_impl(pane);
    performChildWindowLayout();
}

Window* GroupBox::getContentPane() const {
    return WindowManager::getSingleton().findWindow(d_name + ContentPaneNameSuffix);
}

bool GroupBox::drawAroundWidget(const Window* /*window*/) {
    logMessage("TODO: GroupBox::drawAroundWidget");
    return true;
}

void GroupBox::addChild_impl(Window* child) {
    if (!child || IsContentPane(*child)) return;
    if (Window* pane = getContentPane()) {
        pane->addChildWindow(child);
    } else {
        Window::addChild_impl(child);
    }
}

void GroupBox::removeChild_impl(Window* child) {
    if (!child) return;
    if (isChild(child)) {
        Window::removeChild_impl(child);
        // The pane is destroyed without asking isDestroyedByParent, unlike the children inside it.
        if (IsContentPane(*child)) WindowManager::getSingleton().destroyWindow(child);
    } else if (Window* pane = getContentPane(); pane && pane->isChild(child)) {
        pane->removeChildWindow(child);
        if (child->isDestroyedByParent()) WindowManager::getSingleton().destroyWindow(child);
    }
}

}  // namespace Gui
