#include <gmock/gmock.h>

#include "support/e2e/HostRun.h"

using testing::ElementsAre;

namespace {

/// Sets the GUI up in logical pixels with an empty `sheet`, then calls the test's `build()`.
constexpr const char* kGuiPrelude = R"(
    orvo = {LuaUIEventManager = {}, LuaUIIMEManager = {}}
    function add(type, name, x, y, width, height)
        local window = windows:createWindow(type, name)
        sheet:addChildWindow(window)
        window:setArea(Gui.UDim(0, x), Gui.UDim(0, y), Gui.UDim(0, width), Gui.UDim(0, height))
        return window
    end
    on("Init", function(step)
        if step ~= 1 then return end
        gui, windows = Gui.System:getSingleton(), Gui.WindowManager:getSingleton()
        gui:SetAdapter(g_adapter)
        gui:notifyDisplaySizeChanged(Gui.Size(g_adapter:GetLogicWidth(), g_adapter:GetLogicHeight()))
        sheet = windows:createWindow("DefaultWindow", "Sheet")
        gui:setGUISheet(sheet)
        build()
    end)
    on("RenderUI", function() gui:renderGUI() end)
)";

TestGame GuiGame(const std::string& script) {
    return TestGame(kGuiPrelude + script);
}

TEST(Gui, TapArrivesInLogicalPixelsAtAFunctionSubscribedByName) {
    const HostRun run = GuiGame(R"(
        function build() add("DefaultWindow", "Target", 630, 350, 20, 20):subscribeEvent("MouseClick", "ui.main.onTap") end
        ui = {main = {onTap = function(args) say(args.window:getName(), args.position.x, args.position.y) end}}
    )")
                            .Run(14, "11 down 0 960 540\n12 up 0 960 540", "1920x1080");
    EXPECT_THAT(run.Lines(), ElementsAre("Target 640 360")) << run.output;
}

TEST(Gui, EventThatTheScriptConsumesDoesNotReachTheWindow) {
    const HostRun run = GuiGame(R"(
        function build()
            app:SetGuiHandlerFunc()
            for name, x in pairs{Guarded = 0, Open = 100} do
                add("DefaultWindow", name, x, 0, 100, 100):subscribeEvent("MouseClick", function() say("click", name) end)
            end
        end
        function orvo.LuaUIEventManager.OnWindowEvent(event, args)
            local name = tolua.cast(args, "Gui::MouseEventArgs").window:getName()
            if event == "MouseClick" then say("filter", name) end
            return event == "MouseClick" and name == "Guarded"
        end
    )")
                            .Run(16, "11 down 0 50 50\n12 up 0 50 50\n13 down 0 150 50\n14 up 0 150 50");
    EXPECT_THAT(run.Lines(), ElementsAre("filter Guarded", "filter Open", "click Open")) << run.output;
}

TEST(Gui, FailingHandlerIsLoggedAndReportedAndTheGameGoesOn) {
    const TestGame game = GuiGame(R"(
        function build()
            local window = add("DefaultWindow", "Doomed", 0, 0, 100, 100)
            window:subscribeEvent("MouseClick", function() windows:destroyWindow(window) window:show() end)
            sheet:subscribeEvent("MouseClick", function() say("sheet") end)
        end
    )");
    const HostRun run = game.Run(16, "11 down 0 50 50\n12 up 0 50 50\n13 down 0 50 50\n14 up 0 50 50");

    EXPECT_TRUE(run.Printed("[java] PlayerAnalyzer")) << run.output;
    EXPECT_THAT(run.Lines(), ElementsAre("sheet")) << run.output;
    EXPECT_TRUE(run.Printed("attempt to use a destroyed window\nstack traceback:")) << run.output;
}

TEST(Gui, KeyboardTextReachesTheScriptsUntilALoneLineFeed) {
    const HostRun run = GuiGame(R"(
        local ime = orvo.LuaUIIMEManager
        function ime.InjectChar(text, replace) say("char", text, replace) end
        function ime.OnBackSpace() say("backspace") end
        function ime.InjectDone() say("done", gui:getKeyboardTargetWindow()) end
        function build()
            delegate = CGuiIMEDelegate:new()
            delegate:setString("三个字")
            delegate:setInputText(nil)
            gui:setKeyboardTargetWindow(sheet)
            say(delegate:getCharCount(), #delegate:getString(), delegate:attachWithIME())
        end
    )")
                            .Run(16, "11 text hi\n12 backspace\n13 text \\n\n14 text unheard");
    EXPECT_THAT(run.Lines(), ElementsAre("char 三个字 nil", "3 0 true", "char hi true", "backspace", "done nil"))
        << run.output;
}

TEST(Gui, AnimationsOfAScriptEaseAndReport) {
    const HostRun run = GuiGame(R"(
        function build()
            local window, animations = add("DefaultWindow", "Fading", 0, 0, 9, 9), Gui.AnimationManager:getSingleton()
            local instance = animations:createAnimationInstanceSelfDefine()
            local fade = instance:getDefinition()
            fade:setDuration(1)
            fade:setReplayMode(Gui.Animation.RM_Once)
            local alpha = fade:createAffector("Alpha", "float")
            alpha:createKeyFrame(0, "0")
            alpha:createKeyFrame(1, "1", Gui.KeyFrame.P_QuadEaseIn)
            for _, event in ipairs{"Started", "Stepped", "Stopped", "Ended"} do
                window:subscribeEvent(Gui.AnimationInstance["EventAnimation" .. event], function(args)
                    say(event, args.instance:getTarget():getAlpha())
                end)
            end
            window:startAnimationInstance(instance)
            instance:delete()  -- it is the window's now, so nothing happens
            for _ = 1, 4 do gui:injectTimePulse(0.5) end

            animations:createAnimation("Idle")
            animations:instantiateAnimation("Idle"):delete()
            say(animations:instantiateAnimation("Unknown"))
        end
    )")
                            .Run(10);
    EXPECT_THAT(run.Lines(), ElementsAre("Started 1", "Stepped 0", "Stepped 0.25", "Stopped 1", "Ended 1", "nil"))
        << run.output;
}

TEST(Gui, TheEngineDrawsTextWithTheGuisFontsAcrossALostContext) {
    const TestGame game = GuiGame(R"(
        function build()
            local fonts = Gui.FontManager:getSingleton()
            local font = fonts:createFreeTypeFont("title-14", 9, false, "dejavuserif-bold.ttf")
            gui:setDefaultFetchFont(fonts:createFreeTypeFont("Fetch", 30, false, "wqy-microhei.ttc"))
            say(font:getTextExtent("汉字"), font:getCharAtPixel("汉字", 0, 41), gui:getDefaultFont():getName())
            app:SetFontRendererWindow()
            engine:SetShowSystemStat(true)
        end
    )");
    const HostRun plain = game.Run(14);
    EXPECT_THAT(plain.Lines(), ElementsAre("80 1 title-14")) << plain.output;
    const int ink = plain.screenshot.Count(kWhite);
    EXPECT_GT(ink, 2000);
    // A few digits of the statistics differ.
    EXPECT_NEAR(game.Run(14, "11 lose-context").screenshot.Count(kWhite), ink, ink / 50);
}

}  // namespace
