// Wrapping takes time in proportion to the text.

#include "bench/support/Yardstick.h"
#include "gui/text/FormattedRenderedString.h"
#include "gui/text/RenderedStringParser.h"
#include "support/gui/GuiHarness.h"
#include "support/gui/TestFonts.h"

namespace Gui {
namespace {

/// The cost is that of ten times the text, and is to stay at or below 12.
void GuiWrapTenTimesTheText(benchmark::State& state, const char* phrase) {
    GuiHarness gui;
    TestFonts fonts;
    const auto wrapping = [&](int64_t phrases) {
        String text;
        for (int64_t i = 0; i < phrases; ++i) text += String(phrase);
        return [string = BasicRenderedStringParser().parse(text, nullptr, nullptr)] {
            RenderedStringWordWrapper<CentredRenderedString> wrapper(string);
            wrapper.format({400, 300});
            benchmark::DoNotOptimize(wrapper.getVerticalExtent());
        };
    };
    CompareWithYardstick(state, wrapping(10 * state.range(0)), wrapping(state.range(0)));
}
BENCHMARK_CAPTURE(GuiWrapTenTimesTheText, OneRun, "The caravan leaves at dawn, 商队黎明出发。 ")->Arg(20)->Arg(200);
BENCHMARK_CAPTURE(GuiWrapTenTimesTheText, ManyRuns, "[colour='FFFFCC00']Mira:[colour='FFFFFFFF'] at dawn, 黎明。 ")
    ->Arg(200);
BENCHMARK_CAPTURE(GuiWrapTenTimesTheText, ManyLines, "The caravan leaves the eastern gate at dawn, 商队黎明出发。\n")
    ->Arg(200);

}  // namespace
}  // namespace Gui
