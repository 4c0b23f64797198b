#pragma once

#include <memory>

#include "framework/effect/GEffect.h"
#include "world/effects/IEffect.h"

namespace Fennibar {
class GSprite;
}

namespace Zandrel {

class C3DEffect;

/// Hands the 3D effect's stop and period end to its 2D effect.
class GMEffectNotify final : public Fennibar::IEffectStopHandler, public Fennibar::IEffectEndHandler {
public:
    explicit GMEffectNotify(C3DEffect* effect) : mEffect(effect) {}
    void OnStop() override;
    void OnEnd() override;

private:
    C3DEffect* mEffect;
};

/// A 3D effect of the game framework shown in the 2D world: it loads the effect file ("<name>.aef"), maps the 2D
/// location, facing and scale into the 3D scene, hangs the 3D effect on a socket of a 3D character, tells the 2D
/// listeners when the 3D effect stops or ends, and keeps the 3D engine's assertions from reaching the 2D engine.
/// Made by the EffectManager for names starting "3d"; main thread only.
class C3DEffect : public IEffect {
public:
    /// `name` is the effect file's path without the extension; backslashes stand for slashes.
    C3DEffect(EngineBase* engine, const std::string& name);
    ~C3DEffect() override;

    int GetType() const override { return QVET_3D; }

    /// Makes the 3D effect: at once (0 when ready, 2 when it cannot be made), or in the background (1, then
    /// OnAsyncLoaded to the listeners). While the background load runs, later calls answer 1.
    int AssureResource(bool async) override;
    void Release() override;
    int LoadAttribute(const XMLIO::CINode&) override { return 0; }

    /// Hangs the 3D effect on the character's socket, with `local`; playing it. While the effect loads the request
    /// waits for the load. False before any AssureResource and when the effect cannot be made.
    bool AttachToObject(Fennibar::GSprite* sprite, const Fennibar::MString& socket, const Fennibar::_GMatrix44& local,
                        bool async);
    bool DetachFromObject();

    bool Play() override;
    bool Stop() override;
    bool Pause() override;
    bool Resume() override;
    bool SetLoopNum(int count) override;
    /// Moves the 3D effect to the location and advances it; false once the 3D effect stopped.
    bool OnUpdate(unsigned milliseconds) override;
    /// One loop of the 3D effect, in milliseconds; 0 before it is made.
    int GetPlayOnceTime() const override;
    float GetEffectTime() override;

    bool Render(Canvas* canvas) override;
    void SetScreenCrood(bool on) override { mScreenCoordinates = on; }
    bool IsScreenCrood() const override { return mScreenCoordinates; }

    void SetDirection(QVDIRECTION direction) override;
    void SetDirection(const FPOINT& vector) override;
    void SetDirection(QVDIRECTION direction, const FPOINT& vector) override;
    /// The 3D scale is (x, 1, y).
    void SetScale(float x, float y) override;
    void Set3DScale(float x, float y, float z) override;
    /// The 2D location (x, y) and the height z.
    void SetLocation3D(float x, float y, float z) override;
    /// The location; the 3D effect stands at (x, height, -y / y scale).
    void SetRel3DLocation(const CPOINT& location);
    /// Places the 3D effect at the current location.
    virtual void Update3DPos();
    /// A 2D point (x, y) at height z.
    void SetRibbonTarget(float x, float y, float z) override;
    void SetRibbonUVScale(float u, float v) override;

    void SetScaleType(QVEFFECT_SCALE_TYPE) override {}
    QVEFFECT_SCALE_TYPE GetScaleType() const override { return QVEST_NOSCALE; }
    /// A short line under a playing effect.
    bool GetBase(QVBase& base) override;
    void SetEffectBindType(QVEFFECT_BIND_TYPE) override {}
    QVEFFECT_BIND_TYPE GetEffectBindType() const override { return QVEBT_NULL; }
    void SetVertexColor(QVCOLOR) override {}
    QVCOLOR GetVertexColor() const override { return QVCOLOR(0xFFFFFFFF); }
    void SetTransparent(float) override {}
    float GetTransparent() const override { return 0; }
    void Colorate(const QVVECTOR4&) override {}
    QVVECTOR4 GetColorate() const override { return {0, 0, 0, 0}; }

    /// The framework effect, null before AssureResource and after Release.
    Fennibar::GEffect* Get3DEffect() const { return m3DEffect.get(); }
    /// The file the effect loads.
    const std::string& GetFile() const { return mFile; }

private:
    friend class GMEffectNotify;

    struct SPendingAttachment {
        Fennibar::GSprite* sprite;
        Fennibar::MString socket;
        Fennibar::_GMatrix44 local;
    };

    static void OnLoaded(Fennibar::IEffect* effect, bool ok, void* context);
    void On3DEffectLoaded(const Fennibar::IEffect* effect, bool ok);
    /// Runs a call on the 3D effect; an assertion of the 3D engine goes to the application and answers false.
    template <class Call>
    bool Guarded(Call call);
    void InstallHandlers();
    void FaceDirection();
    /// Turns the facing to the unit step of the direction.
    void FaceStep(QVDIRECTION direction);

    std::unique_ptr<Fennibar::GEffect> m3DEffect;
    std::unique_ptr<GMEffectNotify> mNotify;
    std::unique_ptr<SPendingAttachment> mPending;
    std::string mFile;
    FPOINT mFace{0, 1};
    bool mStopped = false;
    bool mScreenCoordinates = false;
    float mHeight = 0;
};

}  // namespace Zandrel
