/*
 * Keeps at most one button selected among siblings of the same kind and group id. Taps, the
 * "Selected" property and group changes meet in setSelected and deselectOthersInGroup, which
 * search the parent's direct children afresh, so no group list has to be maintained. RadioButton
 * adds the tap and the event.
 */
#include "gui/widgets/buttons/RadioButton.h"

#include "gui/core/properties/PropertyTable.h"

namespace Gui {
namespace {

const PropertyTable<ExclusiveButton> kProperties{
    {"Selected", "False", &ExclusiveButton::isSelected, &ExclusiveButton::setSelected},
    {"GroupID", "0", &ExclusiveButton::getGroupID, &ExclusiveButton::setGroupID},
};

}  // namespace

const String ExclusiveButton::EventSelectStateChanged("SelectStateChanged");
const String RadioButton::WidgetTypeName("Gui/RadioButton");
const String RadioButton::EventNamespace("RadioButton");

ExclusiveButton::ExclusiveButton(const String& type, const String& name) : ButtonBase(type, name) {
    addProperties(kProperties);
}

bool ExclusiveButton::testClassName_impl(const String& className) const {
    return className == "RadioButton" || ButtonBase::testClassName_impl(className);
}

void ExclusiveButton::setSelected(bool selected) {
    // The new state is stored before the others are deselected. If A is selected and B is tapped,
    // A's event comes first, and getSelectedButtonInGroup already answers B in its handler; B's
    // own event follows.
    if (std::exchange(mSelected, selected) == selected) return;
    invalidate();
    if (selected) deselectOthersInGroup();
    if (selected || announcesDeselection()) notify(&ExclusiveButton::onSelectStateChanged);
}

void ExclusiveButton::setGroupID(unsigned long id) {
    mGroupID = id;
    if (mSelected) deselectOthersInGroup();
}

// Without a parent the loop never runs and the result is empty. This button is among those found
// if it is selected, hence the test in deselectOthersInGroup.
std::vector<ExclusiveButton*> ExclusiveButton::findSelectedInGroup() const {
    std::vector<ExclusiveButton*> found;
    for (size_t i = 0; d_parent && i < d_parent->getChildCount(); ++i) {
        auto* button = dynamic_cast<ExclusiveButton*>(d_parent->getChildAtIdx(i));
        if (button && button->mSelected && button->mGroupID == mGroupID && isSameKind(*button)) found.push_back(button);
    }
    return found;
}

ExclusiveButton* ExclusiveButton::getSelectedButtonInGroup() const {
    const auto selected = findSelectedInGroup();
    return selected.empty() ? nullptr : selected.front();
}

void ExclusiveButton::deselectOthersInGroup() {
    for (ExclusiveButton* button : findSelectedInGroup()) {
        if (button != this) button->setSelected(false);
    }
}

void RadioButton::onSelectStateChanged(WindowEventArgs& e) {
    fireEvent(EventSelectStateChanged, e, EventNamespace);
}

void RadioButton::onMouseClicked(MouseEventArgs& e) {
    setSelected(true);
    ExclusiveButton::onMouseClicked(e);
}

}  // namespace Gui
