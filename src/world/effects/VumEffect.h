#pragma once

#include "world/anim/AniManager.h"
#include "world/effects/TintedEffect.h"

namespace Zandrel {

/// The virtual path of the animation pack that an effect name stands for.
inline std::string EffectPackPath(const std::string& name) {
    return "/effect/" + name + ".vum";
}

/// Plays an animation pack as an effect. It does not keep the pack from being collected, unless HoldRes is called,
/// and loads it again when it needs it.
class VumEffect : public TintedEffect, public AniLoadingNotify {
public:
    VumEffect(EngineBase* engine, const std::string& name) : TintedEffect(engine, name) {}
    ~VumEffect() override;

    /// In place of the pack's own pace; ignored unless positive.
    void SetFps(float fps);
    void SetPlayOnceTime(int milliseconds) { mPlayOnceTime = milliseconds; }
    int GetCurrentFrame() const { return mFrame; }
    /// Until the next update.
    void SetCurrentFrame(int frame) { mFrame = frame; }

    int GetType() const override { return QVET_ANI; }

    int AssureResource(bool async) override;
    void OnLoadAniReady(const std::string& path) override;
    void OnLoadAniBaseReady(const std::string& path) override;
    void Release() override;
    void HoldRes() override;
    int LoadAttribute(const XMLIO::CINode& clip) override;
    int SaveAttribute(XMLIO::CONode& clip) override;

    bool Play() override;
    bool OnUpdate(unsigned milliseconds) override;
    int GetPlayOnceTime() const override { return mPlayOnceTime; }
    bool Render(Canvas* canvas) override;

    void SetScreenCrood(bool on) override { mOnScreen = on; }
    bool IsScreenCrood() const override { return mOnScreen; }
    void SetScaleType(QVEFFECT_SCALE_TYPE type) override { mScaleType = type; }
    QVEFFECT_SCALE_TYPE GetScaleType() const override { return mScaleType; }
    void Colorate(const QVVECTOR4& factors) override { mTint = factors; }
    QVVECTOR4 GetColorate() const override { return mTint; }

    // These are the pack's, which all its effects share.
    bool GetBase(QVBase& base) override;
    void SetEffectBindType(QVEFFECT_BIND_TYPE type) override;
    QVEFFECT_BIND_TYPE GetEffectBindType() const override;

private:
    /// Null in QVES_EMPTY.
    XAni* Pack() const;
    bool CheckLoaded();
    void MeasurePack();
    void Start();
    bool CountLoops();
    QVMATRIX3 Transform(const XAni& pack) const;

    mutable XWeakRef<XAni> mAni;
    XHardRef<XAni> mHeld;
    bool mHoldRequested = false;
    int mPlayOnceTime = 0;
    int mFrameTime = 0;  ///< 0 until SetFps or the pack says.
    int mFrame = 0;
    QVVECTOR4 mTint = kNoTint;
    QVEFFECT_SCALE_TYPE mScaleType = QVEST_NOSCALE;
    bool mOnScreen = false;
};

}  // namespace Zandrel
