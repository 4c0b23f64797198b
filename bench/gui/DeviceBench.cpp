#include <GLES2/gl2.h>

#include "bench/support/Allocations.h"
#include "bench/support/Yardstick.h"
#include "gui/core/rendering/GeometryBuffer.h"
#include "support/gui/GuiDevice.h"
#include "support/render/GLCalls.h"

namespace Gui {
namespace {

constexpr int kColumns = 20;
constexpr int kRows = 10;
constexpr Size kCell(64, 72);

/// A screen of 1280 x 720, covered by 200 windows on one texture. On a narrower surface, filling pixels no longer
/// hides the GUI's own work.
struct FullScreen : GuiDevice {
    explicit FullScreen(int surfaceWidth) : GuiDevice(surfaceWidth, surfaceWidth * 9 / 16) {
        mSystem.notifyDisplaySizeChanged({1280, 720});
        const Image& image = AddImage("tile", Frame(64, 72, kGreen));
        for (int i = 0; i < kColumns * kRows; ++i) {
            const Vector2 corner(static_cast<float>(i % kColumns) * kCell.width,
                                 static_cast<float>(i / kColumns) * kCell.height);
            windows.push_back(AddPicture(image, Rect(corner, kCell)));
        }
        RunFrame();
    }

    void RunFrame() {
        mSystem.injectTimePulse(kFrameSeconds);
        mSystem.renderGUI();
        glFinish();
    }

    std::vector<Window*> windows;
};

/// The yardstick is the same picture with a draw call for each window.
void GuiIdleScreen(benchmark::State& state) {
    FullScreen screen(static_cast<int>(state.range(0)));
    const long drawCallsBefore = GLCalls::DrawArraysCount();
    state.counters["allocations"] = static_cast<double>(AllocationsOf([&] { screen.mSystem.renderGUI(); }));
    state.counters["draw_calls"] = static_cast<double>(GLCalls::DrawArraysCount() - drawCallsBefore);

    const auto runFrame = [&](bool flushEach) {
        for (Window* window : screen.windows) window->getGeometryBuffer().setFlushDraw(flushEach);
        screen.RunFrame();
    };
    CompareWithYardstick(
        state, [&] { runFrame(false); }, [&] { runFrame(true); });
}
BENCHMARK(GuiIdleScreen)->Arg(1280)->Arg(32);

/// The yardstick is the idle frame.
void GuiInvalidatedScreen(benchmark::State& state) {
    FullScreen screen(static_cast<int>(state.range(0)));
    const auto rebuildAll = [&] {
        screen.mSheet->invalidate(true);
        screen.RunFrame();
    };
    CompareWithYardstick(state, rebuildAll, [&] { screen.RunFrame(); });
}
BENCHMARK(GuiInvalidatedScreen)->Arg(1280)->Arg(32);

}  // namespace
}  // namespace Gui
