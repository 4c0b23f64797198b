#pragma once

#include "gui/core/properties/Property.h"
#include "gui/core/support/NameMap.h"

namespace Gui {

class PropertyList;

/// An object with named properties (see PropertyTable.h for how to give it some). All sets of one name (for windows,
/// the type) share one table, which only grows and does not own its properties: a set itself is a single pointer.
/// Main thread only.
class PropertySet : public PropertyReceiver {
public:
    using Iterator = NameIterator<Property*>;

    explicit PropertySet(const String& setName);

    /// Adds to the shared table a property that lives for good. Answers true, and keeps the earlier one, when the
    /// name is there already. Throws NullObjectException for null.
    bool addProperty(Property* property);
    /// addProperty for each row; next to free when a set of this name has added the list before.
    void addProperties(const PropertyList& properties);
    /// Shared tables never shrink: these two do nothing.
    void removeProperty(const String&) {}
    void clearProperties() {}

    /// Null when absent. Override it to answer properties that only this object has, as a window does for those
    /// of its renderer and its look.
    virtual Property* getPropertyObject(const String& name) const;
    virtual bool isPropertyPresent(const String& name) const;
    /// These four throw UnknownObjectException for an unknown name.
    virtual String getProperty(const String& name) const;
    virtual void setProperty(const String& name, const String& value);
    virtual bool isPropertyDefault(const String& name) const;
    virtual String getPropertyDefault(const String& name) const;

    /// Walks the shared table.
    Iterator getIterator() const;

private:
    struct SharedTable;

    Property& requireProperty(const String& name) const;

    SharedTable* mTable;
};

}  // namespace Gui
