// What a frame costs when nothing changes.

#include "bench/support/Allocations.h"
#include "bench/support/Yardstick.h"
#include "support/gui/GuiHarness.h"

namespace Gui {
namespace {

constexpr int kWindowsPerPanel = 10;

/// A detached sheet over `count` windows, in panels of ten.
Window* MakeScreen(GuiHarness& gui, int count) {
    Window* screen = gui.mWindows.createWindow("DefaultWindow");
    for (int made = 0; made < count; made += kWindowsPerPanel) {
        Window* panel = gui.AddPanel("", {0, 0, 400, 300}, screen);
        for (int i = 1; i < kWindowsPerPanel; ++i) gui.AddPanel("", {10, 10, 50, 50}, panel);
    }
    return screen;
}

void Frame(System& system) {
    system.injectTimePulse(InputDriver::kFrameSeconds);
    system.renderGUI();
}

/// Both counters are to be 0.
void GuiIdleFrameOf1000Windows(benchmark::State& state) {
    GuiHarness gui;
    gui.mSystem.setGUISheet(MakeScreen(gui, 1000));
    Frame(gui.mSystem);

    gui.mRenderer.resets = 0;
    size_t allocations = 0;
    for (auto _ : state) allocations += AllocationsOf([&] { Frame(gui.mSystem); });
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["rebuilds"] = static_cast<double>(gui.mRenderer.resets);
}
BENCHMARK(GuiIdleFrameOf1000Windows);

/// A cost of 10 is linear growth; 12 is the most allowed.
void GuiTenTimesTheWindows(benchmark::State& state) {
    constexpr int kFrames = 10;
    GuiHarness gui;
    const auto framesOf = [&gui](Window* screen) {
        return [&gui, screen] {
            // The walks of Frame, without the relayout that changing the System's sheet would cause.
            for (int frame = 0; frame < kFrames; ++frame) {
                screen->update(InputDriver::kFrameSeconds);
                gui.mRenderer.beginRendering();
                screen->render();
            }
        };
    };
    const auto count = static_cast<int>(state.range(0));
    CompareWithYardstick(state, framesOf(MakeScreen(gui, count)), framesOf(MakeScreen(gui, count / 10)));
}
BENCHMARK(GuiTenTimesTheWindows)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace Gui
