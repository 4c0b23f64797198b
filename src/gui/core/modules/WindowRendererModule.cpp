/*
 * Lets a module put its renderer factories into the WindowRendererManager and take them out again.
 * Calls by type search the list of registerers, and the registerer found does the work through the
 * manager singleton, which must exist by then.
 */
#include "gui/core/modules/WindowRendererModule.h"

#include "gui/core/support/Exceptions.h"

namespace Gui {

void WRFactoryRegisterer::registerFactory() const {
    // Without this test, a type registered twice would reach the manager with a name in use.
    if (!WindowRendererManager::getSingleton().isFactoryPresent(mType)) doFactoryAdd();
}

void WRFactoryRegisterer::unregisterFactory() const {
    WindowRendererManager::getSingleton().removeFactory(mType);
}

const WRFactoryRegisterer* WindowRendererModule::findRegisterer(const String& type) const {
    for (const auto& registerer : mRegisterers) {
        if (registerer->getTypeName() == type) return registerer.get();
    }
    return nullptr;
}

void WindowRendererModule::registerFactory(const String& type) const {
    const WRFactoryRegisterer* registerer = findRegisterer(type);
    if (!registerer) throw UnknownObjectException("No factory for WindowRenderere type '" + type + "' in this module.");
    registerer->registerFactory();
}

void WindowRendererModule::unregisterFactory(const String& type) const {
    // An unknown type is ignored here, whereas registerFactory throws.
    if (const WRFactoryRegisterer* registerer = findRegisterer(type)) registerer->unregisterFactory();
}

unsigned WindowRendererModule::registerAllFactories() const {
    for (const auto& registerer : mRegisterers) registerer->registerFactory();
    // Types that were registered before count too: a module of five types answers 5 even when two
    // were already present.
    return static_cast<unsigned>(mRegisterers.size());
}

unsigned WindowRendererModule::unregisterAllFactories() const {
    for (const auto& registerer : mRegisterers) registerer->unregisterFactory();
    return static_cast<unsigned>(mRegisterers.size());
}

}  // namespace Gui
