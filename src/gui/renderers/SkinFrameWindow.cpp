/*
 * Draws frame windows and their title bars from look states whose names are put together from the
 * window's flags, and finds a frame's client area by the same words. A state that the look lacks
 * is skipped without a substitute.
 */
#include "gui/renderers/SkinFrameWindow.h"

#include "gui/looks/WidgetLookFeel.h"
#include "gui/widgets/containers/FrameWindow.h"

namespace Gui {
namespace {

// The disabled flag is the window's own, but activity comes from `activeOne`: the frame passes
// itself, the title bar its parent. Without a parent the answer is "Inactive".
String ActivityWord(const Window& window, const Window* activeOne) {
    if (window.isDisabled()) return "Disabled";
    return activeOne && activeOne->isActive() ? "Active" : "Inactive";
}

// Shared by drawing and client area, so that both follow the same flags. With both parts on it
// gives "WithTitleWithFrame".
String PartWords(const FrameWindow& frame) {
    return String(frame.isTitleBarEnabled() ? "WithTitle" : "NoTitle") +
           (frame.isFrameEnabled() ? "WithFrame" : "NoFrame");
}

void RenderIfPresent(const WidgetLookFeel& look, Window& window, const String& state) {
    if (look.isStateImageryPresent(state)) look.renderState(window, state);
}

}  // namespace

const String SkinFrameWindow::TypeName("Skin/FrameWindow");
const String SkinTitlebar::TypeName("Skin/Titlebar");

void SkinFrameWindow::render() {
    auto* frame = dynamic_cast<FrameWindow*>(d_window);
    if (!frame || frame->isRolledup()) return;
    RenderIfPresent(getLookNFeel(), *frame, ActivityWord(*frame, frame) + PartWords(*frame));
}

Rect SkinFrameWindow::getUnclippedInnerRect() const {
    const auto* frame = dynamic_cast<const FrameWindow*>(d_window);
    const Rect outer = d_window->getUnclippedOuterRect();
    // Without a look there is no named area to ask for, so the client area is the whole window.
    if (!frame || frame->getLookNFeel().empty()) return outer;
    if (frame->isRolledup()) return {};

    // While the look is making the title bar, the frame is without one whether or not the look provides for that.
    const String name = "Client" + PartWords(*frame);
    return getLookNFeel().findNamedAreaRect(name, *frame, outer).value_or(outer);
}

void SkinTitlebar::render() {
    RenderIfPresent(getLookNFeel(), *d_window, ActivityWord(*d_window, d_window->getParent()));
}

}  // namespace Gui
