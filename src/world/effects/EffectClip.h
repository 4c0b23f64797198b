#pragma once

#include <memory>

#include "world/effects/AbstractEffectClip.h"

namespace Zandrel {

/// Plays one effect over a range of its parent's frames, and moves, scales, turns and tints it by its keys; see
/// docs/formats/effects.md. Copies of a clip share the child.
class EffectClip : public AbstractEffectClip {
public:
    static constexpr int kLayerCount = 15;

    /// What Load answers.
    enum LoadResult : int { kLoaded = 0, kNoChild = -1, kBadAttributes = -2, kNoResource = -3 };

    /// What the parent is like at the moment.
    struct Parent {
        FPOINT position;
        FPOINT scale{1, 1};
        float rotation = 0;
        QVVECTOR4 color = kNoTint;
        QVDIRECTION direction = QVDIR_TOP;
    };

    /// Only an element named "clip" gets a child, and needs an engine; any other gives just frames and keys.
    int Load(const XMLIO::CINode& element, EngineBase* engine, int flags);
    /// 0, or what the child's SaveAttribute answered.
    int Save(XMLIO::CONode& element, int flags) const;
    /// Drops the child and the keys.
    void Release();

    /// Brings the child to the parent's `frame`, and updates it. 0, or -1 without a child.
    int Update(float frame, unsigned milliseconds, const Parent& parent);
    /// The same for an effect that is not the clip's own, which it does not keep.
    void Drive(IEffect& effect, float frame, unsigned milliseconds, const Parent& parent);
    /// Draws the child if the last update ran it.
    void Render(Canvas* canvas);

    /// Has the next update that finds the effect stopped play it again.
    void SetReplay() { mReplay = true; }

    IEffect* GetEffect() const { return mEffect.get(); }
    int GetStartFrame() const { return mStartFrame; }
    /// 0 or less for the end of the parent's loop.
    int GetEndFrame() const { return mEndFrame; }
    int GetLayer() const { return mLayer; }

private:
    int LoadChild(const XMLIO::CINode& element, EngineBase* engine);
    void Place(IEffect& effect, float time, const Parent& parent) const;
    QVVECTOR4 ColorAt(float time, QVVECTOR4 color) const;

    std::shared_ptr<IEffect> mEffect;
    int mStartFrame = 0;
    int mEndFrame = 0;
    int mLayer = 0;
    bool mVisible = false;
    bool mReplay = false;
};

}  // namespace Zandrel
