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
    EXPECT_EQ(run.status, 0) << run.output;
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

}  // namespace
