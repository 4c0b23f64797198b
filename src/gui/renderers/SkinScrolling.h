#pragma once

#include "gui/widgets/scrolling/ScrollablePane.h"

namespace Gui {

/// Draws a bar's state "Enabled" or "Disabled", within the bar.
class SkinScrollbar : public ScrollbarWindowRenderer {
public:
    static const String TypeName;

    explicit SkinScrollbar(const String& type);

    void render() override;
    /// Only kept.
    bool isVertical() const { return mVertical; }
    void setVertical(bool vertical) { mVertical = vertical; }

private:
    bool mVertical = false;
};

/// Draws a pane's state "Enabled" or "Disabled", and shows its content through the area "ViewableArea".
class SkinScrollablePane : public ScrollablePaneWindowRenderer {
public:
    static const String TypeName;

    explicit SkinScrollablePane(const String& type) : ScrollablePaneWindowRenderer(type) {}

    void render() override;
    Rect getViewableArea() const override;
    Rect getUnclippedInnerRect() const override;

protected:
    void onLookNFeelAssigned() override { mHasLook = true; }
    void onLookNFeelUnassigned() override { mHasLook = false; }

private:
    bool mHasLook = false;
};

}  // namespace Gui
