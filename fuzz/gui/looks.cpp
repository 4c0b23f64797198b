// Look files: a damaged one may only log, or be refused with one of the GUI's exceptions, when it is read, assigned,
// drawn or written. A System serves many inputs, so that the parser, not the start-up, is fuzzed; as the looks that
// the inputs define are kept by name, it is made afresh now and then.

#include <sstream>

#include "gui/core/support/Exceptions.h"
#include "support/gui/LookHarness.h"

namespace {

constexpr int kInputsPerSystem = 256;

template <class Action>
void Attempt(Action action) {
    try {
        action();
    } catch (const Gui::Exception&) {
    }
}

/// Never destroyed at exit, when what it refers to may be gone.
Gui::LookHarness& Harness() {
    static Gui::LookHarness* gui = nullptr;
    static int inputs = 0;
    if (inputs++ % kInputsPerSystem == 0) {
        delete gui;
        gui = new Gui::LookHarness;
    }
    return *gui;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Gui::LookHarness& gui = Harness();
    std::vector<Gui::Window*> looked;
    Attempt([&] { gui.LoadLookFile(std::string(data, data + size)); });
    const char* const renderer = size % 2 == 0 ? "Skin/Default" : "Skin/StaticText";
    Attempt([&] { looked.push_back(gui.AddLooked("Test/Look", {10, 10, 130, 70}, renderer)); });
    Attempt([&] { gui.Render(); });
    std::ostringstream out;
    gui.mLooks.writeWidgetLookSeriesToStream("", out);
    for (Gui::Window* window : looked) gui.mWindows.destroyWindow(window);
    gui.mLog.lines.clear();
    gui.mLog.errors.clear();
    return 0;
}
