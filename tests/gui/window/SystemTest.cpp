/*
 * Checks how the system changes sheets, default fonts and script modules, and how it starts and
 * ends. Scripts is a module that writes each script or binding call into a list, so a test can
 * compare the whole sequence at once. The first tests use the system that GuiTest keeps running.
 * SystemLife creates and destroys its own, because there the start and the end are what is tested.
 */
#include "gui/core/modules/ScriptModule.h"
#include "gui/core/support/Exceptions.h"
#include "support/gui/GuiTest.h"
#include "support/gui/TestFonts.h"

namespace Gui {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;
using Calls = std::vector<std::string>;

/// Notes its calls. Running "bad" is a script error, running "worse" any other.
class Scripts : public ScriptModule {
public:
    void executeScriptFile(const String& name, const String&) override { executeString(name); }
    // The comma runs the script first, so an error leaves before 7 is returned. As a bool the 7
    // makes a scripted handler report the event as handled.
    int executeScriptGlobal(const String& name) override { return executeString(name), 7; }
    bool executeScriptedEventHandler(const String& name, const EventArgs&) override {
        return executeScriptGlobal(name);
    }
    void executeString(const String& code) override {
        // Noted before the throws, so a failing script still appears in the list.
        calls.push_back(code.toUtf8());
        if (code == "bad") throw ScriptException("bad script");
        if (code == "worse") throw std::runtime_error("worse");
    }
    void createBindings() override { calls.push_back("bind"); }
    void destroyBindings() override { calls.push_back("unbind"); }
    Event::Connection subscribeEvent(EventSet* target, const String& event, const String& handler) override {
        // The functor reaches the module through the system when the event fires, so the handler
        // runs only while a module is set there.
        return target->subscribeEvent(event, ScriptFunctor(handler));
    }
    Event::Connection subscribeEvent(EventSet* target, const String& event, unsigned group,
                                     const String& handler) override {
        return target->subscribeEvent(event, group, ScriptFunctor(handler));
    }

    Calls calls;
};

using SystemTest = GuiTest;

TEST_F(SystemTest, ChangingTheSheetHidesTheOldOneAndNoSheetIsHarmless) {
    Window* next = mWindows.createWindow("DefaultWindow", "Next");
    next->hide();
    // The former sheet is handed back and hidden, while the new one is shown even though it was
    // hidden before.
    EXPECT_EQ(mSystem.setGUISheet(next), mSheet);
    EXPECT_FALSE(mSheet->isVisible());
    EXPECT_EQ(Render(), Names{"Next"});

    next->hide();
    EXPECT_FALSE(mSystem.injectTimePulse(1));
    next->destroy();
    EXPECT_EQ(Render(), Names{});
    // Destroyed windows wait in the dead pool, and the frame drawn just before must empty it even
    // without a sheet.
    EXPECT_TRUE(mWindows.isDeadPoolEmpty());
    EXPECT_EQ(mSystem.getTargetWndAtPosition({}, false), nullptr);
    EXPECT_FALSE(mSystem.injectMouseButtonDown(LeftButton));
    // Nothing is checked after this tap: it only has to get through with no window to receive it.
    Tap(Vector2(1, 1));
}

TEST_F(SystemTest, ANewDefaultFontReachesOnlyWindowsWithoutTheirOwn) {
    Font& font = AddBlockFont();
    Window* styled = AddPanel("Styled", {});
    styled->setFont(&font);
    // Watched after its font is set, so only a change caused by the new default could be recorded.
    Watch(styled, {Window::EventFontChanged});
    Watch(AddPanel("Plain", {}), {Window::EventFontChanged});
    mSystem.subscribeEvent(System::EventDefaultFontChanged, [&](const EventArgs&) {
        mEvents.push_back("System");
        return true;
    });
    mSystem.setDefaultFont(&font);
    // The windows are told before the system fires its own event, so its listeners find them
    // already updated.
    EXPECT_EQ(TakeEvents(), (Names{"Plain:FontChanged", "System"}));
}

TEST_F(SystemTest, ScriptErrorsKeepTheirKindAndAMissingModuleOnlyLogs) {
    EXPECT_EQ(mSystem.executeScriptGlobal("f"), 0);
    EXPECT_FALSE(ScriptFunctor("handler")(EventArgs()));
    EXPECT_THAT(mLog.errors, testing::ElementsAre(HasSubstr("is available :f"), HasSubstr("is available 'handler")));

    Scripts scripts;
    mSystem.setScriptingModule(&scripts);
    EXPECT_EQ(mSystem.executeScriptGlobal("f"), 7);
    EXPECT_THROW(mSystem.executeScriptFile("bad"), ScriptException);
    // An error of another type is wrapped in the GUI's own exception, whereas the ScriptException
    // above passes unchanged.
    EXPECT_THAT([&] { mSystem.executeScriptString("worse"); },
                ThrowsMessage<GenericException>(HasSubstr("during execution of the script code.")));

    EventConnection connection(scripts.subscribeEvent(mSheet, "Hidden", "onHidden"));
    mSheet->hide();
    connection.disconnect();
    EXPECT_FALSE(connection.connected());
    // The module is a local object, so the system has to let go of it before the test ends. This
    // also makes the "unbind" call.
    mSystem.setScriptingModule(nullptr);
    EXPECT_EQ(scripts.calls, (Calls{"bind", "f", "bad", "worse", "onHidden", "unbind"}));
}

class SystemLife : public testing::Test {
protected:
    void Create(const std::string& config) {
        mFiles.Write("gui.config", "<GuiConfig>" + config + "</GuiConfig>");
        // The system is not a member, so a test that starts one must also destroy it while the
        // renderer, files and scripts still exist.
        System::create(mRenderer, &mFiles, nullptr, nullptr, &mScripts, "gui.config");
    }

    RecordingLogger mLog;
    RecordingRenderer mRenderer{Size(640, 480)};
    MemoryResourceProvider mFiles;
    Scripts mScripts;
};

TEST_F(SystemLife, ScriptsBracketItAndEverythingIsFreedWhateverTheyThrow) {
    Create(R"(<Scripting initScript="init" terminateScript="bad"/>)");
    EXPECT_TRUE(mLog.Contains("---- Renderer module is: RecordingRenderer ----"));
    Window* window = WindowManager::getSingleton().createWindow("DefaultWindow");
    // This handler throws while the window is being destroyed, which happens inside the system's
    // own shutdown.
    window->subscribeEvent("DestructStart", ScriptFunctor("worse"));

    System::destroy();
    // The terminate script runs while the windows still exist, and the bindings go last because
    // window handlers may call scripts until then. Neither error may cut this short.
    EXPECT_EQ(mScripts.calls, (Calls{"bind", "init", "bad", "worse", "unbind"}));
    EXPECT_EQ(mRenderer.BufferCount(), 0u);
    EXPECT_EQ(System::getSingletonPtr(), nullptr);
}

TEST_F(SystemLife, AFailedStartLeavesNothingBehind) {
    EXPECT_THROW(Create(R"(<DefaultGUISheet name="Missing"/>)"), UnknownObjectException);
    EXPECT_EQ(System::getSingletonPtr(), nullptr);
    EXPECT_EQ(WindowManager::getSingletonPtr(), nullptr);
    // The sheet is missing before the module is bound, so there is nothing to unbind.
    EXPECT_EQ(mScripts.calls, Calls{});
}

}  // namespace
}  // namespace Gui
