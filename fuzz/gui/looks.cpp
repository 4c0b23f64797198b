// Look files: a damaged one may only log, or be refused with one of the GUI's exceptions, when it is read, assigned,
// drawn or written.

#include <sstream>

#include "gui/core/support/Exceptions.h"
#include "support/gui/LookHarness.h"

namespace {

template <class Action>
void Attempt(Action action) {
    try {
        action();
    } catch (const Gui::Exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Gui::LookHarness gui;
    Attempt([&] { gui.LoadLookFile(std::string(data, data + size)); });
    for (const char* renderer : {"Skin/Default", "Skin/StaticText"}) {
        Attempt([&] { gui.AddLooked("Test/Look", {10, 10, 130, 70}, renderer); });
        Attempt([&] { gui.Render(); });
    }
    std::ostringstream out;
    gui.mLooks.writeWidgetLookSeriesToStream("", out);
    return 0;
}
