/*
 * Turns touches into an on/off status, by tap or by slide. A press records its point, drag events
 * compare the finger with that point, and the release toggles only if no slide happened. All
 * routes end in setStatus(SwitchStatus), which announces real changes alone.
 */
#include "gui/widgets/buttons/Switch.h"

#include <cmath>

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/system/System.h"
#include "gui/input/MouseCursor.h"

namespace Gui {
namespace {

/// Pixels from the press beyond which a slide sets the status.
constexpr float kSlideDistance = 5.0f;

// The lambda picks the text version of the overloaded setStatus.
const PropertyTable<Switch> kProperties{
    {"Status", "ON", &Switch::getStatusString, [](Switch& s, const String& status) { s.setStatus(status); }},
};

}  // namespace

const String Switch::WidgetTypeName("Gui/Switch");
const String Switch::EventNamespace("Switch");
const String Switch::EventStatusChanged("StatusChanged");

Switch::Switch(const String& type, const String& name) : ButtonBase(type, name) {
    addProperties(kProperties);
    subscribeEvent(EventDrag, {&Switch::HandleDrag, this});
}

bool Switch::testClassName_impl(const String& className) const {
    return className == "Switch" || ButtonBase::testClassName_impl(className);
}

void Switch::setStatus(SwitchStatus status) {
    // A slide calls this for each further drag event, but only the first change of status gets
    // past here.
    if (std::exchange(mStatus, status) == status) return;
    invalidate();
    notify(&Switch::onStatusChange);
}

void Switch::setStatus(const String& status) {
    if (status == "ON") setStatus(ON);
    if (status == "OFF") setStatus(OFF);
}

void Switch::onStatusChange(WindowEventArgs& e) {
    fireEvent(EventStatusChanged, e, EventNamespace);
}

bool Switch::HandleDrag(const EventArgs& e) {
    const auto* drag = dynamic_cast<const MouseEventArgs*>(&e);
    if (!drag || drag->gesturePhase == kGestureEnded || !mPushed) return true;

    // With the press at x = 100, a finger at 94 gives 6 and turns the switch on, 106 gives -6 and
    // turns it off, and 95 to 105 do nothing. Once set, mSlid lasts until the next press, even if
    // the finger returns.
    const float leftwards = mPressPoint.x - drag->position.x;
    if (std::abs(leftwards) <= kSlideDistance) return true;
    // A slide towards the side that the switch is on leaves it there too.
    mSlid = true;
    setStatus(leftwards > 0 ? ON : OFF);
    return true;
}

void Switch::onMouseButtonDown(MouseEventArgs& e) {
    ButtonBase::onMouseButtonDown(e);
    if (e.button != LeftButton) return;
    mPressPoint = e.position;
    mSlid = false;
    ++e.handled;
}

// False without a GUI sheet, or when another window is hit at the cursor.
bool Switch::isUnderCursor() const {
    const Window* sheet = System::getSingleton().getGUISheet();
    return sheet && sheet->getChildAtPosition(MouseCursor::getSingleton().getPosition()) == this;
}

void Switch::onMouseButtonUp(MouseEventArgs& e) {
    if (e.button == LeftButton && mPushed) {
        if (!mSlid && isUnderCursor()) setStatus(mStatus == ON ? OFF : ON);
        ++e.handled;
    }
    Window::onMouseButtonUp(e);
}

}  // namespace Gui
