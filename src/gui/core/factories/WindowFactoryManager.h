#pragma once

#include <memory>
#include <vector>

#include "gui/core/factories/WindowFactory.h"
#include "gui/core/support/NameMap.h"
#include "gui/core/support/Singleton.h"

namespace Gui {

/// Turns window type names into factories. A name is a factory's own, an alias for another name, or a skin mapping: a
/// base type with a window renderer and a look. Owned by the System.
class WindowFactoryManager : public Singleton<WindowFactoryManager> {
public:
    struct SkinWindowMapping {
        String windowType;
        String lookName;
        String baseType;
        String rendererType;
    };

    /// The targets that an alias has been given; the last one counts.
    class AliasTargetStack {
    public:
        const String& getActiveTarget() const { return mTargets.back(); }
        unsigned getStackedTargetCount() const { return static_cast<unsigned>(mTargets.size()); }

    private:
        friend class WindowFactoryManager;
        std::vector<String> mTargets;
    };

    /// Registers the factories that addFactory<T> made before there was a manager.
    WindowFactoryManager();
    ~WindowFactoryManager();

    /// Registers an owned factory for the widget class T, now or when the manager is created.
    template <typename T>
    static void addFactory() {
        addOwnedFactory(std::make_unique<TplWindowFactory<T>>());
    }
    /// The caller keeps ownership. Throws NullObjectException, or AlreadyExistsException for a type that has a factory.
    void addFactory(WindowFactory* factory);
    /// Owned factories are deleted.
    void removeFactory(const String& type);
    void removeFactory(WindowFactory* factory);
    void removeAllFactories();

    /// Follows aliases and mappings. An unknown "Look/Widget" is logged and falls back to "DefaultLook/Widget"; failing
    /// that, UnknownObjectException is thrown.
    WindowFactory* getFactory(const String& type) const { return findFactory(resolveType(type)); }
    /// `type` itself when it leads to a factory, else the type that it falls back to. Logs and throws like getFactory.
    String resolveType(const String& type) const;
    /// Follows aliases and mappings, without falling back; null when they lead nowhere or in a circle.
    WindowFactory* findFactory(const String& type) const;
    /// Whether the type, after aliases, has a factory or a mapping.
    bool isFactoryPresent(const String& type) const;

    /// The target need not exist yet. Throws InvalidRequestException when it leads back to the alias.
    void addWindowTypeAlias(const String& alias, const String& targetType);
    /// The alias goes back to its previous target, or away with its last.
    void removeWindowTypeAlias(const String& alias, const String& targetType);
    String getDereferencedAliasType(const String& type) const;

    /// Replaces an earlier mapping of `newType`. Throws InvalidRequestException when the target leads back to it.
    void addSkinWindowMapping(const String& newType, const String& targetType, const String& lookName,
                              const String& renderer);
    void removeSkinWindowMapping(const String& type) { mMappings.erase(type); }
    /// These follow aliases. The last three throw InvalidRequestException for a type without a mapping.
    bool isSkinMappedType(const String& type) const { return findMapping(type) != nullptr; }
    const String& getMappedLookForType(const String& type) const;
    const String& getMappedRendererForType(const String& type) const;
    const SkinWindowMapping& getSkinMappingForType(const String& type) const;

    auto getIterator() const { return NameIterator(mFactories); }
    auto getAliasIterator() const { return NameIterator(mAliases); }
    auto getSkinMappingIterator() const { return NameIterator(mMappings); }
    const NameMap<AliasTargetStack>& getAliases() const { return mAliases; }
    const NameMap<SkinWindowMapping>& getSkinMappings() const { return mMappings; }

private:
    static void addOwnedFactory(std::unique_ptr<WindowFactory> factory);
    /// The name at the end of the chain of aliases; null when they run in a circle.
    const String* followAliases(const String& type) const;
    /// The last base type in the chain of mappings, `type` when it is not mapped; null when they run in a circle.
    const String* followMappings(const String& type) const;
    const SkinWindowMapping* findMapping(const String& type) const;
    const SkinWindowMapping& requireMapping(const String& type, const char* operation) const;

    NameMap<WindowFactory*> mFactories;
    NameMap<AliasTargetStack> mAliases;
    NameMap<SkinWindowMapping> mMappings;
};

}  // namespace Gui
