#pragma once

#include <array>
#include <memory>
#include <vector>

#include "world/effects/TintedEffect.h"

namespace Zandrel {

class ContinueEffectInfo;

/// Plays its members one after another, as one effect. EffectManager::CreateListEffect makes it.
class ListEffect : public TintedEffect {
public:
    explicit ListEffect(EngineBase* engine);
    ~ListEffect() override;

    /// Takes over a member, to play after the others, and loads its resources. Null is ignored.
    void PushAnEffect(IEffect* effect);

    int GetType() const override { return QVET_LISTEFFECT; }

    int AssureResource(bool async) override;
    void Release() override;
    int LoadAttribute(const XMLIO::CINode&) override { return 0; }

    bool Play() override;
    bool Stop() override;
    bool Pause() override;
    bool Resume() override;
    bool OnUpdate(unsigned milliseconds) override;
    int GetPlayOnceTime() const override { return mPlayOnceTime; }

    bool Render(Canvas* canvas) override { return Current() && Current()->Render(canvas); }
    bool RenderFront(Canvas* canvas) override { return Current() && Current()->RenderFront(canvas); }
    bool RenderBack(Canvas* canvas) override { return Current() && Current()->RenderBack(canvas); }

    void SetScreenCrood(bool on) override;
    bool IsScreenCrood() const override { return mOnScreen; }
    void SetScaleType(QVEFFECT_SCALE_TYPE type) override;
    QVEFFECT_SCALE_TYPE GetScaleType() const override { return mScaleType; }

    // These are the first member's.
    bool GetBase(QVBase& base) override { return !mMembers.empty() && mMembers.front()->GetBase(base); }
    QVEFFECT_BIND_TYPE GetEffectBindType() const override;
    void SetEffectBindType(QVEFFECT_BIND_TYPE) override {}

private:
    friend class ContinueEffectInfo;

    IEffect* Current() const { return mIndex < mMembers.size() ? mMembers[mIndex].get() : nullptr; }
    bool UpdateMember(IEffect& member, unsigned milliseconds) const;

    std::vector<std::unique_ptr<IEffect>> mMembers;
    size_t mIndex = 0;
    int mPlayOnceTime = 0;
    QVEFFECT_SCALE_TYPE mScaleType = QVEST_NOSCALE;
    bool mOnScreen = false;
    std::unique_ptr<ContinueEffectInfo> mBuilder;  ///< While the members load.
};

/// Makes a list of a start, a middle and an end effect, once their lengths are known. The list owns it meanwhile.
class ContinueEffectInfo : public IEffectNotify {
public:
    /// Start, middle and end; each may be null.
    using Parts = std::array<std::unique_ptr<IEffect>, 3>;

    /// Null when no part can be loaded. See EffectManager::CreateListEffect.
    static std::unique_ptr<ListEffect> Build(EngineBase* engine, Parts parts, int totalMilliseconds, bool loop,
                                             bool async);

    void OnAsyncLoaded(IEffect* effect, bool ok) override;

private:
    ContinueEffectInfo(ListEffect& list, Parts parts, int totalMilliseconds, bool loop)
        : mList(list), mParts(std::move(parts)), mTotalTime(totalMilliseconds), mLoop(loop) {}

    void StartLoads(bool async);
    int CountMiddleLoops() const;
    bool Complete();

    ListEffect& mList;
    Parts mParts;
    int mTotalTime;
    bool mLoop;
    int mPendingLoads = 0;
};

}  // namespace Zandrel
