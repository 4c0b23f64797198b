// Plays the packed sample game by replayed touches.

#include <gmock/gmock.h>

#include "support/e2e/SamplePlay.h"
#include "support/net/TestServer.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The hero's robe is turned to opaque magenta, 0xFFFF00FF, so that counting that colour tells how
// much of him is seen. The count in the open is taken first and serves as the measure for the two
// places by the inn.
TEST(SampleGame, APlayerLogsInAndWalksRoundTheInn) {
    // The server has to exist before the run, which needs its port, and as a local of the test it
    // lives until the checks are done.
    const TestServer server;
    // The walks' deadlines, frames 190 and 275, bound how long he may take; the first lies before
    // the second tap at 195, which must find him standing, because a tap's place on the map
    // follows from the camera over him. The script asks for the viewport's centre to be exactly
    // his place after each walk.
    const HostRun run = Play(server.Port(), R"lua(
        local function walk(deadline, eachStep)
            await("the arrival", deadline, function()
                eachStep(hero:GetLocationXY())
                return not hero:IsMoving()
            end)
            local x, y = hero:GetLocationXY()
            local centre = world:GetViewport():Center()
            say("camera", centre.x == x and centre.y == y)
            return x, y
        end

        function watch()
            awaitVillage(100)
            await("the echo", 105, function() return window("Hud/News"):getText():find("server: Hello") end)
            require("game.settings").set("villagers", 0)
            require("game.settings").set("robe", 0xFFFF00FF)
            skipTo(108)
            local whole = countMagenta()
            say("in the open", whole > 500)

            -- The inn stands at (1620, 640), on the straight way.
            skipTo(110)
            local nearest = math.huge
            local x, y = walk(190, function(x, y) nearest = math.min(nearest, math.abs(x - 1620) + 1.5 * math.abs(y - 640)) end)
            say("behind", math.abs(x - 1668) <= 24, math.abs(y - 552) <= 16, nearest > 90,
                countMagenta() < whole / 8)  -- The tip of his hat shows over the roof.

            skipTo(195)
            x, y = walk(275, function() end)
            say("in front", math.abs(x - 1572) <= 48, math.abs(y - 712) <= 32, countMagenta() > whole / 2)
        end
    )lua",
                             LogIn(10, TestServer::kPassword) + Tap(110, {880, 120}) + Tap(195, {544, 520}));

    // walk() prints its camera line before it returns, so that line comes ahead of the one about
    // the place. Behind the roof less than an eighth of the magenta may be left, and in front of
    // the inn more than half must be back: with 800 pixels in the open, fewer than 100 and more
    // than 400.
    EXPECT_THAT(run.Lines(), ElementsAre("in the open true", "camera true", "behind true true true true", "camera true",
                                         "in front true true true"));
    // These two are looked for in the whole output, as they come from the game and not from the
    // script's own lines.
    EXPECT_THAT(run.output, HasSubstr("online as user 4242"));
    EXPECT_THAT(run.output, HasSubstr("server: Hello, Willowmere!"));
}

// The link leads to the same place as the ground tap before the inn in the test above, within the
// same 48 and 32 units. Had the touch gone through the chat to the ground, it would have meant
// (1428 - 580, 792 + 138) = (848, 930), far from there.
TEST(SampleGame, TheChatBoxShowsTheServersLineAndItsGoToLinkWalksTheHero) {
    constexpr Point kGoToLink{60, 498};  // the first line of the chat box, over the minimap's corner
    const TestServer server;
    // The server's line is awaited before the tap at 110, so that the chat no longer changes under
    // the touch. The first step is awaited before the arrival, because a hero who has not set out
    // yet is not moving either and would pass for one who has arrived.
    const HostRun run = Play(server.Port(), R"lua(
        function watch()
            awaitVillage(100)
            local chat = window("Hud/Chat")
            await("the echo", 105, function() return chat:getText():find("server: Hello") end)
            say(chat:getText())
            skipTo(111)
            await("the first step", 130, function() return hero:IsMoving() end)
            await("the inn", 300, function() return not hero:IsMoving() end)
            local x, y = hero:GetLocationXY()
            say("at the inn", math.abs(x - 1572) <= 48, math.abs(y - 712) <= 32)
        end
    )lua",
                             LogIn(10, TestServer::kPassword) + Tap(110, kGoToLink));
    // getText() gives the chat's three lines without breaks between them, so they run together
    // here in one printed line.
    EXPECT_THAT(run.Lines(), ElementsAre("Walk to the innElder: the well is dry again.server: Hello, Willowmere!",
                                         "at the inn true true"));
}

// The tap at 110 gives the input line the keyboard, the text comes at 111 and the line end that
// sends it at 113. The script looks in between, at 112, when the text is still in the line.
TEST(SampleGame, TextTypedIntoTheChatInputLineIsSentAndShown) {
    constexpr Point kChatInput{100, 599};
    const TestServer server;
    // The selection at the end relies on the line having been emptied by the sending: "hello
    // world" then starts at offset 0, and 6 to 11 covers "world".
    const HostRun run = Play(server.Port(), R"lua(
        function watch()
            awaitVillage(100)
            local input = window("Hud/ChatInput")
            say("hint", input:getHintText())
            skipTo(112)
            say("typing", Gui.System:getSingleton():getKeyboardTargetWindow() == input, input:GenerateAllPureText())
            skipTo(114)
            local chat = window("Hud/Chat")
            await("our line", 200, function() return chat:getText():find("hi there") end)
            say("sent", input:GetCharCount())
            await("the echo", 300, function() return chat:getText():find("server: hi there") end)
            say("faces", chat:GetEmotionNum())  -- ours, and the one in the server's echo
            input:InsertTextInCarat("hello world", Gui.ColourRect(Gui.colour(0xFFF4EBD3)))
            local from, to = Gui.CaratPos(), Gui.CaratPos()
            from.offset, to.offset = 6, 11
            input:setSelection(from, to)
            say("selected", input:GenerateSelectPureText())
        end
    )lua",
                             LogIn(10, TestServer::kPassword) + Tap(110, kChatInput) + Event(111, "text hi there #3") +
                                 Event(113, "text \\n"));
    // "sent 0" is the number of characters left in the input line. The two faces are the #3 in our
    // own line and the one in the line that the server sent back, so the markup survived the way
    // there and back.
    EXPECT_THAT(run.Lines(),
                ElementsAre("hint Tap to chat", "typing true hi there #3 ", "sent 0", "faces 2", "selected world"));
}

// Neither the loading screen nor the village's windows may exist after the refusal, and the Enter
// button must take touches again.
TEST(SampleGame, AWrongPasswordKeepsThePlayerAtTheForm) {
    const TestServer server;
    const HostRun run = Play(server.Port(), R"lua(
        function watch()
            await("the refusal", 70, function() return window("Title/Status"):getText():find("refused") end)
            say(window("Title/Enter"):isDisabled(), window("Loading"), window("Hud"))
        end
    )lua",
                             LogIn(10, "guess"));
    EXPECT_THAT(run.Lines(), ElementsAre("false nil nil"));
}

TEST(SampleGame, AServerThatStopsAnsweringLetsThePlayerTryAgain) {
    const TestServer server({"--stall-challenge"});
    // The script sets the time-out as it is loaded, before the tap at frame 10 begins the login.
    // The password is the right one, so that the missing answer is what ends the attempt; the
    // status text tells this case from a refusal.
    const HostRun run = Play(server.Port(), R"lua(
        GetGameApplication():SetLoginTimeout(500)
        function watch()
            await("the time-out", 70, function() return window("Title/Status"):getText():find("stopped answering") end)
            say(window("Title/Enter"):isDisabled(), window("Loading"), window("Hud"))
        end
    )lua",
                             LogIn(10, TestServer::kPassword));
    // The same state as after a wrong password: Enter is enabled, and there is no loading screen
    // and no village.
    EXPECT_THAT(run.Lines(), ElementsAre("false nil nil"));
}

// The picture is compared byte for byte, which needs a still world, so stillWorld() comes before
// the first one is taken. Right after the pause it must be the same at once; after the lost
// context, which takes the textures with it, the game has until frame 230 to bring it back.
TEST(SampleGame, OfflineItPlaysOnAndGivesTheSamePictureAfterAPauseAndALostContext) {
    // The script's count stands still during the pause while the input's goes on. Its frame 175 is
    // therefore no earlier than the input's 175, and so comes after the context was lost at 170.
    const HostRun run = Play(kNoServer, R"lua(
        function watch()
            awaitVillage(100)
            say(window("Hud/Link"):getText():match("offline"))
            require("game.settings").set("robe", 0xFFFF00FF)
            stillWorld()
            local before = picture()
            say(require("game.hero").mana < 1, countMagenta() > 500)

            -- Paused frames are not drawn, and so not counted here.
            local resumed
            require("core.events").on("WillEnterForeground", function() resumed = true end)
            await("the resume", 165, function() return resumed end)
            say("resumed", picture() == before)
            skipTo(175)
            await("the same picture", 230, function() return picture() == before end)
            say("restored")
        end
    )lua",
                             Tap(10, kEnter) + Tap(148, {1212, 652}) + "157 pause\n160 resume\n170 lose-context\n");

    // The mana below 1 shows that the tap at 148 did cast the spell, and the magenta that the hero
    // is in the picture that the later ones are compared with.
    EXPECT_THAT(run.Lines(), ElementsAre("offline", "true true", "resumed true", "restored"));
}

// A pixel counts as skin when its green and blue keep their share of the red: for a red of 240,
// green within 14 of 197 and blue within 14 of 161. The bounds of 50000 and 1000 lie far apart, as
// the title has a few such pixels of its own.
TEST(SampleGame, TheElderOfThePortraitScreenComesWithItAndGoesWithIt) {
    constexpr Point kPortrait{1135, 657}, kBack{540, 668};
    // Both looks come two frames or more after a window's change may be seen, and the first, at
    // 32, before the tap at 40 that goes back.
    const HostRun run = Play(kNoServer, R"lua(
        --- The elder's skin, of which the title and the backdrop have hardly a pixel.
        local function countSkin()
            local image, count = picture(), 0
            for i = 1, #image - 3, 4 do
                local r, g, b = image:byte(i, i + 2)
                if r > 200 and math.abs(g - 0.82 * r) < 14 and math.abs(b - 0.67 * r) < 14 then count = count + 1 end
            end
            return count
        end

        function watch()
            await("the portrait", 30, function() return window("Portrait") end)
            skipTo(32)
            say("shown", countSkin() > 50000)
            await("the title", 60, function() return not window("Portrait") end)
            skipTo(62)
            say("gone", countSkin() < 1000)
        end
    )lua",
                             Tap(10, kPortrait) + Tap(40, kBack));
    EXPECT_THAT(run.Lines(), ElementsAre("shown true", "gone true"));
}

TEST(SampleGame, TheSettingsPageChangesTheSettings) {
    constexpr Point kParticles{560, 280}, kFewer{440, 352}, kNames{312, 496}, kRun{900, 286};
    constexpr Point kHeroTab{381, 172}, kOrange{352, 380}, kDrop{662, 312}, kRobe{875, 340}, kClose{1000, 110};
    // The order matters: the page must be open before its widgets are touched, the hero's tab must
    // be in front before the orange and the robe can be reached, and the closing comes last.
    const std::string input = Tap(10, kSettings) + Tap(12, kParticles) + Tap(13, kFewer) + Tap(14, kNames) +
                              Tap(15, kRun) + Tap(16, kHeroTab) + Tap(18, kOrange) + Drag(19, kDrop, kRobe) +
                              Tap(22, kClose);
    // The values are read from the game's settings and not from the widgets, after the last tap,
    // so they show that the touches reached the settings. The closed page is hidden but still
    // exists, which is why its guide can be read.
    const HostRun run = Play(kNoServer, R"lua(
        function watch()
            skipTo(23)
            local s = require "game.settings"
            say(s.particles, s.villagers, s.names, s.running, ("%08X"):format(s.robe), window("Settings"):isVisible())
            say(window("Settings/Guide"):GetPureText())
        end
    )lua",
                             input);
    // The robe's FFFFB040 is opaque with red FF, green B0 and blue 40. The guide's text comes
    // without its line breaks, hence "breaks.What" and "linkswhile".
    EXPECT_THAT(run.Lines(),
                ElementsAre("false 6 false true FFFFB040 false",
                            "Chat lines come as short markup:coloured words, links and line breaks.What you type "
                            "keeps its colours and linkswhile their words stay."));
}

TEST(SampleGame, TheServerListSortsByAHeaderTapScrollsByADragAndPicksByATap) {
    constexpr Point kServerTab{528, 172}, kPlayers{807, 294}, kRegion{710, 234}, kEast{550, 388};
    // Rows are 35 pixels tall from 314 down; a drag of 60 pixels brings the fifth row under 415.
    const std::string input = Tap(10, kSettings) + Tap(12, kServerTab) + Tap(14, kPlayers) + Tap(15, kPlayers) +
                              Drag(16, {600, 500}, {600, 440}) + Tap(19, {600, 415}) + Tap(20, kRegion) +
                              Drag(21, kEast, {kEast.x, kEast.y + 2});
    // The two taps on the header are looked at one by one, at frames 14 and 15, since the second
    // turns the order round and would hide what the first did.
    const HostRun run = Play(kNoServer, R"lua(
        function watch()
            skipTo(14)
            local list = window("Settings/Servers")
            local function firstRow() return list:getItemAtGridReference(Gui.MCLGridRef(0, 0)):getText() end
            say("fewest first", firstRow(), list:getSortDirection() == Gui.ListHeaderSegment.Descending)
            skipTo(15)
            say("most first", firstRow())
            skipTo(23)
            local s = require "game.settings"
            say(list:getVertScrollbar():getScrollPosition(), s.server, s.region,
                window("Settings/Region"):isDropDownListVisible())
        end
    )lua",
                             input);
    EXPECT_THAT(run.Lines(),
                ElementsAre("fewest first Hollowmere true", "most first Ironvale", "60 Kestrel Rock East false"));
}

TEST(SampleGame, TheSkillBarTheMenuAndTheQuestTreeAnswerTouches) {
    constexpr Point kFireball{468, 656}, kFrost{580, 656}, kSlot{708, 656}, kJournal{538, 44};
    constexpr Point kShowQuests{544, 98}, kHideQuests{544, 148};
    // The tree's lines start at 178; a tap 3 pixels in is on the first, one at 206 on the second.
    constexpr Point kFirstQuest{1100, 181}, kSecondQuest{1100, 206};
    // The journal is tapped twice because choosing an entry closes its menu, so the second choice
    // needs it opened again. The second quest line is there to tap only once the first, its
    // branch, has been opened. The drag comes last and ends before the script's look at 131.
    const std::string input = Tap(10, kEnter) + Tap(114, kFrost) + Tap(116, kJournal) + Tap(119, kHideQuests) +
                              Tap(121, kJournal) + Tap(122, kShowQuests) + Tap(124, kFirstQuest) +
                              Tap(126, kSecondQuest) + Drag(128, kFireball, kSlot);
    const std::string shots = testing::TempDir();
    // The two pictures are for looking at and are not checked; they stay raw here, as no step
    // turns them into PNG files. A quest that was not selected prints as nil, so that the script
    // goes on to its last lines.
    const HostRun run = Play(kNoServer, "shots = '" + shots + R"lua('
        local function shot(name)
            local file = assert(io.open(shots .. "/hud-" .. name .. ".rgba", "wb"))
            file:write(picture())
            file:close()
        end
        function watch()
            awaitVillage(110)
            local news, quests = window("Hud/News"), window("Hud/Quests")
            skipTo(115)
            say(window("Hud/Frost"):isMouseOn(), news:getText():match("Frost is ready") ~= nil)
            skipTo(118)
            shot("menu")
            say("menu", window("Hud/JournalMenu"):isVisible())
            skipTo(120)
            say("hidden", quests:isVisible(), window("Hud/JournalMenu"):isVisible())
            skipTo(123)
            say("shown", quests:isVisible())
            skipTo(127)
            local chosen = quests:getLastSelectedItem()
            say("quest", quests:findFirstItemWithID(1):getIsOpen(), chosen and chosen:getText())
            skipTo(131)
            shot("skills")
            local slot = window("Hud/SlotSkill")
            say("slot", slot:GetSkillID(), slot:GetSourceBox(), window("Hud/Slot"):isSelected())
        end
    )lua",
                             input);
    // The slot's line shows that the drag carried over the skill's number and the name of the
    // button it came from, and left the slot selected.
    EXPECT_THAT(run.Lines(), ElementsAre("true true", "menu true", "hidden false false", "shown true",
                                         "quest true Find the smith", "slot 1 Hud/Fireball true"));
}

}  // namespace
