/*
 * Draws three kinds of tree widget in the same sequence: give the widget its item area, draw the
 * look state, configure the scrollbars, then let the widget add its items. The area is chosen from
 * the look by which scrollbars are visible at that moment, with a plain area as fallback. The
 * widget itself places the items; the renderers here keep nothing between draws.
 */
#include "gui/renderers/SkinTrees.h"

#include "gui/looks/WidgetLookFeel.h"
#include "gui/widgets/scrolling/Scrollbar.h"
#include "gui/widgets/trees/GroupBtnTree.h"
#include "gui/widgets/trees/Panelbox.h"
#include "gui/widgets/trees/SpecialTree.h"
#include "gui/widgets/trees/Tree.h"

namespace Gui {

const String SkinTree::TypeName("Skin/Tree");
const String SkinGroupBtnTree::TypeName("Skin/GroupBtnTree");
const String SkinSpecialTree::TypeName("Skin/SpecialTree");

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
            // H comes before V: both bars give "ItemRenderingAreaHVScroll", the vertical one alone
            // "ItemRenderingAreaVScroll".
            const String scrolled = name + (horzShown ? "H" : "") + (vertShown ? "V" : "") + "Scroll";
            // If the look lacks the area for both bars, the plain one is used, not the area for a
            // single bar.
            if (look.isNamedAreaDefined(scrolled)) name = scrolled;
        }
    }
    return look.getAreaRect(*d_window, name);
}

void SkinTree::render() {
    auto* tree = dynamic_cast<Tree*>(d_window);
    if (!tree) return;
    // Set before the scrollbars are configured and the items added, so both steps find the current
    // area in the widget.
    tree->setItemArea(getTreeRenderArea());
    getLookNFeel().renderState(*tree, tree->isDisabled() ? "Disabled" : "Enabled");
    tree->configureScrollbars();
    // Comes after the state so that the items lie over it.
    tree->populateGeometryBuffer();
}

Rect SkinSpecialTree::getTreeRenderArea() const {
    const WidgetLookFeel& look = getLookNFeel();
    const auto* tree = dynamic_cast<const SpecialTree*>(d_window);
    const Scrollbar* bar = tree ? tree->getVertScrollbar() : nullptr;
    // Only the vertical bar counts here; a horizontal one does not change the area.
    const bool scrolled = bar && bar->isVisible() && look.isNamedAreaDefined("ItemRenderingAreaVScroll");
    return look.getAreaRect(*d_window, scrolled ? "ItemRenderingAreaVScroll" : "ItemRenderingArea");
}

void SkinSpecialTree::render() {
    auto* tree = dynamic_cast<SpecialTree*>(d_window);
    if (!tree) return;
    tree->setItemArea(getTreeRenderArea());
    getLookNFeel().renderState(*tree, tree->isDisabled() ? "Disabled" : "Enabled");
    tree->configureScrollbars();
    tree->populateGeometryBuffer();
}

Rect SkinGroupBtnTree::getTreeRenderArea() const {
    const WidgetLookFeel& look = getLookNFeel();
    const Scrollbar* bar = nullptr;
    // One renderer serves two widget classes, so the bar comes from the cast that fits. With any
    // other window it stays null and the plain area is used.
    if (const auto* tree = dynamic_cast<const GroupBtnTree*>(d_window)) bar = tree->getVertScrollbar();
    if (const auto* box = dynamic_cast<const Panelbox*>(d_window)) bar = box->getVertScrollbar();
    const bool scrolled = bar && bar->isVisible() && look.isNamedAreaDefined("ItemRenderingAreaVScroll");
    return look.getAreaRect(*d_window, scrolled ? "ItemRenderingAreaVScroll" : "ItemRenderingArea");
}

void SkinGroupBtnTree::render() {
    const String& type = d_window->getType();
    auto* tree = dynamic_cast<GroupBtnTree*>(d_window);
    auto* box = dynamic_cast<Panelbox*>(d_window);
    const char* state = d_window->isDisabled() ? "Disabled" : "Enabled";
    // Both the class and the type name must match: a GroupBtnTree whose type name does not contain
    // "GroupBtnTree" is not drawn by this branch.
    if (tree && type.find("GroupBtnTree") != String::npos) {
        tree->setItemArea(getTreeRenderArea());
        getLookNFeel().renderState(*tree, state);
        tree->configureScrollbars(false);
        tree->populateGeometryBuffer();
    } else if (box && type.find("Panelbox") != String::npos) {
        // The panel box follows the same order as the tree but takes its area through
        // setListArea().
        box->setListArea(getTreeRenderArea());
        getLookNFeel().renderState(*box, state);
        box->configureScrollbars();
        box->populateGeometryBuffer();
    }
}

}  // namespace Gui
