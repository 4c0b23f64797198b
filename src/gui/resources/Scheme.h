#pragma once

#include <vector>

#include "gui/core/text/String.h"

namespace Gui {

/// The unit in which a skin is loaded: its imagesets, fonts and looks, and the window types that use them.
///
/// What is already there when a scheme loads is used as it is and stays when the scheme goes: a scheme releases
/// only what it has loaded itself. Owned by the SchemeManager; main thread only.
class Scheme {
public:
    explicit Scheme(const String& name) : mName(name) {}
    Scheme(const Scheme&) = delete;
    Scheme& operator=(const Scheme&) = delete;
    ~Scheme() { unloadResources(); }

    const String& getName() const { return mName; }

    /// Loads whatever is missing. Throws InvalidRequestException when a file's resource does not have the name that
    /// the scheme asks for, and passes on the managers' exceptions; what was loaded until then stays.
    void loadResources();
    /// Looks are never unloaded.
    void unloadResources();
    /// Whether all that the scheme names is present, whoever loaded it.
    bool resourcesLoaded() const;

    /// Whether it is in the middle of loading or unloading, as the subscribers of the managers' events find it.
    bool isBusy() const { return mBusyDepth != 0; }

    bool areXMLImagesetsLoaded() const;
    bool areImageFileImagesetsLoaded() const;
    bool areFontsLoaded() const;
    bool areLookNFeelsLoaded() const { return true; }
    bool areWindowRendererFactoriesLoaded() const;
    bool areWindowFactoriesLoaded() const;
    bool areFactoryAliasesLoaded() const;
    bool areSkinMappingsLoaded() const;

    /// The group of scheme files that are named without one.
    static const String& getDefaultResourceGroup() { return d_defaultResourceGroup; }
    static void setDefaultResourceGroup(const String& group) { d_defaultResourceGroup = group; }

private:
    friend class Scheme_xmlHandler;

    struct LoadableUIElement {
        String name;  ///< when empty, loading fills it in
        String filename;
        String resourceGroup;
        bool loadedHere = false;
    };
    /// A set of window or window renderer factories.
    struct Module {
        String name;
        std::vector<String> factories = {};  ///< none: all that the module has
        std::vector<String> registeredHere = {};
    };
    struct AliasMapping {
        String aliasName;
        String targetName;
        bool loadedHere = false;

        bool isInForce() const;
    };
    struct SkinMapping {
        String windowName;
        String targetName;
        String rendererName;
        String lookName;
        bool loadedHere = false;

        bool isInForce() const;
    };
    using Elements = std::vector<LoadableUIElement>;

    template <class Handler, class Manager>
    void loadXMLResources(Manager& manager, Elements& elements);
    template <class Manager>
    static void unloadElements(Elements& elements);
    template <class Manager>
    static bool areDefined(const Elements& elements);
    template <class Manager>
    static void unregisterFactories(std::vector<Module>& modules);
    template <class Manager>
    static bool areRegistered(const std::vector<Module>& modules);

    void loadImageFileImagesets();
    void loadWindowRendererFactories();
    void loadWindowFactories();
    void loadFactoryAliases();
    void loadSkinMappings();
    void unloadFactoryAliases();
    void unloadSkinMappings();

    static String d_defaultResourceGroup;

    String mName;
    int mBusyDepth = 0;
    Elements mImagesets;
    Elements mImageFileImagesets;
    Elements mFonts;
    Elements mLookNFeels;
    std::vector<Module> mWidgetModules;
    std::vector<Module> mRendererModules;
    std::vector<AliasMapping> mAliases;
    std::vector<SkinMapping> mSkinMappings;
};

}  // namespace Gui
