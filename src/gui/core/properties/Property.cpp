/*
 * Compares a property's current text with its default and writes it as a layout element.
 */
#include "gui/core/properties/Property.h"

#include "gui/core/xml/XMLSerializer.h"

namespace Gui {

bool Property::isDefault(const PropertyReceiver* receiver) const {
    // This compares spelling, not value: "1.0" differs from "1".
    return get(receiver) == mDefaultValue;
}

String Property::getDefault(const PropertyReceiver*) const {
    return mDefaultValue;
}

void Property::writeXMLToStream(const PropertyReceiver* receiver, XMLSerializer& xml) const {
    if (!mWriteXML) return;
    const String value = get(receiver);  // first, so that a getter that throws leaves no element open
    xml.openTag("Property").attribute("Name", mName);
    // XML parsers turn raw line breaks in attributes into spaces, so such values become element
    // text.
    if (value.find(u'\n') != String::npos) {
        xml.text(value);
    } else {
        xml.attribute("Value", value);
    }
    xml.closeTag();
}

}  // namespace Gui
