// The chat box's markup, which comes from scripts, the server and other players: no input may crash or hang the box,
// and what the box writes must read back to what it wrote. The special tree's rows read the same markup.

#include "gui/core/rendering/GeometryBuffer.h"
#include "gui/core/support/Exceptions.h"
#include "gui/widgets/richedit/RichEditbox.h"
#include "gui/widgets/richedit/RichEditboxLinks.h"
#include "gui/widgets/trees/SpecialTree.h"
#include "support/gui/DefaultLook.h"
#include "support/gui/TestFonts.h"

namespace {

using namespace Gui;

/// Loading the look takes longer than many runs, so all runs share it and two boxes: a chat pane a few characters
/// wide and an edit line narrower than any character. Each run empties them when it is done, so that what a run
/// makes it also frees: a run that ends holding more than it began with is run again and then checked for leaks,
/// which takes longer than the run.
DefaultLookHarness& SharedGui() {
    static auto* gui = new DefaultLookHarness;
    return *gui;
}

std::vector<RichEditbox*>& SharedBoxes() {
    static std::vector<RichEditbox*> boxes = [] {
        DefaultLookHarness* gui = &SharedGui();
        AddBlockFont();
        std::vector<RichEditbox*> made;
        for (const float width : {60.0f, 20.0f}) {
            auto* box = gui->Add<RichEditbox>("DefaultLook/RichEditbox", "", {0, 0, width, 60});
            box->setFont("Block");
            box->SetMaxLineNumber(8);
            made.push_back(box);
        }
        made[0]->setReadOnly(true);
        // A new box is not quite an emptied one (its scroll bar is not yet fitted to its font): every run, the first
        // too, starts from an emptied box, so that an input found here does the same when it is run alone.
        for (RichEditbox* box : made) box->Clear();
        return made;
    }();
    return boxes;
}

/// Whether every text in the box is in the box's own font.
bool InTheBoxFont(const RichEditbox& box) {
    const Font* own = box.getFont();
    for (const auto& component : box.getFormattedComponents()) {
        const Font* font = own;
        if (const auto* text = dynamic_cast<const RichEditboxTextComponent*>(component.get())) {
            font = text->getFont();
        } else if (const auto* link = dynamic_cast<const RichEditboxGoToComponent*>(component.get())) {
            font = link->getFont();
        } else if (const auto* web = dynamic_cast<const RichEditboxHttpComponent*>(component.get())) {
            font = web->getFont();
        }
        if (font != own) return false;
    }
    return true;
}

void Exercise(RichEditbox& box, const String& markup) {
    box.AppendParseText(markup, true);
    box.Refresh();
    String written = box.GenerateParseText(false);
    (void)box.GenerateAllPureText();
    box.SetMaxLineNumber(99999);
    // Fonts are not written, so a text in another font reads back in the box's own and may wrap elsewhere; such
    // content must come back unchanged from its second writing on, in which every text is in the box's font.
    for (int round = 0; round < 2; ++round) {
        const bool exact = InTheBoxFont(box);
        box.Clear();
        box.AppendParseText(written);
        box.Refresh();
        const String again = box.GenerateParseText(false);
        if (exact) {
            if (again != written) __builtin_trap();
            break;
        }
        if (round == 1) __builtin_trap();
        written = again;
    }
    box.SetMaxLineNumber(8);
    if (box.isReadOnly() || box.GetComponentCount() == 0) return;
    // Cutting out what lies between the middles of the first and the last components, then typing over the caret.
    const size_t last = box.GetComponentCount() - 1;
    box.setSelection({0, box.getComponent(0)->GetMaxIndex() / 2}, {last, box.getComponent(last)->GetMaxIndex() / 2});
    box.DeleteSelectText();
    box.InsertTextInCarat("ab", ColourRect(colour(0xFFFFFFFF)));
    box.handleBackspace();
    box.handleDelete();
}

void ExerciseTree(const String& markup) {
    static SpecialTree* tree = SharedGui().Add<SpecialTree>("DefaultLook/SpecialTree", "", {0, 0, 120, 80});
    auto* item = new SpecialTreeItem("quest", 1, 1);
    item->ParseChildrenCompentText(markup);
    tree->addItem(item);
    if (!tree->isTreeItemInList(item)) delete item;
    // Lays the rows out and draws them into a buffer emptied first, as the window's own redraw does; a draw made
    // again must come out the same, or the tree keeps what an earlier draw left.
    GeometryBuffer& geometry = tree->getGeometryBuffer();
    const auto draw = [&] {
        geometry.reset();
        tree->getWindowRenderer()->render();
        return geometry.getVertexCount();
    };
    if (draw() != draw()) __builtin_trap();
    tree->resetList();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Longer markup only repeats what shorter markup reaches, more slowly.
    constexpr size_t kMostBytes = 1024;
    const String markup =
        String::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), std::min(size, kMostBytes)));
    for (RichEditbox* box : SharedBoxes()) {
        Exercise(*box, markup);
        box->Clear();
    }
    ExerciseTree(markup);
    // The harness's log keeps every line for tests to read; here each input's lines would only pile up.
    SharedGui().mLog.lines.clear();
    SharedGui().mLog.errors.clear();
    return 0;
}
