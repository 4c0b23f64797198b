#pragma once

#include "gui/core/window/Window.h"

namespace Gui {

/// A box whose children go into the content pane that its look makes. Removing one through the box also destroys it,
/// if it is destroyed by its parent.
class GroupBox : public Window {
public:
    static const String WidgetTypeName, EventNamespace;
    static const String ContentPaneNameSuffix;

    using Window::Window;

    void initialiseComponents() override;
    /// Null when there is none; the box then holds its children itself.
    Window* getContentPane() const;

    /// A group box draws no frame around another window. Scripts may still call these, which log the unfinished
    /// call under its own name ("TODO: GroupBox::drawAroundWidget") and answer true.
    bool drawAroundWidget(const Window* window);
    bool drawAroundWidget(const String& /*name*/) { return drawAroundWidget(this); }

protected:
    void addChild_impl(Window* child) override;
    void removeChild_impl(Window* child) override;
    bool testClassName_impl(const String& className) const override;
};

}  // namespace Gui
