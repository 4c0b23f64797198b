#pragma once

#include "gui/widgets/menus/ItemListBase.h"

namespace Gui {

/// Draws "Enabled" or "Disabled", with the prefix "Selected" for a selected selectable entry; its size is that of
/// the area "ContentSize".
class SkinItemEntry : public ItemEntryWindowRenderer {
public:
    static const String TypeName;

    using ItemEntryWindowRenderer::ItemEntryWindowRenderer;

    void render() override;
    Size getItemPixelSize() const override;
};

/// Draws "Enabled" or "Disabled" followed by "Normal", "Hover", "Pushed", "PushedOff" or "PopupOpen", falling back
/// to "Normal", and off the menu bar the popup's icon. An item with a popup off the bar may have a size of its own,
/// the area "HasPopupContentSize".
class SkinMenuItem : public ItemEntryWindowRenderer {
public:
    static const String TypeName;

    using ItemEntryWindowRenderer::ItemEntryWindowRenderer;

    void render() override;
    Size getItemPixelSize() const override;
};

/// Draws "Enabled" or "Disabled"; the items lie in the area "ItemRenderArea".
class SkinMenubar : public ItemListBaseWindowRenderer {
public:
    static const String TypeName;

    using ItemListBaseWindowRenderer::ItemListBaseWindowRenderer;

    void render() override;
    Rect getItemRenderArea() const override;
};

class SkinPopupMenu : public SkinMenubar {
public:
    static const String TypeName;

    using SkinMenubar::SkinMenubar;
};

/// Draws "Enabled" or "Disabled"; the items lie in "ItemRenderArea", or in that area with the suffix "HScroll",
/// "VScroll" or "HVScroll" for the bars shown where the look has it.
class SkinItemListbox : public ItemListBaseWindowRenderer {
public:
    static const String TypeName;

    using ItemListBaseWindowRenderer::ItemListBaseWindowRenderer;

    void render() override;
    Rect getItemRenderArea() const override;
    /// The item area on the screen while there is a look.
    Rect getUnclippedInnerRect() const override;

protected:
    void onLookNFeelAssigned() override { mLookAssigned = true; }
    void onLookNFeelUnassigned() override { mLookAssigned = false; }

private:
    bool mLookAssigned = false;
};

}  // namespace Gui
