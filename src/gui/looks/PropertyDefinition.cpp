#include "gui/looks/PropertyDefinition.h"

#include "gui/core/support/Exceptions.h"
#include "gui/core/window/Window.h"
#include "gui/core/xml/XMLSerializer.h"
#include "gui/looks/LookSupport.h"

namespace Gui {
namespace {

constexpr const char* kLink = "PropertyLinkDefinition - A property link";

Window& windowOf(const PropertyReceiver* receiver) {
    const auto* window = dynamic_cast<const Window*>(receiver);
    if (!window) throw InvalidRequestException("PropertyDefinition - Only windows have the properties of a look.");
    return const_cast<Window&>(*window);
}

}  // namespace

// ---- PropertyDefinitionBase ----

PropertyDefinitionBase::PropertyDefinitionBase(const String& name, const String& initialValue, bool redrawOnWrite,
                                               bool layoutOnWrite)
    : Property(name, {}, initialValue), mRedrawOnWrite(redrawOnWrite), mLayoutOnWrite(layoutOnWrite) {}

void PropertyDefinitionBase::set(PropertyReceiver* receiver, const String&) {
    if (mLayoutOnWrite) windowOf(receiver).performChildWindowLayout();
    if (mRedrawOnWrite) windowOf(receiver).invalidate();
}

void PropertyDefinitionBase::writeXMLToStream(XMLSerializer& xml) const {
    writeXMLElementType(xml);
    writeXMLAttributes(xml);
    xml.closeTag();
}

void PropertyDefinitionBase::writeXMLAttributes(XMLSerializer& xml) const {
    xml.attribute("name", getName());
    writeOptionalAttribute(xml, "initialValue", getDefault(nullptr));
    if (mRedrawOnWrite) xml.attribute("redrawOnWrite", "true");
    if (mLayoutOnWrite) xml.attribute("layoutOnWrite", "true");
}

// ---- PropertyDefinition ----

PropertyDefinition::PropertyDefinition(const String& name, const String& initialValue, bool redrawOnWrite,
                                       bool layoutOnWrite)
    : PropertyDefinitionBase(name, initialValue, redrawOnWrite, layoutOnWrite),
      mUserString(name + "_skin_auto_prop__") {}

String PropertyDefinition::get(const PropertyReceiver* receiver) const {
    // The look's components are created, and may measure the window, before its defaults are written.
    const Window& window = windowOf(receiver);
    return window.isUserStringDefined(mUserString) ? window.getUserString(mUserString) : getDefault(receiver);
}

void PropertyDefinition::set(PropertyReceiver* receiver, const String& value) {
    Window& window = windowOf(receiver);
    const bool existed = window.isUserStringDefined(mUserString);
    window.setUserString(mUserString, value);
    if (existed) PropertyDefinitionBase::set(receiver, value);
}

void PropertyDefinition::writeXMLElementType(XMLSerializer& xml) const {
    xml.openTag("PropertyDefinition");
}

// ---- PropertyLinkDefinition ----

PropertyLinkDefinition::PropertyLinkDefinition(const String& name, const String& widgetSuffix,
                                               const String& targetProperty, const String& initialValue,
                                               bool redrawOnWrite, bool layoutOnWrite)
    : PropertyDefinitionBase(name, initialValue, redrawOnWrite, layoutOnWrite),
      mWidgetSuffix(widgetSuffix),
      mTargetProperty(targetProperty) {}

Window* PropertyLinkDefinition::getTargetWindow(const PropertyReceiver* receiver) const {
    return &componentOf(windowOf(receiver), mWidgetSuffix);
}

String PropertyLinkDefinition::get(const PropertyReceiver* receiver) const {
    const NestingGuard guard(kLink, windowOf(receiver));
    return getTargetWindow(receiver)->getProperty(getTargetProperty());
}

void PropertyLinkDefinition::set(PropertyReceiver* receiver, const String& value) {
    const NestingGuard guard(kLink, windowOf(receiver));
    getTargetWindow(receiver)->setProperty(getTargetProperty(), value);
    PropertyDefinitionBase::set(receiver, value);
}

void PropertyLinkDefinition::writeXMLElementType(XMLSerializer& xml) const {
    xml.openTag("PropertyLinkDefinition");
}

void PropertyLinkDefinition::writeXMLAttributes(XMLSerializer& xml) const {
    PropertyDefinitionBase::writeXMLAttributes(xml);
    writeOptionalAttribute(xml, "widget", mWidgetSuffix);
    writeOptionalAttribute(xml, "targetProperty", mTargetProperty);
}

// ---- PropertyInitialiser ----

void PropertyInitialiser::apply(PropertySet& target) const {
    try {
        target.setProperty(mProperty, mValue);
    } catch (const UnknownObjectException&) {
        // It has logged itself. One look may serve window types that lack some of its properties.
    }
}

void PropertyInitialiser::writeXMLToStream(XMLSerializer& xml) const {
    xml.openTag("Property").attribute("name", mProperty).attribute("value", mValue).closeTag();
}

}  // namespace Gui
