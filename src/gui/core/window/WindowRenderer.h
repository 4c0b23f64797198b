#pragma once

#include <vector>

#include "gui/core/properties/Property.h"
#include "gui/core/text/String.h"
#include "gui/core/values/Geometry.h"

namespace Gui {

class PropertyList;
class WidgetLookFeel;
class Window;
struct RenderingContext;

/// Draws one window, which owns it, and answers the questions about its geometry that depend on the look.
class WindowRenderer {
public:
    /// `name` is the renderer's type; `className` the window class that it can draw.
    explicit WindowRenderer(const String& name, const String& className = String("Window"));
    WindowRenderer(const WindowRenderer&) = delete;
    WindowRenderer& operator=(const WindowRenderer&) = delete;
    virtual ~WindowRenderer() = default;

    /// The renderer of the window that receives a property call; lets a renderer class have a PropertyTable.
    static WindowRenderer* fromReceiver(PropertyReceiver* receiver);

    const String& getName() const { return d_name; }
    const String& getClass() const { return d_class; }
    /// Null until attached.
    Window* getWindow() const { return d_window; }
    /// The look assigned to the window.
    const WidgetLookFeel& getLookNFeel() const;
    /// The first registered property of that name, or null.
    Property* findProperty(const String& name) const;

    /// Fills the window's geometry buffer.
    virtual void render() = 0;
    /// The look's area "inner_rect" if it has one, else the window's outer rectangle.
    virtual Rect getUnclippedInnerRect() const;
    virtual void performChildWindowLayout() {}
    virtual void getRenderingContext(RenderingContext& context) const;
    virtual void update(float /*elapsed*/) {}

protected:
    friend class Window;

    /// Makes the window answer to the property while this renderer is attached. The property is not owned.
    void registerProperty(Property* property) { d_properties.push_back(property); }
    void registerProperties(const PropertyList& properties);
    /// Has the window redrawn, if there is one.
    void invalidateWindow() const;

    /// Put the registered properties into the table of the window's type, and take them out. Windows do not attach
    /// their renderers this way: the table is shared by all windows of the type, whatever their renderer.
    virtual void onAttach();
    virtual void onDetach();
    virtual void onLookNFeelAssigned() {}
    virtual void onLookNFeelUnassigned() {}

    Window* d_window = nullptr;
    const String d_name;
    const String d_class;
    std::vector<Property*> d_properties;
};

}  // namespace Gui
