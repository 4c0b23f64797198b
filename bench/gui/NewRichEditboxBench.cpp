// Laying out the rich text box takes time in proportion to its components.

#include "bench/support/Yardstick.h"
#include "gui/widgets/newrichedit/NewRichEditbox.h"
#include "support/gui/DefaultLook.h"
#include "support/gui/TestFonts.h"

namespace Gui {
namespace {

/// A box of one-character components, of which a page shows and the rest scrolls.
NewRichEditbox& FilledBox(DefaultLookHarness& gui, Font& font, const String& name, int64_t components) {
    auto* box = gui.Add<NewRichEditbox>("DefaultLook/NewRichEditbox", name, {0, 0, 400, 300});
    box->setFont(&font);
    box->setMaxTextLength(static_cast<uint64_t>(components));
    String text;
    for (int64_t i = 0; i < components; ++i) text += static_cast<utf16>(i % 7 == 6 ? u' ' : u'a' + i % 26);
    box->AppendText(text, ColourRect(colour(0xFFFFFFFF)), false);
    box->Refresh();
    return *box;
}

/// The yardstick is a box of a sixteenth of the components: a cost near 16 is linear growth.
void GuiRichRefreshAgainstASixteenth(benchmark::State& state) {
    DefaultLookHarness gui;
    Font& font = AddBlockFont();
    NewRichEditbox& big = FilledBox(gui, font, "Big", state.range(0));
    NewRichEditbox& small = FilledBox(gui, font, "Small", state.range(0) / 16);
    CompareWithYardstick(
        state, [&] { big.Refresh(); }, [&] { small.Refresh(); });
    state.counters["ns_per_component"] = state.counters["ours_s"] * 1e9 / static_cast<double>(state.range(0));
}
BENCHMARK(GuiRichRefreshAgainstASixteenth)->Arg(4096)->Arg(16384)->Arg(65535)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Gui
