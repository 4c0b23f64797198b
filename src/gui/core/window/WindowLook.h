#pragma once

#include <optional>

#include "gui/core/values/Geometry.h"

namespace Gui {

class Property;
class String;
class Window;

/// What a window needs of the look'n'feel assigned to it.
class WindowLook {
public:
    /// Creates the look's child widgets and applies its property values.
    virtual void initialiseWidget(Window& window) const = 0;
    virtual void cleanUpWidget(Window& window) const = 0;
    virtual void layoutChildWidgets(const Window& window) const = 0;
    /// Renames the look's child widgets of a window that is about to take `newName`.
    virtual void renameChildren(const Window& window, const String& newName) const = 0;

    /// The look's property definition of that name, else its link definition, else null. The receiver is the window.
    virtual Property* findDefinedProperty(const String& name) const = 0;
    /// The value that the look gives a property of its window, or null.
    virtual const String* findInitialValue(const String& property) const = 0;
    /// The value that the look gives a property of the child widget with that name suffix, or null.
    virtual const String* findComponentInitialValue(const String& nameSuffix, const String& property) const = 0;
    /// The pixel rectangle of a named area within `container`; empty when the look has no such area.
    virtual std::optional<Rect> findNamedAreaRect(const String& name, const Window& window,
                                                  const Rect& container) const = 0;

protected:
    ~WindowLook() = default;
};

/// Finds looks by name for the windows; see System::setLookSource.
class WindowLookSource {
public:
    /// Throws UnknownObjectException when there is no such look.
    virtual const WindowLook& getWindowLook(const String& name) const = 0;

protected:
    ~WindowLookSource() = default;
};

}  // namespace Gui
