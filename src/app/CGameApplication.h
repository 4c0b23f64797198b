#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "app/CNetConnection.h"
#include "app/CProtocolLuaFunManager.h"
#include "app/ClientLog.h"
#include "runtime/CApplication.h"

class QVFontRenderer;

namespace SqliteDataBase {
class DBThreadHelper;
}

namespace Zandrel {
class CLuaEngine;
}

/// The game, as the engine sees it. It starts everything that stands above the engine, turns the engine's calls into
/// calls of the handlers that the scripts have set, and passes touches to the GUI. Main thread only.
///
/// Until start-up step 4 has run the scripts are not ready, and events are dropped; only the start-up steps, the
/// start of the login and the news of map loading always get through.
class CGameApplication final : public Zandrel::CApplication {
public:
    /// Each with the arguments of its handler.
    enum AppEvent : int {
        AE_Init,        ///< step, from 1 to 6
        AE_RenderInit,  ///< now, progress, total
        AE_Exit,
        AE_Tick,          ///< now, delta, in milliseconds
        AE_BeforeRender,  ///< now
        AE_RenderUI,      ///< now
        AE_StartLogin,
        AE_WillEnterForeground,
        AE_DidEnterBackground,  ///< the Java half's flag
        AE_WillResignActive,
        AE_DidBecomeActive,
        AE_WindowsMessage,        ///< wparam, x, y
        AE_GestureMessage,        ///< type, state, x1, y1, x2, y2, value
        AE_KeyDown,               ///< Android key code
        AE_TakeRayCallBack,       ///< event, code, two texts
        AE_IFlyTekCallBack,       ///< event, code, two texts
        AE_BatteryStatusChanged,  ///< level, charging
        AE_DeviceNetTypeChanged,  ///< type
        AE_VideoEnd,
        AE_UpdateSpriteAction,  ///< sprite, update type, user id
        AE_UpdateSpriteMove,    ///< sprite, report type, x, y, user id
        AE_UpdateSpriteEvent,   ///< sprite, event id
        AE_LoadingMapProgress,  ///< percent; the handler answers true to go on
        AE_LoadingMapFailed,
        AE_3DSpriteLoaded,  ///< sprite
        AE_3DAssertError,
        AE_ReceivedSMS,        ///< two texts
        AE_PhotoResult,        ///< path
        AE_ScreenRecordStart,  ///< code
        AE_ScreenRecordStop,   ///< code
        AE_Live,               ///< code
        AppEventCount
    };

    /// How many start-up steps the engine is to run.
    static constexpr int kInitStepCount = 8;

    // ---- For the scripts

    /// `handler` is a registry reference, or 0 for none. An event out of range is logged and ignored.
    void SetEventHandler(AppEvent event, unsigned handler);

    /// Lets the scripts hear of every window event before its window does, and of touches on edit areas.
    void SetGuiHandlerFunc();

    /// Lets the scripts handle go-to links.
    void SetHandleGoToFunction();

    /// Lets the scripts hear of attack effects that reach their targets ("orvo.LuaAttackHandler.OnHitTarget").
    void SetHandleAttackFunction();

    /// Lets the engine draw text with the GUI's fonts, below all windows of the present GUI sheet. Throws
    /// Gui::InvalidRequestException when there is no sheet.
    void SetFontRendererWindow();

    /// Throws all glyph textures away; they are made again as text is drawn.
    void CleanUpFontTexture();

    void SwapBuffer();

    /// A rate below 1 is ignored.
    void SetFPS(int fps);

    /// Null before start-up step 0.
    RVKT::Logger* GetLogger() { return mLogger ? &*mLogger : nullptr; }

    /// Replaces the game's connection by one that logs in. A suffix is joined to the user name with a '$'.
    void CreateConnection(const std::string& userName, const std::string& password, const std::string& host,
                          const std::string& ipv6Host, const std::string& port, bool kick, const std::string& extra1,
                          const std::string& extra2, authc::Login::AUTH_TYPE authType, const std::string& suffix,
                          authc::Login::CONNECT_TYPE connectType, const std::string& gatewayHost,
                          const std::string& gatewayPort);

    /// The same with a token, directly, and ending the account's other session.
    void CreateCrossConnection(const std::string& userName, const std::string& token, const std::string& host,
                               const std::string& ipv6Host, const std::string& port);

    /// Nothing that the connection has received reaches the scripts any more.
    void DestroyGameNetConnection() { mConnection.reset(); }

    /// Null when there is none.
    RVKT::CNetConnection* GetNetConnection() const { return mConnection.get(); }

    // ---- For the connections

    /// A connection is being deleted, perhaps by a script.
    void ForgetConnection(const RVKT::CNetConnection* connection);

    /// From any thread. More unanswered keep-alives than a limit above 0 mark the connection as lost, for good.
    void OnKeepAlivesOutstanding(int count);
    void SetKeepAliveLossLimit(int limit) { mKeepAliveLossLimit = limit; }
    bool IsConnectionLost() const { return mIsConnectionLost; }

    /// For connections made from now on: how long a login may wait for the server's next step, and how long a server
    /// may be silent once online (at least three keep-alive periods). 0 or less waits for ever.
    void SetLoginTimeout(int milliseconds) { mLoginTimeoutMs = milliseconds; }
    int GetLoginTimeout() const { return mLoginTimeoutMs; }
    void SetSilenceTimeout(int milliseconds) { mSilenceTimeoutMs = milliseconds; }
    int GetSilenceTimeout() const { return mSilenceTimeoutMs; }

    // ---- For native code

    void StartLogin();
    bool IsInBackground() const { return mIsInBackground; }
    bool IsAppleVerifyVersion() const;

    /// After the GL context was made anew.
    void OnResetDevice();
    /// After OnResetDevice, when the new surface has another size (in pixels): everything is drawn at that size.
    void OnScreenResize(int width, int height);

    // ---- For the engine; see IApp

    bool OnInit(int step) override;
    bool OnExit() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground(bool flag) override;
    void applicationWillEnterForeground() override;
    void applicationWillResignActive() override;
    void applicationDidBecomeActive() override;

    void OnTick(int now, int delta) override;
    bool OnBeforeRender(int now) override;
    void OnRenderUI(int now) override;
    bool OnRenderInit(int now, int progress, int total) override;
    void OnReloadAllTexture() override {}

    void OnUpdateSpriteAction(Zandrel::ISprite* sprite, Zandrel::QVUSA_TYPE type) override;
    void OnUpdateSpriteMove(Zandrel::ISprite* sprite, int type, float x, float y) override;
    void OnUpdateSpriteEvent(Zandrel::ISprite* sprite, const Fennibar::CVector<int>& events) override;
    bool LoadingMapNotify(int percent) override;
    void LoadingMapFaildNotify() override;
    void On3DSpriteLoaded(Zandrel::ISprite* sprite) override;
    void On3DAssertErr() override;

    int OnWindowsMessage(unsigned message, unsigned wparam, int x, int y) override;
    bool OnGestureMessage(const Zandrel::QVGestureParam& gesture) override;
    bool handleTouchesBegin(int count, long* ids, float* xs, float* ys, double* times, float* forces) override;
    bool handleTouchesMove(int count, long* ids, float* xs, float* ys, double* times, float* forces) override;
    bool handleTouchesEnd(int count, long* ids, float* xs, float* ys, double* times, float* forces) override;
    bool handleTouchesCancel(int count, long* ids, float* xs, float* ys, double* times, float* forces) override;
    void handleKeyDown(int key) override;
    bool shouldResignFirstResponder() override;

    void OnReceivedSMS(const char* sender, const char* text) override;
    void OnVideoEnd() override;
    void OnTalkRayCallBack(int event, int code, std::string first, std::string second) override;
    void OnIFlyTekCallBack(int event, int code, std::string first, std::string second) override;
    void OnBatteryStatusChanged(float level, bool charging) override;
    void OnDeviceNetTypeChanged(int type) override;
    void OnScreenRecordStart(int code) override;
    void OnScreenRecordStop(int code) override;
    void OnLive(int code) override;
    void OnPhotoResult(const char* path) override;

private:
    struct GuiModules;

    void StartModules();
    void CreateGuiSystem();
    void DestroyGuiSystem();
    void InitLuaScriptModule();
    void CleanupLuaScriptModule();
    void SetBackgroundMode(bool on);

    /// Calls the event's handler, ready or not, and answers its result; 0 without one.
    template <class... Args>
    int Call(AppEvent event, const Args&... args);

    /// The same once the scripts are ready; 0 before.
    template <class... Args>
    int Raise(AppEvent event, const Args&... args);

    template <class Operation, class... Args>
    bool PassTouches(Operation operation, Args... args);

    std::optional<RVKT::Logger> mLogger;
    Zandrel::CLuaEngine* mScripts = nullptr;  ///< Owned by the script engine manager.
    std::shared_ptr<GuiModules> mGui;
    std::shared_ptr<QVFontRenderer> mFontRenderer;
    std::shared_ptr<SqliteDataBase::DBThreadHelper> mDatabase;
    std::array<unsigned, AppEventCount> mHandlers{};
    std::optional<RVKT::CProtocolLuaFunManager> mProtocolHandlers;
    std::unique_ptr<RVKT::CNetConnection> mConnection;
    std::atomic<int> mKeepAliveLossLimit{0};
    int mLoginTimeoutMs = authc::Login::Param().loginTimeoutMs;
    int mSilenceTimeoutMs = authc::Login::Param().silenceTimeoutMs;
    std::atomic<bool> mIsConnectionLost{false};
    bool mIsReady = false;
    bool mIsInBackground = false;
};

/// The application of the process; never null. It is never destroyed: the process ends with the Java half.
CGameApplication* GetGameApplication();

inline RVKT::CNetConnection* GetNetConnection() {
    return GetGameApplication()->GetNetConnection();
}

inline void DestroyNetConnection() {
    GetGameApplication()->DestroyGameNetConnection();
}

/// A flag that is only kept.
void SetReloadAllTexturesState(bool state);
bool GetReloadAllTexturesState();
