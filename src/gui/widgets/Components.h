#pragma once

/// How a widget reaches the windows that its look made for it, and its window renderer.

#include "gui/core/support/Exceptions.h"
#include "gui/core/window/Window.h"
#include "gui/core/window/WindowManager.h"
#include "gui/core/window/WindowRenderer.h"

namespace Gui {

/// The window named after `owner` plus the suffix; null when there is none of that class.
template <class Widget>
Widget* FindComponent(const Window& owner, const String& suffix) {
    return dynamic_cast<Widget*>(WindowManager::getSingleton().findWindow(owner.getName() + suffix));
}

/// Throws UnknownObjectException when it is missing, InvalidRequestException when it is of another class.
template <class Widget>
Widget* GetComponent(const Window& owner, const String& suffix) {
    Window* window = WindowManager::getSingleton().getWindow(owner.getName() + suffix);
    if (auto* widget = dynamic_cast<Widget*>(window)) return widget;
    throw InvalidRequestException("The component '" + window->getName() + "' is not of the type that its owner needs.");
}

/// A component looked up once and remembered until a window takes, changes or gives up a name: till then, the lookup
/// would find the same window. For a widget that asks for its components in every layout.
template <class Widget>
class RememberedComponent {
public:
    /// As FindComponent.
    Widget* find(const Window& owner, const String& suffix) const {
        if (mVersion != WindowManager::getNamesVersion()) remember(FindComponent<Widget>(owner, suffix));
        return mWidget;
    }

    /// As GetComponent.
    Widget* get(const Window& owner, const String& suffix) const {
        if (mVersion != WindowManager::getNamesVersion() || !mWidget) remember(GetComponent<Widget>(owner, suffix));
        return mWidget;
    }

private:
    void remember(Widget* widget) const {
        mWidget = widget;
        mVersion = WindowManager::getNamesVersion();
    }

    mutable Widget* mWidget = nullptr;
    mutable uint64_t mVersion = 0;
};

/// A subscriber for a component's event that calls one of the owner's notifications, with arguments naming the owner.
template <class Widget>
Event::Subscriber Relay(Widget* owner, void (Widget::*handler)(WindowEventArgs&)) {
    return [owner, handler](const EventArgs&) {
        WindowEventArgs args(owner);
        (owner->*handler)(args);
        return true;
    };
}

/// The window's renderer. Without one of that class it throws InvalidRequestException, whose text starts with `caller`.
template <class Renderer>
Renderer& RequireRenderer(const Window& window, const char* caller) {
    if (auto* renderer = dynamic_cast<Renderer*>(window.getWindowRenderer())) return *renderer;
    throw InvalidRequestException(String(caller) + " This function must be implemented by the window renderer module");
}

}  // namespace Gui
