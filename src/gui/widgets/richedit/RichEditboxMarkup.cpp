/*
 * Builds the markup that the rich edit components write for themselves, escaping attribute values
 * but not element or attribute names.
 */
#include "gui/widgets/richedit/RichEditboxMarkup.h"

#include <cstdio>
#include <string>

#include "gui/core/xml/XMLSerializer.h"

namespace Gui::RichEditboxMarkup {

String Element(const char* name, std::initializer_list<Attribute> attributes) {
    String out = "<" + String(name);
    for (const Attribute& attribute : attributes) {
        if (attribute.optional && attribute.value.empty()) continue;
        out += " " + String(attribute.name) + "=\"" + XMLSerializer::convertEntityInText(attribute.value) + "\"";
    }
    return out + "></" + String(name) + ">";
}

String Colour(const colour& value) {
    // Eight digits and the closing zero. The zero padding keeps the width fixed, so a transparent
    // blue gives "000000FF".
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(value.getARGB()));
    return String(digits);
}

String Number(int64_t value) {
    return String(std::to_string(value).c_str());
}

}  // namespace Gui::RichEditboxMarkup
