#pragma once

#include <cstdint>
#include <initializer_list>

#include "gui/core/text/String.h"
#include "gui/core/values/Colour.h"

namespace Gui::RichEditboxMarkup {

/// One attribute of a written element. An optional one is left out while its value is empty.
struct Attribute {
    Attribute(const char* name, const String& value, bool optional = false)
        : name(name), value(value), optional(optional) {}
    const char* name;
    String value;
    bool optional;
};

/// `<name a="…" b="…"></name>`, every value escaped as element text is.
String Element(const char* name, std::initializer_list<Attribute> attributes);
/// Eight upper-case hexadecimal digits, alpha first.
String Colour(const colour& value);
String Number(int64_t value);

}  // namespace Gui::RichEditboxMarkup
