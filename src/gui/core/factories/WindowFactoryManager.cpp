/*
 * Finds the factory that makes windows of a given type name. A name may be an alias, a skin
 * mapping onto a base type, or the type of a registered factory, and lookups alternate between
 * aliases and mappings until they reach a name with a factory or without a further mapping.
 * Additions of aliases and mappings are made first, tested by walking the chain, and undone if it
 * does not end. The factory table holds plain pointers; those that the process owns are deleted
 * through OwnedFactories on removal.
 */
#include "gui/core/factories/WindowFactoryManager.h"

#include <algorithm>

#include "gui/core/factories/OwnedFactories.h"
#include "gui/core/support/Exceptions.h"

namespace Gui {
namespace {

using Owned = OwnedFactories<WindowFactoryManager, WindowFactory>;

// Replaces the part before the slash when resolveType cannot find the requested type.
constexpr const char* kFallbackLook = "DefaultLook";

void LogUnregistered(const String& type) {
    logError("not fix WindowFactory object type:" + type + "is not registered with the system");
}

String Unregistered(const char* prefix, const String& type) {
    return String(prefix) + " WindowFactoryManager::getFactory - A WindowFactory object, an alias, or mapping for '" +
           type + "' Window objects is not registered with the system.";
}

String Circular(const char* operation, const String& type) {
    return String("WindowFactoryManager::") + operation + " - The window type '" + type + "' would stand for itself.";
}

}  // namespace

WindowFactoryManager::WindowFactoryManager() {
    logMessage("Gui::WindowFactoryManager singleton created");
    // Calls addFactory on this object for factories that were made before any manager existed.
    Owned::registerWith(*this, "---- Adding pre-registered WindowFactory objects ----");
}

WindowFactoryManager::~WindowFactoryManager() {
    logMessage("Gui::WindowFactoryManager singleton destroyed");
}

// ---- Factories ----

void WindowFactoryManager::addOwnedFactory(std::unique_ptr<WindowFactory> factory) {
    // Without a manager the factory is just kept, and the next one to be constructed registers it.
    Owned::add(std::move(factory));
}

void WindowFactoryManager::addFactory(WindowFactory* factory) {
    if (!factory) {
        throw NullObjectException("WindowFactoryManager::addFactory - The provided WindowFactory pointer was invalid.");
    }
    // try_emplace leaves the table unchanged when the type is taken, so the earlier factory stays
    // registered.
    if (!mFactories.try_emplace(factory->getTypeName(), factory).second) {
        throw AlreadyExistsException("WindowFactoryManager::addFactory - A WindowFactory for type '" +
                                     factory->getTypeName() + "' is already registered.");
    }
}

void WindowFactoryManager::removeFactory(const String& type) {
    // The entry leaves the table before its factory is deleted. The type may refer to a string
    // inside that factory or to the table's key, so it must not be read after the release. A
    // factory that OwnedFactories does not hold is left to its owner.
    if (const auto removed = mFactories.extract(type)) Owned::release(removed.mapped());
}

void WindowFactoryManager::removeFactory(WindowFactory* factory) {
    if (factory) removeFactory(factory->getTypeName());
}

void WindowFactoryManager::removeAllFactories() {
    while (!mFactories.empty()) removeFactory(mFactories.begin()->first);
}

bool WindowFactoryManager::isFactoryPresent(const String& type) const {
    const String* target = followAliases(type);
    // A mapping counts as present even if its base type has no factory; an alias circle counts as
    // absent.
    return target && (mFactories.contains(*target) || mMappings.contains(*target));
}

WindowFactory* WindowFactoryManager::findFactory(const String& type) const {
    const String* base = followMappings(type);
    if (!base) return nullptr;
    // followMappings has already resolved the aliases of the name it returns, so this cannot be
    // null.
    const auto found = mFactories.find(*followAliases(*base));
    return found == mFactories.end() ? nullptr : found->second;
}

String WindowFactoryManager::resolveType(const String& type) const {
    if (findFactory(type)) return type;

    const String* base = followMappings(type);
    // A circle has no base to report, so the requested name is used instead.
    const String& missing = base ? *base : type;
    LogUnregistered(missing);
    const auto slash = missing.find(u'/');
    if (slash == String::npos) throw UnknownObjectException(Unregistered("old", missing));

    // Keeps the slash and what follows: "OldLook/Button" becomes "DefaultLook/Button".
    String fallback = kFallbackLook + missing.substr(slash);
    if (findFactory(fallback)) return fallback;
    LogUnregistered(fallback);
    throw UnknownObjectException(Unregistered(" new", missing));
}

// Adding refuses circles, but removing a factory or an alias target can still uncover one. A chain that takes more
// steps than its table has entries is a circle.

const String* WindowFactoryManager::followAliases(const String& type) const {
    // The result points either at the argument or into the alias table, so it is valid only while
    // the argument lives and that entry is unchanged.
    const String* name = &type;
    // Two chained aliases need three lookups, the last of which finds no entry; hence the <=.
    for (size_t steps = 0; steps <= mAliases.size(); ++steps) {
        const auto alias = mAliases.find(*name);
        if (alias == mAliases.end()) return name;
        name = &alias->second.getActiveTarget();
    }
    return nullptr;
}

const String* WindowFactoryManager::followMappings(const String& type) const {
    const String* name = &type;
    for (size_t steps = 0; steps <= mMappings.size(); ++steps) {
        const String* target = followAliases(*name);
        if (!target) return nullptr;
        const auto mapping = mMappings.find(*target);
        // A factory takes precedence over a mapping of the same name and ends the chain. The name
        // is returned as it stood before its aliases were followed.
        if (mapping == mMappings.end() || mFactories.contains(*target)) return name;
        // The base type may itself be an alias or mapped, which the next round resolves.
        name = &mapping->second.baseType;
    }
    return nullptr;
}

// ---- Aliases ----

void WindowFactoryManager::addWindowTypeAlias(const String& alias, const String& targetType) {
    std::vector<String>& targets = mAliases[alias].mTargets;
    targets.push_back(targetType);
    // Walks mappings as well as aliases, since a circle can run through both tables. With A
    // standing for B, adding B for A finds no end and is refused.
    if (followMappings(alias)) return;

    targets.pop_back();
    // An entry without targets must not remain, because followAliases asks every entry it meets
    // for its active target.
    if (targets.empty()) mAliases.erase(alias);
    throw InvalidRequestException(Circular("addWindowTypeAlias", alias));
}

void WindowFactoryManager::removeWindowTypeAlias(const String& alias, const String& targetType) {
    const auto found = mAliases.find(alias);
    if (found == mAliases.end()) return;
    std::vector<String>& targets = found->second.mTargets;
    // Removes one occurrence, so a target that was added twice stays once.
    if (const auto target = std::find(targets.begin(), targets.end(), targetType); target != targets.end()) {
        targets.erase(target);
    }
    if (targets.empty()) mAliases.erase(found);
}

String WindowFactoryManager::getDereferencedAliasType(const String& type) const {
    const String* target = followAliases(type);
    // For a circle the type comes back as it was given.
    return target ? *target : type;
}

// ---- Skin mappings ----

void WindowFactoryManager::addSkinWindowMapping(const String& newType, const String& targetType, const String& lookName,
                                                const String& renderer) {
    SkinWindowMapping mapping{newType, lookName, targetType, renderer};
    // Set aside so that a refused mapping can be replaced by the earlier one.
    auto previous = mMappings.extract(newType);
    const auto added = mMappings.emplace(newType, std::move(mapping)).first;
    if (followMappings(newType)) return;

    // The new entry has to go first, or its key would block the reinsertion. If there was no
    // earlier mapping, the handle is empty and inserting it does nothing.
    mMappings.erase(added);
    mMappings.insert(std::move(previous));
    throw InvalidRequestException(Circular("addSkinWindowMapping", newType));
}

const WindowFactoryManager::SkinWindowMapping* WindowFactoryManager::findMapping(const String& type) const {
    // Follows aliases but not base types, so the caller gets the mapping of the type itself, not
    // one further down the chain.
    const String* target = followAliases(type);
    const auto found = target ? mMappings.find(*target) : mMappings.end();
    return found == mMappings.end() ? nullptr : &found->second;
}

const WindowFactoryManager::SkinWindowMapping& WindowFactoryManager::requireMapping(const String& type,
                                                                                    const char* operation) const {
    // The reference points into the table and lasts until that mapping is replaced or erased.
    if (const SkinWindowMapping* mapping = findMapping(type)) return *mapping;
    throw InvalidRequestException(String("WindowFactoryManager::") + operation + " - Window factory type '" + type +
                                  "' is not a skin mapped type (or an alias for one).");
}

const String& WindowFactoryManager::getMappedLookForType(const String& type) const {
    return requireMapping(type, "getMappedLookForType").lookName;
}

const String& WindowFactoryManager::getMappedRendererForType(const String& type) const {
    return requireMapping(type, "getMappedLookForType").rendererType;
}

const WindowFactoryManager::SkinWindowMapping& WindowFactoryManager::getSkinMappingForType(const String& type) const {
    return requireMapping(type, "getSkinMappingForType");
}

}  // namespace Gui
