/*
 * Runs the whole engine frame by frame under a clock the test sets, and compares what the
 * application is told with an exact string of events. LoggingApp collects that string,
 * EngineFrames pairs it with a host that is not yet started, and RunningEngine first goes through
 * the start-up and discards what was noted on the way. A test then acts on the engine, director or
 * view, runs frames and takes the events, whose order is the order of the calls; drawing is
 * checked in pixels read back from the host's screen.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "draw/IFontRenderer.h"
#include "draw/Renderer.h"
#include "engine/settings/ConfigManager.h"
#include "engine/tasks/FileIOManager.h"
#include "framework/game/GGame.h"
#include "render/targets/MGlobalRenderTargetTextures.h"
#include "render/textures/MRenderTargetTexture.h"
#include "runtime/CApplication.h"
#include "runtime/CDirector.h"
#include "runtime/QV3DEngine.h"
#include "runtime/SystemStat.h"
#include "scene/viewport/MViewport.h"
#include "support/base/LogCapture.h"
#include "support/engine/LightEngine.h"
#include "support/engine/QuietApp.h"
#include "support/runtime/EngineHost.h"
#include "world/World.h"

using namespace Zandrel;
using std::to_string;
using testing::ElementsAre;
using testing::IsSupersetOf;

namespace {

/// Writes down what the engine tells it.
struct LoggingApp : QuietApp<CApplication> {
    bool applicationDidFinishLaunching() override { return Note("launch"); }
    bool OnInit(int step) override { return Note("init" + to_string(step)); }
    bool OnExit() override { return Note("exit"); }
    void OnTick(int, int delta) override { Note("tick" + to_string(delta)); }
    bool OnRenderInit(int, int progress, int total) override {
        return Note(to_string(progress) + "/" + to_string(total));
    }
    void OnReloadAllTexture() override { Note("reload"); }
    void On3DAssertErr() override { Note("3d-assert"); }
    void OnRenderUI(int) override {
        Note("ui");
        drawUi();
    }
    void setAnimationInterval(double seconds) override { intervals.push_back(seconds); }

    bool handleTouchesBegin(int n, long*, float* xs, float* ys, double*, float*) override {
        return Touch("begin", n, xs, ys);
    }
    bool handleTouchesMove(int n, long*, float* xs, float* ys, double*, float*) override {
        return Touch("move", n, xs, ys);
    }
    bool handleTouchesEnd(int n, long*, float* xs, float* ys, double*, float*) override {
        return Touch("end", n, xs, ys);
    }
    bool handleTouchesCancel(int n, long*, float* xs, float* ys, double*, float*) override {
        return Touch("cancel", n, xs, ys);
    }
    void handleKeyDown(int key) override { Note("key" + to_string(key)); }
    int OnWindowsMessage(unsigned, unsigned result, int x, int y) override {
        Note(to_string(x) + "," + to_string(y));
        return static_cast<int>(result);
    }
    bool OnGestureMessage(const QVGestureParam& g) override {
        gestures.emplace_back(g.type, g.state, g.x1, g.y1, g.value);
        return true;
    }

    // Rounds each coordinate to a whole number, so that float error from the scaling cannot change
    // the text. With a count of 0 only the bare word is noted.
    bool Touch(std::string text, int count, const float* xs, const float* ys) {
        for (int i = 0; i < count; ++i)
            text += ":" + to_string(std::lround(xs[i])) + "," + to_string(std::lround(ys[i]));
        return Note(text);
    }
    // Returns true so that a callback can note itself and report success in one statement.
    bool Note(const std::string& event) {
        mEvents += (mEvents.empty() ? "" : " ") + event;
        return true;
    }
    std::string Take() { return std::exchange(mEvents, {}); }

    using Gesture = std::tuple<int, int, float, float, float>;
    std::vector<Gesture> gestures;
    std::vector<double> intervals;
    std::function<void()> drawUi = [] {};

private:
    std::string mEvents;
};

/// The screen is 64 x 36 and the logic size 1280 x 720: twenty to a pixel.
class EngineFrames : public testing::Test {
protected:
    // Returns all that was noted since the last Take, also what the test caused between frames.
    // The clock moves on before the frame runs, so this frame already sees `milliseconds`.
    std::string NextFrame(unsigned milliseconds = 16) {
        host.Frames(1, milliseconds);
        return app.Take();
    }

    // Declared before `host` and so destroyed after it, because the engine is given a pointer to
    // the application.
    LoggingApp app;
    EngineHost host;
    Engine& engine = host.engine;
    CDirector& director = *CDirector::sharedDirector();
    CGLView& view = *CGLView::sharedOpenGLView();
};

class RunningEngine : public EngineFrames {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Run(&app));
        host.FinishStartUp();
        app.Take();
        app.intervals.clear();
    }
};

// The first frame reports progress 5, the next eight run init0 to init7 with progress 6 to 13, and
// the tenth is the first to tick. The 500 ms spent on each step are not made up for: that tick is
// 16, not 4016. The task queued before the first frame waits until then as well.
TEST_F(EngineFrames, FirstMakesTheManagersEightRunTheStepsAndTheTenthTheMainLoop) {
    ASSERT_TRUE(host.Run(&app));
    EXPECT_EQ(app.Take(), "launch");
    EXPECT_FALSE(host.Run(&app)) << "runs already";
    EXPECT_EQ(GetEngine()->GetConfigManager(), nullptr);
    engine.PutTask(NewRunnable([&] { app.Note("task"); }));

    EXPECT_EQ(NextFrame(), "5/-1 ui");
    ASSERT_NE(engine.GetConfigManager(), nullptr);
    EXPECT_TRUE(engine.GetConfigManager()->TestFrameStateInfo(QVFRAMESTAT_FILE_IO));
    for (int step = 0; step < 8; ++step) {
        EXPECT_EQ(NextFrame(500), "init" + to_string(step) + " " + to_string(step + 6) + "/-1 ui");
    }
    EXPECT_EQ(NextFrame(), "task tick16 ui");
    EXPECT_TRUE(host.log.Contains("  渲染器创建成功"));
}

// Without an application, or without the mount configuration, the engine has to stay inert. The
// record is empty at the end, so not even "launch" was called, although twelve frames are more
// than the ten a good start needs.
TEST_F(EngineFrames, DoNothingAfterAFailedStart) {
    EXPECT_FALSE(host.Run(nullptr));
    host.Frames(12);

    std::filesystem::remove(host.files.Path(EngineHost::kMountConfiguration));
    EXPECT_FALSE(host.Run(&app));
    EXPECT_TRUE(host.log.Contains("PFS路径初始化失败"));
    host.Frames(12);
    view.handleKeyDown(4);
    view.handleClick(1, 1);
    engine.OnResetDevice();
    EXPECT_EQ(app.Take(), "");
    EXPECT_EQ(engine.GetConfigManager(), nullptr);
    EXPECT_EQ(engine.GetSpritePictureHandle(), 0);
}

// The scaled delta loses its fraction: 33 ms at 0.5 are 16.5 and arrive as 16. A delta of 0 gives
// no tick, but the UI is still drawn.
TEST_F(RunningEngine, GameTimeIsScaledAndAFrameWithoutAnyRunsOnlyTasks) {
    engine.PutTask(NewRunnable([&] { app.Note("task"); }));
    EXPECT_EQ(NextFrame(0), "task ui");
    engine.SetGameTimeSpeedScale(0.5f);
    EXPECT_EQ(NextFrame(33), "tick16 ui");

    engine.SetGameTimeSpeedScale(0);
    // The clock's jump falls into a frame with scale 0 and so causes no tick. That frame runs at
    // UINT_MAX - 4, the next one 16 ms later at 11, past the wrap, and the unsigned difference is
    // still 16.
    host.clock.Set(UINT_MAX - 20);
    EXPECT_EQ(NextFrame(), "ui");
    engine.SetGameTimeSpeedScale(1);
    EXPECT_EQ(NextFrame(), "tick16 ui") << "across the clock's wrap";
}

using RunningEngineThreads = RunningEngine;

TEST_F(RunningEngineThreads, FramesHandBackTenReadsAsFourFourAndTwoBeforeTheTick) {
    // Nobody else owns the task: it deletes itself in OnReady or OnDiscard, so the test must not
    // touch it once it is submitted.
    struct Read final : FileIOManager::AsyncReadTask {
        explicit Read(LoggingApp& listener)
            : AsyncReadTask(GetEngine()->GetFileIO(), "/ext/letter", 0), app(listener) {}
        void OnReady() override {
            app.Note(std::string(GetData().view()));
            delete this;
        }
        void OnDiscard() override { delete this; }
        LoggingApp& app;
    };
    host.files.Write("artres/letter", "r");
    for (int i = 0; i < 10; ++i) EXPECT_TRUE((new Read(app))->Submit());
    // Without this wait some reads could still be under way, and the split into 4, 4 and 2 would
    // depend on the file thread's speed.
    WaitUntilIdle(engine.GetFileIO()->GetExecutor());

    EXPECT_EQ(engine.GetQueueOfIOTaskSize(), 10);
    for (const char* expected : {"r r r r tick16 ui", "r r r r tick16 ui", "r r tick16 ui"})
        EXPECT_EQ(NextFrame(), expected);
}

// In the background a frame ticks but is neither drawn nor counted; paused, it is drawn but does
// not tick. Entering the background changes the interval to 0.25 once, despite the repeated call,
// and leaving it restores the 0.02 set before. The 0.5 set after stopAnimation never reaches the
// application.
TEST_F(RunningEngine, InTheBackgroundItUpdatesUnseenAndPausedItOnlyDraws) {
    director.setAnimationInterval(0.02);
    const unsigned drawn = director.getTotalFrames();
    director.setBackgroundMode(true);
    director.setBackgroundMode(true);
    EXPECT_EQ(NextFrame(1500), "tick1500");
    EXPECT_EQ(director.getTotalFrames(), drawn);

    director.pause();
    director.setBackgroundMode(false);
    EXPECT_EQ(NextFrame(), "ui");
    director.resume();

    director.stopAnimation();
    director.setAnimationInterval(0.5);
    EXPECT_EQ(NextFrame(), "");
    EXPECT_THAT(app.intervals, ElementsAre(0.02, 0.25, 0.02));
}

// GetFPS gives a count of frames, not a quotient. Eight frames of 125 ms make exactly one second,
// which does not yet end the measurement; the ninth ends it at 1.125 s. Divided by that time, the
// result would be 8.
TEST_F(RunningEngine, DirectorMeasuresTheFrameRateAndNeverRunsBackwards) {
    host.Frames(20, 125);
    EXPECT_EQ(director.getDeltaTime(), 0.125f);
    EXPECT_EQ(engine.GetFPS(), 9) << "the ninth frame is the first beyond a second";

    host.clock.Set(0);
    host.Frames(1, 0);
    EXPECT_EQ(director.getDeltaTime(), 0);
}

// Ending from a task cuts the frame short: neither tick nor UI follows "exit". One more frame has
// to run before the director's view is gone.
TEST_F(RunningEngine, EndFromATaskShutsDownOnceAndThenClosesTheView) {
    engine.PutTask(NewRunnable([&] { director.end(); }));
    EXPECT_EQ(NextFrame(), "exit");
    EXPECT_EQ(engine.GetRenderer(), nullptr);
    EXPECT_EQ(NextFrame(), "");
    EXPECT_EQ(director.getOpenGLView(), nullptr);
}

TEST_F(RunningEngine, DrivesThe3DGameUntilItsExitWhichLeavesNoResourceBehind) {
    QV3DEngine* const bridge = QV3DEngine::GetInstance();
    ASSERT_TRUE(bridge && bridge->GetGame());
    const uint32_t frame = bridge->GetGame()->GetFrameCounter();
    NextFrame();
    EXPECT_EQ(bridge->GetGame()->GetFrameCounter(), frame + 1);
    engine.SetTimeLimitof3DEngineTask(1.5f);
    EXPECT_EQ(engine.GetTimeLimitof3DEngineTask(), 1.5f);

    // Has to exist before the frame that shuts down, or the leak reports would go past it.
    LogCapture log(Fennibar::ELogLevel::Error);
    engine.PutTask(NewRunnable([&] { director.end(); }));
    NextFrame();
    EXPECT_EQ(QV3DEngine::GetInstance(), nullptr);
    EXPECT_THAT(log.Messages(), testing::Not(testing::Contains(testing::HasSubstr("resource leak"))));
}

TEST_F(RunningEngine, TheBridgeHandsTheGameEachChangedSettingOnceAndTheVolumesAgainWhenForced) {
    QV3DEngine& bridge = *QV3DEngine::GetInstance();
    Fennibar::GGame& game = *bridge.GetGame();
    bridge.SetActionAudioVolume(0.2f);
    bridge.SetEffectAudioVolume(0.04f);
    bridge.SetMax3DEffectComponentCount(64);
    bridge.SetEffectPriority(1);
    EXPECT_FLOAT_EQ(game.GetConfig().volumeScale[0], 0.6f);
    EXPECT_FLOAT_EQ(game.GetConfig().volumeScale[1], 0.04f);
    EXPECT_EQ(game.GetConfig().maxEffectComponents, 64);
    EXPECT_EQ(game.GetConfig().effectPriority, 1);

    // The game's own values from here on show whether the bridge wrote again.
    Fennibar::_GConfig config = game.GetConfig();
    config.volumeScale[0] = config.volumeScale[1] = 0.9f;
    config.maxEffectComponents = 100;
    config.effectPriority = 0;
    game.SetConfig(config);
    // These repeat the values sent last, so a write would show by replacing the 0.9, 100 and 0 set
    // directly in the game.
    bridge.SetActionAudioVolume(0.2f);
    bridge.SetEffectAudioVolume(0.04f);
    bridge.SetMax3DEffectComponentCount(64);
    bridge.SetEffectPriority(1);
    bridge.SetFadeRate(1.0f, false);
    EXPECT_FLOAT_EQ(game.GetConfig().volumeScale[0], 0.9f);
    EXPECT_FLOAT_EQ(game.GetConfig().volumeScale[1], 0.9f);
    EXPECT_EQ(game.GetConfig().maxEffectComponents, 100);
    EXPECT_EQ(game.GetConfig().effectPriority, 0);

    bridge.SetFadeRate(1.0f, true);
    EXPECT_FLOAT_EQ(game.GetConfig().volumeScale[0], 0.6f);
    EXPECT_FLOAT_EQ(game.GetConfig().volumeScale[1], 0.04f);
    bridge.SetEffectPriority(2);
    EXPECT_EQ(app.Take(), "");
}

// The listener makes the game assert while it takes over a configuration. The setter must still
// return normally, and the application hears of it once for each call, through On3DAssertErr.
TEST_F(RunningEngine, AnAssertionOfTheGameWhileTheBridgeConfiguresItReachesTheApplicationOnly) {
    // An assertion raised while the game applies a new effect priority.
    struct Refusing final : Fennibar::IMListener<Fennibar::EEffectPresentPriority> {
        void OnSwitch(Fennibar::EEffectPresentPriority) override { MAssertFail(); }
    };
    auto& priority = Fennibar::MEngineSettings::GetInstance()->mEffectPresentPriority;
    const auto before = priority.Get();
    auto refusing = Fennibar::MakeRefCounted<Refusing>();
    priority.Register(Fennibar::MRefCountWPtr<Fennibar::IMListener<Fennibar::EEffectPresentPriority>>(refusing));
    QV3DEngine& bridge = *QV3DEngine::GetInstance();

    for (const int level : {0, 1}) {
        EXPECT_NO_THROW(bridge.SetEffectPriority(level));
        EXPECT_EQ(app.Take(), "3d-assert") << level;
    }
    EXPECT_NO_THROW(bridge.SetActionAudioVolume(0.5f)) << "the priority is applied with every configuration";
    EXPECT_EQ(app.Take(), "3d-assert");
    // The listener goes first, since the two calls below can switch the priority and would run
    // into its assertion again.
    refusing = nullptr;
    bridge.SetEffectPriority(2);
    priority.Switch(before);
}

// At twenty to a pixel, (32, 18) becomes (640, 360) and (1, 2) becomes (20, 40). Each handler is
// also called with no touches, which must not reach the application: a bare "begin" would stand in
// the record.
TEST_F(RunningEngine, InputReachesTheApplicationInLogicCoordinates) {
    for (const auto send : {&CGLView::handleTouchesBegin, &CGLView::handleTouchesMove, &CGLView::handleTouchesEnd,
                            &CGLView::handleTouchesCancel}) {
        float xs[] = {32, 1}, ys[] = {18, 2};
        (view.*send)(0, nullptr, xs, ys, nullptr, nullptr);
        (view.*send)(2, nullptr, xs, ys, nullptr, nullptr);
    }
    EXPECT_EQ(app.Take(), "begin:640,360:20,40 move:640,360:20,40 end:640,360:20,40 cancel:640,360:20,40");

    view.handleKeyDown(4);
    // The application answers with the second argument, and the engine turns 2 into true and 1
    // into false.
    EXPECT_TRUE(engine.OnWindowsMessage(0, 2, 3, 4));
    EXPECT_FALSE(engine.OnWindowsMessage(0, 1, 5, 6));
    EXPECT_EQ(app.Take(), "key4 60,80 100,120");
}

// State 1 begins a gesture: a zoom reports its scale as given, a rotation reports 0. State 2
// reports the change: scale 3 after 2 gives the ratio 1.5, angle 15 after 10 the difference 5. The
// scale 0.0005 is dropped and does not become the new base, or the next value would be 6000. A
// long press without points reports nothing.
TEST_F(RunningEngine, ZoomAndRotationReportTheChangeSinceTheLastMessage) {
    view.handleZoom(1, 2, 1, 2);
    view.handleZoom(2, 0.0005f, 1, 2);
    view.handleZoom(2, 3, 1, 2);
    view.handleZoom(1, 4, 1, 2);
    view.handleRotation(1, 10, 3, 4);
    view.handleRotation(2, 15, 3, 4);
    view.handleLongPress(0, nullptr, nullptr, 1);
    view.handleDoubleClick(5, 6);

    using G = LoggingApp::Gesture;
    EXPECT_THAT(app.gestures, ElementsAre(G(QVM_ZOOM, 1, 20, 40, 2), G(QVM_ZOOM, 2, 20, 40, 1.5f),
                                          G(QVM_ZOOM, 1, 20, 40, 4), G(QVM_ROTATION, 1, 60, 80, 0),
                                          G(QVM_ROTATION, 2, 60, 80, 5), G(QVM_DOUBLECLICK, -1, 100, 120, 0)));
}

// Intervals from 50 to 3600000 are accepted, both ends included. A refusal leaves the timer's id
// at 0.
TEST_F(RunningEngine, TimersWithinTheirLimitsAreAcceptedAndNeverFire) {
    struct : ITimer {
        void OnTimer() override { ADD_FAILURE(); }
    } timer;
    EXPECT_FALSE(engine.ScheduleTimer(nullptr, 100));
    for (const int refused : {49, 3600001}) EXPECT_FALSE(engine.ScheduleTimer(&timer, refused));
    EXPECT_EQ(timer.m_iTimerID, 0u);
    for (const int accepted : {3600000, 50}) EXPECT_TRUE(engine.ScheduleTimer(&timer, accepted));
    host.Frames(3, 50);
    // The timer is a local object, so it is withdrawn before it goes out of scope.
    engine.CancelTimer(&timer);
}

// The box is drawn anew in each frame, so an equal picture shows that the renderer works again
// after OnResetDevice, not that old pixels survived.
TEST_F(RunningEngine, DrawsTheSameFrameInANewContext) {
    app.drawUi = [&] { engine.GetRenderer()->DrawBox(FRECT(200, 100, 600, 300), 0xFFFF0000, QVFM_SOLIDFILL); };
    NextFrame();
    const Frame before = host.screen.ReadScreen();
    EXPECT_EQ(before.BoundsOf(kRed), (PixelBox{10, 5, 30, 15}));

    host.screen.LoseAndRecreateContext();
    engine.OnResetDevice();
    EXPECT_EQ(NextFrame(), "reload tick16 ui");
    EXPECT_EQ(host.screen.ReadScreen(), before);
}

TEST_F(RunningEngine, ANewContextGivesTheGamesViewportAndScreenTargetsTheScreensSizeAgain) {
    using Table = Fennibar::MGlobalRenderTargetTextures;
    Fennibar::GGame& game = *QV3DEngine::GetInstance()->GetGame();
    const Fennibar::MViewportPtr viewport = game.GetViewport(game.GetViewportId());
    ASSERT_TRUE(viewport);
    // Sets a size other than the screen's, so that 64 x 36 afterwards can only come from the
    // reset.
    game.OnViewportResize(game.GetViewportId(), 10, 6);
    ASSERT_EQ(viewport->GetWidth(), 10u);
    const auto before = Table::GetInstance()->GetRenderTargetByName(Table::RT_DistortScene);

    host.screen.LoseAndRecreateContext();
    engine.OnResetDevice();
    EXPECT_EQ(viewport->GetWidth(), 64u);
    EXPECT_EQ(viewport->GetHeight(), 36u);
    const auto after = Table::GetInstance()->GetRenderTargetByName(Table::RT_DistortScene);
    EXPECT_NE(after, before) << "the screen-sized slot is renewed";
    after->GetTextureRSI();
    Fennibar::SImageInfo info;
    ASSERT_TRUE(after->GetInfo(info));
    EXPECT_EQ(info.mWidth, 64u);
    EXPECT_EQ(info.mHeight, 36u);
    NextFrame();
}

TEST_F(RunningEngine, AResizedScreenIsDrawnAtItsSizeAlsoInANewContext) {
    using Table = Fennibar::MGlobalRenderTargetTextures;
    // On 1280 x 720 logical pixels, a screen of 32 x 18 has a pixel for each 40: the box spans (5, 3) to (15, 8).
    app.drawUi = [&] { engine.GetRenderer()->DrawBox(FRECT(200, 120, 600, 320), 0xFFFF0000, QVFM_SOLIDFILL); };
    const int oldPicture = engine.GetSpritePictureHandle();
    engine.OnScreenResize(32, 18);
    // The second round shows that a new context keeps 32 x 18 and does not fall back to the 64 x
    // 36 of the start.
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "in a new context" : "resized");
        if (lost) {
            host.screen.LoseAndRecreateContext();
            engine.OnResetDevice();
        }
        NextFrame();
        // The screen is 64 x 36; the resized surface is its lower left quarter, rows 18 to 35 from the top.
        EXPECT_EQ(host.screen.ReadScreen().BoundsOf(kRed), (PixelBox{5, 18 + 3, 15, 18 + 8}));
        EXPECT_EQ(host.adapter.get_screen_w(), 32);
        EXPECT_EQ(host.adapter.get_logic_w(), 1280);
        Fennibar::GGame& game = *QV3DEngine::GetInstance()->GetGame();
        EXPECT_EQ(game.GetViewport(game.GetViewportId())->GetWidth(), 32u);
        const auto target = Table::GetInstance()->GetRenderTargetByName(Table::RT_DistortScene);
        target->GetTextureRSI();
        Fennibar::SImageInfo info;
        ASSERT_TRUE(target->GetInfo(info));
        EXPECT_EQ(info.mWidth, 32u);
        EXPECT_EQ(info.mHeight, 18u);
    }
    const int picture = engine.GetSpritePictureHandle();
    EXPECT_NE(picture, oldPicture) << "the sprites' screen-sized picture is made anew";
}

TEST_F(RunningEngine, AResizedScreenOfAnotherShapeShowsItsWholeLogicalScreen) {
    // A screen of 48 x 36 is 4:3, laid out on 1080 x 810 logical pixels: 22.5 to each of its own.
    app.drawUi = [&] { engine.GetRenderer()->DrawBox(FRECT(540, 405, 1080, 810), 0xFFFF0000, QVFM_SOLIDFILL); };
    engine.OnScreenResize(48, 36);
    NextFrame();
    EXPECT_EQ(host.adapter.get_logic_w(), 1080);
    // 540 / 22.5 is 24 and 405 / 22.5 is 18. The surface is as high as the real screen, so the
    // rows need no offset as they do in the test above.
    EXPECT_EQ(host.screen.ReadScreen().BoundsOf(kRed), (PixelBox{24, 18, 48, 36})) << "the lower right quarter";
    const CRECT view = engine.GetWorld()->GetViewport();
    EXPECT_EQ(CPOINT(view.Width(), view.Height()), CPOINT(1080, 810)) << "the world's view fills it";
}

TEST_F(RunningEngine, KeepsOneSpritePictureAndTheAntiAliasingSwitch) {
    const int picture = engine.GetSpritePictureHandle();
    EXPECT_NE(picture, 0);
    EXPECT_EQ(engine.GetSpritePictureHandle(), picture);
    engine.OnRendererRestore();
    EXPECT_NE(engine.GetSpritePictureHandle(), picture);

    for (const bool on : {true, false}) {
        engine.SetAntiAliasing(on);
        EXPECT_EQ(engine.GetAntiAliasing(), on);
    }
}

// The font renderer keeps the last text for each height, so a line is found by its y. The one
// triangle drawn by the application accounts for both counts of 1.
TEST_F(RunningEngine, OverlayShowsThisFramesDrawsLineByLine) {
    struct : IFontRenderer {
        void AddText(const std::wstring& text, const std::wstring&, float, float y, unsigned, unsigned, bool) override {
            lines[y] = text;
        }
        void ClearTexts() override {}
        float GetTextHeight(const std::wstring&, const std::wstring&) override { return 0; }
        float GetTextWidth(const std::wstring&, const std::wstring&) override { return 0; }
        std::map<float, std::wstring> lines;
    } fonts;
    engine.SetFontRenderer(&fonts);
    app.drawUi = [&] { engine.GetRenderer()->DrawTriangle(0, 0, 99, 0, 0, 99, kOpaqueWhite); };
    host.Frames(2);
    EXPECT_TRUE(fonts.lines.empty());

    engine.SetShowSystemStat(true);
    host.Frames(1);
    // Checked before the lookups, because operator[] adds an entry for a height without text.
    EXPECT_EQ(fonts.lines.size(), 30u);
    EXPECT_EQ(fonts.lines[100], L"Tri Number: 1");
    EXPECT_EQ(fonts.lines[115], L"Draw Number: 1");
}

// 3 << 19 is 1572864 bytes, one and a half times 1024 * 1024, hence 1.50M. An image is classed by
// how its path begins, so "/a/map" counts as other, not as a map image.
TEST(SystemStat, CountsResourcesByTheStartOfTheirDescription) {
    SystemStat stat;
    stat.render.mTextureBytes = 3 << 19;
    stat.resources = {"Image Texture:/map/a", "Image Texture:/map/b",   "Image Texture:/ui/a",
                      "Image Texture:/a/map", "RenderTarget Texture 1", "Sampler"};
    EXPECT_THAT(
        stat.FormatLines(),
        IsSupersetOf({L"Texture Size:   1.50M", L"Image Total Number: 4", L"Map Image Number: 2", L"UI Image Number: 1",
                      L"Font Image Number: 0", L"Other Image Number: 1", L"RenderTexture Number: 1"}));
}

}  // namespace
