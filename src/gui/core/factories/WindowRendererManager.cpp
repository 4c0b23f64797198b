/*
 * Keeps a table from type names to renderer factories, and frees each renderer through the factory
 * of its name. The table holds bare pointers: factories made by the addFactory template pass
 * through the shared Owned helper, while others stay with their caller.
 */
#include "gui/core/factories/WindowRendererManager.h"

#include "gui/core/factories/OwnedFactories.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/window/WindowRenderer.h"

namespace Gui {
namespace {

using Owned = OwnedFactories<WindowRendererManager, WindowRendererFactory>;

}  // namespace

WindowRendererManager::WindowRendererManager() {
    Owned::registerWith(*this, "---- Adding pre-registered WindowRendererFactory objects ----");
}

void WindowRendererManager::addOwnedFactory(std::unique_ptr<WindowRendererFactory> factory) {
    Owned::add(std::move(factory));
}

void WindowRendererManager::addFactory(WindowRendererFactory* factory) {
    // A name in use leaves the table as it was, since try_emplace does not overwrite.
    if (factory && !mFactories.try_emplace(factory->getName(), factory).second) {
        throw AlreadyExistsException("A WindowRendererFactory named '" + factory->getName() + "' already exist");
    }
}

void WindowRendererManager::removeFactory(const String& name) {
    // The entry leaves the table before the factory is released, so no lookup can meet a deleted
    // factory. An unknown name extracts nothing.
    if (const auto removed = mFactories.extract(name)) Owned::release(removed.mapped());
}

WindowRendererFactory* WindowRendererManager::getFactory(const String& name) const {
    const auto found = mFactories.find(name);
    if (found == mFactories.end()) {
        throw UnknownObjectException("There is no WindowRendererFactory named '" + name + "' available");
    }
    return found->second;
}

void WindowRendererManager::destroyWindowRenderer(WindowRenderer* renderer) const {
    if (!renderer) return;
    if (isFactoryPresent(renderer->getName())) {
        getFactory(renderer->getName())->destroy(renderer);
    } else {
        // No factory is left to ask, so the renderer is deleted directly.
        delete renderer;
    }
}

}  // namespace Gui
