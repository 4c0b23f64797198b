/*
 * Owns the property objects behind a table's rows and finds them by name.
 */
#include "gui/core/properties/PropertyTable.h"

#include "gui/core/support/Exceptions.h"

namespace Gui {

PropertyList::PropertyList() = default;

PropertyList::~PropertyList() {
    for (const Property* property : mProperties) delete property;
}

Property* PropertyList::find(const String& name) const {
    for (Property* property : mProperties) {
        // Searches in row order, so of two rows with one name the first wins, just as addProperty
        // keeps the earlier one.
        if (property->getName() == name) return property;
    }
    return nullptr;
}

void PropertyList::adopt(Property* property) {
    mProperties.push_back(property);
}

void PropertyList::throwWrongReceiver(const Property& property) {
    throw InvalidRequestException("The Property named '" + property.getName() + "' does not apply to this object.");
}

}  // namespace Gui
