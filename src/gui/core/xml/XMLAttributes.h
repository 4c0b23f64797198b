#pragma once

#include <cstdint>

#include "gui/core/support/NameMap.h"

namespace Gui {

/// The attributes of one XML element, in the GUI's key order rather than the document's.
class XMLAttributes {
public:
    /// Replaces the value of a name that is present.
    void add(const String& name, String value);
    void remove(const String& name);
    bool exists(const String& name) const;
    size_t getCount() const { return mValues.size(); }

    /// Throw InvalidRequestException for an index out of range.
    const String& getName(size_t index) const;
    const String& getValue(size_t index) const;
    /// Throws UnknownObjectException for an absent name.
    const String& getValue(const String& name) const;

    /// These answer the default for an absent name, and throw InvalidRequestException for a value of another type.
    /// A bool is "true", "1", "false" or "0"; whatever follows a number is ignored.
    String getValueAsString(const String& name, const String& def = {}) const;
    bool getValueAsBool(const String& name, bool def = false) const;
    int getValueAsInteger(const String& name, int def = 0) const;
    int64_t getValueAsInt64(const String& name, int64_t def = 0) const;
    float getValueAsFloat(const String& name, float def = 0) const;

private:
    const String* find(const String& name) const;
    const NameMap<String>::value_type& entryAt(size_t index, const char* operation) const;

    NameMap<String> mValues;
};

}  // namespace Gui
