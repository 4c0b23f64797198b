#include <string>

#include "bench/support/Allocations.h"
#include "bench/support/Yardstick.h"
#include "support/gui/GuiHarness.h"

namespace Gui {
namespace {

/// A screen of ten panels with ten cells each, every window with the few properties that an editor would write.
std::string Screen() {
    const auto open = [](const std::string& name) {
        return R"(<Window Type="DefaultWindow" Name=")" + name + R"(">
            <Property Name="Text" Value="Some caption" />
            <Property Name="Alpha" Value="0.75" />
            <Property Name="MousePassThroughEnabled" Value="True" />
            <Property Name="UnifiedMaxSize" Value="{{1,0},{1,0}}" />
            <Property Name="UnifiedAreaRect" Value="{{0,12},{0,34},{0.5,56},{0.5,78}}" />)";
    };
    std::string xml = "<GUILayout>" + open("Screen");
    for (int panel = 0; panel < 10; ++panel) {
        const std::string name = "Screen/Panel" + std::to_string(panel);
        xml += open(name);
        for (int cell = 0; cell < 10; ++cell) xml += open(name + "/Cell" + std::to_string(cell)) + "</Window>";
        xml += "</Window>";
    }
    return xml + "</Window></GUILayout>";
}

/// Both sides also destroy the screen again. A load with a callback always parses.
void GuiCachedLayoutAgainstParsed(benchmark::State& state) {
    GuiHarness gui;
    gui.mFiles.Write("screen", Screen());
    const auto openAndClose = [&](WindowManager::PropertyCallback* callback) {
        gui.mWindows.destroyWindow(gui.mWindows.loadWindowLayout("screen", {}, {}, callback));
        gui.mWindows.cleanDeadPool();
    };
    CompareWithYardstick(
        state, [&] { openAndClose(nullptr); },
        [&] { openAndClose([](Window*, String&, String&, void*) { return true; }); });
}
BENCHMARK(GuiCachedLayoutAgainstParsed);

template <class Text, class Literal>
void BuildShortNames(Literal parent, Literal suffix) {
    for (int i = 0; i < 1000; ++i) {
        benchmark::DoNotOptimize(parent);
        Text name(parent);
        name += suffix;
        Text copy(name);
        benchmark::DoNotOptimize(copy.substr(3, 20) == name);
    }
}

/// Names of 31 units, the most that stay inside the object.
void GuiShortStringsAgainstStandard(benchmark::State& state) {
    const auto ours = [] { BuildShortNames<String>("Bag/Slots", "__auto_vscrollbar__123"); };
    CompareWithYardstick(state, ours, [] { BuildShortNames<std::u16string>(u"Bag/Slots", u"__auto_vscrollbar__123"); });
    state.counters["allocations"] = static_cast<double>(AllocationsOf(ours));
}
BENCHMARK(GuiShortStringsAgainstStandard);

}  // namespace
}  // namespace Gui
