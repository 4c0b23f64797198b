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

/// Draws a special tree's state "Enabled" or "Disabled" and its items in the area "ItemRenderingArea", or
/// "ItemRenderingAreaVScroll" while the bar is visible and the look has that area.
class SkinSpecialTree : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinSpecialTree(const String& type) : WindowRenderer(type) {}

    void render() override;
    Rect getTreeRenderArea() const;
};

/// For a group button tree or a panel box: draws "Enabled" or "Disabled" and the entries in the area
/// "ItemRenderingArea", or "ItemRenderingAreaVScroll" while the bar is visible and the look has that area. Other
/// widgets it leaves undrawn.
class SkinGroupBtnTree : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinGroupBtnTree(const String& type) : WindowRenderer(type) {}

    void render() override;
    Rect getTreeRenderArea() const;
};

}  // namespace Gui
