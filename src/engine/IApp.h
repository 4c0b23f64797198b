#pragma once

#include <string>

#include "base/containers/CVector.h"

namespace Zandrel {

class ISprite;
class SoundWrap;

/// Why a sprite's action changed.
enum QVUSA_TYPE : int {
    QVUSA_MOVE_STATE,
    QVUSA_MOVE_INFLEXION,
    QVUSA_PLAY_ACTION_FINISH,
    QVUSA_DEFAULT_ACTION_FINISH,
    QVUSA_TELEPORT_END,
};

/// The engine's input messages.
enum QVMESSAGE : int {
    QVM_LBUTTONDOWN,
    QVM_LBUTTONUP,
    QVM_RBUTTONDOWN,
    QVM_RBUTTONUP,
    QVM_MOUSEMOVE,
    QVM_LONGPRESS,
    QVM_CLICK,
    QVM_DOUBLECLICK,
    QVM_SLIDE,
    QVM_DRAG,
    QVM_ZOOM,
    QVM_ROTATION,
    QVM_KEYDOWN,
};

struct QVGestureParam {
    int type = -1;   ///< A QVMESSAGE.
    int state = -1;  ///< 1 as a gesture that lasts begins.
    float x1 = 0;    ///< The point, the start or the centre.
    float y1 = 0;
    float x2 = 0;  ///< The end; of a zoom, the previous and the new scale.
    float y2 = 0;
    float value = 0;  ///< Of a zoom, new scale / previous; of a rotation, the angle since the last message.
};

/// Thrown when 3D sprites are used with an application that does not handle their notifications.
struct QV3DAssert {};

/// All that the engine knows of the game. Every call arrives on the main thread; times are in milliseconds.
class IApp {
public:
    virtual ~IApp() = default;

    /// One start-up step; the engine runs one a frame, from 0 upward.
    virtual bool OnInit(int step) = 0;
    virtual bool OnExit() = 0;

    /// The packs are mounted, and the render system is about to start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground(bool flag) = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void applicationWillResignActive() = 0;
    virtual void applicationDidBecomeActive() = 0;
    virtual void setAnimationInterval(double seconds) = 0;
    virtual int getCurrentLanguage() = 0;

    /// The first update of every frame in which game time has advanced.
    virtual void OnTick(int now, int delta) = 0;
    virtual bool OnBeforeRender(int now) = 0;
    /// Draws over the world, on a cleared depth buffer.
    virtual void OnRenderUI(int now) = 0;
    /// Draws the loading screen during start-up; `total` is -1 when unknown.
    virtual bool OnRenderInit(int now, int progress, int total) = 0;
    /// The GL context was made anew.
    virtual void OnReloadAllTexture() = 0;

    // From the world and its sprites.
    virtual void OnUpdateSpriteAction(ISprite* sprite, QVUSA_TYPE type) = 0;
    /// `type` is 0 for a new position, 1 for a new destination and 3 on arrival.
    virtual void OnUpdateSpriteMove(ISprite* sprite, int type, float x, float y) = 0;
    virtual void OnUpdateSpriteEvent(ISprite* sprite, const Fennibar::CVector<int>& events) = 0;
    virtual void OnSpriteLocationError(ISprite*) {}
    virtual bool LoadingMapNotify(int /*percent*/) { return true; }
    virtual void LoadingMapFaildNotify() {}
    virtual void On3DSpriteLoaded(ISprite*) { throw QV3DAssert(); }
    virtual void On3DAssertErr() { throw QV3DAssert(); }

    // Background music; the engine itself raises none of these.
    virtual void OnBGMPlayEnd(SoundWrap*) {}
    virtual void OnBGMGoingToEnd(SoundWrap*) {}
    virtual void OnBGMLoaded(const std::string&, bool) {}

    // Input, in logic coordinates. A batch of touches is five arrays of `count` elements; the answer tells
    // whether it was handled.
    virtual int OnWindowsMessage(unsigned /*message*/, unsigned /*wparam*/, int /*x*/, int /*y*/) { return 0; }
    virtual bool OnGestureMessage(const QVGestureParam&) { return false; }
    virtual bool handleTouchesBegin(int /*count*/, long* /*ids*/, float* /*xs*/, float* /*ys*/, double* /*times*/,
                                    float* /*forces*/) {
        return false;
    }
    virtual bool handleTouchesMove(int, long*, float*, float*, double*, float*) { return false; }
    virtual bool handleTouchesEnd(int, long*, float*, float*, double*, float*) { return false; }
    virtual bool handleTouchesCancel(int, long*, float*, float*, double*, float*) { return false; }
    virtual void handleKeyDown(int /*key*/) {}
    virtual bool shouldResignFirstResponder() { return true; }

    // From the platform services.
    virtual void OnReceivedSMS(const char*, const char*) {}
    virtual void OnVideoEnd() {}
    virtual void OnTalkRayCallBack(int, int, std::string, std::string) {}
    virtual void OnIFlyTekCallBack(int, int, std::string, std::string) {}
    virtual void OnBatteryStatusChanged(float /*level*/, bool /*charging*/) {}
    virtual void OnDeviceNetTypeChanged(int) {}
    virtual void OnScreenRecordStart(int) {}
    virtual void OnScreenRecordStop(int) {}
    virtual void OnLive(int) {}
    virtual void OnPhotoResult(const char* /*path*/) {}
};

}  // namespace Zandrel
