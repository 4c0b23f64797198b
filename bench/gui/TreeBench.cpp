// What a tree costs to draw when it holds many items.

#include "bench/support/Yardstick.h"
#include "gui/widgets/scrolling/Scrollbar.h"
#include "gui/widgets/trees/Tree.h"
#include "support/gui/DefaultLook.h"

namespace Gui {
namespace {

/// Tall enough for a hundred lines of the default font.
constexpr float kTreeHeight = 100 * 22 + 16;

/// Every tenth item is an open branch of two, so that the walk goes down as well as along.
Tree* AddTree(GuiHarness& gui, unsigned items) {
    auto* tree = gui.Add<Tree>("DefaultLook/Tree", "", {0, 0, 400, kTreeHeight});
    for (unsigned i = 0; i < items; ++i) {
        auto* item = new TreeItem("Quest of the iron sword", i + 1);
        tree->addItem(item);
        if (i % 10 == 0 && i + 2 < items) {
            item->addItem(new TreeItem("Find the smith", 0));
            item->toggleIsOpen();
            i += 1;
            item->addItem(new TreeItem("Bring him ore", 0));
        }
    }
    return tree;
}

/// A cost of 1 is a frame that does not grow with the items; 1.2 is the most allowed.
void GuiFrameOfTreeOf10000ItemsAgainst200(benchmark::State& state) {
    constexpr int kFrames = 20;
    DefaultLookHarness gui;
    const auto framesOf = [&gui](Tree* tree) {
        // The first frame gives the tree its item area, and so its scroll range.
        gui.mSystem.renderGUI();
        Scrollbar& bar = *tree->getVertScrollbar();
        bar.setScrollPosition(bar.getMaxScrollPosition() / 2);
        tree->hide();
        return [&gui, tree] {
            tree->show();
            for (int frame = 0; frame < kFrames; ++frame) {
                tree->invalidate();
                gui.mSystem.renderGUI();
            }
            tree->hide();
        };
    };
    const auto big = framesOf(AddTree(gui, 10000));
    const auto small = framesOf(AddTree(gui, 200));
    CompareWithYardstick(state, big, small);
}
BENCHMARK(GuiFrameOfTreeOf10000ItemsAgainst200);

}  // namespace
}  // namespace Gui
