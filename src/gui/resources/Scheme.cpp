#include "gui/resources/Scheme.h"

#include <algorithm>
#include <functional>

#include "gui/core/factories/WindowFactoryManager.h"
#include "gui/core/factories/WindowRendererManager.h"
#include "gui/core/modules/FactoryModule.h"
#include "gui/looks/WidgetLookManager.h"
#include "gui/renderers/SkinWRModule.h"
#include "gui/resources/ImagesetManager.h"
#include "gui/text/FontManager.h"

namespace Gui {
namespace {

template <class Range, class Test>
bool allOf(const Range& range, Test test) {
    return std::all_of(range.begin(), range.end(), test);
}

class BusyScope {
public:
    explicit BusyScope(int& depth) : mDepth(++depth) {}
    ~BusyScope() { --mDepth; }

private:
    int& mDepth;
};

WindowFactoryManager& windowTypes() {
    return WindowFactoryManager::getSingleton();
}

}  // namespace

String Scheme::d_defaultResourceGroup;

void Scheme::loadResources() {
    const BusyScope busy(mBusyDepth);
    loadXMLResources<Imageset_xmlHandler>(ImagesetManager::getSingleton(), mImagesets);
    loadImageFileImagesets();
    loadXMLResources<Font_xmlHandler>(FontManager::getSingleton(), mFonts);
    for (const LoadableUIElement& file : mLookNFeels) {
        WidgetLookManager::getSingleton().parseLookNFeelSpecification(file.filename, file.resourceGroup);
    }
    loadWindowRendererFactories();
    loadWindowFactories();
    loadFactoryAliases();
    loadSkinMappings();
}

void Scheme::unloadResources() {
    const BusyScope busy(mBusyDepth);
    unloadElements<FontManager>(mFonts);
    unloadElements<ImagesetManager>(mImagesets);
    unloadElements<ImagesetManager>(mImageFileImagesets);
    unregisterFactories<WindowFactoryManager>(mWidgetModules);
    unregisterFactories<WindowRendererManager>(mRendererModules);
    unloadFactoryAliases();
    unloadSkinMappings();
}

bool Scheme::resourcesLoaded() const {
    return areXMLImagesetsLoaded() && areImageFileImagesetsLoaded() && areFontsLoaded() &&
           areWindowRendererFactoriesLoaded() && areWindowFactoriesLoaded() && areFactoryAliasesLoaded() &&
           areSkinMappingsLoaded();
}

// Imagesets and fonts

template <class Handler, class Manager>
void Scheme::loadXMLResources(Manager& manager, Elements& elements) {
    for (LoadableUIElement& element : elements) {
        if (!element.name.empty() && manager.isDefined(element.name)) continue;
        Handler handler(element.filename, element.resourceGroup);
        const String name = handler.getObjectName();
        if (element.name.empty()) element.name = name;
        if (element.name != name) {
            throw InvalidRequestException("Scheme::loadResources: The " + manager.getResourceType() +
                                          " created by file '" + element.filename + "' is named '" + name + "', not '" +
                                          element.name + "' as required by Scheme '" + mName + "'.");
        }
        element.loadedHere = !manager.isDefined(name);
        manager.doExistingObjectAction(name, handler.getObject(), XREA_RETURN);
    }
}

void Scheme::loadImageFileImagesets() {
    ImagesetManager& imagesets = ImagesetManager::getSingleton();
    for (LoadableUIElement& element : mImageFileImagesets) {
        if (element.name.empty()) element.name = element.filename;
        if (imagesets.isDefined(element.name)) continue;
        element.loadedHere = true;
        imagesets.createFromImageFile(element.name, element.filename, element.resourceGroup);
    }
}

template <class Manager>
void Scheme::unloadElements(Elements& elements) {
    for (LoadableUIElement& element : elements) {
        if (std::exchange(element.loadedHere, false)) Manager::getSingleton().destroy(element.name);
    }
}

template <class Manager>
bool Scheme::areDefined(const Elements& elements) {
    return allOf(elements, [](const LoadableUIElement& element) {
        return !element.name.empty() && Manager::getSingleton().isDefined(element.name);
    });
}

bool Scheme::areXMLImagesetsLoaded() const {
    return areDefined<ImagesetManager>(mImagesets);
}

bool Scheme::areImageFileImagesetsLoaded() const {
    return areDefined<ImagesetManager>(mImageFileImagesets);
}

bool Scheme::areFontsLoaded() const {
    return areDefined<FontManager>(mFonts);
}

// Factories

void Scheme::loadWindowRendererFactories() {
    const WindowRendererModule& module = *getWindowRendererModule();
    for (Module& entry : mRendererModules) {
        std::vector<String> types = entry.factories;
        if (types.empty()) {
            for (const auto& registerer : module.getRegisterers()) types.push_back(registerer->getTypeName());
        }
        for (const String& type : types) {
            const bool wasPresent = WindowRendererManager::getSingleton().isFactoryPresent(type);
            module.registerFactory(type);
            if (!wasPresent) entry.registeredHere.push_back(type);
        }
    }
}

void Scheme::loadWindowFactories() {
    for (Module& entry : mWidgetModules) {
        const FactoryModule module(entry.name);
        if (entry.factories.empty()) module.registerAllFactories();
        for (const String& type : entry.factories) {
            if (windowTypes().isFactoryPresent(type)) continue;
            module.registerFactory(type);
            if (windowTypes().isFactoryPresent(type)) entry.registeredHere.push_back(type);
        }
    }
}

template <class Manager>
void Scheme::unregisterFactories(std::vector<Module>& modules) {
    for (Module& entry : modules) {
        for (const String& type : std::exchange(entry.registeredHere, {})) Manager::getSingleton().removeFactory(type);
    }
}

template <class Manager>
bool Scheme::areRegistered(const std::vector<Module>& modules) {
    return allOf(modules, [](const Module& entry) {
        return allOf(entry.factories,
                     [](const String& type) { return Manager::getSingleton().isFactoryPresent(type); });
    });
}

bool Scheme::areWindowFactoriesLoaded() const {
    return areRegistered<WindowFactoryManager>(mWidgetModules);
}

bool Scheme::areWindowRendererFactoriesLoaded() const {
    return areRegistered<WindowRendererManager>(mRendererModules);
}

// Aliases and mappings

bool Scheme::AliasMapping::isInForce() const {
    const auto& aliases = windowTypes().getAliases();
    const auto found = aliases.find(aliasName);
    return found != aliases.end() && found->second.getActiveTarget() == targetName;
}

void Scheme::loadFactoryAliases() {
    for (AliasMapping& alias : mAliases) {
        if (alias.isInForce()) continue;
        // Loading again after another target has been stacked on ours: ours moves back to the top.
        if (std::exchange(alias.loadedHere, false)) {
            windowTypes().removeWindowTypeAlias(alias.aliasName, alias.targetName);
        }
        windowTypes().addWindowTypeAlias(alias.aliasName, alias.targetName);
        alias.loadedHere = true;
    }
}

void Scheme::unloadFactoryAliases() {
    for (AliasMapping& alias : mAliases) {
        if (std::exchange(alias.loadedHere, false)) {
            windowTypes().removeWindowTypeAlias(alias.aliasName, alias.targetName);
        }
    }
}

bool Scheme::areFactoryAliasesLoaded() const {
    return allOf(mAliases, std::mem_fn(&AliasMapping::isInForce));
}

bool Scheme::SkinMapping::isInForce() const {
    const auto& mappings = windowTypes().getSkinMappings();
    const auto found = mappings.find(windowName);
    return found != mappings.end() && found->second.baseType == targetName && found->second.lookName == lookName &&
           found->second.rendererType == rendererName;
}

void Scheme::loadSkinMappings() {
    for (SkinMapping& mapping : mSkinMappings) {
        if (mapping.isInForce()) continue;
        windowTypes().addSkinWindowMapping(mapping.windowName, mapping.targetName, mapping.lookName,
                                           mapping.rendererName);
        mapping.loadedHere = true;
    }
}

void Scheme::unloadSkinMappings() {
    for (SkinMapping& mapping : mSkinMappings) {
        if (std::exchange(mapping.loadedHere, false) && mapping.isInForce()) {
            windowTypes().removeSkinWindowMapping(mapping.windowName);
        }
    }
}

bool Scheme::areSkinMappingsLoaded() const {
    return allOf(mSkinMappings, std::mem_fn(&SkinMapping::isInForce));
}

}  // namespace Gui
