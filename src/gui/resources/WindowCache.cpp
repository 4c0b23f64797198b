#include "gui/resources/WindowCache.h"

#include "gui/core/support/Exceptions.h"
#include "gui/core/support/Logger.h"
#include "gui/core/window/Window.h"
#include "gui/core/window/WindowManager.h"

namespace Gui {

Window* WindowCache::obtainWindow(const String& fullName) const {
    WindowManager& windows = WindowManager::getSingleton();
    try {
        return mIsAutoWindow ? windows.getWindow(fullName) : windows.createWindow(mType, fullName);
    } catch (const AlreadyExistsException&) {
        logError("WindowCache::createWindow create failed already exists: " + fullName);
    } catch (const UnknownObjectException&) {
        logError("WindowCache::createWindow create failed with UnknownObjectException: " + fullName);
    } catch (const std::exception&) {
        logError("WindowCache::createWindow create failed: " + fullName);
    }
    return nullptr;
}

Window* WindowCache::createWindow(const String& prefix) const {
    Window* window = obtainWindow(prefix + mName);
    if (!window) return nullptr;

    window->beginInitialisation();
    if (mArea) window->setArea(*mArea);
    for (const auto& [name, value] : mProperties) {
        try {
            window->setProperty(name, value);
        } catch (const Exception&) {
            // It has logged itself, and the other properties still apply.
        }
    }
    for (const WindowCache& entry : mChildren) {
        Window* child = entry.createWindow(prefix);
        // An auto window is in its place already, which may be further down the tree.
        if (child && !entry.mIsAutoWindow) window->addChildWindow(child);
    }
    window->endInitialisation();
    return window;
}

}  // namespace Gui
