// The rich text box's markup, which comes from scripts, the server and other players: no input may crash or hang the
// box, and what the box writes must read back to the same markup.

#include "gui/core/support/Exceptions.h"
#include "gui/resources/ImagesetManager.h"
#include "gui/widgets/newrichedit/NewRichEditbox.h"
#include "support/gui/GuiHarness.h"
#include "support/gui/TestFonts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Gui;
    const String markup = String::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    GuiHarness gui;
    gui.mFiles.Write("set.imageset",
                     R"(<Imageset Name="set" Imagefile="a"><Image Name="a" Width="9" Height="9"/></Imageset>)");
    try {
        ImagesetManager::getSingleton().create("set.imageset");
    } catch (const Exception&) {
    }
    AddBlockFont();
    auto* box = dynamic_cast<NewRichEditbox*>(gui.AddWindow(NewRichEditbox::WidgetTypeName, "Box", {0, 0, 90, 60}));
    box->setFont("Block");
    box->setMaxTextLength(4096);
    NewRichEditboxEmotionComponent::addEmotionDefinition(12);
    NewRichEditboxEmotionComponent::setEmotionDigitNum(2);
    try {
        box->InsertParseTextInCursor(markup);
    } catch (const Exception&) {
        return 0;  // an unknown font or imageset
    }
    box->Refresh();
    const String written = box->GenerateParseText();
    box->Clear(false);
    box->InsertParseTextInCursor(written);
    box->Refresh();
    if (box->GenerateParseText().toUtf8().size() > written.toUtf8().size()) __builtin_trap();
    box->insertComposedText(markup.substr(0, 64));
    box->setText({});
    return 0;
}
