// What a frame costs while a pane is flung.

#include "bench/support/Yardstick.h"
#include "gui/widgets/scrolling/ScrollablePane.h"
#include "support/gui/DefaultLook.h"

namespace Gui {
namespace {

constexpr float kRowHeight = 60;

ScrollablePane* AddPane(GuiHarness& gui, int rows) {
    auto* pane = gui.Add<ScrollablePane>("DefaultLook/ScrollablePane", "", {0, 0, 400, 600});
    for (int i = 0; i < rows; ++i) {
        const float top = static_cast<float>(i) * kRowHeight;
        gui.AddWindow("DefaultLook/StaticText", "", {0, top, 380, top + kRowHeight}, pane)->setText("Iron sword");
    }
    return pane;
}

/// A cost of 10 is linear growth; 12 is the most allowed.
void GuiFlingOf500RowsAgainst50(benchmark::State& state) {
    constexpr int kFrames = 20;  // The fling lasts 25.
    DefaultLookHarness gui;
    // Outside its own turn a pane is held and hidden, and so costs the other nothing.
    const auto flingOf = [&gui](ScrollablePane* pane) {
        pane->setHold(true);
        pane->hide();
        return [&gui, pane] {
            pane->setHold(false);
            pane->show();
            pane->getVertScrollbar()->setScrollPosition(kRowHeight);
            MouseEventArgs slide(pane);
            slide.moveDelta = {0, -2000};
            pane->onSlide(slide);
            for (int frame = 0; frame < kFrames; ++frame) {
                gui.mSystem.injectTimePulse(InputDriver::kFrameSeconds);
                gui.mSystem.renderGUI();
            }
            pane->setHold(true);
            pane->hide();
        };
    };
    CompareWithYardstick(state, flingOf(AddPane(gui, 500)), flingOf(AddPane(gui, 50)));
}
BENCHMARK(GuiFlingOf500RowsAgainst50);

}  // namespace
}  // namespace Gui
