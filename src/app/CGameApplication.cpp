/*
 * Joins the engine, the GUI and the Lua scripts of the game. The engine calls in with start-up
 * steps, frames, touches and news from the platform, and most of these go on to the scripts as
 * numbered events through Raise or Call. The scripts choose the events they hear with
 * SetEventHandler. OnInit builds the modules in its first step and opens the gate for Raise after
 * step 4; OnExit takes the modules down in an order that lets each still use what it stands on.
 */
#include "app/CGameApplication.h"

#include <exception>

#include "app/GuiCallbacks.h"
#include "app/QVFontRenderer.h"
#include "app/ScriptAttackHandler.h"
#include "audio/MSoundManager.h"
#include "base/log/MLogManager.h"
#include "gui/core/system/System.h"
#include "gui/device/DeviceRenderer.h"
#include "gui/input/TouchIMEDispatcher.h"
#include "gui/lua/LuaScriptModule.h"
#include "gui/resources/ResourceProvider.h"
#include "gui/text/FontManager.h"
#include "gui/widgets/WidgetFactories.h"
#include "runtime/CDirector.h"
#include "runtime/Engine.h"
#include "runtime/QV3DEngine.h"
#include "script/CLuaEngine.h"
#include "script/ScriptHooks.h"
#include "services/analytics/AnalyzeHelper.h"
#include "services/database/DBThreadHelper.h"
#include "services/database/SqliteModule.h"
#include "services/http/HttpUtil.h"
#include "services/media/VideoPlayer.h"
#include "world/sprites/ISprite.h"

using Gui::TouchIMEDispatcher;
using Zandrel::CDirector;
using Zandrel::ISprite;

namespace {

constexpr int kNativeStep = 0;
// Once this step is done, Raise lets events through.
constexpr int kReadyStep = 4;
constexpr int kLastStep = CGameApplication::kInitStepCount - 1;

bool sReloadAllTextures = false;

}  // namespace

CGameApplication* GetGameApplication() {
    // Made at the first call and never deleted, so it is still there while other static objects
    // are destroyed at exit.
    static auto* const application = new CGameApplication;
    return application;
}

void SetReloadAllTexturesState(bool state) {
    sReloadAllTextures = state;
}

bool GetReloadAllTexturesState() {
    return sReloadAllTextures;
}

template <class... Args>
int CGameApplication::Call(AppEvent event, const Args&... args) {
    // Handler 0 stands for none. The result is then 0 as well, so a caller cannot tell a missing
    // handler from one that answered 0. mScripts is null before InitLuaScriptModule and after
    // CleanupLuaScriptModule.
    const int handler = static_cast<int>(mHandlers[event]);
    return mScripts && handler != 0 ? mScripts->callHandler(handler, args...) : 0;
}

template <class... Args>
int CGameApplication::Raise(AppEvent event, const Args&... args) {
    // Events that come before the scripts are ready are dropped, not kept for later. What must
    // reach them earlier goes through Call.
    return mIsReady ? Call(event, args...) : 0;
}

// ---- Start-up and shutdown

bool CGameApplication::applicationDidFinishLaunching() {
    CDirector::sharedDirector()->setOpenGLView(Zandrel::CGLView::sharedOpenGLView());
    // The 3D game updates the sound manager within its frame; without one, the sound manager is all there is of it.
    Zandrel::Engine::GetInstance().Set3DUpdate([](float elapsedSeconds) {
        if (!Zandrel::QV3DEngine::GetInstance()) Fennibar::MSoundManager::GetInstance()->Update(elapsedSeconds);
    });
    return true;
}

bool CGameApplication::OnInit(int step) {
    // Step 0 builds the native modules, the last step ends the start-up, and the steps between are
    // the scripts' own.
    if (step == kNativeStep) {
        StartModules();
    } else if (step == kLastStep) {
        onEngineInitEnd();
    } else {
        // Raise would swallow these steps, since mIsReady is still false for the first of them.
        Call(AE_Init, step);
        // Set after the handler returns, so that no raised event reaches the scripts until they
        // have finished step 4.
        if (step == kReadyStep) mIsReady = true;
    }
    return true;
}

void CGameApplication::StartModules() {
    // The order matters: the logger comes first, and the GUI needs the Lua state that
    // InitLuaScriptModule provides. OnExit undoes these steps.
    mLogger.emplace();
    InitLuaScriptModule();
    authc::startup();
    CreateGuiSystem();
    if (!mDatabase) mDatabase = std::make_shared<SqliteDataBase::DBThreadHelper>();
}

void CGameApplication::InitLuaScriptModule() {
    // The hooks are in place before the first script runs, so a crash in init.lua already has a
    // function to report it.
    Zandrel::ScriptHooks::Get().reportCrash = AnalyzeHelper::SendLuaCrashMessage;
    Zandrel::ScriptHooks::Get().openSqlite = luaopen_lsqlite3;

    mProtocolHandlers.emplace();
    mScripts = Zandrel::CLuaEngine::engine();
    Zandrel::CScriptEngineManager::sharedManager()->setScriptEngine(mScripts);
    mScripts->addSearchPath("/video/");
    // log.lua runs first, so init.lua finds what it defines. Neither can count on the GUI, which
    // StartModules creates later.
    mScripts->executeScriptFile("luaframework/utils/log.lua");
    mScripts->executeScriptFile("init.lua");
}

/// What the GUI system stands on, in the order in which it is made.
struct CGameApplication::GuiModules {
    explicit GuiModules(lua_State* L) : scripts(L) {}

    // Members are destroyed in reverse, so the script module goes before the provider and the
    // renderer.
    Gui::DeviceRenderer renderer;
    Gui::NativeResourceProvider provider;
    Gui::LuaScriptModule scripts;
};

void CGameApplication::CreateGuiSystem() {
    mGui = std::make_shared<GuiModules>(mScripts->getLuaState());
    mGui->scripts.setDefaultPCallErrorHandler("debug.traceback");
    // The system is handed the addresses of objects inside mGui, so mGui must outlive it; see
    // DestroyGuiSystem.
    Gui::System::create(mGui->renderer, &mGui->provider, nullptr, nullptr, &mGui->scripts, "", "Gui.log");
    Gui::AddWidgetFactories();
    mGui->renderer.InitShader();
}

void CGameApplication::DestroyGuiSystem() {
    // The engine was given a bare pointer to the font renderer, so it must let go before the
    // renderer is released. The system is destroyed next, and the modules that it was created with
    // go last.
    Zandrel::Engine::GetInstance().SetFontRenderer(nullptr);
    mFontRenderer.reset();
    Gui::System::destroy();
    mGui.reset();
}

bool CGameApplication::OnExit() {
    // The scripts hear of the exit first, while everything they may call still exists.
    Raise(AE_Exit);
    HttpUtil::EndDownloads();
    mDatabase.reset();
    DestroyGuiSystem();
    // The connection goes before authc::cleanup, which ends the network library that it was built
    // on.
    DestroyGameNetConnection();
    authc::cleanup();
    // The GUI's script module was made from this engine's Lua state, so the engine goes after the
    // GUI. The logger is released last, so that the steps before can still write to it.
    CleanupLuaScriptModule();
    mLogger.reset();
    return true;
}

void CGameApplication::CleanupLuaScriptModule() {
    // The pointer and the handler numbers belong to the engine that the purge ends. Clearing them
    // first makes Call answer 0 from here on, and keeps old numbers from reaching a later engine.
    mScripts = nullptr;
    mHandlers = {};
    mProtocolHandlers.reset();
    Zandrel::CScriptEngineManager::purgeSharedManager();
}

void CGameApplication::OnResetDevice() {
    CleanUpFontTexture();
    Zandrel::Engine::GetInstance().OnResetDevice();
}

void CGameApplication::OnScreenResize(int width, int height) {
    Zandrel::Engine& engine = Zandrel::Engine::GetInstance();
    engine.OnScreenResize(width, height);
    // A GUI with an adapter lays out in its logical area, which the adapter has just worked out anew.
    Gui::System* gui = Gui::System::getSingletonPtr();
    // A resize may come before step 0 has made the GUI; then only the engine hears of it.
    if (!gui) return;
    // The logical size counts only if the GUI itself has an adapter. Otherwise the GUI gets the
    // size in pixels, like the engine.
    const Zandrel::iadapter* adapter = gui->GetAdapter() ? engine.GetAdapter() : nullptr;
    gui->notifyDisplaySizeChanged(
        adapter ? Gui::Size(static_cast<float>(adapter->get_logic_w()), static_cast<float>(adapter->get_logic_h()))
                : Gui::Size(static_cast<float>(width), static_cast<float>(height)));
}

// ---- What the scripts ask for

void CGameApplication::SetEventHandler(AppEvent event, unsigned handler) {
    // The event indexes mHandlers, and an enum parameter can carry a number outside its named
    // values.
    if (event < 0 || event >= AppEventCount) {
        Fennibar::MLogManager::Log(Fennibar::kAppLog, Fennibar::ELogLevel::Error,
                                   "SetEventHandler: there is no event %d", event);
        return;
    }
    // A new handler replaces the old one, and 0 switches the event off.
    mHandlers[event] = handler;
}

void CGameApplication::SetGuiHandlerFunc() {
    // This hook lives in the GUI system, so call this after CreateGuiSystem; before it, the hook
    // is silently left out. The dispatcher's function is set either way.
    if (auto* gui = Gui::System::getSingletonPtr()) gui->getHooks().clickEditArea = ClickEditAreaCallback;
    TouchIMEDispatcher::getSingleton().setWindowEventNotifyFunc(WindowEventNotifyCallback);
}

void CGameApplication::SetHandleGoToFunction() {
    if (auto* gui = Gui::System::getSingletonPtr()) gui->getHooks().goTo = HandleGoToCallback;
}

void CGameApplication::SetHandleAttackFunction() {
    // Static, because the manager is given its address and may use it after this call returns.
    static ScriptAttackHandler handler;
    Fennibar::MAttackEventManager::GetInstance()->SetAttackEventHandler(&handler);
}

void CGameApplication::SetFontRendererWindow() {
    const auto* gui = Gui::System::getSingletonPtr();
    Gui::Window* sheet = gui ? gui->getGUISheet() : nullptr;
    if (!sheet) throw Gui::InvalidRequestException("SetFontRendererWindow: there is no GUI sheet.");
    // Made once and used again, so a second call puts the same window into the current sheet.
    // mFontRenderer owns it; the engine gets a bare pointer, which DestroyGuiSystem takes back.
    if (!mFontRenderer) mFontRenderer = std::make_shared<QVFontRenderer>();
    sheet->addChildWindow(mFontRenderer.get());
    Zandrel::Engine::GetInstance().SetFontRenderer(mFontRenderer.get());
}

void CGameApplication::CleanUpFontTexture() {
    if (auto* fonts = Gui::FontManager::getSingletonPtr()) {
        fonts->freeAllFont();
        fonts->updateAllFont();
    }
}

void CGameApplication::SwapBuffer() {
    CDirector::sharedDirector()->SwapBuffer();
}

void CGameApplication::SetFPS(int fps) {
    // Zero and negative rates leave the interval as it is, which also avoids a division by zero.
    // 30 gives 1.0 / 30, about 0.033 seconds.
    if (fps > 0) CDirector::sharedDirector()->setAnimationInterval(1.0 / fps);
}

bool CGameApplication::IsAppleVerifyVersion() const {
    return Zandrel::CallScript("orvo.LuaGameApp.IsAppleVerifyVersion") == 1;
}

void CGameApplication::StartLogin() {
    // Call rather than Raise, so that a login can start before the ready step.
    Call(AE_StartLogin);
}

// ---- The connection

void CGameApplication::CreateConnection(const std::string& userName, const std::string& password,
                                        const std::string& host, const std::string& ipv6Host, const std::string& port,
                                        bool kick, const std::string& extra1, const std::string& extra2,
                                        authc::Login::AUTH_TYPE authType, const std::string& suffix,
                                        authc::Login::CONNECT_TYPE connectType, const std::string& gatewayHost,
                                        const std::string& gatewayPort) {
    constexpr int kAnyVersion = 0;
    // The old connection ends before the new one is constructed, so that the two never exist side
    // by side.
    DestroyGameNetConnection();
    // A suffix is joined to the name by a dollar sign: "anna" with "s1" logs in as "anna$s1".
    mConnection = std::make_unique<RVKT::CNetConnection>(suffix.empty() ? userName : userName + "$" + suffix, password,
                                                         host, ipv6Host, port, kick, kAnyVersion, extra1, extra2,
                                                         authType, connectType, gatewayHost, gatewayPort);
}

void CGameApplication::CreateCrossConnection(const std::string& userName, const std::string& token,
                                             const std::string& host, const std::string& ipv6Host,
                                             const std::string& port) {
    // The token travels in the password's place, and AT_TOKEN marks it as one. The suffix is
    // empty, so the name stays as given.
    CreateConnection(userName, token, host, ipv6Host, port, true, "", "", authc::Login::AT_TOKEN, "",
                     authc::Login::CT_NORMAL, "", "");
}

void CGameApplication::ForgetConnection(const RVKT::CNetConnection* connection) {
    // Gives up ownership without deleting, so the connection's end is the caller's affair. A
    // pointer to an earlier connection does not match and leaves the current one alone.
    if (connection == mConnection.get()) std::ignore = mConnection.release();
}

void CGameApplication::OnKeepAlivesOutstanding(int count) {
    // Read once, so that both tests see the same limit. Zero or less turns the check off. With a
    // limit of 3, three unanswered messages are accepted and the fourth marks the connection as
    // lost; nothing is closed here.
    const int limit = mKeepAliveLossLimit;
    if (limit > 0 && count > limit) mIsConnectionLost = true;
}

// ---- Background and foreground

void CGameApplication::applicationDidEnterBackground(bool flag) {
    // The scripts are told before sound and video stop, so they can still act on both. The video
    // is stopped for good: returning to the foreground resumes the sound but does not restart it.
    Raise(AE_DidEnterBackground, flag);
    Fennibar::MSoundManager::GetInstance()->SuspendSystem();
    Zandrel::VideoPlayer::getVideoPlayer()->stop();
    SetBackgroundMode(true);
}

void CGameApplication::applicationWillEnterForeground() {
    Raise(AE_WillEnterForeground);
    Fennibar::MSoundManager::GetInstance()->ResumeSystem();
    SetBackgroundMode(false);
}

void CGameApplication::applicationWillResignActive() {
    Raise(AE_WillResignActive);
}

void CGameApplication::applicationDidBecomeActive() {
    Raise(AE_DidBecomeActive);
}

void CGameApplication::SetBackgroundMode(bool on) {
    // Repeated calls with the same state end here, so the director hears of changes only.
    if (on == mIsInBackground) return;
    mIsInBackground = on;
    CDirector::sharedDirector()->setBackgroundMode(on);
}

// ---- The frame

void CGameApplication::OnTick(int now, int delta) {
    Raise(AE_Tick, now, delta);
    // The scripts have had their tick by now. The database and the script engine are tested
    // because both are gone after OnExit.
    if (mDatabase) mDatabase->OnTick(delta);
    // One step in each tick spreads the garbage collection over many frames instead of one long
    // stop.
    if (mScripts) mScripts->collectGarbageStep();
}

bool CGameApplication::OnBeforeRender(int now) {
    // The handler's answer is ignored: a script cannot hold back the frame. In OnRenderInit the
    // answer does count.
    Raise(AE_BeforeRender, now);
    return true;
}

void CGameApplication::OnRenderUI(int now) {
    Raise(AE_RenderUI, now);
}

bool CGameApplication::OnRenderInit(int now, int progress, int total) {
    return Raise(AE_RenderInit, now, progress, total) != 0;
}

// ---- The world

void CGameApplication::OnUpdateSpriteAction(ISprite* sprite, Zandrel::QVUSA_TYPE type) {
    // GetUserID is evaluated before Raise looks at mIsReady, so the sprite must not be null even
    // during start-up.
    Raise(AE_UpdateSpriteAction, sprite, type, sprite->GetUserID());
}

void CGameApplication::OnUpdateSpriteMove(ISprite* sprite, int type, float x, float y) {
    Raise(AE_UpdateSpriteMove, sprite, type, x, y, sprite->GetUserID());
}

void CGameApplication::OnUpdateSpriteEvent(ISprite* sprite, const Fennibar::CVector<int>& events) {
    // The handler runs once for each event in the list, in order; an empty list calls nothing.
    for (const int event : events) Raise(AE_UpdateSpriteEvent, sprite, event);
}

bool CGameApplication::LoadingMapNotify(int percent) {
    // Without a handler the answer is true. The test is needed because Call gives 0 for a missing
    // handler, which would read as a refusal. Call also lets the progress through before the
    // scripts are ready.
    return mHandlers[AE_LoadingMapProgress] == 0 || Call(AE_LoadingMapProgress, percent) != 0;
}

void CGameApplication::LoadingMapFaildNotify() {
    Call(AE_LoadingMapFailed);
}

void CGameApplication::On3DSpriteLoaded(ISprite* sprite) {
    Raise(AE_3DSpriteLoaded, sprite);
}

void CGameApplication::On3DAssertErr() {
    Raise(AE_3DAssertError);
}

// ---- Input

template <class Operation, class... Args>
bool CGameApplication::PassTouches(Operation operation, Args... args) {
    // Until the ready step is done, touches are refused without asking for the dispatcher.
    if (!mIsReady) return false;
    try {
        (TouchIMEDispatcher::getSingleton().*operation)(args...);
        return true;
    } catch (const std::exception& exception) {
        // A touch runs GUI and script code that may throw. The exception is reported like a script
        // crash and ends here, so the caller sees false instead.
        AnalyzeHelper::SendLuaCrashMessage(exception.what());
        return false;
    }
}

bool CGameApplication::handleTouchesBegin(int count, long* ids, float* xs, float* ys, double* times, float* forces) {
    // The four touch methods differ only in the dispatcher's operation that they name; PassTouches
    // holds the rules they share.
    return PassTouches(&TouchIMEDispatcher::handleTouchesBegin, count, ids, xs, ys, times, forces);
}

bool CGameApplication::handleTouchesMove(int count, long* ids, float* xs, float* ys, double* times, float* forces) {
    return PassTouches(&TouchIMEDispatcher::handleTouchesMove, count, ids, xs, ys, times, forces);
}

bool CGameApplication::handleTouchesEnd(int count, long* ids, float* xs, float* ys, double* times, float* forces) {
    return PassTouches(&TouchIMEDispatcher::handleTouchesEnd, count, ids, xs, ys, times, forces);
}

bool CGameApplication::handleTouchesCancel(int count, long* ids, float* xs, float* ys, double* times, float* forces) {
    return PassTouches(&TouchIMEDispatcher::handleTouchesCancel, count, ids, xs, ys, times, forces);
}

bool CGameApplication::shouldResignFirstResponder() {
    // Before the scripts are ready the answer is yes, and the dispatcher is not touched.
    return !mIsReady || TouchIMEDispatcher::getSingleton().shouldResignFirstResponder();
}

void CGameApplication::handleKeyDown(int key) {
    Raise(AE_KeyDown, key);
}

int CGameApplication::OnWindowsMessage(unsigned, unsigned wparam, int x, int y) {
    // The message number itself is not passed on, and the handler's answer is not used: the result
    // is 0 in any case.
    Raise(AE_WindowsMessage, wparam, x, y);
    return 0;
}

bool CGameApplication::OnGestureMessage(const Zandrel::QVGestureParam& gesture) {
    Raise(AE_GestureMessage, gesture.type, gesture.state, gesture.x1, gesture.y1, gesture.x2, gesture.y2,
          gesture.value);
    // False whatever the handler answers, so a script cannot claim the gesture.
    return false;
}

// ---- The platform's services

void CGameApplication::OnReceivedSMS(const char* sender, const char* text) {
    // Like the other platform news below, this is lost if it comes before the ready step, so the
    // scripts cannot rely on hearing of a change made during start-up.
    Raise(AE_ReceivedSMS, sender, text);
}

void CGameApplication::OnVideoEnd() {
    Raise(AE_VideoEnd);
}

void CGameApplication::OnTalkRayCallBack(int event, int code, std::string first, std::string second) {
    Raise(AE_TakeRayCallBack, event, code, first, second);
}

void CGameApplication::OnIFlyTekCallBack(int event, int code, std::string first, std::string second) {
    Raise(AE_IFlyTekCallBack, event, code, first, second);
}

void CGameApplication::OnBatteryStatusChanged(float level, bool charging) {
    Raise(AE_BatteryStatusChanged, level, charging);
}

void CGameApplication::OnDeviceNetTypeChanged(int type) {
    Raise(AE_DeviceNetTypeChanged, type);
}

void CGameApplication::OnScreenRecordStart(int code) {
    Raise(AE_ScreenRecordStart, code);
}

void CGameApplication::OnScreenRecordStop(int code) {
    Raise(AE_ScreenRecordStop, code);
}

void CGameApplication::OnLive(int code) {
    Raise(AE_Live, code);
}

void CGameApplication::OnPhotoResult(const char* path) {
    Raise(AE_PhotoResult, path);
}
