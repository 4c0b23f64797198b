#pragma once

#include "gui/core/text/String.h"

namespace Gui {

class XMLSerializer;

/// The base of everything whose attributes can be read and written by name.
class PropertyReceiver {
public:
    virtual ~PropertyReceiver() = default;
};

/// Reads and writes one attribute of a receiver as text. It holds no value: one object serves every receiver.
/// Most properties are rows of a PropertyTable; derive from this class only for those defined at run time.
class Property {
public:
    /// The help text is not kept.
    Property(const String& name, const String& /*help*/, const String& defaultValue = {}, bool writeXML = true)
        : mName(name), mDefaultValue(defaultValue), mWriteXML(writeXML) {}
    Property(const Property&) = default;
    Property& operator=(const Property&) = default;
    virtual ~Property() = default;

    const String& getName() const { return mName; }

    virtual String get(const PropertyReceiver* receiver) const = 0;
    virtual void set(PropertyReceiver* receiver, const String& value) = 0;
    /// Whether the receiver's text equals the default text.
    virtual bool isDefault(const PropertyReceiver* receiver) const;
    virtual String getDefault(const PropertyReceiver* receiver) const;
    /// Writes a layout's "Property" element, unless this property is not written to XML.
    virtual void writeXMLToStream(const PropertyReceiver* receiver, XMLSerializer& xml) const;

private:
    String mName;
    String mDefaultValue;
    bool mWriteXML;
};

}  // namespace Gui
