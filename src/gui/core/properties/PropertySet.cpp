/*
 * Gives objects named properties that are read and written as text, through tables shared by sets
 * of the same name. The constructor picks the table, addProperties fills it, and the text
 * accessors look a property up and pass it this set as the receiver, because one Property object
 * serves many sets.
 */
#include "gui/core/properties/PropertySet.h"

#include <algorithm>
#include <vector>

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/support/Exceptions.h"

namespace Gui {

struct PropertySet::SharedTable {
    NameMap<Property*> properties;
    std::vector<const PropertyList*> addedLists;
};

PropertySet::PropertySet(const String& setName) {
    // mTable keeps the address of an entry, so the map must leave its entries in place while other
    // names are added.
    static NameMap<SharedTable> propertyPool;
    mTable = &propertyPool[setName];
}

bool PropertySet::addProperty(Property* property) {
    if (!property) throw NullObjectException("The given Property object pointer is invalid.");
    return !mTable->properties.try_emplace(property->getName(), property).second;
}

void PropertySet::addProperties(const PropertyList& properties) {
    auto& added = mTable->addedLists;
    // Lists are told apart by address, not content: a second set of the same name finds the list
    // here and skips its rows.
    if (std::find(added.begin(), added.end(), &properties) != added.end()) return;
    for (Property* property : properties) addProperty(property);
    // Noted last, so that a list whose rows threw midway is tried again; rows already added are
    // then kept.
    added.push_back(&properties);
}

Property* PropertySet::getPropertyObject(const String& name) const {
    const auto found = mTable->properties.find(name);
    return found == mTable->properties.end() ? nullptr : found->second;
}

Property& PropertySet::requireProperty(const String& name) const {
    // The lookup is virtual, so the four accessors also reach properties that only an override
    // answers.
    if (Property* property = getPropertyObject(name)) return *property;
    throw UnknownObjectException("There is no Property named '" + name + "' available in the set.");
}

bool PropertySet::isPropertyPresent(const String& name) const {
    return getPropertyObject(name) != nullptr;
}

String PropertySet::getProperty(const String& name) const {
    return requireProperty(name).get(this);
}

void PropertySet::setProperty(const String& name, const String& value) {
    requireProperty(name).set(this, value);
}

bool PropertySet::isPropertyDefault(const String& name) const {
    return requireProperty(name).isDefault(this);
}

String PropertySet::getPropertyDefault(const String& name) const {
    return requireProperty(name).getDefault(this);
}

PropertySet::Iterator PropertySet::getIterator() const {
    return Iterator(mTable->properties);
}

}  // namespace Gui
