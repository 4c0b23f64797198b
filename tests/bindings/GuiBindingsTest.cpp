/*
 * Drives the GUI library from Lua and checks what each side sees of the other: windows, looks,
 * resources, events and errors. Interpreter holds the Lua state and the script module, the
 * fixtures plug that module into the GUI system, and Lua() runs a chunk and gives back its
 * results, or its error message, as one string. Globals set by one chunk are there for the next,
 * so several tests store objects first and use them after something was destroyed. A destroyed
 * window is freed by the next Render(), which is why tests render between steps.
 */
#include "bindings/Bindings.h"
#include "gui/core/support/Exceptions.h"
#include "gui/lua/LuaScriptModule.h"
#include "gui/widgets/richedit/RichEditbox.h"
#include "support/gui/DefaultLookTest.h"
#include "support/gui/GuiTest.h"
#include "support/gui/TestFonts.h"
#include "support/script/TestScripts.h"

using testing::HasSubstr;

namespace Gui {
namespace {

/// Made before the System, and so gone after it.
struct Interpreter {
    // The module is built on the state of mScripts, so mScripts must stay declared first. The
    // default error handler adds a stack trace to the message of a failing handler.
    Interpreter() : mModule(mScripts.State()) { mModule.setDefaultPCallErrorHandler("debug.traceback"); }

    TestScripts mScripts;
    LuaScriptModule mModule;
};

// Interpreter must stay the first base: bases are built in order and destroyed in reverse, so the
// Lua state outlasts the GUI system and whatever Lua functions its subscriptions still hold.
class GuiScripts : public Interpreter, public GuiTest {
protected:
    static void SetUpTestSuite() { InstallScriptBindings(); }

    GuiScripts() {
        mSystem.setScriptingModule(&mModule);
        // The panel is 100 by 50 pixels at (10,10); the relative sizes and tap positions in the
        // tests are worked out from that.
        mPanel = AddPanel("Panel", {10, 10, 110, 60});
        Lua("windows = Gui.WindowManager:getSingleton() panel = windows:getWindow('Panel')");
    }

    std::string Lua(const std::string& chunk) { return mScripts.Run(chunk); }

    /// How many subscribers have handled it.
    unsigned Fire(const String& event) {
        WindowEventArgs args(mPanel);
        mPanel->fireEvent(event, args);
        return args.handled;
    }

    template <class Action>
    std::string FailureOf(Action action) {
        // The height is taken before the action because a failing call must also leave the Lua
        // stack as it found it. Exceptions of other types pass through and fail the test.
        const int height = lua_gettop(mScripts.State());
        try {
            action();
        } catch (const ScriptException& error) {
            EXPECT_EQ(lua_gettop(mScripts.State()), height);
            return error.getMessage().toUtf8();
        }
        return "no failure";
    }

    // Dangles once a test has destroyed the panel and rendered, so neither this pointer nor Fire()
    // may be used after that.
    Window* mPanel;
};

TEST_F(GuiScripts, ScriptsBuildWindowsAndGetThemAsTheirRealClass) {
    // The window is created under the type DefaultWindow, but its Lua class follows its C++ class,
    // GUISheet. Looking it up again must give the same Lua object, not a second wrapper. Half of
    // the panel's 100 pixels makes the width 50.
    EXPECT_EQ(Lua(R"(
        local child = windows:createWindow("DefaultWindow", "窗口")
        panel:addChildWindow(child)
        child:setArea(Gui.UDim(0, 5), Gui.UDim(0, 5), Gui.UDim(0.5, 0), Gui.UDim(0, 20))
        child:setProperty("Alpha", "0.25")
        child:setDragMovingEnabled(true)
        local found = panel:getChild("窗口")
        return rawequal(found, child), tolua.type(found), found:getPixelSize().width, found:getAlpha(), found:getName()
    )"),
              "true Gui::GUISheet 50 0.25 窗口");

    // The first pass destroys the panel while the walk is under way, and later passes ask for it
    // by a name that is gone. The walk must still take its three steps and end.
    EXPECT_EQ(Lua(R"(
        local names, walk = {}, windows:getIterator()
        while not walk:isAtEnd() do
            names[#names + 1] = walk:getCurrentKey()
            windows:destroyWindow("Panel")
            walk:next()
        end
        return #names
    )"),
              "3");
}

TEST_F(GuiScripts, ScriptsPutWindowsIntoLayers) {
    AddPanel("Middle", {});
    AddPanel("Back", {});
    // The panels were added in the order Panel, Middle, Back; the two flags reverse it for
    // drawing.
    Lua("panel:setAlwaysOnTop(true) windows:getWindow('Back'):setAlwaysOnBottom(true)");
    EXPECT_EQ(Render(), (Names{"Sheet", "Back", "Middle", "Panel"}));
}

TEST_F(GuiScripts, ScriptsBuildLooksInCode) {
    mFiles.Write("s", R"(<GUIScheme Name="S"><Imageset Filename="i"/><WindowRendererSet/></GUIScheme>)");
    mFiles.Write("i", R"(<Imageset Name="Set" Imagefile="p"><Image Name="A" Width="8" Height="8"/></Imageset>)");
    // The left edge reads the property Gap, 5, and the width is half of the panel's 100, so the
    // right edge is 5 + 50 = 55. The finished look is registered with the manager before the panel
    // takes it by name.
    EXPECT_EQ(Lua(R"(
        Gui.SchemeManager:getSingleton():create("s")
        local area = Gui.ComponentArea()
        area.left = Gui.Dimension(Gui.PropertyDim("", "Gap"), Gui.DT_LEFT_EDGE)
        area.rightOrWidth = Gui.Dimension(Gui.UnifiedDim(Gui.UDim(0.5, 0), Gui.DT_WIDTH), Gui.DT_WIDTH)
        local picture = Gui.ImageryComponent()
        picture:setComponentArea(area)
        picture:setImage("Set", "A")
        picture:setHorizontalFormatting(Gui.HF_STRETCHED)
        local section, layer, state = Gui.ImagerySection("Bar"), Gui.LayerSpecification(0), Gui.StateImagery("Enabled")
        section:addImageryComponent(picture)
        layer:addSectionSpecification(Gui.SectionSpecification("Mine", "Bar", ""))
        state:addLayer(layer)
        local look, looks = Gui.WidgetLookFeel("Mine"), Gui.WidgetLookManager:getSingleton()
        look:addImagerySection(section)
        look:addStateSpecification(state)
        look:addPropertyDefinition(Gui.PropertyDefinition("Gap", "5", true, false))
        looks:addWidgetLook(look)
        panel:setWindowRenderer("Skin/Default")
        panel:setLookNFeel("Mine")
        return looks:getWidgetLook("Mine"):getImagerySection("Bar"):getBoundingRect(panel).right
    )"),
              "55");
    // The same area on the screen: the panel's corner at (10,10) shifts 5 to 55 into 15 to 65, and
    // the image's height of 8 gives 10 to 18.
    EXPECT_EQ(QuadsOf(*mPanel).at(0).area, Rect(15, 10, 65, 18));
}

TEST_F(GuiScripts, PartsOfALookOutliveTheirOwner) {
    // Parts fetched from an owner must keep working after the script has dropped the owner. The
    // collector runs twice because memory of an object with a finaliser is released no sooner than
    // the cycle after the one that finalises it. The operand has no operand of its own, hence the
    // final nil.
    EXPECT_EQ(Lua(R"(
        local look, child, sum = Gui.WidgetLookFeel("Mine"), Gui.WidgetComponent("Type", "", "tail", ""), Gui.AbsoluteDim(1)
        child:addPropertyInitialiser(Gui.PropertyInitialiser("Text", "kept"))
        look:addWidgetComponent(child)
        sum:setOperand(Gui.AbsoluteDim(2))
        local component, initialiser = look:findWidgetComponent("tail"), child:findPropertyInitialiser("Text")
        local operand, base = sum:getOperand(), Gui.Dimension(sum:clone(), Gui.DT_WIDTH):getBaseDimension()
        look, child, sum = nil
        collectgarbage() collectgarbage()
        return component:getBaseWidgetType(), initialiser:getInitialiserValue(), operand:getValue(panel),
            tolua.type(base), operand:getOperand()
    )"),
              "Type kept 2 Gui::AbsoluteDim nil");
    // The script's locals are out of reach now, so this run releases the parts too and would
    // expose anything freed twice.
    Lua("collectgarbage()");
}

TEST_F(GuiScripts, TouchingADestroyedWindowIsAScriptError) {
    // Size and position are copies and outlive the window, while the geometry buffer belongs to it
    // and goes with it. getName is kept as a plain function so that it can be called later without
    // a lookup on the dead window. The WindowDestroyed handler still receives a usable window.
    Lua(R"(
        size, x, buffer = panel:getPixelSize(), panel:getPosition().x, panel:getGeometryBuffer()
        sheet, getName = panel:getParent(), panel.getName
        windows:subscribeEvent("WindowDestroyed", function(args) lastName = args.window:getName() end)
        windows:destroyWindow(panel)
    )");
    // The first pass runs while the window is destroyed but still in memory, the second after
    // Render() has freed it, so the check must not depend on reading the window itself.
    for (const char* moment : {"destroyed", "freed"}) {
        // These are the different ways to reach a window: a method, a new field, a detached
        // method, an argument to another window, an argument to a static function, and an object
        // the window owned.
        for (const char* use : {"panel:show()", "panel.note = 1", "getName(panel)", "sheet:addChildWindow(panel)",
                                "Gui.CoordConverter:getBaseXValue(panel)", "buffer:reset()"}) {
            EXPECT_THAT(Lua(use), HasSubstr("destroyed window")) << moment << ": " << use;
        }
        Render();
    }
    EXPECT_EQ(Lua("collectgarbage() collectgarbage() return lastName, size.width, x.offset"), "Panel 100 10");
}

TEST_F(GuiScripts, TouchingADestroyedResourceOrAnimationIsAScriptError) {
    mFiles.Write("s", R"(<GUIScheme Name="S"><Imageset Filename="i"/></GUIScheme>)");
    mFiles.Write("i", R"(<Imageset Name="Set"><Image Name="A"/><Image Name="B"/></Imageset>)");
    AddBlockFont();
    // The globals gather objects that depend on one another: images of an imageset that the scheme
    // loaded, key frames of an affector of an animation, and an instance playing on the panel.
    ASSERT_EQ(Lua(R"(
        schemes, fonts = Gui.SchemeManager:getSingleton(), Gui.FontManager:getSingleton()
        animations = Gui.AnimationManager:getSingleton()
        scheme, font, animation = schemes:create("s"), fonts:get("Block"), animations:createAnimation("A")
        set = Gui.ImagesetManager:getSingleton():get("Set")
        a, b, affector = set:getImage("A"), Gui.PropertyHelper:stringToImage("set:Set image:B"), animation:createAffector()
        first, last = affector:createKeyFrame(0), affector:createKeyFrame(1)
        own, played = animations:createAnimationInstanceSelfDefine(), panel:startAnimation(animations:createAnimation("B"))
        return b:getName()
    )"),
              "B");
    // The rows share their state and must run in this order. An empty destruction means that an
    // earlier row has already done it: destroying the scheme also takes its imageset and image B.
    // Moving the last key frame to position 0 replaces the first one there, and destroying the
    // panel ends the instance that played on it.
    const struct {
        const char *destruction, *use, *className;
    } steps[] = {
        {"set:undefineImage('A')", "Gui.PropertyHelper:imageToString(a)", "Image"},
        {"schemes:destroy(scheme)", "scheme:loadResources()", "Scheme"},
        {"", "set:getName()", "Imageset"},
        {"", "b:getWidth()", "Image"},
        {"fonts:destroy('Block')", "font:getFontHeight()", "Font"},
        {"last:moveToPosition(0)", "first:getValue()", "KeyFrame"},
        {"animations:destroyAnimation('A')", "animations:instantiateAnimation(animation)", "Animation"},
        {"", "affector:getNumKeyFrames()", "Affector"},
        {"own:delete()", "own:delete()", "AnimationInstance"},
        {"windows:destroyWindow(panel)", "played:step(1)", "AnimationInstance"},
    };
    for (const auto& step : steps) {
        Lua(step.destruction);
        Render();
        EXPECT_THAT(Lua(step.use), HasSubstr(std::string("destroyed ") + step.className)) << step.use;
    }
}

TEST_F(GuiScripts, AnInstanceDeletedByOneHandlerIsNilForTheNext) {
    // Handlers run in the order of subscription. The first deletes the very instance whose start
    // is being reported, so start() must survive that, and the second handler must find nil
    // instead of a dangling object.
    EXPECT_EQ(Lua(R"(
        local instance, seen = Gui.AnimationManager:getSingleton():createAnimationInstanceSelfDefine()
        instance:setTargetWindow(panel)
        panel:subscribeEvent("AnimationStarted", function(args) args.instance:delete() end)
        panel:subscribeEvent("AnimationStarted", function(args) seen = type(args.instance) end)
        instance:start()
        return seen
    )"),
              "nil");
}

TEST_F(GuiScripts, AFontDropsTheGlyphsWhoseImagesAreUndefined) {
    AddBlockFont();
    // Without b, the text abc measures just the two remaining glyphs, 20 together. Once the
    // imageset is unloaded, naming it again must not bring back the old images, so the width is 0.
    EXPECT_EQ(Lua(R"(
        local font, glyphs = Gui.FontManager:getSingleton():get("Block"), Gui.ImagesetManager:getSingleton():get("BlockGlyphs")
        glyphs:undefineImage("b")
        local without = font:getTextExtent("abc")
        glyphs:unload()
        font:setProperty("Imageset", "BlockGlyphs")
        return without, font:getTextExtent("abc")
    )"),
              "20 0");
}

TEST_F(GuiScripts, StringObjectsCountCharactersAndRefuseIndicesOutside) {
    // Indices start at 0 and count characters, not bytes: text[1] is 中, and the next code point,
    // 丮, replaces b. length() gives 4, while GetCharLength() counts the two Chinese characters
    // double, 1 + 2 + 2 + 1 = 6. A search without a match gives -1.
    EXPECT_EQ(Lua(R"(
        text = Gui.String("a中b")
        text[2] = text[1] + 1
        text:append(Gui.String("!"))
        panel:setText(text)
        return panel:getText(), text:length(), text:GetCharLength(), text:substr(2), text:find("!"), text:find("?")
    )"),
              "a中丮! 4 6 丮! 3 -1");
    // The text has four characters, so 4 is the first index outside, for reading as well as
    // writing.
    for (const char* use : {"return text[4]", "text[4] = 1", "text[-1] = 1", "text:erase(5)"}) {
        EXPECT_THAT(Lua(use), HasSubstr("Index is out of range")) << use;
    }
}

TEST_F(GuiScripts, EventArgumentsHaveTheirClassAndEndWithTheEvent) {
    // The handler keeps its arguments beyond the event and destroys the very window that was
    // clicked. The position taken out of them is a copy and stays readable, but the arguments
    // themselves must refuse any use after the event.
    Lua(R"(panel:subscribeEvent(Gui.Window.EventMouseClick, function(args)
        kept, position, seen = args, args.position, args.window:getName() .. " " .. args.button
        windows:destroyWindow(args.window)
    end))");
    Tap({30, 40});
    Render();
    EXPECT_EQ(Lua("return seen, position.x, position.y"), "Panel 0 30 40");
    EXPECT_THAT(Lua("return kept.window"), HasSubstr("attempt to use a past event"));
}

TEST_F(GuiScripts, OnlyFalseLeavesAnEventUnhandled) {
    // Lua counts nil as false in a condition, yet a handler that returns nil or nothing has
    // handled the event. The explicit false is what leaves it open.
    const std::pair<std::string, unsigned> cases[] = {{"", 1}, {"nil", 1}, {"0", 1}, {"true", 1}, {"false", 0}};
    for (const auto& [result, handled] : cases) {
        // The connection is cut at the end of each round, so each case counts a single subscriber.
        Lua("connection = panel:subscribeEvent('E', function() return " + result + " end)");
        EXPECT_EQ(Fire("E"), handled) << result;
        EXPECT_EQ(Lua("connection:disconnect() return connection:connected()"), "false");
    }
}

TEST_F(GuiScripts, NamesAreBoundAtTheFirstEventAndSelfComesFirst) {
    // Subscribing succeeds although ui does not exist yet, because the name is looked up when the
    // event comes.
    Lua("panel:subscribeEvent('E', 'ui.main.onClick', {tag = 'me'})");
    Lua("ui = {main = 5}");
    // ui.main is the number 5 at this point, so the lookup stops at the second part of the name. A
    // failed lookup binds nothing, and the next event tries again.
    EXPECT_THAT(FailureOf([&] { Fire("E"); }), HasSubstr("'ui.main.onClick' as part #2 (main) is not a table"));

    Lua("ui.main = {onClick = function(self, args) calls = (calls or '') .. self.tag .. args.window:getName() end}");
    Fire("E");
    // Replacing the function has no effect now, since the first successful event bound the earlier
    // one. calls therefore gets the same entry twice, each beginning with the tag of the table
    // passed as self.
    Lua("ui.main.onClick = error");
    Fire("E");
    EXPECT_EQ(Lua("return calls"), "mePanelmePanel");
}

TEST_F(GuiScripts, HandlersOutliveTheSubscribingCoroutineAndLeaveTheCallersStackAlone) {
    // The subscribing coroutine has ended and can be collected before the event comes, so the
    // handler must not run on that coroutine's stack. The second change of text is made inside yet
    // another coroutine.
    EXPECT_EQ(Lua(R"(
        local texts = ""
        coroutine.wrap(function()
            panel:subscribeEvent("TextChanged", function(args) texts = texts .. args.window:getText() end)
        end)()
        collectgarbage() collectgarbage()
        panel:setText("a")
        coroutine.wrap(function() panel:setText("b") end)()
        return texts
    )"),
              "ab");

    lua_State* L = mScripts.State();
    // The 7 plays the part of a value the C++ caller has on the stack. The handler subscribed
    // above runs again for the new text and must leave the height unchanged.
    lua_pushinteger(L, 7);
    const int height = lua_gettop(L);
    mPanel->setText("c");
    EXPECT_EQ(lua_gettop(L), height);
}

TEST_F(GuiScripts, SubscriptionsReleaseWhatTheyHold) {
    // held has weak keys, so after a collection it counts just the values that something else
    // still refers to. Subscription A holds three, its function, its self table and its error
    // handler, and B holds one. The Drag subscription keeps nothing and leaves no event behind,
    // which makes 4.
    Lua(R"(
        held = setmetatable({}, {__mode = "k"})
        local function hold(value) held[value] = true return value end
        local function closure(tag) return hold(function() return tag end) end
        connection = panel:subscribeEvent("A", closure(1), hold({}), closure(2))
        panel:subscribeEvent("B", closure(3))
        panel:subscriberEventDrag(closure(4), hold({}))
        function count() collectgarbage() local n = 0 for _ in pairs(held) do n = n + 1 end return n end
    )");
    EXPECT_EQ(Lua("return count(), panel:isEventPresent('Drag')"), "4 false");
    // Disconnecting releases the three values of A. The one of B is let go with its window, after
    // that has been destroyed and freed.
    EXPECT_EQ(Lua("connection:disconnect() return count()"), "1");
    mWindows.destroyWindow(mPanel);
    Render();
    EXPECT_EQ(Lua("return count()"), "0");
}

TEST_F(GuiScripts, FailuresCarryTheirMessages) {
    mFiles.Write("broken.lua", "return +");
    // Level 0 keeps the source position out of the error, so the message is exactly why. mark puts
    // brackets round it, which shows that the chosen handler ran in place of the default stack
    // trace.
    Lua("function fails() error('why', 0) end  function mark(message) return '<' .. message .. '>' end");
    Lua("panel:subscribeEvent('Plain', fails) panel:subscribeEvent('Marked', fails, {}, 'mark')");
    const EventArgs args;
    // Each route from C++ into Lua puts its own sentence before the script's message. FailureOf
    // also checks, for each route, that the Lua stack is back at its old height.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { Fire("Plain"); }, "Unable to call Lua event handler:\n\nwhy\nstack traceback:"},
        {[&] { Fire("Marked"); }, "Unable to call Lua event handler:\n\n<why>\n"},
        {[&] { mModule.executeString("fails()", "mark"); },
         "Unable to execute Lua script string: 'fails()'\n\n<why>\n"},
        {[&] { mModule.executeScriptFile("broken.lua"); }, "Unable to execute Lua script file: 'broken.lua'\n\n"},
        {[&] { mModule.executeScriptFile("absent.lua"); }, "Unable to execute Lua script file: 'absent.lua'\n\n"},
        {[&] { mModule.executeScriptGlobal("os.clock"); }, "'os.clock' as name not represent a global Lua function"},
        {[&] { mModule.executeScriptGlobal("fails", ""); }, "Unable to evaluate Lua global: 'fails\n\nwhy\n"},
        {[&] { mModule.executeScriptedEventHandler("fails", args, mScripts.Handler("mark")); },
         "Unable to evaluate the Lua event handler: 'fails'\n\n<why>\n"},
    };
    for (const auto& [action, message] : cases) EXPECT_THAT(FailureOf(action), HasSubstr(message));

    // Seen from a script, failures arrive as Lua errors, whether a binding refuses an argument,
    // the library throws an exception, or a handler fails inside an event that the script itself
    // fired.
    EXPECT_THAT(Lua("panel:subscriberEventDrag(5)"), HasSubstr("bad function passed to subscribe function"));
    EXPECT_THAT(Lua("panel:subscribeEvent('E', fails, {}, 5)"), HasSubstr("bad error handler function passed"));
    EXPECT_THAT(Lua("windows:getWindow('Nobody')"), HasSubstr("UnknownObjectException"));
    EXPECT_THAT(Lua("panel:fireEvent('Plain', Gui.EventArgs())"), HasSubstr("Unable to call Lua event handler"));
}

TEST_F(GuiScripts, WidgetsArriveAsTheirOwnClassesAndAnswerTouches) {
    for (const String type :
         {"PushButton", "Checkbox", "RadioButton", "GroupButton", "Switch", "AnimationButton", "IrregularButton",
          "IrregularFigure", "Editbox", "FrameWindow", "Titlebar", "GroupBox", "DragContainer", "ProgressBar",
          "ProgressBarTwoValue", "ProgressBarTriValue", "Tooltip"}) {
        const std::string name = type.toUtf8();
        // Each widget is stored in a global with the name of its class, and the next chunk works
        // on those globals.
        EXPECT_EQ(
            Lua(name + " = windows:createWindow(Gui." + name + ".WidgetTypeName) return tolua.type(" + name + ")"),
            "Gui::" + name);
    }
    // Entry 5 of the area table stands for area 2, and the tap at (16,16), which is (6,6) inside
    // the panel, falls on it. A second subscription for an area replaces the first, so only second
    // is heard, with the position in screen coordinates. The limit of the edit box does not fit
    // into 32 bits, and it caps the larger number.
    Lua(R"(
        panel:addChildWindow(IrregularButton)
        IrregularButton:setSize(Gui.UVector2(Gui.UDim(1, 0), Gui.UDim(1, 0)))
        IrregularButton:SetAreaInf(4, 4, {[5] = 2})
        for _, name in ipairs{"first", "second"} do
            IrregularButton:subscribeAreaClickEvent(2, function(e) heard = (heard or "") .. name .. e.position.x end)
        end
        Switch:setStatus(Gui.Switch.OFF)
        Editbox:SetOnlyNumberMode(true, 5000000000)
        Editbox:setText("6000000000")
        ProgressBar:setBarType(Gui.ProgressBar.BuleBar)
        ProgressBarTriValue:adjustProgress(1, 0.5)
        panel:setTooltip(Tooltip)
    )");
    Tap({16, 16});
    EXPECT_EQ(Lua(R"(
        return heard, Switch:getStatusString(), Editbox:getText(), ProgressBar:getBarType(),
               ProgressBarTriValue:getProgress(1), panel:getTooltip():getDisplayTime(), Checkbox:isPushed()
    )"),
              "second16 OFF 5000000000 2 0.5 7.5 false");
}

TEST_F(GuiScripts, ScrollingWidgetsArriveAsTheirOwnClassesWithTheirEnumerationsAndRanges) {
    // The panel's right edge, 10 + 100 = 110, becomes the right edge of the content. A scroll
    // position of 70 is held at 50, the length of the document. The enumeration value reads back
    // by name through the property, and getHorzRange gives its two numbers as two results.
    EXPECT_EQ(Lua(R"(
        for name in ("Scrollbar ScrollablePane Thumb Slider Spinner TabButton TabControl MultiLineEditbox"):gmatch("%a+") do
            _G[name] = windows:createWindow(Gui[name].WidgetTypeName)
            assert(tolua.type(_G[name]) == "Gui::" .. name, name)
        end
        ScrollablePane:addChildWindow(panel)
        Scrollbar:setDocumentSize(50)
        Scrollbar:setScrollPosition(70)
        TabControl:setTabPanePosition(Gui.TabControl.Left)
        Thumb:setHorzRange(0.25, 0.5)
        return ScrollablePane:getContentPane():getContentArea().right, Scrollbar:getScrollPosition(),
               TabControl:getProperty("TabPanePosition"), Gui.Spinner.Octal, Thumb:isPushed(), Thumb:getHorzRange()
    )"),
              "110 50 Left 3 false 0.25 0.5");
}

TEST_F(GuiScripts, ScriptsFillTheRichBoxWithMarkupAndStyledText) {
    // Two pieces of markup and one of plain text add up to abgoc, five characters. The generated
    // markup spells out a colour for each piece, white for the link that was given none.
    EXPECT_EQ(
        Lua(R"(
        local box = windows:createWindow(Gui.NewRichEditbox.WidgetTypeName)
        assert(tolua.type(box) == "Gui::NewRichEditbox")
        box:setMaxTextLength(100)
        box:AppendParseText('<T t="ab" c="FFFF0000"/><L t="go"/>')
        box:AppendText("c", Gui.ColourRect(Gui.colour(1, 1, 1, 1)), false)
        local link = box:getActiveSection():getComponentCount()
        Gui.NewRichEditboxEmotionComponent:setEmotionDigitNum(-1)
        return box:GetPureText(), box:GetCharCount(), link, box:GenerateParseText()
    )"),
        R"(abgoc 5 4 <content><T t="ab" c="FFFF0000" /><L t="go" c="FFFFFFFF" /><T t="c" c="FFFFFFFF" /></content>)");
}

TEST_F(GuiScripts, ScriptsFillTheChatBoxWithMarkupAndReadItsLinks) {
    // The role id is 2^53 + 1, which a double cannot hold exactly; inside the markup it travels as
    // text. In the pure text the emotion appears as #4 and a space. Components count from 0, and
    // the cast to the link's own class makes getRoleName available. Type 5 is the go-to link.
    EXPECT_EQ(Lua(R"(
        local box = windows:createWindow(Gui.RichEditbox.WidgetTypeName)
        assert(tolua.type(box) == "Gui::RichEditbox")
        box:AppendParseText('<N RoleName="Ann" roleid="9007199254740993"/><T t=": hi "/><G t="camp" m="2"/>')
        box:AppendEmotion(4)
        box:Refresh()
        local name = tolua.cast(box:getComponent(0), "Gui::RichEditboxNameLinkComponent")
        return box:GetPureText(), box:GenerateAllPureText(), box:GetEmotionNum(), name:getRoleName(),
               box:GetFirstGotoLinkCpn():GetType()
    )"),
              "Ann: hi camp#4  Ann: hi camp#4  1 Ann 5");
}

TEST_F(GuiScripts, ScriptsFillSpecialTreesAndEditTheChatLine) {
    // The selection from offset 1 to 3 excludes its end: it takes el out of hello and leaves hlo.
    // The item with id 2 is the second one made, and the emotion scale for 3 and 4 is 3 / 4 =
    // 0.75.
    EXPECT_EQ(Lua(R"(
        local tree = windows:createWindow(Gui.SpecialTree.WidgetTypeName)
        assert(tolua.type(tree) == "Gui::SpecialTree")
        for time, title in ipairs{"old", "new"} do
            local item = Gui.SpecialTreeItem:new(title, time, time)
            item:ParseChildrenCompentText('<T t="to "/><G t="the well" m="4"/>')
            tree:addItem(item)
        end
        local first = tree:findItemWithIDFromList(2)
        local line = windows:createWindow(Gui.HintEditbox.WidgetTypeName)
        assert(tolua.type(line) == "Gui::HintEditbox")
        line:setHintText("say")
        line:InsertTextInCarat("hello", Gui.ColourRect(Gui.colour(1, 1, 1, 1)))
        local from, to = Gui.CaratPos(), Gui.CaratPos()
        from.offset, to.offset = 1, 3
        line:setSelection(from, to)
        local selected = line:GenerateSelectPureText()
        line:DeleteSelectText()
        local tip = windows:createWindow(Gui.MessageTip.WidgetTypeName)
        assert(tolua.type(tip) == "Gui::MessageTip")
        local scale = Gui.RichEditbox:GetEmotionScaleByLineNum(3, 4)
        return tree:getItemCount(), first:getText(), tree:getFirstGoToCompent():GetType(), line:getHintText(),
               selected, line:GenerateAllPureText(), scale.x, line:GetEmotionLineNum()
    )"),
              "2 new 5 say el hlo 0.75 0");
}

TEST_F(GuiScripts, ACastToAClassThatIsNotBoundIsAScriptError) {
    // An unknown class name is an error at the cast itself, with the name in the message, even if
    // a number was passed for it. Casting nil is allowed and gives nil.
    EXPECT_THAT(Lua("return tolua.cast(panel, 'Gui::RichEditboxTipLinkComponent')"),
                HasSubstr("tolua.cast: no class is bound as 'Gui::RichEditboxTipLinkComponent'"));
    EXPECT_THAT(Lua("return tolua.cast(panel, 5)"), HasSubstr("no class is bound as '5'"));
    EXPECT_EQ(Lua("return tolua.cast(panel, 'Gui::Window'):getName(), tolua.cast(nil, 'Gui::Window') == nil"),
              "Panel true");
}

TEST_F(GuiScripts, ModuleWithAnInterpreterOfItsOwnRunsFilesStringsAndGlobals) {
    // Made without a Lua state, the module creates its own, in which the debug library is absent,
    // as bytes() asserts. The file and the string are run first because they define the globals
    // called below.
    LuaScriptModule own;
    mFiles.Write("numbers.lua", "function fraction() return math.abs(-12.7) end  function list() return {} end");
    own.executeScriptFile("numbers.lua");
    own.executeString("function bytes() assert(not debug) return string.len('汉字') .. '' end");
    // The result becomes an int: 12.7 is cut to 12, and a string of digits is converted, here the
    // 6 bytes that two Chinese characters take in UTF-8. A table is no number, so it gives -1 and
    // a line in the log.
    EXPECT_EQ(own.executeScriptGlobal("fraction"), 12);
    EXPECT_EQ(own.executeScriptGlobal("bytes"), 6);
    EXPECT_EQ(own.executeScriptGlobal("list"), -1);
    EXPECT_TRUE(mLog.Contains("'list' return value as it's not a number"));
}

}  // namespace
}  // namespace Gui

namespace Gui {
namespace {

// The order of the bases matters as it does for GuiScripts. Of the globals used there, only
// windows is set here, so tests fetch or create their own windows.
class DefaultLookScripts : public Interpreter, public DefaultLookTest {
protected:
    static void SetUpTestSuite() { InstallScriptBindings(); }

    DefaultLookScripts() {
        mSystem.setScriptingModule(&mModule);
        mScripts.Run("windows = Gui.WindowManager:getSingleton()");
    }

    std::string Lua(const std::string& chunk) { return mScripts.Run(chunk); }
};

TEST_F(DefaultLookScripts, ScriptsFillSortAndPickFromLists) {
    // Items are placed by column id, 1 or 2, but setSortColumn(1) takes a position counted from 0
    // and so sorts by Ping. Descending puts the smallest value on top: 15, 40, 90, the rows with
    // ids 2, 1 and 3. Selecting one cell selects its whole row, hence two selected items, of which
    // S2 is the first.
    EXPECT_EQ(Lua(R"(
        local grid = windows:createWindow("DefaultLook/MultiColumnList", "Grid")
        assert(tolua.type(grid) == "Gui::MultiColumnList")
        grid:addColumn("Name", 1, Gui.UDim(0.5, 0))
        grid:addColumn("Ping", 2, Gui.UDim(0.5, 0))
        for i, ping in ipairs{40, 15, 90} do
            local row = grid:addRow(Gui.createListboxTextItem("S" .. i, i), 1, i)
            grid:setItem(Gui.createListboxTextItem(tostring(ping), ping), 2, row)
        end
        grid:setSortColumn(1)
        grid:setSortDirection(Gui.ListHeaderSegment.Descending)
        grid:setItemSelectState(Gui.MCLGridRef(0, 1), true)
        local first = grid:getFirstSelectedItem()

        local combo = windows:createWindow("DefaultLook/Combobox", "Combo")
        combo:addItem(Gui.createListboxTextItem("East"))
        combo:setItemSelectState(0, true)
        return grid:getRowID(0), grid:getRowID(2), first:getText(), grid:getSelectedCount(), combo:getText(),
               combo:getDropList():isAutoArmEnabled(), tolua.type(grid:getHeaderSegmentForColumn(1))
    )"),
              "2 3 S2 2 East false Gui::ListHeaderSegment");
}

TEST_F(DefaultLookScripts, ScriptsWalkEveryComponentOfAChatLineAsItsOwnClassAndFindItsLinks) {
    auto* box = Add<RichEditbox>("DefaultLook/RichEditbox", "Chat", {0, 0, 400, 160});
    // The raw string needs the delimiter lua because the patterns inside contain a closing bracket
    // followed by a quote, which would end a plain one. classes is indexed by GetType(), so each
    // component can be cast to its own class by name. The tips link's key is the 7 passed to
    // AppendTipsLink, and its LinkClick handler stores that key in item.
    EXPECT_EQ(Lua(R"lua(
        local chat = windows:getWindow("Chat")
        chat:setReadOnly(true)
        chat:AppendTipsLink("[Sword]", "", 9, 1, 7, 3001, 0, 1, 0, 0)
        chat:AppendFamilyRecruit(3, "Owls", 9, "Ann", 1, 2, "Hunt at dusk")
        chat:AppendBreak()
        chat:AppendParseText('<G t="the well" m="4" x="10" y="12"/><E e="1"/><L t="more"/>' ..
                             '<BI s="DefaultLook" i="Spark1" hs="DefaultLook" hi="Spark2" ps="DefaultLook" pi="Spark1"/>')
        chat:Refresh()
        local classes = {"Text", "Image", "BreakLine", "LinkText", "GoTo", "Emotion", "TipsLink", "NameLink",
                         "ButtonImage", [11] = "Http"}
        local seen = {}
        for i = 0, chat:GetComponentCount() - 1 do
            local component = chat:getComponent(i)
            local class = classes[component:GetType()]
            -- Kind 8 is a player's name or a family's recruiting link; the markup tells them apart.
            local markup = component:GenerateParseText()
            if class == "NameLink" and markup:find("^<F") then class = "FamilyRecruitLink" end
            local own = tolua.cast(component, "Gui::RichEditbox" .. class .. "Component")
            if class == "Emotion" then
                seen[#seen + 1] = "emote " .. own:GetAniID()
            elseif class == "BreakLine" then
                seen[#seen + 1] = "break of " .. own:GetCharCount() .. " characters"
            elseif class == "ButtonImage" then
                seen[#seen + 1] = "button of " .. own:getHoverImage():getName() .. " under a finger"
            elseif class == "TipsLink" then
                seen[#seen + 1] = own:getText() .. " key " .. markup:match('key="(%d+)"')
                own:subscribeEvent("LinkClick", function() item = markup:match('key="(%d+)"') end)
            elseif class == "FamilyRecruitLink" then
                seen[#seen + 1] = own:getText() .. " aim " .. markup:match('aim="([^"]*)"')
            else
                seen[#seen + 1] = own:getText()
            end
        end
        -- The first plain (L) or go-to (G) link: tips, name, family and web links are not among them.
        local first = chat:GetFirstLinkTextCpn()
        chat:subscribeEvent("MouseClick", function(args)
            -- The first plain link (L) on the line under the finger, wherever the finger is on the line.
            local link = chat:GetLinkTextOnPos(tolua.cast(args, "Gui::MouseEventArgs").position)
            tapped = link and tolua.cast(link, "Gui::RichEditboxLinkTextComponent"):getText() or "no link"
        end)
        local go = first:GetType() == 5 and tolua.cast(first, "Gui::RichEditboxGoToComponent")
        return table.concat(seen, ", ") .. " | " .. go:getText()
    )lua"),
              "[Sword] key 7, [Owls] aim Hunt at dusk, break of 0 characters, the well, emote 1, more, "
              "button of Spark2 under a finger | the well");

    // A component's position is shifted by the corner of the text area and 2 pixels more, so that
    // the tap lands within the component and not on its edge. Components 0 and 3 stand on
    // different lines because component 2 is the break.
    const Rect area = box->getTextRenderArea();
    const Vector2 inside(area.left + 2, area.top + 2);
    Tap(box->GetCpnScreenPos(box->getComponent(3)) + inside);  // on the go-to link, before the plain one
    EXPECT_EQ(Lua("return tapped"), "more");
    Tap(box->GetCpnScreenPos(box->getComponent(0)) + inside);  // on the tips link, a line without a plain one
    EXPECT_EQ(Lua("return tapped, item"), "no link 7");
}

}  // namespace
}  // namespace Gui
