#pragma once

#include <string>

namespace Fennibar {
class GGame;
}

namespace Zandrel {

/// Told when the 3D framework raised an assertion.
class QV3DNotify {
public:
    virtual ~QV3DNotify() = default;
    virtual void On3DAssertErr() = 0;
};

/// How the 2D engine drives the 3D game framework: it creates and configures the game, advances it every frame,
/// points its camera at the 2D view and turns its assertion failures into one notification. Every call into the game
/// catches the framework's assertion and reports it instead. Main thread only.
class QV3DEngine {
public:
    /// The bridge, made and initialised on the first call; null when the game cannot be created.
    static QV3DEngine* GetInstanceAndInit(QV3DNotify* notify, bool mipMap);
    /// Null until GetInstanceAndInit succeeded.
    static QV3DEngine* GetInstance() { return s_pInstance; }
    /// Releases the game and the bridge.
    static void Destroy();

    /// Advances the game by deltaMs milliseconds.
    void Update(int deltaMs);
    /// The 2D view rectangle, in world pixels.
    void SetCameraPos(int left, int top, int right, int bottom);
    /// The area about to be drawn, for the 2D render frame's projection.
    void UpdateRenderParameters(float width, float height, float far);
    void PrepareDistort();
    void RenderDistort();
    /// After the graphics context came back: the game's viewport takes the screen's size again.
    void OnResetDevice();
    /// The screen has a new size: the game's viewport takes it, and the 2D render frame the new logical size.
    void OnScreenResize(float logicWidth, float logicHeight);

    void SetMax3DEffectComponentCount(int count);
    void SetEffectPriority(int priority);
    void SetActionAudioVolume(float volume);
    void SetEffectAudioVolume(float volume);
    void SetFadeRate(float rate, bool force);
    /// A volume of at most 0.05 as it is, a larger one mapped onto 0.5 to 1.
    static float Get3DVolume(float volume);

    /// The game's per-frame budget of main-thread tasks, in milliseconds.
    void SetTimeLimit(float milliseconds);
    float GetTimeLimit() const;
    void LogCache();
    void LogRes();
    void DumpTextures(const std::string& folder);

    Fennibar::GGame* GetGame() const { return mGame; }

private:
    QV3DEngine() = default;
    ~QV3DEngine() = default;

    bool Init(bool mipMap);
    void ReleaseAll();
    /// Runs a call into the game, reporting an assertion instead of passing it on.
    template <class Call>
    void Guarded(Call call);
    static void On3DAssertErr();

    static QV3DEngine* s_pInstance;
    static QV3DNotify* s_pNotify;

    Fennibar::GGame* mGame = nullptr;
    int mMax3DEffectComponentCount = 128;
    int mEffectPriority = 2;
    float mActionAudioVolume = 1.0f;
    float mEffectAudioVolume = 1.0f;
    float mFadeRate = 1.0f;
};

}  // namespace Zandrel
