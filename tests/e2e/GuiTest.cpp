/*
 * Drives the GUI from Lua scripts in the headless host and checks the printed lines, the log and
 * the screenshot. A common prelude sets the GUI up and calls the `build()` that each test's script
 * defines; input is a text of frame numbers and events, and `say` brings results back as lines.
 * Some tests add a small package with a scheme, images, a look, an animation and a layout, whose
 * box has known pixels. The others cover text, effects inside windows, touches, the keyboard,
 * animations and a lost context.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "support/e2e/HostRun.h"
#include "support/gui/DirectGlyph.h"
#include "support/pfs/ZipBuilder.h"
#include "support/platform/Paths.h"
#include "support/world/Generate.h"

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
    function loadScreen()
        Gui.SchemeManager:getSingleton():create("/ui/schemes/defaultlook.scheme")
        Gui.SchemeManager:getSingleton():create("/test/test.scheme")
        sheet:addChildWindow(windows:loadWindowLayout("/test/test.layout"))
        return windows:getWindow("Box")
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

// The prelude comes first because the test's script uses its globals, such as `add` and `orvo`.
// Its Init handler looks `build` up only when it runs, by which time the script has defined it.
TestGame GuiGame(const std::string& script) {
    return TestGame(kGuiPrelude + script);
}

// Ties the package together: the mapping turns Test/Box into a DefaultWindow drawn with the look
// of the same name. `loadScreen()` creates the default scheme as well, since the layout also uses
// a DefaultLook window.
constexpr const char* kScheme = R"(<GUIScheme Name="Test">
    <Imageset Name="Test" Filename="/test/test.imageset"/>
    <LookNFeel Filename="/test/test.looknfeel"/>
    <Animation Filename="/test/test.anims"/>
    <SkinMapping WindowType="Test/Box" TargetType="DefaultWindow" Renderer="Skin/Default" LookNFeel="Test/Box"/>
</GUIScheme>)";

/// Each image lies in the middle of a block of its colour, so that filtering meets no other.
constexpr const char* kImageset = R"(<Imageset Name="Test" Imagefile="/test/test.png">
    <Image Name="White" XPos="2" YPos="2" Width="4" Height="4"/>
    <Image Name="Green" XPos="10" YPos="2" Width="4" Height="4"/>
    <Image Name="Blue" XPos="18" YPos="2" Width="4" Height="4"/>
</Imageset>)";

// A frame as large as its window, with green corners and blue edges. The images are 4 pixels wide
// and high, so the border is 4 pixels thick, and no background is drawn inside it.
constexpr const char* kLook = R"(<Skin><WidgetLook name="Test/Box">
    <ImagerySection name="Box"><FrameComponent>
        <Area>
            <Dim type="Width"><UnifiedDim scale="1" type="Width"/></Dim>
            <Dim type="Height"><UnifiedDim scale="1" type="Height"/></Dim>
        </Area>
        <Image type="TopLeftCorner" imageset="Test" image="Green"/>
        <Image type="TopRightCorner" imageset="Test" image="Green"/>
        <Image type="BottomLeftCorner" imageset="Test" image="Green"/>
        <Image type="BottomRightCorner" imageset="Test" image="Green"/>
        <Image type="TopEdge" imageset="Test" image="Blue"/>
        <Image type="LeftEdge" imageset="Test" image="Blue"/>
        <Image type="RightEdge" imageset="Test" image="Blue"/>
        <Image type="BottomEdge" imageset="Test" image="Blue"/>
    </FrameComponent></ImagerySection>
    <StateImagery name="Enabled"><Layer><Section section="Box"/></Layer></StateImagery>
</WidgetLook></Skin>)";

// The ease-in squares the progress, so halfway through the one second the alpha is 0.5 * 0.5 =
// 0.25 rather than 0.5. The tests use that value to tell easing from a straight line.
constexpr const char* kAnimations = R"(<Animations><AnimationDefinition name="FadeIn" duration="1" replayMode="once">
    <Affector property="Alpha" interpolator="float">
        <KeyFrame position="0" value="0"/>
        <KeyFrame position="1" value="1" progression="QuadEaseIn"/>
    </Affector>
</AnimationDefinition></Animations>)";

// The area gives left, top, right and bottom, so Box covers (100, 50) to (160, 90). Fill is inset
// by 10 on each side, which makes it (110, 60) to (150, 80), and its white image is coloured red.
constexpr const char* kLayout = R"(<GUILayout><Window Type="Test/Box" Name="Box">
    <Property Name="UnifiedAreaRect" Value="{{0,100},{0,50},{0,160},{0,90}}"/>
    <Window Type="DefaultLook/StaticImage" Name="Fill">
        <Property Name="UnifiedAreaRect" Value="{{0,10},{0,10},{1,-10},{1,-10}}"/>
        <Property Name="Image" Value="set:Test image:White"/>
        <Property Name="ImageColours" Value="FFFF0000"/>
    </Window>
</Window></GUILayout>)";

/// The package that the scripts' `loadScreen()` reads.
TestGame& AddScreenPackage(TestGame& game) {
    // Three blocks of 8 x 8 pixels. Each image takes the 4 x 4 in the middle of its block, which
    // leaves a margin of 2 pixels of the same colour.
    const Frame picture = Frame(24, 8, kWhite).Fill({8, 0, 16, 8}, kGreen).Fill({16, 0, 24, 8}, kBlue);
    // The scripts' /test paths are to be served by the package, so a plain entry of that name goes
    // first. remove() accepts a missing entry but throws on a folder that still has contents.
    std::filesystem::remove(game.Directory().Path("artres/test"));
    // Mixes deflated and stored entries, so a screen that comes out right has read both kinds.
    return game.Add("/test.pfs", ZipBuilder()
                                     .Deflated("test.scheme", kScheme)
                                     .Deflated("test.imageset", kImageset)
                                     .Deflated("test.looknfeel", kLook)
                                     .Deflated("test.anims", kAnimations)
                                     .Deflated("test.layout", kLayout)
                                     .Stored("test.png", picture.EncodePng())
                                     .Build());
}

// The text is checked loosely, by its bounds and colours, and the box exactly, pixel by pixel. A
// second run that loses the context must then end with the very same screenshot.
TEST(Gui, ScreenFromAPackageLandsOnItsPixelsAndSurvivesALostContext) {
    TestGame game = GuiGame(R"(
        function build()
            loadScreen()
            local label = add("DefaultLook/StaticText", "Label", 300, 50, 200, 120)
            label:setProperty("FrameEnabled", "False")
            label:setProperty("BackgroundEnabled", "False")
            label:setProperty("HorzFormatting", "WordWrapRightAligned")
            label:setProperty("TextColours", "FFFFFF00")
            label:setProperty("TextBorderColours", "FF00FFFF")
            label:setProperty("TextShadowColours", "FFFF00FF")
            label:setProperty("TextShadowOffset", "x:3 y:3")
            label:setFont("sysfont-18")
            label:setText("Hello, world. 你好，世界 and more")
        end
    )");
    const HostRun run = AddScreenPackage(game).Run(12);
    ASSERT_EQ(run.status, 0) << run.output;

    // The label is 200 wide from x = 300 and aligned to the right, so the text has to end near
    // 500. The tolerance of 40 lets in the softened edges of the glyphs.
    const PixelBox text = run.screenshot.BoundsOf(kYellow, 40);
    EXPECT_GE(text.left, 300);
    EXPECT_NEAR(text.right, 500, 4);
    EXPECT_GT(text.bottom - text.top, 36) << "more than one line";
    EXPECT_GT(run.screenshot.Count({0, 255, 255}, 40), 100) << "the border";
    EXPECT_GT(run.screenshot.BoundsOf({255, 0, 255}, 40).bottom, text.bottom) << "the shadow";

    // Takes the background from the corner pixel, so the test does not depend on which colour the
    // empty screen has.
    Frame expected(1280, 720, run.screenshot.At(0, 0));
    const Rgba ground = expected.At(0, 0);
    // Later fills cover earlier ones: the whole box turns green, then a blue band across each
    // direction leaves just the four 4 x 4 corners green. After that the inside goes back to the
    // background and the red fill lands in it.
    expected.Fill({100, 50, 160, 90}, kGreen).Fill({104, 50, 156, 90}, kBlue).Fill({100, 54, 160, 86}, kBlue);
    expected.Fill({104, 54, 156, 86}, ground).Fill({110, 60, 150, 80}, kRed);
    // The label's area is painted over in a copy of the screenshot, because its text has been
    // checked above and is not part of `expected`.
    EXPECT_TRUE(Frame(run.screenshot).Fill({300, 50, 500, 170}, ground) == expected);

    // The context is lost at frame 12 and the run ends at 14, so textures and glyphs have to be
    // back within those frames.
    EXPECT_TRUE(game.Run(14, "12 lose-context").screenshot == run.screenshot);
}

// Builds the expected screen glyph by glyph with a separate renderer and demands equality, so
// positions, coverage and the switch between the two fonts are checked together.
TEST(Gui, LatinAndFetchedChineseGlyphsOnTheScreenEqualADirectRender) {
    const HostRun run = GuiGame(R"(
        function build()
            Gui.SchemeManager:getSingleton():create("/ui/schemes/defaultlook.scheme")
            local fonts = Gui.FontManager:getSingleton()
            local font = fonts:createFreeTypeFont("Latin", 18, true, "dejavuserif-bold.ttf")
            gui:setDefaultFetchFont("sysfont-18")
            local label = add("DefaultLook/StaticText", "Label", 300, 50, 200, 120)
            for name, value in pairs{FrameEnabled = "False", BackgroundEnabled = "False", TextColours = "FFFFFFFF",
                                     VertFormatting = "TopAligned", Font = "Latin", Text = "Wg汉字"} do
                label:setProperty(name, value)
            end
        end
    )")
                            .Run(12);
    ASSERT_EQ(run.status, 0) << run.output;

    // White on black, so a pixel is its coverage. The ascender is 1923 of 2048 units, and 18 points are 24 pixels.
    constexpr int kBaseline = 50 + 23;
    Frame expected(1280, 720);
    float pen = 300;
    for (const char16_t code : std::u16string(u"Wg汉字")) {
        // The Latin font is the window's font, and the Chinese characters come from the fetch
        // font, so each glyph has to be rendered from the file that the GUI takes it from.
        const std::string file = code < 0x80 ? "dejavuserif-bold.ttf" : "wqy-microhei.ttc";
        const DirectGlyph glyph = RenderDirectly(BuildPath("data/ui/fonts/" + file).c_str(), 18, code, true);
        const auto width = static_cast<int>(glyph.area.getWidth());
        // The pixels are stored row by row, so the index gives the column as i % width and the row
        // as i / width. It is advanced in the line for y, after x has been computed.
        for (int i = 0; const uint8_t coverage : glyph.pixels) {
            const int x = static_cast<int>(pen + glyph.area.left) + i % width;
            const int y = kBaseline + static_cast<int>(glyph.area.top) + i++ / width;
            // Pixels without coverage are skipped, because the box of one glyph can overlap its
            // neighbour and would blacken pixels already drawn there.
            if (coverage != 0) expected.Fill({x, y, x + 1, y + 1}, {coverage, coverage, coverage});
        }
        // The pen stays a float and is cut to whole pixels only where a glyph is placed, so
        // fractions of the advances add up instead of being lost at each step.
        pen += glyph.advance;
    }
    // A difference in position shows up here with its numbers, while the full comparison below can
    // only say that the pictures differ.
    EXPECT_EQ(run.screenshot.BoundsOf(kWhite), expected.BoundsOf(kWhite));
    EXPECT_TRUE(run.screenshot == expected);
}

// The pulses add up to 0, 0.5 and 1 second, for which the alpha is 0, 0.25 and 1. The start is
// announced before the first value, and the end before the script reads the last one.
TEST(Gui, AnimationOfASchemeEasesAPropertyAndTellsTheScript) {
    TestGame game = GuiGame(R"(
        function build()
            local box = loadScreen()
            local animations = Gui.AnimationManager:getSingleton()
            local fade = animations:instantiateAnimation("FadeIn")
            for _, event in ipairs{"AnimationStarted", "AnimationEnded"} do
                box:subscribeEvent(event, function() say(event) end)
            end
            box:startAnimationInstance(fade)
            for _, seconds in ipairs{0, 0.5, 0.5} do
                gui:injectTimePulse(seconds)
                say(box:getAlpha())
            end
        end
    )");
    const HostRun run = AddScreenPackage(game).Run(4);
    EXPECT_THAT(run.Lines(), ElementsAre("AnimationStarted", "0", "0.25", "AnimationEnded", "1")) << run.output;
}

// A yellow dot of 20 x 20 pixels around its position, in a plain folder that is mounted as /effect
// in place of the package.
constexpr const char* kDotEffect = R"(
put("/effect/ani/dot.png", png(4, 4, lambda x, y: (255, 255, 0, 255)))
put("/effect/ani/dot.vum", Pack([strip(".png", 1, (-10, -10, 10, 10))], time=400).encode())
Path(root, "effect.pfs").unlink(missing_ok=True)
mounts = Path(root, "cfg/mount_android.lmx").read_text()
if '"/effect"' not in mounts:
    put("/cfg/mount_android.lmx", mounts.replace("</", '<mount device="/ext/effect" dir="/effect"/></'))
)";

// Adding the same effect twice keeps one entry. Destroying a window destroys its holder, so
// deleting `lost` afterwards fails, while a script may delete the holder of a living window.
// Releasing an effect takes it out of the holder, which is why the count is still 1 at the end.
// Stopping calls the stop handler and not the end handler.
TEST(Gui, WindowShowsEffectsClippedLikeItselfAndOwnsThem) {
    TestGame game = GuiGame(R"(
        local function attach(window)
            local holder = QVRenderEffect:Create()
            window:getGeometryBuffer():setRenderEffect(holder)
            return holder
        end
        function build()
            loadScreen()
            local holder, dot = attach(windows:getWindow("Fill")), engine:CreateEffect("ani/dot", false)
            holder:addRenderable(dot, true, 0, 0)
            holder:addRenderable(dot, true, 0, 0)
            holder:setRenderablePos(dot, 45, 5)
            say(holder:numOfRenderable())

            local doomed = add("DefaultWindow", "Doomed", 400, 400, 50, 50)
            lost = attach(doomed)
            lost:addRenderable(engine:CreateEffect("ani/dot", false), false, 0, 0)
            windows:destroyWindow(doomed)
            attach(add("DefaultWindow", "Kept", 0, 0, 5, 5)):delete()

            local released, listener = engine:CreateEffect("ani/dot", false), LuaEffectNotify:Create()
            listener:SetEndHandler(function() say("end") end)
            listener:SetStopHandler(function(effect) say("stop", tolua.cast(effect, "Zandrel::IEffect"):GetName()) end)
            released:AddNotify(listener)
            released:Stop()
            holder:addRenderable(released, false, 300, 300)
            engine:ReleaseEffect(released)
            on("KeyDown", function() say(holder:numOfRenderable(), (pcall(function() lost:delete() end))) end)
        end
        on("Tick", function() gui:injectTimePulse(0) end)
    )");
    Generate(game.Directory().Path("artres"), kDotEffect);
    // The key arrives at frame 13, after several frames have been drawn, so the counts are taken
    // once the released effect and the destroyed window have gone through rendering.
    const HostRun run = AddScreenPackage(game).Run(14, "13 key 4");
    EXPECT_THAT(run.Lines(), ElementsAre("1", "stop ani/dot", "1 false")) << run.output;
    EXPECT_EQ(run.status, 0);
    // Fill starts at (110, 60) and the dot is placed at (45, 5), so its centre is (155, 65) and it
    // would reach from 145 to 165. It is cut at 160, the right edge of the parent Box, not at
    // Fill's own edge of 150.
    EXPECT_EQ(run.screenshot.BoundsOf(kYellow), (PixelBox{145, 55, 160, 75}));
}

TEST(Gui, WindowShowsALive2dSpriteClippedAndFadedLikeItself) {
    // The sample's elder, whose skin is about (238, 196, 160), over the black screen.
    const HostRun run = GuiGame(R"(
        function build()
            -- A window draws its effect after its own geometry, which a black letter gives it, and is clipped by
            -- its parent.
            Gui.SchemeManager:getSingleton():create("/ui/schemes/defaultlook.scheme")
            local window = windows:createWindow("DefaultLook/StaticText", "Frame")
            add("DefaultWindow", "Clip", 100, 100, 200, 100):addChildWindow(window)
            window:setArea(Gui.UDim(0, 0), Gui.UDim(0, 0), Gui.UDim(1, 0), Gui.UDim(1, 0))
            window:setProperty("FrameEnabled", "False")
            window:setProperty("BackgroundEnabled", "False")
            window:setProperty("TextColours", "FF000000")
            window:setText("x")
            window:setAlpha(0.5)
            local holder = QVRenderEffect:Create()
            window:getGeometryBuffer():setRenderEffect(holder)
            holder:addRenderable(engine:GetWorld():NewLive2dSprite("elder", false), true, -180, -60)
        end
        on("Tick", function() gui:injectTimePulse(0) end)
    )")
                            .Run(14);
    ASSERT_EQ(run.status, 0) << run.output;
    // Counts the visible pixels on each side of the parent's rectangle, and keeps the highest red
    // value found inside it.
    int inside = 0, outside = 0, brightest = 0;
    for (int y = 0; y < run.screenshot.Height(); ++y) {
        for (int x = 0; x < run.screenshot.Width(); ++x) {
            const Rgba pixel = run.screenshot.At(x, y);
            // Almost black pixels count as background, which also leaves out the black letter.
            if (pixel.IsNear(kBlack, 2)) continue;
            // The rectangle of the window Clip: 200 x 100 pixels from (100, 100).
            const bool within = x >= 100 && x < 300 && y >= 100 && y < 200;
            ++(within ? inside : outside);
            if (within) brightest = std::max(brightest, int{pixel.r});
        }
    }
    // More than half of the 20000 pixels in the rectangle, so the sprite has really been drawn
    // there and the next check does not pass on an empty screen.
    EXPECT_GT(inside, 10000);
    EXPECT_EQ(outside, 0) << "clipped like the window";
    // Half of the skin's red value is 119, as the window's alpha is 0.5. A sprite that ignored the
    // alpha would come out near 238.
    EXPECT_NEAR(brightest, 238 / 2, 8) << "at the window's alpha";
}

// The screen is 1.5 times the logical size, so the touch at (960, 540) arrives as (640, 360),
// inside the 20 x 20 target. The handler is given as text and found through the table `ui`, which
// exists by the time `build()` runs.
TEST(Gui, TapArrivesInLogicalPixelsAtAFunctionSubscribedByName) {
    const HostRun run = GuiGame(R"(
        function build() add("DefaultWindow", "Target", 630, 350, 20, 20):subscribeEvent("MouseClick", "ui.main.onTap") end
        ui = {main = {onTap = function(args) say(args.window:getName(), args.position.x, args.position.y) end}}
    )")
                            .Run(14, "11 down 0 960 540\n12 up 0 960 540", "1920x1080");
    EXPECT_THAT(run.Lines(), ElementsAre("Target 640 360")) << run.output;
}

// Moving by 10 pixels, from 50 to 60, is not yet a drag, but 11 pixels are. The release then ends
// the drag in phase 3 and adds a Slide, and no click follows. The cancelled touch still gives a
// MouseButtonUp, but no click either.
TEST(Gui, MovingFingerDragsAndACancelledOneDoesNotClick) {
    const HostRun run = GuiGame(R"(
        function build()
            local target = add("DefaultWindow", "Target", 0, 0, 200, 200)
            for _, event in ipairs{"Drag", "Slide", "MouseButtonUp", "MouseClick"} do
                target:subscribeEvent(event, function(args) say(event, args.gesturePhase, args.position.x) end)
            end
        end
    )")
                            .Run(18,
                                 "11 down 0 50 50\n12 move 0 60 50\n13 move 0 61 50\n14 up 0 61 50\n"
                                 "15 down 0 20 20\n16 cancel 0 20 20");
    EXPECT_THAT(run.Lines(),
                ElementsAre("Drag 1 61", "MouseButtonUp 0 61", "Drag 3 61", "Slide 3 61", "MouseButtonUp 0 20"))
        << run.output;
}

// The script's filter sees each event before the window does, and returning true stops it there.
// Both taps pass the filter, but only the one on Open reaches its click handler.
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

// The first tap's handler destroys its own window and then uses it, which raises a Lua error. The
// second tap at the same place finds the window gone and reaches the sheet, so the event system
// still works after the failure.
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
    // The traceback has to follow the message directly, so the log tells where in the script the
    // error arose.
    EXPECT_TRUE(run.Printed("attempt to use a destroyed window\nstack traceback:")) << run.output;
}

// Text typed on the keyboard goes to InjectChar, even when it is empty. A line feed on its own is
// not text: it calls InjectDone, and by then the GUI has no keyboard target any more, hence the
// nil. Text sent after that is not heard.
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
                            .Run(16, "11 text hi\n12 text\n12 backspace\n13 text \\n\n14 text unheard");
    // The count of 3 is in characters, as the same string takes 9 bytes in UTF-8.
    EXPECT_THAT(run.Lines(),
                ElementsAre("char 三个字 nil", "3 0 true", "char hi true", "char  true", "backspace", "done nil"))
        << run.output;
}

// The animation is built entirely in the script and handed to the window. When Started is reported
// the window still has its own alpha of 1, the first step reports the key frame at 0, and the next
// one gives 0.25 from the easing. Reaching the end reports Stopped and then Ended, without another
// Stepped.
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

// The statistics are text that the engine itself draws with a font of the GUI, so counting white
// pixels shows whether that text is there before and after the context is lost.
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
    // The title font has no Chinese glyphs, so both come from the fetch font. Its 30 points are 40
    // pixels, which makes the text 80 wide and puts pixel 41 in the second character, with index
    // 1. The title font is also the default font, although the script does not set one.
    EXPECT_THAT(plain.Lines(), ElementsAre("80 1 title-14")) << plain.output;
    const int ink = plain.screenshot.Count(kWhite);
    // Without this lower bound, two runs that draw no text at all would agree with each other and
    // pass.
    EXPECT_GT(ink, 2000);
    // A few digits of the statistics differ.
    EXPECT_NEAR(game.Run(14, "11 lose-context").screenshot.Count(kWhite), ink, ink / 50);
}

}  // namespace
