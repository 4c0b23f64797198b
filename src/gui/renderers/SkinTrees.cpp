#include "gui/renderers/SkinTrees.h"

#include "gui/looks/WidgetLookFeel.h"
#include "gui/widgets/scrolling/Scrollbar.h"
#include "gui/widgets/trees/Tree.h"

namespace Gui {

const String SkinTree::TypeName("Skin/Tree");

Rect SkinTree::getTreeRenderArea() const {
    const auto* tree = dynamic_cast<const Tree*>(d_window);
    const WidgetLookFeel& look = getLookNFeel();
    String name("ItemRenderingArea");
    if (tree) {
        const Scrollbar* vert = tree->getVertScrollbar();
        const Scrollbar* horz = tree->getHorzScrollbar();
        const bool vertShown = vert && vert->isVisible();
        const bool horzShown = horz && horz->isVisible();
        if (vertShown || horzShown) {
            const String scrolled = name + (horzShown ? "H" : "") + (vertShown ? "V" : "") + "Scroll";
            if (look.isNamedAreaDefined(scrolled)) name = scrolled;
        }
    }
    return look.getAreaRect(*d_window, name);
}

void SkinTree::render() {
    auto* tree = dynamic_cast<Tree*>(d_window);
    if (!tree) return;
    tree->setItemArea(getTreeRenderArea());
    getLookNFeel().renderState(*tree, tree->isDisabled() ? "Disabled" : "Enabled");
    tree->configureScrollbars();
    tree->populateGeometryBuffer();
}

}  // namespace Gui
