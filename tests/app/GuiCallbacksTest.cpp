/*
 * Taps a go-to link in a rich edit box and checks what the installed callback passes to the
 * script's handler, above all that a 64-bit key arrives unchanged.
 */
#include "app/GuiCallbacks.h"

#include <gtest/gtest.h>

#include "gui/core/system/System.h"
#include "gui/widgets/richedit/RichEditboxLinks.h"
#include "support/gui/GuiDeviceTest.h"
#include "support/script/TestScripts.h"

namespace {

class GoToLink : public Gui::GuiDeviceTest {
protected:
    /// What the script heard from a tap on a go-to link to (map 4, 5, 6) with this NPC key.
    std::string TapWithKey(long long npcKey) {
        Gui::RichEditboxGoToComponent link("the smith");
        // The script gets these in another order: the key, fifth here, comes seventh there, and
        // the flag `true` arrives as the number 1.
        link.destination() = {4, 5, 6, 7, npcKey, 1, true, 2};
        Gui::MouseEventArgs press(nullptr);
        press.button = Gui::LeftButton;
        link.onMouseButtonDown(press);
        return mScripts.Run("return heard");
    }

    TestScripts mScripts;
};

TEST_F(GoToLink, TheScriptHearsTheWholeNpcKeyAsANumber) {
    mScripts.Run(R"(
        orvo = {LuaGoToHandler = {HandleGoTo = function(m, x, y, npc, j, direct, key, special)
            heard = string.format("%d %d %d %d %d %d %.0f %d", m, x, y, npc, j, direct, key, special)
        end}}
    )");
    Gui::System::getSingleton().getHooks().goTo = HandleGoToCallback;
    // Too large for 32 bits, so a narrowing anywhere on the way would show.
    EXPECT_EQ(TapWithKey(-6000000000123), "4 5 6 7 1 1 -6000000000123 2");
    EXPECT_EQ(TapWithKey(9007199254740992), "4 5 6 7 1 1 9007199254740992 2");  // 2^53, the last exact one
    EXPECT_EQ(TapWithKey(-9007199254740992), "4 5 6 7 1 1 -9007199254740992 2");
    // The hook belongs to the GUI system, not to this test, so it is taken out again.
    Gui::System::getSingleton().getHooks().goTo = nullptr;
}

}  // namespace
