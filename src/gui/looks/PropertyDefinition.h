#pragma once

#include "gui/core/properties/Property.h"

namespace Gui {

class PropertySet;
class Window;

/// A property that a look gives its windows. The receiver must be a Window.
class PropertyDefinitionBase : public Property {
public:
    /// Lays the window's children out and has it redrawn, as the flags say. Stores nothing.
    void set(PropertyReceiver* receiver, const String& value) override;

    using Property::writeXMLToStream;
    /// Writes the definition itself, for a look file.
    void writeXMLToStream(XMLSerializer& xml) const;

protected:
    PropertyDefinitionBase(const String& name, const String& initialValue, bool redrawOnWrite, bool layoutOnWrite);

    virtual void writeXMLElementType(XMLSerializer& xml) const = 0;
    virtual void writeXMLAttributes(XMLSerializer& xml) const;

private:
    bool mRedrawOnWrite;
    bool mLayoutOnWrite;
};

/// A value kept in a user string of the window. The write that creates the string neither lays out nor redraws.
class PropertyDefinition : public PropertyDefinitionBase {
public:
    PropertyDefinition(const String& name, const String& initialValue, bool redrawOnWrite, bool layoutOnWrite);

    String get(const PropertyReceiver* receiver) const override;
    void set(PropertyReceiver* receiver, const String& value) override;

private:
    void writeXMLElementType(XMLSerializer& xml) const override;

    String mUserString;
};

/// Stands for a property of one of the window's components. A link that leads back to itself throws
/// InvalidRequestException.
class PropertyLinkDefinition : public PropertyDefinitionBase {
public:
    /// An empty suffix means the window itself, an empty target property the link's own name.
    PropertyLinkDefinition(const String& name, const String& widgetSuffix, const String& targetProperty,
                           const String& initialValue, bool redrawOnWrite, bool layoutOnWrite);

    String get(const PropertyReceiver* receiver) const override;
    void set(PropertyReceiver* receiver, const String& value) override;
    /// Throws UnknownObjectException when there is no such window.
    Window* getTargetWindow(const PropertyReceiver* receiver) const;

private:
    const String& getTargetProperty() const { return mTargetProperty.empty() ? getName() : mTargetProperty; }
    void writeXMLElementType(XMLSerializer& xml) const override;
    void writeXMLAttributes(XMLSerializer& xml) const override;

    String mWidgetSuffix;
    String mTargetProperty;
};

/// A value that a look sets when it is assigned.
class PropertyInitialiser {
public:
    PropertyInitialiser(const String& property, const String& value) : mProperty(property), mValue(value) {}

    /// A property that the target does not have is passed over.
    void apply(PropertySet& target) const;
    const String& getTargetPropertyName() const { return mProperty; }
    const String& getInitialiserValue() const { return mValue; }

    void writeXMLToStream(XMLSerializer& xml) const;

private:
    String mProperty;
    String mValue;
};

}  // namespace Gui
