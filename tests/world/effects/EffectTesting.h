#pragma once

#include <gmock/gmock.h>

#include <functional>

#include "support/base/LogCapture.h"
#include "support/world/EffectStage.h"

/// Writes down what it hears, and then does what the test wants.
struct EffectEars : Zandrel::IEffectNotify {
    void OnStop(Zandrel::IEffect*) override { Hear("stop"); }
    void OnEnd(Zandrel::IEffect*) override { Hear("end"); }
    void OnDelete(Zandrel::IEffect*) override { Hear("delete"); }
    void OnAsyncLoaded(Zandrel::IEffect*, bool ok) override { Hear(ok ? "loaded" : "failed"); }

    void Hear(const std::string& event) {
        heard.push_back(event);
        if (const auto reaction = react) reaction(event);
    }

    std::vector<std::string> heard;
    std::function<void(const std::string&)> react;
};

/// A stage with the packs "ani/red" (500 ms), "ani/green" (300), "ani/blue" (400) and "ani/white" (1000), each one
/// square of 20 pixels around its anchor. No effect may outlive the test.
class EffectTest : public testing::Test, protected EffectStage {
protected:
    EffectTest() {
        Generate(R"(
for name, color, time in ("red", (255, 0, 0), 500), ("green", (0, 255, 0), 300), ("blue", (0, 0, 255), 400), ("white", (255,) * 3, 1000):
    put(f"/effect/ani/{name}.png", png(4, 4, lambda x, y: (*color, 255)))
    put(f"/effect/ani/{name}.vum", Pack([strip(".png", 1, (-10, -10, 10, 10))], time=time).encode())
)");
    }
    ~EffectTest() override {
        effects.OnTick();
        EXPECT_EQ(Zandrel::GUObject::s_effectNum, mEffectsBefore);
    }

    /// Plays an effect at the centre of the screen, past its first update.
    std::unique_ptr<Zandrel::IEffect> Start(const std::string& name, bool loop = false) {
        auto effect = Play(name, loop);
        effect->SetLocation({100, 100});
        effect->Update(0);
        return effect;
    }

    /// The time until the effect stops itself, in steps of 10 ms; -1 when it outlasts ten seconds.
    static int TimeToStop(Zandrel::IEffect& effect) {
        for (int time = 10; time <= 10'000; time += 10) {
            if (!effect.Update(10)) return time;
        }
        return -1;
    }

    static PixelBox SquareAt(int x, int y, int half = 10) { return {x - half, y - half, x + half, y + half}; }

    LogCapture log{Fennibar::ELogLevel::Error};
    EffectEars ears;

private:
    const unsigned mEffectsBefore = Zandrel::GUObject::s_effectNum;
};
