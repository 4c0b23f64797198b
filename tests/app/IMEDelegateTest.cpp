/*
 * Checks that keyboard and dictation events reach the script functions of the matching names, with
 * height before duration.
 */
#include "app/CGuiIMEDelegate.h"
#include "support/script/TestScripts.h"

#include <gtest/gtest.h>

namespace {

TEST(GuiIMEDelegate, KeyboardMovesAndDictationReachTheScripts) {
    const TestScripts scripts;
    scripts.Run(R"(
        heard, orvo = "", {LuaUIIMEManager = {}}
        for _, name in ipairs{"KeyboardWillShow", "KeyboardWillHide", "DictationEnd"} do
            orvo.LuaUIIMEManager[name] = function(...) heard = heard .. table.concat({name, ...}, " ") .. ";" end
        end
    )");
    CGuiIMEDelegate delegate;
    Zandrel::CIMEKeyboardNotificationInfo keyboard;
    keyboard.duration = 0.25f;
    keyboard.height = 300;
    delegate.keyboardWillShow(keyboard);
    delegate.keyboardWillHide(keyboard);
    delegate.dictationEnd();
    EXPECT_EQ(scripts.Run("return heard"), "KeyboardWillShow 300 0.25;KeyboardWillHide 300 0.25;DictationEnd;");
}

}  // namespace
