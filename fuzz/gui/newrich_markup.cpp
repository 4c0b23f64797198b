// The rich text box's markup, which comes from scripts, the server and other players: no input may crash or hang the
// box, and what the box writes must read back to no more than it wrote.

#include "gui/core/support/Exceptions.h"
#include "gui/widgets/newrichedit/NewRichEditbox.h"
#include "support/gui/DefaultLook.h"
#include "support/gui/TestFonts.h"

namespace {

using namespace Gui;

/// Loading the look takes longer than many runs, so all runs share it and two boxes: one as wide as a few
/// characters, one narrower than any. Each run starts by emptying them.
DefaultLookHarness& SharedGui() {
    static auto* gui = new DefaultLookHarness;
    return *gui;
}

std::vector<NewRichEditbox*>& SharedBoxes() {
    static std::vector<NewRichEditbox*> boxes = [] {
        DefaultLookHarness* gui = &SharedGui();
        AddBlockFont();
        NewRichEditboxEmotionComponent::addEmotionDefinition(12);
        NewRichEditboxEmotionComponent::setEmotionDigitNum(2);
        std::vector<NewRichEditbox*> made;
        for (const float width : {90.0f, 36.0f}) {
            auto* box = gui->Add<NewRichEditbox>("DefaultLook/NewRichEditbox", "", {0, 0, width, 60});
            box->setFont("Block");
            box->setMaxTextLength(4096);
            made.push_back(box);
        }
        return made;
    }();
    return boxes;
}

void Exercise(NewRichEditbox& box, const String& markup) {
    try {
        box.InsertParseTextInCursor(markup);
    } catch (const Exception&) {
        return;  // an unknown font or imageset
    }
    box.Refresh();
    const String written = box.GenerateParseText();
    box.Clear(false);
    box.InsertParseTextInCursor(written);
    box.Refresh();
    if (box.GenerateParseText().toUtf8().size() > written.toUtf8().size()) __builtin_trap();
    box.insertComposedText(markup.substr(0, 64));
    box.setText({});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Longer markup only repeats what shorter markup reaches, more slowly.
    constexpr size_t kMostBytes = 1024;
    const String markup =
        String::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), std::min(size, kMostBytes)));
    for (NewRichEditbox* box : SharedBoxes()) {
        box->Clear(false);
        Exercise(*box, markup);
    }
    // The harness's log keeps every line for tests to read; here each input's lines would only pile up.
    SharedGui().mLog.lines.clear();
    SharedGui().mLog.errors.clear();
    return 0;
}
