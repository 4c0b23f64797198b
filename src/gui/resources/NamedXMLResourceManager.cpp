/*
 * Holds the parts of the resource managers that do not depend on the resource type, so the
 * template need not repeat them for each kind. The template asks shouldReplace about a name clash,
 * calls withdraw before it deletes an object, and reports each change through the events.
 */
#include "gui/resources/NamedXMLResourceManager.h"

#include "gui/core/modules/ScriptModule.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/system/System.h"
#include "gui/resources/ResourceProvider.h"

namespace Gui {

// The managers share these names; a subscriber tells them apart by the resourceType in the
// arguments.
const String ResourceEventSet::EventNamespace("ResourceManager");
const String ResourceEventSet::EventResourceCreated("ResourceCreated");
const String ResourceEventSet::EventResourceDestroyed("ResourceDestroyed");
const String ResourceEventSet::EventResourceReplaced("ResourceReplaced");

void ResourceEventSet::fireResourceEvent(const String& event, const String& name) {
    ResourceEventArgs args(mResourceType, name);
    fireEvent(event, args, EventNamespace);
}

void ResourceEventSet::fireDestroyedEvent(const String& name) {
    try {
        fireResourceEvent(EventResourceDestroyed, name);
    } catch (const Exception&) {
        // It has logged itself.
    }
}

void ResourceEventSet::withdraw(const void* object) const {
    // The object arrives as a bare address, so the type name goes along with it.
    withdrawFromScripts(object, mResourceType.c_str());
}

void ResourceEventSet::throwUnknown(const String& name) const {
    throw UnknownObjectException("NamedXMLResourceManager::get: No object of type '" + mResourceType + "' named '" +
                                 name + "' is present in the collection.");
}

bool ResourceEventSet::shouldReplace(const String& name, XMLResourceExistsAction action) const {
    switch (action) {
        case XREA_RETURN: return false;
        case XREA_REPLACE: return true;
        case XREA_THROW:
            throw AlreadyExistsException("NamedXMLResourceManager::checkExistingObjectAction: an object of type '" +
                                         mResourceType + "' named '" + name + "' already exists in the collection.");
    }
    // Reached only by a number that is no enumerator. The switch has no default, which lets a
    // compiler warn when a new action is not handled.
    throw InvalidRequestException(
        "NamedXMLResourceManager::checkExistingObjectAction: Invalid Gui::XMLResourceExistsAction was specified.");
}

std::vector<String> listResourceFiles(const String& pattern, const String& resourceGroup) {
    // The list is complete before createAll loads the first file, so files that appear during
    // loading are not picked up.
    std::vector<String> names;
    System::getSingleton().getResourceProvider()->getResourceGroupFileNames(names, pattern, resourceGroup);
    return names;
}

}  // namespace Gui
