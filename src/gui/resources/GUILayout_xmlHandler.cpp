/*
 * Turns the elements of a layout file into live windows and, alongside, into a tree of WindowCache
 * entries. elementStart and elementEnd pass the parser's calls to the dispatchers, which pick a
 * method by the element's name. mOpen is the stack of windows whose elements have not ended: its
 * last entry receives child windows, properties and events. mCreated lists what to destroy should
 * the load fail. mCacheable turns false, for good, once something happens that the cache cannot
 * repeat.
 */
#include "gui/resources/GUILayout_xmlHandler.h"

#include "gui/core/properties/PropertyHelper.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/support/Logger.h"
#include "gui/core/window/Window.h"
#include "gui/core/xml/XMLAttributes.h"

namespace Gui {
namespace {

WindowManager& windows() {
    return WindowManager::getSingleton();
}

[[noreturn]] void abortSince(const String& reason) {
    throw InvalidRequestException("GUILayout_xmlHandler::startElement - layout loading has been aborted since " +
                                  reason);
}

}  // namespace

// The catch block covers everything called from here, so the start methods may throw at any point
// without undoing their work first. The exception goes on to the caller after the cleanup.
void GUILayout_xmlHandler::elementStart(const String& element, const XMLAttributes& attributes) try {
    dispatchStart(element, attributes);
} catch (...) {
    cleanupLoadedWindows();
    throw;
}

void GUILayout_xmlHandler::elementEnd(const String& element) try { dispatchEnd(element); } catch (...) {
    cleanupLoadedWindows();
    throw;
}

void GUILayout_xmlHandler::dispatchStart(const String& element, const XMLAttributes& attributes) {
    if (element == "Property") return startProperty(attributes);
    if (element == "Window") return startWindow(attributes);
    if (element == "AutoWindow") return startAutoWindow(attributes);
    if (element == "Event") return subscribeEvent(attributes);
    if (element == "LayoutImport") return importLayout(attributes);
    if (element == "GUILayout") return startLayout(attributes);
    logError(
        "GUILayout_xmlHandler::startElement - Unexpected data was found while parsing the gui-layout is unknown "
        "file: " +
        element);
}

void GUILayout_xmlHandler::dispatchEnd(const String& element) {
    if (element == "GUILayout") return endLayout();
    // With no window open, the end of a Property or AutoWindow is ignored, just as its start was.
    if (mOpen.empty()) return;
    if (element == "Property") return endProperty();
    // This matches beginInitialisation in startWindow. An AutoWindow already existed and got no
    // such call here.
    if (element == "Window") mOpen.back().window->endInitialisation();
    if (element == "Window" || element == "AutoWindow") mOpen.pop_back();
}

std::unique_ptr<WindowCache> GUILayout_xmlHandler::takeRootCache() {
    return mCacheable && mOpen.empty() ? std::move(mRootCache) : nullptr;
}

// The stack goes first because its raw pointers refer to the windows about to be destroyed. The
// windows then go in reverse order of creation, so a child goes before the parent that was open
// around it. Clearing mCacheable keeps takeRootCache from handing out a half-filled cache.
void GUILayout_xmlHandler::cleanupLoadedWindows() {
    mOpen.clear();
    mCacheable = false;
    for (; !mCreated.empty(); mCreated.pop_back()) windows().destroyWindow(mCreated.back().get());
}

void GUILayout_xmlHandler::startLayout(const XMLAttributes& attributes) {
    mParentName = attributes.getValueAsString("Parent");
    if (mParentName.empty()) return;
    mCacheable = false;
    if (!windows().isWindowPresent(mParentName)) {
        abortSince("the specified parent Window ('" + mParentName + "') does not exist.");
    }
}

// The root is attached only at the end of the file, so a load that fails earlier leaves the parent
// untouched.
void GUILayout_xmlHandler::endLayout() {
    if (!mParentName.empty() && mRoot) windows().getWindow(mParentName)->addChildWindow(mRoot.get());
}

// Windows

Window* GUILayout_xmlHandler::createWindow(const String& type, const String& name) const {
    try {
        return windows().createWindow(type, mPrefix + name);
    } catch (const AlreadyExistsException&) {
        abortSince("Window named '" + name + "' already exists.");
    } catch (const UnknownObjectException&) {
        abortSince("no WindowFactory is available for '" + type + "' objects.");
    }
}

WindowCache& GUILayout_xmlHandler::open(Window* window, const String& unprefixedName) {
    if (mOpen.empty()) {
        // An existing root cache means that a second root window has started, and one cache holds
        // only one tree.
        if (mRootCache) mCacheable = false;
        mRootCache = std::make_unique<WindowCache>();
    }
    // Only the innermost cache's list grows, so the pointers to the open ones stay valid.
    WindowCache& cache = mOpen.empty() ? *mRootCache : mOpen.back().cache->mChildren.emplace_back();
    cache.mName = unprefixedName;
    mOpen.push_back({window, &cache});
    return cache;
}

void GUILayout_xmlHandler::startWindow(const XMLAttributes& attributes) {
    const String type = attributes.getValueAsString("Type");
    const String name = attributes.getValueAsString("Name");
    Window* window = createWindow(type, name);
    // Recorded before it is attached, so that it is destroyed even if addChildWindow throws.
    mCreated.emplace_back(window);
    if (mOpen.empty()) {
        mRoot = window;
    } else {
        mOpen.back().window->addChildWindow(window);
    }
    open(window, name).mType = type;
    window->beginInitialisation();
}

void GUILayout_xmlHandler::startAutoWindow(const XMLAttributes& attributes) {
    if (mOpen.empty()) return;
    const OpenWindow parent = mOpen.back();
    const String suffix = attributes.getValueAsString("NameSuffix");
    // The window's own name includes the prefix, the cached name does not. With prefix "A/",
    // parent "Frame" and suffix "Close", the window looked up is "A/FrameClose" and the cache
    // records "FrameClose".
    const String fullName = parent.window->getName() + suffix;
    Window* window = windows().findWindow(fullName);
    if (!window) abortSince("no auto window named '" + fullName + "' exists.");

    // A parent without a name gets a new generated one each time, which a cache could not know.
    if (parent.cache->mName.empty()) mCacheable = false;
    open(window, parent.cache->mName + suffix).mIsAutoWindow = true;
}

void GUILayout_xmlHandler::importLayout(const XMLAttributes& attributes) {
    mCacheable = false;
    Window* imported = nullptr;
    try {
        // Prefixes add up: "A/" here and "B/" in the attribute pass on "A/B/".
        imported = windows().loadWindowLayout(attributes.getValueAsString("Filename"),
                                              mPrefix + attributes.getValueAsString("Prefix"),
                                              attributes.getValueAsString("ResourceGroup"), mCallback, mUserdata);
    } catch (const Exception&) {
        throw GenericException(
            "GUILayout_xmlHandler::startElement - layout loading aborted due to imported layout load failure (see "
            "error(s) above).");
    }
    mCreated.emplace_back(imported);
    if (imported && !mOpen.empty()) mOpen.back().window->addChildWindow(imported);
}

// Properties and events

bool GUILayout_xmlHandler::applyProperty(String name, String value) const {
    Window* window = mOpen.back().window;
    try {
        // When the callback returns false the property is not set, yet the result is still true,
        // so the cache records it.
        if (!mCallback || mCallback(window, name, value, mUserdata)) window->setProperty(name, value);
        return true;
    } catch (const Exception&) {
        return false;  // it has logged itself
    }
}

void GUILayout_xmlHandler::startProperty(const XMLAttributes& attributes) {
    if (mOpen.empty()) return;
    const String name = attributes.getValueAsString("Name");
    const String value = attributes.getValueAsString("Value");
    // With an empty Value the name is kept for endProperty, and text() collects the characters of
    // the value. Otherwise the name stays empty, which tells endProperty that there is nothing
    // left to do.
    mPropertyName = value.empty() ? name : String();
    mPropertyValue.clear();
    if (value.empty() || !applyProperty(name, value)) return;

    // The cache holds what the file says, whatever the callback made of it: it serves loads without one.
    WindowCache& cache = *mOpen.back().cache;
    if (name == "UnifiedAreaRect") {
        cache.mArea = PropertyHelper::stringToURect(value);
    } else if (name == "UnifiedMaxSize" && value == "{{1,0},{1,0}}") {
        // This value is not recorded, and erasing also drops one recorded earlier for the same
        // window.
        cache.mProperties.erase(name);
    } else {
        cache.mProperties[name] = value;
    }
}

void GUILayout_xmlHandler::endProperty() {
    const String name = std::exchange(mPropertyName, String());
    if (name.empty()) return;
    const String value(mPropertyValue);
    if (applyProperty(name, value)) mOpen.back().cache->mProperties[name] = value;
}

void GUILayout_xmlHandler::subscribeEvent(const XMLAttributes& attributes) {
    if (mOpen.empty()) return;
    mCacheable = false;
    try {
        mOpen.back().window->subscribeScriptedEvent(attributes.getValueAsString("Name"),
                                                    attributes.getValueAsString("Function"));
    } catch (const Exception&) {
        // It has logged itself, and the screen is of use without this handler.
    }
}

}  // namespace Gui
