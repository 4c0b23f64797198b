/*
 * Keeps the registry of windows by name and carries each window from creation to release. Creation
 * asks a factory for the object, applies its skin mapping, registers it and only then announces
 * it. Destruction runs the other way: the name is given up first, the window is torn down and put
 * in a dead pool, and cleanDeadPool releases the memory later, so pointers still on the call stack
 * stay usable until then. Layout loading builds windows from parsed files or from caches left by
 * earlier parses, with a stack of loads in progress to stop circular imports.
 */
#include "gui/core/window/WindowManager.h"

#include <algorithm>

#include "gui/core/factories/WindowFactoryManager.h"
#include "gui/core/modules/ScriptModule.h"
#include "gui/core/properties/PropertyHelper.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/support/Logger.h"
#include "gui/core/system/System.h"
#include "gui/core/window/Window.h"
#include "gui/core/xml/XMLParser.h"
#include "gui/core/xml/XMLSerializer.h"
#include "gui/resources/GUILayout_xmlHandler.h"
#include "gui/resources/WindowCache.h"

namespace Gui {
namespace {

/// Bounds the chains of imports that never repeat a name, such as those that spell one file in ever new ways.
constexpr size_t kMaxImportDepth = 32;

AlreadyExistsException NameInUse(const String& name) {
    return AlreadyExistsException("WindowManager::createWindow - A Window object with the name '" + name +
                                  "' already exists within the system.");
}

// Runs when a window is destroyed and again just before it is freed. For a window whose creation
// failed, which skips destroyWindow, the second is the only notice.
void TakeFromScripts(const Window& window) {
    if (ScriptModule* scripts = System::getSingleton().getScriptingModule()) scripts->notifyWindowDestroyed(window);
}

}  // namespace

const String WindowManager::GeneratedWindowNameBase("__window_uid_");
const String WindowManager::GUILayoutSchemaName("GUILayout.xsd");
const String WindowManager::EventNamespace("WindowManager");
const String WindowManager::EventWindowCreated("WindowCreated");
const String WindowManager::EventWindowDestroyed("WindowDestroyed");

String WindowManager::d_defaultResourceGroup;

WindowManager::WindowManager() = default;

WindowManager::~WindowManager() {
    shutDown();
}

// ---- Creating ----

Window* WindowManager::createWindow(const String& type, const String& name) {
    if (isLocked()) {
        throw InvalidRequestException("WindowManager::createWindow - WindowManager is in the locked state.");
    }
    const String finalName = name.empty() ? generateUniqueWindowName() : name;
    // Needed for generated names too, since generateUniqueWindowName does not consult the
    // registry.
    if (isWindowPresent(finalName)) throw NameInUse(finalName);

    const WindowFactoryManager& factories = WindowFactoryManager::getSingleton();
    const String resolvedType = factories.resolveType(type);
    Window* window = factories.findFactory(resolvedType)->createWindow(finalName);
    try {
        // The requested type is preferred when it has a mapping itself; otherwise the type it
        // resolves to is tried, and a plain type passes through unchanged.
        applySkinMapping(*window, factories.isSkinMappedType(type) ? type : resolvedType);
        // The look's components may have taken the name.
        if (!mWindows.try_emplace(finalName, window).second) throw NameInUse(finalName);
        noteNamesChanged();
    } catch (...) {
        // A half-built window takes the same road as a destroyed one and waits in the dead pool.
        // Should its teardown throw too, that exception replaces the first.
        retire(*window);
        throw;
    }

    WindowEventArgs args(window);
    // Fired after registration, so subscribers can already find the window by name.
    fireEvent(EventWindowCreated, args, EventNamespace);
    return window;
}

void WindowManager::applySkinMapping(Window& window, const String& type) {
    const WindowFactoryManager& factories = WindowFactoryManager::getSingleton();
    if (!factories.isSkinMappedType(type)) return;
    const WindowFactoryManager::SkinWindowMapping& mapping = factories.getSkinMappingForType(type);
    window.d_skinType = type;
    window.setWindowRenderer(mapping.rendererType);
    window.setLookNFeel(mapping.lookName);
}

// The first name is `__window_uid_0`. After 4294967295 the counter returns to 0, and a name from
// the first round that is still in use would make createWindow throw.
String WindowManager::generateUniqueWindowName() {
    String name = GeneratedWindowNameBase + PropertyHelper::uintToString(mNameCounter);
    if (++mNameCounter == 0) logMessage("UID counter for generated window names has wrapped around.");
    return name;
}

// ---- Destroying ----

void WindowManager::destroyWindow(Window* window) {
    // Reads the window's name, so the pointer must not have been freed yet. A window already in
    // the dead pool is ignored, even if a new one has taken its name.
    if (window && isRegistered(*window)) destroyWindow(window->getName());
}

void WindowManager::destroyWindow(const String& name) {
    // Extracting first frees the name and makes a nested call for the same window a no-op. `name`
    // may refer to the map's key or the window's own string, so it is not read after this.
    const auto entry = mWindows.extract(name);
    if (!entry) return;
    noteNamesChanged();
    // If this throws, the event and the script notice are skipped, but the window is already
    // unregistered and in the dead pool.
    retire(*entry.mapped());
    WindowEventArgs args(entry.mapped());
    fireEvent(EventWindowDestroyed, args, EventNamespace);
    TakeFromScripts(*entry.mapped());
}

void WindowManager::retire(Window& window) {
    // Runs on both paths, so a window whose destroy() throws is still freed later.
    const auto bury = [&] {
        mDeadPool.push_back(&window);
        window.dropReferences();
    };
    try {
        window.destroy();
    } catch (...) {
        bury();
        throw;
    }
    bury();
}

// Starts again from the first entry each time, because destroying one window may remove others and
// invalidate an iterator.
void WindowManager::destroyAllWindows() {
    while (!mWindows.empty()) destroyWindow(mWindows.begin()->first);
}

void WindowManager::cleanDeadPool() {
    while (!mDeadPool.empty()) {
        Window* window = mDeadPool.back();
        // Popped before it is freed, so anything that adds to the pool or cleans it meanwhile does
        // not meet this window again.
        mDeadPool.pop_back();
        TakeFromScripts(*window);
        // By the factory's own type, as the scheme that mapped the window's may have been unloaded.
        if (WindowFactory* factory = WindowFactoryManager::getSingleton().findFactory(window->getFactoryType())) {
            factory->destroyWindow(window);
        } else {
            delete window;
        }
    }
}

void WindowManager::shutDown() noexcept {
    // Locked first so that handlers running during the teardown cannot create new windows and keep
    // the loop going.
    lock();
    while (!mWindows.empty()) {
        try {
            destroyAllWindows();
        } catch (const std::exception& error) {
            // The loop still ends, because a window leaves the registry before its teardown can
            // throw: each retry goes on with the remaining ones.
            logError(error.what());
        }
    }
    cleanDeadPool();
}

// ---- Finding and renaming ----

Window* WindowManager::findWindow(const String& name) const {
    const auto found = mWindows.find(name);
    return found == mWindows.end() ? nullptr : found->second;
}

Window* WindowManager::getWindow(const String& name) const {
    if (Window* window = findWindow(name)) return window;
    throw UnknownObjectException("WindowManager::getWindow - A Window object with the name '" + name +
                                 "' does not exist within the system");
}

bool WindowManager::isRegistered(const Window& window) const {
    return findWindow(window.getName()) == &window;
}

void WindowManager::renameWindow(Window* window, const String& newName) {
    if (!window || !isRegistered(*window)) return;
    // The map node is taken out and reused, because a key cannot be changed in place. On failure
    // it goes back under the old key without a new allocation.
    auto entry = mWindows.extract(window->getName());
    noteNamesChanged();
    try {
        window->rename(newName);
    } catch (...) {
        mWindows.insert(std::move(entry));
        throw;
    }
    entry.key() = window->getName();
    mWindows.insert(std::move(entry));
}

void WindowManager::DEBUG_dumpWindowNames(const String& zone) const {
    constexpr const char* kRule = "-----------------";
    logMessage("WINDOW NAMES DUMP (" + zone + ")", Warnings);
    logMessage(kRule, Warnings);
    for (const auto& [name, window] : mWindows) logMessage("Window : " + name, Warnings);
    logMessage(kRule, Warnings);
}

// ---- Layouts ----

Window* WindowManager::loadWindowLayout(const String& fileName, const String& namePrefix, const String& resourceGroup,
                                        PropertyCallback* callback, void* userdata) {
    if (fileName.empty()) {
        throw InvalidRequestException(
            "WindowManager::loadWindowLayout - Filename supplied for gui-layout loading must be valid.");
    }
    // The default group is filled in before the key is made, so a file loaded with and without
    // naming that group shares one cache entry.
    const LayoutFile layout(resourceGroup.empty() ? d_defaultResourceGroup : resourceGroup, fileName);
    if (const auto cached = mLayoutCache.find(layout); cached != mLayoutCache.end() && !callback) {
        // The copy keeps the cache alive if a nested load of this file with a callback erases the
        // entry in parseLayout.
        const std::shared_ptr<WindowCache> cache = cached->second;
        return cache->createWindow(namePrefix);
    }

    // If A imports B and B imports A, the list holds A and B when A is asked for again, and the
    // load is refused. With 32 layouts in progress, a 33rd is refused as well.
    if (mLayoutsInProgress.size() >= kMaxImportDepth ||
        std::count(mLayoutsInProgress.begin(), mLayoutsInProgress.end(), layout) != 0) {
        throw InvalidRequestException("WindowManager::loadWindowLayout - The layout '" + fileName +
                                      "' imports itself, or its imports nest too deeply.");
    }

    mLayoutsInProgress.push_back(layout);
    try {
        Window* root = parseLayout(layout, namePrefix, callback, userdata);
        mLayoutsInProgress.pop_back();
        return root;
    } catch (...) {
        // Popped on failure too, or later loads of this file would be taken for circular imports.
        mLayoutsInProgress.pop_back();
        logError("WindowManager::loadWindowLayout - loading of layout from file failed '" + fileName);
        throw;
    }
}

Window* WindowManager::parseLayout(const LayoutFile& file, const String& namePrefix, PropertyCallback* callback,
                                   void* userdata) {
    const auto& [resourceGroup, fileName] = file;
    GUILayout_xmlHandler handler(namePrefix, callback, userdata);
    System::getSingleton().getXMLParser()->parseXMLFile(handler, fileName, GUILayoutSchemaName, resourceGroup);
    // Reached only after a successful parse, so a failed one leaves the earlier cache in place.
    // Without a new cache, the next load parses the file again.
    mLayoutCache.erase(file);
    if (std::unique_ptr<WindowCache> cache = handler.takeRootCache()) mLayoutCache[file] = std::move(cache);
    return handler.getLayoutRootWindow();
}

void WindowManager::writeWindowLayoutToStream(const Window& window, std::ostream& out, bool writeParent) const {
    XMLSerializer xml(out);
    xml.openTag("GUILayout");
    if (writeParent && window.getParent()) xml.attribute("Parent", window.getParent()->getName());
    window.writeXMLToStream(xml);
    xml.closeTag();
}

void WindowManager::writeWindowLayoutToStream(const String& name, std::ostream& out, bool writeParent) const {
    // An unknown name throws before anything is written to the stream.
    writeWindowLayoutToStream(*getWindow(name), out, writeParent);
}

}  // namespace Gui
