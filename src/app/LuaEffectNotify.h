#pragma once

#include "world/effects/IEffect.h"

/// Passes what becomes of one effect on to script functions, which get the effect and their data as light user data.
/// It deletes itself with that effect. Main thread only.
class LuaEffectNotify final : public Zandrel::IEffectNotify {
public:
    static LuaEffectNotify* Create() { return new LuaEffectNotify; }
    ~LuaEffectNotify() override;

    /// Each takes over a registry reference; 0 is none. Called as `handler(effect, data)`.
    void SetStopHandler(int handler, void* data) { mStop.Set(handler, data); }
    void SetEndHandler(int handler, void* data) { mEnd.Set(handler, data); }
    /// Called as `handler(effect, ok, data)`.
    void SetAsyncLoadedHandler(int handler, void* data) { mAsyncLoaded.Set(handler, data); }

    void OnStop(Zandrel::IEffect* effect) override;
    void OnEnd(Zandrel::IEffect* effect) override;
    void OnAsyncLoaded(Zandrel::IEffect* effect, bool ok) override;
    void OnDelete(Zandrel::IEffect*) override { delete this; }

private:
    struct Callback {
        int handler = 0;
        void* data = nullptr;

        void Set(int newHandler, void* newData);
        template <class... Args>
        void Call(const Args&... args) const;
    };

    LuaEffectNotify() = default;

    Callback mStop;
    Callback mEnd;
    Callback mAsyncLoaded;
};
