#pragma once

#include "gui/core/window/WindowRenderer.h"

namespace Gui {

/// Draws a tree's state "Enabled" or "Disabled" and its items in the area "ItemRenderingArea", or in
/// "ItemRenderingArea" + "H"/"V" + "Scroll" while a bar is visible and the look has that area.
class SkinTree : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinTree(const String& type) : WindowRenderer(type) {}

    void render() override;
    Rect getTreeRenderArea() const;
};

}  // namespace Gui
