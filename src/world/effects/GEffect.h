#pragma once

#include <set>
#include <vector>

#include "world/effects/EffectClip.h"

namespace Zandrel {

/// A composite effect: the clips of an effect file, played on one frame clock and drawn layer by layer; see
/// docs/formats/effects.md.
class GEffect : public TintedEffect, public IEffectNotify {
public:
    /// The bits of LoadEffect's result. The first three each mean that a clip was dropped.
    enum LoadFailure : int {
        kChildNotCreated = 1,
        kBadChildAttributes = 2,
        kClipWithoutResource = 4,
        kFileNotRead = 8,  ///< Also for a composite inside itself, or among too many others.
        kFileNotParsed = 16,
    };

    explicit GEffect(EngineBase* engine) : TintedEffect(engine) {}

    /// Replaces the clips by those of "/effect/<name>.efct.xml" and its ".audio.xml". 0, or LoadFailure bits.
    int LoadEffect(const std::string& name);
    /// RenderBack draws the layers below this one, RenderFront the others. False outside 0..15.
    bool SetDivideLayer(int layer);
    /// Has every child that has stopped play again.
    void ResetAllClip();
    void DeleteAllClip();

    int GetType() const override { return QVET_GEFFECT; }

    /// In the background, the composite plays if at least one child arrives.
    int AssureResource(bool async) override;
    void OnAsyncLoaded(IEffect* child, bool ok) override;
    void Release() override;
    void HoldRes() override;
    int LoadAttribute(const XMLIO::CINode& clip) override;
    int SaveAttribute(XMLIO::CONode& clip) override;

    bool Stop() override;
    bool OnUpdate(unsigned milliseconds) override;
    int GetPlayOnceTime() const override;

    bool Render(Canvas* canvas) override;
    bool RenderBack(Canvas* canvas) override;
    bool RenderFront(Canvas* canvas) override;

    bool GetBase(QVBase& base) override;
    void SetEffectBindType(QVEFFECT_BIND_TYPE type) override { mBindType = type; }
    QVEFFECT_BIND_TYPE GetEffectBindType() const override { return mBindType; }

    // The setters go to every child; the first that is not a sound answers the first two getters.
    void SetScreenCrood(bool on) override;
    bool IsScreenCrood() const override;
    void SetScaleType(QVEFFECT_SCALE_TYPE type) override;
    QVEFFECT_SCALE_TYPE GetScaleType() const override;
    void SetSoundType(uint8_t type) override;
    uint8_t GetSoundType() const override { return mSoundType; }
    void SetSoundPriority(short priority) override;
    short GetSoundPriority() const override { return mSoundPriority; }
    void RemoveAudio() override;

private:
    void LoadRootAttributes(const XMLIO::CINode& root);
    void LoadFrameRate(const XMLIO::CINode& element, float fallback);
    int LoadClips(const XMLIO::CINode& root);
    int LoadClip(const XMLIO::CINode& element);
    void RenderLayers(int first, int end, Canvas* canvas);
    const IEffect* FirstVisibleChild() const;

    static constexpr float kDefaultFrameRate = 8;

    std::vector<EffectClip> mClips;  ///< In order of their layers; each has a child.
    int mDivideLayer = 0;
    int mTotalFrames = 100;
    float mFrameRate = kDefaultFrameRate;
    QVEFFECT_BIND_TYPE mBindType = QVEBT_ORIGIN;
    uint8_t mSoundType = 0;
    short mSoundPriority = 0;
    bool mHasAudio = true;
    std::set<IEffect*> mLoading;
    bool mAnyChildReady = true;
};

}  // namespace Zandrel
