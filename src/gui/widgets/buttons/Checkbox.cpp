/*
 * Adds a selected flag to a button. A left click goes through setSelected, and so does the
 * "Selected" property; a real change redraws the button and reaches onSelectStateChange, which
 * fires EventCheckStateChanged.
 */
#include "gui/widgets/buttons/Checkbox.h"

#include "gui/core/properties/PropertyTable.h"

namespace Gui {
namespace {

const PropertyTable<Checkbox> kProperties{
    {"Selected", "False", &Checkbox::isSelected, &Checkbox::setSelected},
};

}  // namespace

const String Checkbox::WidgetTypeName("Gui/Checkbox");
const String Checkbox::EventNamespace("Checkbox");
const String Checkbox::EventCheckStateChanged("CheckStateChanged");

Checkbox::Checkbox(const String& type, const String& name) : ButtonBase(type, name) {
    addProperties(kProperties);
}

bool Checkbox::testClassName_impl(const String& className) const {
    return className == "Checkbox" || ButtonBase::testClassName_impl(className);
}

void Checkbox::setSelected(bool selected) {
    // Stores the value and compares the old one in a single step. Setting the present state again
    // ends here, with no redraw and no event.
    if (std::exchange(mSelected, selected) == selected) return;
    invalidate();
    notify(&Checkbox::onSelectStateChange);
}

void Checkbox::onSelectStateChange(WindowEventArgs& e) {
    fireEvent(EventCheckStateChanged, e, EventNamespace);
}

void Checkbox::onMouseClicked(MouseEventArgs& e) {
    if (e.button == LeftButton) setSelected(!mSelected);
    ButtonBase::onMouseClicked(e);
}

}  // namespace Gui
