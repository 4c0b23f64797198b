// A window's life, names, state flags, window renderer and look.

#include "gui/core/window/Window.h"

#include "gui/animation/AnimationManager.h"
#include "gui/core/factories/WindowRendererManager.h"
#include "gui/core/rendering/GeometryBuffer.h"
#include "gui/core/rendering/Renderer.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/support/Logger.h"
#include "gui/core/system/System.h"
#include "gui/core/window/ChildWalk.h"
#include "gui/core/window/TooltipBase.h"
#include "gui/core/window/WindowLook.h"
#include "gui/core/window/WindowManager.h"
#include "gui/core/window/WindowRenderer.h"
#include "gui/input/TouchIMEDispatcher.h"

namespace Gui {
namespace {

/// "Skin" of "Skin/Widget"; all of a type without a slash.
String SkinOf(const String& type) {
    return type.substr(0, type.find(u'/'));
}

/// "Widget" of "Skin/Widget"; empty for a type without a slash.
String WidgetOf(const String& type) {
    const auto slash = type.find(u'/');
    return slash == String::npos ? String() : type.substr(slash + 1);
}

}  // namespace

Window* Window::d_captureWindow = nullptr;

WindowRef::WindowRef(Window* window) {
    if (!window || window->mReferencesDropped) return;
    if (!window->mRefCell) window->mRefCell = std::make_shared<Window*>(window);
    mCell = window->mRefCell;
}

// ---- Life ----

Window::Window(const String& type, const String& name)
    : PropertySet(type),
      d_geometry(&System::getSingleton().getRenderer()->createGeometryBuffer()),
      d_autoWindow(name.find(AutoWidgetNameSuffix) != String::npos),
      d_type(type),
      d_name(name) {
    d_geometry->setOwner(this);
    addStandardProperties();
}

Window::~Window() {
    dropReferences();
    System* system = System::getSingletonPtr();
    if (!system) return;

    // After destroy() there is nothing left to undo. This serves windows that live outside the WindowManager, and
    // those whose destroy() an exception cut short.
    d_destructionStarted = true;
    destroyWindowRenderer();
    if (d_parent) d_parent->Window::removeChild_impl(this);
    while (!d_children.empty()) Window::removeChild_impl(d_children.back());
    releaseRenderingWindow();

    system->getRenderer()->destroyGeometryBuffer(*d_geometry);
}

void Window::destroy() {
    WindowManager& manager = WindowManager::getSingleton();
    if (manager.isRegistered(*this)) {
        manager.destroyWindow(this);
        return;
    }

    releaseInput();
    if (d_destructionStarted) return;
    notify(&Window::onDestructionStarted);

    if (TooltipBase* tip = getTooltip(); tip && tip->getTargetWindow() == this) tip->setTargetWindow(nullptr);
    setTooltip(nullptr);
    if (d_windowRenderer) d_windowRenderer->onDetach();
    destroyWindowRenderer();
    if (d_parent) d_parent->removeChildWindow(this);
    cleanupChildren();
    releaseRenderingWindow();
}

void Window::onDestructionStarted(WindowEventArgs& e) {
    d_destructionStarted = true;
    fireEvent(EventDestructionStarted, e, EventNamespace);
}

void Window::dropReferences() {
    if (System* system = System::getSingletonPtr()) system->notifyWindowDestroyed(this);
    TouchIMEDispatcher::getSingleton().handleWindowDestroy(this);
    if (mRefCell) *mRefCell = nullptr;
    mReferencesDropped = true;
}

void Window::endInitialisation() {
    d_initialising = false;
    if (!d_autoAnimation.empty()) startAnimation(AnimationManager::getSingleton().getAnimation(d_autoAnimation));
}

// ---- Identity ----

void Window::rename(const String& newName) {
    WindowManager& manager = WindowManager::getSingleton();
    if (manager.isRegistered(*this)) {
        manager.renameWindow(this, newName);
        return;
    }
    if (manager.isWindowPresent(newName)) {
        throw AlreadyExistsException("Window::rename - Failed to rename Window: " + d_name + " as: " + newName +
                                     ".  A Window named:" + newName + "' already exists within the system.");
    }

    if (!d_lookName.empty()) getLook().renameChildren(*this, newName);
    const String autoPrefix = d_name + AutoWidgetNameSuffix;
    ForEachChild(*this, d_children, [&](Window& child) {
        if (child.d_name.view().starts_with(autoPrefix.view())) {
            manager.renameWindow(&child, newName + child.getNameSuffix());
        }
    });
    d_name = newName;
    WindowManager::noteNamesChanged();
}

String Window::getNameSuffix() const {
    return d_name.substr(d_parent ? std::min(d_parent->d_name.size(), d_name.size()) : 0);
}

void Window::setID(unsigned id) {
    if (std::exchange(d_ID, id) != id) notify(&Window::onIDChanged);
}

void Window::onIDChanged(WindowEventArgs& e) {
    fireEvent(EventIDChanged, e, EventNamespace);
}

bool Window::testClassName_impl(const String& className) const {
    return className == "Window";
}

const String& Window::getUserString(const String& name) const {
    const auto found = d_userStrings.find(name);
    if (found == d_userStrings.end()) {
        throw UnknownObjectException("Window::getUserString: a user string named '" + name +
                                     "' is not defined for Window '" + d_name + "'.");
    }
    return found->second;
}

bool Window::isUserStringDefined(const String& name) const {
    return d_userStrings.contains(name);
}

void Window::setUserString(const String& name, const String& value) {
    d_userStrings[name] = value;
}

// ---- State ----

bool Window::isDisabled(bool localOnly) const {
    return !d_enabled || (!localOnly && d_parent && d_parent->isDisabled());
}

void Window::setEnabled(bool enabled) {
    if (std::exchange(d_enabled, enabled) == enabled) return;
    if (!enabled) {
        notify(&Window::onDisabled);
    } else if (!isDisabled()) {
        notify(&Window::onEnabled);
    }
    System::getSingleton().updateWindowContainingMouse();
}

void Window::onEnabled(WindowEventArgs& e) {
    ForEachChild(*this, d_children, [](Window& child) {
        if (child.d_enabled) child.notify(&Window::onEnabled);
    });
    invalidate();
    fireEvent(EventEnabled, e, EventNamespace);
}

void Window::onDisabled(WindowEventArgs& e) {
    ForEachChild(*this, d_children, [](Window& child) {
        if (child.d_enabled) child.notify(&Window::onDisabled);
    });
    invalidate();
    fireEvent(EventDisabled, e, EventNamespace);
}

bool Window::isVisible(bool localOnly) const {
    return d_visible && (localOnly || !d_parent || d_parent->isVisible());
}

void Window::setVisible(bool visible) {
    if (std::exchange(d_visible, visible) == visible) return;
    notify(visible ? &Window::onShown : &Window::onHidden);
    refreshWindowUnderMouse();
}

void Window::onShown(WindowEventArgs& e) {
    fireEvent(EventShown, e, EventNamespace);
}

void Window::onHidden(WindowEventArgs& e) {
    if (isActive()) deactivate();
    fireEvent(EventHidden, e, EventNamespace);
}

// ---- Window renderer and look ----

void Window::setWindowRenderer(const String& name) {
    if (d_windowRenderer) {
        if (d_windowRenderer->getName() == name) return;
        notify(&Window::onWindowRendererDetached);
        destroyWindowRenderer();
    }
    if (name.empty()) {
        throw InvalidRequestException(
            "Window::setWindowRenderer: Attempt to assign a 'null' window renderer to window '" + d_name + "'.");
    }

    d_windowRenderer = WindowRendererManager::getSingleton().createWindowRenderer(name);
    try {
        notify(&Window::onWindowRendererAttached);
    } catch (...) {
        // A refused renderer knows no window and could not draw.
        if (d_windowRenderer && !d_windowRenderer->getWindow()) destroyWindowRenderer();
        throw;
    }
}

void Window::destroyWindowRenderer() {
    if (WindowRenderer* renderer = std::exchange(d_windowRenderer, nullptr)) {
        WindowRendererManager::getSingleton().destroyWindowRenderer(renderer);
    }
}

String Window::getWindowRendererName() const {
    return d_windowRenderer ? d_windowRenderer->getName() : String();
}

void Window::onWindowRendererAttached(WindowEventArgs& e) {
    const String& windowClass = d_windowRenderer->getClass();
    const auto refusal = [this] {
        return "Window::onWindowRendererAttached: The window renderer '" + d_windowRenderer->getName() +
               "' is not compatible with this widget type (" + getType() + ")";
    };
    if (!validateWindowRenderer(windowClass)) throw InvalidRequestException(refusal());
    if (!testClassName_impl(windowClass)) {
        throw InvalidRequestException(refusal() + ". It requires a '" + windowClass + "' based window type.");
    }
    d_windowRenderer->d_window = this;
    fireEvent(EventWindowRendererAttached, e, EventNamespace);
}

void Window::onWindowRendererDetached(WindowEventArgs& e) {
    // Fired first: a subscriber may move the window, which asks the renderer, which needs its window.
    fireEvent(EventWindowRendererDetached, e, EventNamespace);
    if (d_windowRenderer) d_windowRenderer->d_window = nullptr;
}

const WindowLook& Window::getLook() const {
    return System::getSingleton().getWindowLook(d_lookName);
}

void Window::setLookNFeel(const String& look) {
    if (!d_windowRenderer) {
        throw NullObjectException("Window::setLookNFeel: There must be a window renderer assigned to the window '" +
                                  d_name + "' to set its look'n'feel");
    }
    // Looked up first, so that an unknown name leaves the old look in place.
    const WindowLook& newLook = System::getSingleton().getWindowLook(look);
    if (!d_lookName.empty()) {
        d_windowRenderer->onLookNFeelUnassigned();
        getLook().cleanUpWidget(*this);
    }
    d_lookName = look;
    newLook.initialiseWidget(*this);
    initialiseComponents();
    if (d_windowRenderer) d_windowRenderer->onLookNFeelAssigned();
    invalidate();
}

void Window::setSkinType(const String& type, const String& rendererType) {
    const String skin = SkinOf(type);
    if (skin == SkinOf(d_skinType)) return;
    d_skinType = skin + "/" + WidgetOf(d_skinType);
    if (!rendererType.empty()) setWindowRenderer(rendererType);
    setLookNFeel(type);
}

void Window::performChildWindowLayout() {
    if (!d_lookName.empty()) {
        try {
            getLook().layoutChildWidgets(*this);
        } catch (const UnknownObjectException&) {
            logError("Window::performChildWindowLayout: assigned widget look was not found.");
        }
    }
    if (d_windowRenderer) d_windowRenderer->performChildWindowLayout();
}

}  // namespace Gui
