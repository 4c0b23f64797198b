#include "gui/looks/LookSupport.h"

#include "gui/core/support/Exceptions.h"
#include "gui/core/window/Window.h"
#include "gui/core/window/WindowManager.h"
#include "gui/core/xml/XMLSerializer.h"
#include "gui/looks/PropertyDefinition.h"

namespace Gui {

NestingGuard::NestingGuard(const char* what, const Window& window) {
    if (sDepth == kMaxDepth) {
        throw InvalidRequestException(String(what) + " of the window '" + window.getName() + "' refers to itself.");
    }
    ++sDepth;
}

Window& componentOf(const Window& window, const String& suffix) {
    if (suffix.empty()) return const_cast<Window&>(window);
    return *WindowManager::getSingleton().getWindow(window.getName() + suffix);
}

const PropertyInitialiser* findLastInitialiser(const std::vector<PropertyInitialiser>& list, const String& property) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->getTargetPropertyName() == property) return &*it;
    }
    return nullptr;
}

void writeOptionalAttribute(XMLSerializer& xml, const char* name, const String& value) {
    if (!value.empty()) xml.attribute(name, value);
}

bool writePropertyElement(XMLSerializer& xml, const char* element, const String& property) {
    if (!property.empty()) xml.openTag(element).attribute("name", property).closeTag();
    return !property.empty();
}

void writeTypeElement(XMLSerializer& xml, const char* element, const String& type) {
    xml.openTag(element).attribute("type", type).closeTag();
}

}  // namespace Gui
