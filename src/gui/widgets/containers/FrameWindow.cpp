// The frame window's components, rolling up and moving. FrameWindowSizing.cpp has the sizing.

#include "gui/widgets/containers/FrameWindow.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/system/System.h"
#include "gui/core/window/ChildWalk.h"
#include "gui/core/window/WindowManager.h"
#include "gui/widgets/Components.h"
#include "gui/widgets/buttons/PushButton.h"
#include "gui/widgets/containers/Titlebar.h"

namespace Gui {
namespace {

constexpr const char* kTitleFont = "title-20";
constexpr argb_t kTitleColour = 0xFF132842;

// Both flags change together, because isComponentEnabled looks at the enabled one alone.
void SetPresent(Window& component, bool present) {
    component.setEnabled(present);
    component.setVisible(present);
}

// A colour tag anywhere in the text, not just at its start, leaves the whole text as it is.
// Otherwise "Bag" becomes "[colrect='...']Bag", with the title colour between the quotes.
String WithTitleColour(const String& text) {
    if (text.find("[colour") != String::npos || text.find("[colrect") != String::npos) return text;
    return "[colrect='" + PropertyHelper::colourRectToString(colour(kTitleColour)) + "']" + text;
}

}  // namespace

const String FrameWindow::WidgetTypeName("Gui/FrameWindow");
const String FrameWindow::EventNamespace("FrameWindow");
const String FrameWindow::TitlebarNameSuffix("__auto_titlebar__");
const String FrameWindow::CloseButtonNameSuffix("__auto_closebutton__");
const String FrameWindow::EventRollupToggled("RollupToggled");
const String FrameWindow::EventCloseClicked("CloseClicked");
const String FrameWindow::EventDragSizingStarted("DragSizingStarted");
const String FrameWindow::EventDragSizingEnded("DragSizingEnded");

// The cursor's index is a template argument, so each row gets its own pair of lambdas, which need
// no capture.
template <FrameWindow::Cursor cursor>
auto FrameWindow::cursorRow(const char* name) {
    return PropertyTable<FrameWindow>::Row(
        name, "", [](FrameWindow& frame) { return frame.mCursors[cursor].get(); },
        [](FrameWindow& frame, const Image* image) { frame.mCursors[cursor] = image; });
}

const PropertyList& FrameWindow::properties() {
    // Built at the first call and shared by all frame windows.
    static const PropertyTable<FrameWindow> table{
        {"SizingEnabled", "True", &FrameWindow::isSizingEnabled, &FrameWindow::setSizingEnabled},
        {"FrameEnabled", "True", &FrameWindow::isFrameEnabled, &FrameWindow::setFrameEnabled},
        {"TitlebarEnabled", "", &FrameWindow::isTitleBarEnabled, &FrameWindow::setTitleBarEnabled},
        {"CloseButtonEnabled", "True", &FrameWindow::isCloseButtonEnabled, &FrameWindow::setCloseButtonEnabled},
        {"RollUpEnabled", "False", &FrameWindow::isRollupEnabled, &FrameWindow::setRollupEnabled},
        {"RollUpState", "False", &FrameWindow::isRolledup,
         [](FrameWindow& frame, bool rolledUp) {
             // toggleRollup only flips the state, so an equal value must be held back. It also
             // does nothing while rolling up is disabled: RollUpEnabled has to be set before
             // RollUpState can become true.
             if (rolledUp != frame.isRolledup()) frame.toggleRollup();
         }},
        {"DragMovingEnabled", "True", &FrameWindow::isDragMovingEnabled, &FrameWindow::setDragMovingEnabled},
        {"SizingBorderThickness", "8", &FrameWindow::mBorderThickness},
        cursorRow<kNS>("NSSizingCursorImage"),
        cursorRow<kEW>("EWSizingCursorImage"),
        cursorRow<kNWSE>("NWSESizingCursorImage"),
        cursorRow<kNESW>("NESWSizingCursorImage"),
    };
    return table;
}

FrameWindow::FrameWindow(const String& type, const String& name) : Window(type, name) {
    addProperties(properties());
}

bool FrameWindow::testClassName_impl(const String& className) const {
    return className == "FrameWindow" || Window::testClassName_impl(className);
}

// ---- Components ----

void FrameWindow::initialiseComponents() {
    // Both components must already exist, under the frame's name plus their suffixes.
    Titlebar* title = getTitlebar();
    title->setFont(kTitleFont);
    // setDragMovingEnabled passes its value on only if there is a titlebar, so one that was set
    // earlier is handed over here.
    title->setDraggingEnabled(mDragMovingEnabled);
    // Lets touches on the title through to the frame, whose onDrag moves it only for events aimed
    // at the frame itself.
    title->setMousePassThroughEnabled(true);

    PushButton* closeButton = getCloseButton();
    // The lambda holds a bare pointer to the frame, so the button must not fire these events after
    // the frame is gone.
    const auto close = [this](const EventArgs&) {
        notify(&FrameWindow::onCloseClicked);
        return true;
    };
    // A push button does not fire its own event for a tap.
    closeButton->subscribeEvent(PushButton::EventClicked, close);
    closeButton->subscribeEvent(EventMouseClick, close);

    // Both lie outside the client area, and stay when it is rolled up.
    title->setNonClientWindow(true);
    closeButton->setNonClientWindow(true);
    performChildWindowLayout();
}

Titlebar* FrameWindow::getTitlebar() const {
    return GetComponent<Titlebar>(*this, TitlebarNameSuffix);
}

PushButton* FrameWindow::getCloseButton() const {
    return GetComponent<PushButton>(*this, CloseButtonNameSuffix);
}

// Answers null when there is no such component. The text and activation handlers rely on this, as
// they can run without a titlebar.
Window* FrameWindow::findComponent(const String& suffix) const {
    return WindowManager::getSingleton().findWindow(d_name + suffix);
}

bool FrameWindow::isComponentEnabled(const String& suffix) const {
    const Window* component = findComponent(suffix);
    return component && !component->isDisabled(true);
}

void FrameWindow::setTitleBarEnabled(bool enabled) {
    SetPresent(*getTitlebar(), enabled);
    refreshClientArea();
}

void FrameWindow::setCloseButtonEnabled(bool enabled) {
    // Unlike the titlebar, the button does not affect the client area, so no refresh follows.
    SetPresent(*getCloseButton(), enabled);
}

void FrameWindow::setFrameEnabled(bool enabled) {
    mFrameEnabled = enabled;
    refreshClientArea();
}

void FrameWindow::refreshClientArea() {
    notifyClippingChanged();
    notifyScreenAreaChanged();
    // Each child is given the area it already has, so that its place is worked out anew against
    // the changed client area.
    ForEachChild(*this, d_children, [](Window& child) { child.setArea(child.getArea()); });
    invalidate();
}

void FrameWindow::setText(const String& text, unsigned textColour, bool fireTextChanged) {
    Window::setText(text, textColour, fireTextChanged);
    // Has to follow the base call: if that leads to onTextChanged, the titlebar receives the plain
    // text there, and this line then replaces it with the coloured one.
    if (Window* title = findComponent(TitlebarNameSuffix)) title->setText(WithTitleColour(getText()));
}

void FrameWindow::onTextChanged(WindowEventArgs& e) {
    Window::onTextChanged(e);
    if (Window* title = findComponent(TitlebarNameSuffix)) title->setText(getText());
    performChildWindowLayout();
}

void FrameWindow::invalidateTitlebar() const {
    if (Window* title = findComponent(TitlebarNameSuffix)) title->invalidate();
}

void FrameWindow::onActivated(ActivationEventArgs& e) {
    Window::onActivated(e);
    invalidateTitlebar();
}

void FrameWindow::onDeactivated(ActivationEventArgs& e) {
    Window::onDeactivated(e);
    invalidateTitlebar();
}

void FrameWindow::onCloseClicked(WindowEventArgs& e) {
    fireEvent(EventCloseClicked, e, EventNamespace);
}

// ---- Rolling up ----

void FrameWindow::setRollupEnabled(bool enabled) {
    // The frame must be unrolled while rolling up is still enabled, because toggleRollup returns
    // at once afterwards and the frame would stay rolled up.
    if (!enabled && mRolledUp) toggleRollup();
    mRollupEnabled = enabled;
}

void FrameWindow::toggleRollup() {
    if (!mRollupEnabled) return;
    // Flipped before the notification, so that the refresh and the handlers meet the new state.
    mRolledUp = !mRolledUp;
    notify(&FrameWindow::onRollupToggled);
    // The frame's hit area has just changed under a cursor that may not have moved, so the window
    // below it is looked up again.
    System::getSingleton().updateWindowContainingMouse();
}

void FrameWindow::onRollupToggled(WindowEventArgs& e) {
    // The client area is refreshed before the event, so handlers see the children already laid out
    // for the new state.
    refreshClientArea();
    fireEvent(EventRollupToggled, e, EventNamespace);
}

bool FrameWindow::isHit(const Vector2& position, bool allowDisabled) const {
    // Rolled up, the frame's own area takes no hits, even with allowDisabled. This test does not
    // concern the titlebar and the close button, which are windows of their own.
    return !mRolledUp && Window::isHit(position, allowDisabled);
}

// ---- Moving ----

void FrameWindow::setDragMovingEnabled(bool enabled) {
    if (std::exchange(mDragMovingEnabled, enabled) == enabled) return;
    // Touches only become drags where the event is present.
    if (enabled) getEventObject(EventDrag, true);
    // The look-up comes first because a frame may not have its titlebar yet; initialiseComponents
    // then passes the setting on.
    if (findComponent(TitlebarNameSuffix)) getTitlebar()->setDraggingEnabled(enabled);
}

void FrameWindow::onDragMove(const Vector2& delta) {
    // Tested again here although onDrag has done so, which covers calls from elsewhere too.
    if (mDragMovingEnabled) offsetPixelPosition(delta);
}

void FrameWindow::onDrag(MouseEventArgs& e) {
    // A drag that began on a child and was passed up has another window in the event, and must not
    // move the frame.
    if (mDragMovingEnabled && e.window == this) {
        // The capture has ended before the last event of a drag.
        if (isCapturedByThis() && !mBeingSized) onDragMove(e.moveDelta);
        // Counted as handled even when the frame does not move, as during sizing or at the last
        // event. Window::onDrag still runs in every case.
        ++e.handled;
    }
    Window::onDrag(e);
}

}  // namespace Gui
