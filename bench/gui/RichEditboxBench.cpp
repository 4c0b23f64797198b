// A chat history costs the same per appended line however long it is, and draws only what is on view.

#include <string>

#include "bench/support/Yardstick.h"
#include "gui/core/rendering/GeometryBuffer.h"
#include "gui/widgets/richedit/RichEditbox.h"
#include "gui/widgets/scrolling/Scrollbar.h"
#include "support/gui/DefaultLook.h"
#include "support/gui/TestFonts.h"

namespace Gui {
namespace {

/// A read-only chat pane holding `lines` lines of markup, each a name link, a text and a break.
RichEditbox& ChatPane(DefaultLookHarness& gui, Font& font, const String& name, size_t lines, size_t keep) {
    auto* box = gui.Add<RichEditbox>("DefaultLook/RichEditbox", name, {0, 0, 400, 300});
    box->setFont(&font);
    box->setReadOnly(true);
    box->SetMaxLineNumber(keep);
    for (size_t i = 0; i < lines; ++i) {
        box->AppendParseText(R"(<N RoleName="Ann" roleid="7"/><T t=" says line )" + String(std::to_string(i).c_str()) +
                             R"("/><B/>)");
        box->Refresh();
    }
    return *box;
}

void AppendLine(RichEditbox& box) {
    box.AppendParseText(R"(<N RoleName="Bo" roleid="8"/><T t=" answers"/><B/>)");
    box.Refresh();
}

/// Appending to a pane that keeps 99,999 lines and is full, against one that keeps 50: a cost near 1 is flat.
void GuiChatAppendAtTheEndAgainstTheStart(benchmark::State& state) {
    DefaultLookHarness gui;
    Font& font = AddBlockFont();
    RichEditbox& full = ChatPane(gui, font, "Full", 99999, 99999);
    RichEditbox& fresh = ChatPane(gui, font, "Fresh", 50, 50);
    CompareWithYardstick(
        state, [&] { AppendLine(full); }, [&] { AppendLine(fresh); });
}
BENCHMARK(GuiChatAppendAtTheEndAgainstTheStart)->Unit(benchmark::kMicrosecond);

/// Drawing a pane of 5,000 lines scrolled to the middle, against one of 50 lines: a cost near 1 draws only the view.
void GuiChatDrawMiddleOfALongHistoryAgainstAShortOne(benchmark::State& state) {
    DefaultLookHarness gui;
    Font& font = AddBlockFont();
    RichEditbox& long_ = ChatPane(gui, font, "Long", 5000, 99999);
    RichEditbox& short_ = ChatPane(gui, font, "Short", 50, 99999);
    for (RichEditbox* box : {&long_, &short_}) {
        Scrollbar* bar = box->getVertScrollbar();
        bar->setScrollPosition((bar->getDocumentSize() - bar->getPageSize()) / 2);
    }
    const auto draw = [](RichEditbox& box) {
        box.getGeometryBuffer().reset();
        box.getWindowRenderer()->render();
    };
    CompareWithYardstick(
        state, [&] { draw(long_); }, [&] { draw(short_); });
}
BENCHMARK(GuiChatDrawMiddleOfALongHistoryAgainstAShortOne)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Gui
