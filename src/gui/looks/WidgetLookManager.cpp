/*
 * Keeps the looks by name, fills itself from skin files and writes looks back as XML. Lookup tries
 * the exact name and then a default look with the same ending; getWidgetLook() adds logging and an
 * exception to that. Adding and erasing both go through remove(), which keeps a removed look alive
 * while an event handler is running, because code further up the stack may still be using it.
 */
#include "gui/looks/WidgetLookManager.h"

#include "gui/core/events/HandlerScope.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/support/Logger.h"
#include "gui/core/system/System.h"
#include "gui/core/window/Window.h"
#include "gui/core/window/WindowRenderer.h"
#include "gui/core/xml/XMLParser.h"
#include "gui/core/xml/XMLSerializer.h"
#include "gui/looks/Skin_xmlHandler.h"

namespace Gui {

String WidgetLookManager::d_defaultResourceGroup;

// Defined here so that the core needs to know no more of looks than WindowLook.
const WidgetLookFeel& WindowRenderer::getLookNFeel() const {
    return WidgetLookManager::getSingleton().getWidgetLook(d_window->getLookNFeel());
}

WidgetLookManager::WidgetLookManager() {
    logMessage("Gui::WidgetLookManager singleton created. ");
}

WidgetLookManager::~WidgetLookManager() {
    logMessage("Gui::WidgetLookManager singleton destroyed. ");
}

void WidgetLookManager::parseLookNFeelSpecification(const String& filename, const String& resourceGroup) {
    if (filename.empty()) {
        throw InvalidRequestException(
            "WidgetLookManager::parseLookNFeelSpecification - Filename supplied for look & feel file must be valid");
    }
    // Refers to this manager and lives on the stack, so it is gone once parsing ends, whether
    // normally or by an exception.
    Skin_xmlHandler handler(*this);
    try {
        System::getSingleton().getXMLParser()->parseXMLFile(
            handler, filename, "Skin.xsd", resourceGroup.empty() ? d_defaultResourceGroup : resourceGroup);
    } catch (...) {
        logError(
            "WidgetLookManager::parseLookNFeelSpecification - loading of look and feel data from file has failed '" +
            filename);
        throw;
    }
}

const WidgetLookFeel* WidgetLookManager::findWidgetLook(const String& name) const {
    auto found = mLooks.find(name);
    if (found != mLooks.end()) return &found->second;
    // The first slash counts. "Other/Button" falls back to "DefaultLook/Button" and "A/B/C" to
    // "DefaultLook/B/C"; a name without a slash has no fallback and gives null.
    const String::size_type slash = name.find(u'/');
    if (slash != String::npos) found = mLooks.find("DefaultLook" + name.substr(slash));
    return found != mLooks.end() ? &found->second : nullptr;
}

const WidgetLookFeel& WidgetLookManager::getWidgetLook(const String& name) const {
    const WidgetLookFeel* look = findWidgetLook(name);
    // A fallback look bears a different name from the one asked for, so it fails this test and is
    // logged at each lookup before it is returned.
    if (look && look->getName() == name) return *look;
    logError("not fix WidgetLookFeel object is not registered with the system type:" + name);
    if (look) return *look;
    // True when a default look was tried as well and was missing too; it selects the wording of
    // the exception.
    const bool hadFallback = name.find(u'/') != String::npos;
    throw UnknownObjectException(
        String(hadFallback ? " new WidgetLookManager::getWidgetLook" : "old WidgetLookManager::getFactory") +
        " - A WidgetLookFeel object, an alias, or mapping for '" + name +
        "' Window objects is not registered with the system.");
}

bool WidgetLookManager::remove(const String& name) {
    auto removed = mLooks.extract(name);
    if (!removed) return false;
    // Moving the extracted node into mRetired keeps the look from being destroyed on return, so
    // references taken earlier in the handler stay valid. Outside a handler the look dies here.
    if (HandlerScope::isOpen()) mRetired.push_back(std::move(removed));
    return true;
}

void WidgetLookManager::addWidgetLook(WidgetLookFeel look) {
    // A copy, because getName() refers into the look, which is moved from below.
    const String name = look.getName();
    // The old entry has to go first, since emplace() leaves an existing key as it is. Assigning
    // over it instead would change a look that a running handler may be using.
    if (remove(name)) {
        logMessage(
            "WidgetLookManager::addWidgetLook - Widget look and feel already exists.  Replacing previous definition. "
            "'" +
            name);
    }
    mLooks.emplace(name, std::move(look));
}

void WidgetLookManager::eraseWidgetLook(const String& name) {
    if (!remove(name)) logMessage("WidgetLookManager::eraseWidgetLook - Widget look and feel did not exist '" + name);
}

void WidgetLookManager::writeWidgetLookToStream(const String& name, std::ostream& out) const {
    XMLSerializer xml(out);
    xml.openTag("Skin");
    try {
        // The lookup throws before anything of the look is written, so an unknown name leaves an
        // empty but closed Skin element. A name that falls back writes the default look under its
        // own name.
        getWidgetLook(name).writeXMLToStream(xml);
    } catch (const UnknownObjectException&) {
        logError("WidgetLookManager::writeWidgetLookToStream - Failed to write widget look XML data to stream.");
    }
    xml.closeTag();
}

void WidgetLookManager::writeWidgetLookSeriesToStream(const String& prefix, std::ostream& out) const {
    XMLSerializer xml(out);
    xml.openTag("Skin");
    for (const auto& [name, look] : mLooks) {
        // An empty prefix matches every look; a prefix that matches none leaves an empty Skin
        // element.
        if (name.view().starts_with(prefix.view())) look.writeXMLToStream(xml);
    }
    xml.closeTag();
}

}  // namespace Gui
