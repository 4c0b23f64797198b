#pragma once

#include <memory>
#include <vector>

#include "gui/core/events/EventSet.h"

namespace Gui {

/// What to do with a new resource whose name is taken.
enum XMLResourceExistsAction : int {
    XREA_RETURN,   ///< Delete it and answer the registered one.
    XREA_REPLACE,  ///< Destroy the registered one.
    XREA_THROW,    ///< Delete it and throw AlreadyExistsException.
};

class ResourceEventArgs : public EventArgs {
public:
    ResourceEventArgs(const String& type, const String& name) : resourceType(type), resourceName(name) {}

    String resourceType;
    String resourceName;
};

/// The events of a resource manager, all with ResourceEventArgs, and whatever else does not depend on its type.
class ResourceEventSet : public EventSet {
public:
    static const String EventNamespace;
    static const String EventResourceCreated, EventResourceDestroyed, EventResourceReplaced;

    const String& getResourceType() const { return mResourceType; }

protected:
    explicit ResourceEventSet(const String& resourceType) : mResourceType(resourceType) {}

    void fireResourceEvent(const String& event, const String& name);
    /// A subscriber's failure is only logged: destructors destroy resources too, and must not throw.
    void fireDestroyedEvent(const String& name);
    /// Makes it an error for a script to use the object from now on.
    void withdraw(const void* object) const;
    [[noreturn]] void throwUnknown(const String& name) const;
    /// For a name that is taken: true to replace, false to keep; throws for any other action.
    bool shouldReplace(const String& name, XMLResourceExistsAction action) const;

private:
    String mResourceType;
};

/// The names of the files in a resource group that match a shell pattern, from the System's provider.
std::vector<String> listResourceFiles(const String& pattern, const String& resourceGroup);

/// Owns the resources of one kind T under the names that their files give them. Main thread only.
/// `Handler(filename, resourceGroup)` parses a file; see XMLResourceHandler for the rest of it.
template <class T, class Handler>
class NamedXMLResourceManager : public ResourceEventSet {
public:
    using Iterator = NameIterator<std::unique_ptr<T>>;

    ~NamedXMLResourceManager() override { destroyAll(); }

    /// Throws InvalidRequestException when the file yields no object.
    T& create(const String& filename, const String& resourceGroup = {}, XMLResourceExistsAction action = XREA_RETURN) {
        Handler handler(filename, resourceGroup);
        const String name = handler.getObjectName();
        return doExistingObjectAction(name, handler.getObject(), action);
    }

    /// Stops at the first file that throws.
    void createAll(const String& pattern, const String& resourceGroup) {
        for (const String& filename : listResourceFiles(pattern, resourceGroup)) create(filename, resourceGroup);
    }

    /// Registers a new object, or deals with the clash as `action` says.
    T& doExistingObjectAction(String name, std::unique_ptr<T> object, XMLResourceExistsAction action) {
        const bool taken = isDefined(name);
        if (taken && !shouldReplace(name, action)) return get(name);
        destroy(name);
        const auto [entry, added] = mObjects.try_emplace(name, std::move(object));
        if (!added) return *entry->second;  // a subscriber has filled the gap
        doPostObjectAdditionAction(*entry->second);
        fireResourceEvent(taken ? EventResourceReplaced : EventResourceCreated, name);
        return get(name);  // a subscriber may have destroyed it
    }

    /// Ignore what is not registered.
    void destroy(const String& name) {
        const T* object = find(name);
        if (!object) return;
        requireDestroyable(*object);
        auto entry = mObjects.extract(name);
        withdraw(object);  // first, as its destructor may fire events
        entry.mapped().reset();
        fireDestroyedEvent(entry.key());
    }
    void destroy(const T& object) {
        for (const auto& [name, held] : mObjects) {
            if (held.get() == &object) return destroy(name);
        }
    }
    void destroyAll() {
        while (!mObjects.empty()) destroy(mObjects.begin()->first);
    }

    bool isDefined(const String& name) const { return mObjects.contains(name); }
    /// Null when absent.
    T* find(const String& name) const {
        const auto found = mObjects.find(name);
        return found == mObjects.end() ? nullptr : found->second.get();
    }
    /// Throws UnknownObjectException when absent.
    T& get(const String& name) const {
        T* object = find(name);
        if (!object) throwUnknown(name);
        return *object;
    }
    Iterator getIterator() const { return Iterator(mObjects); }

protected:
    using ResourceEventSet::ResourceEventSet;

    /// Runs once an object is registered, before the event.
    virtual void doPostObjectAdditionAction(T&) {}
    /// Throws when the object must not be destroyed just now.
    virtual void requireDestroyable(const T&) const {}

private:
    NameMap<std::unique_ptr<T>> mObjects;
};

}  // namespace Gui
