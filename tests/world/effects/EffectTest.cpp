/*
 * Covers what effects share whatever their kind: how a name picks the kind, which steps each play
 * state allows, how play modes set the length, and how listeners, lists and texts behave. Effects
 * come from the fixture's manager and draw on its stage, with packs of known colour and length, so
 * a result can be read from a pixel or a count of milliseconds. With asyncRead set, reads wait
 * until FinishReads, which lets a test act between the request and the loaded event. When a test
 * ends, the fixture checks that no effect is left.
 */
#include "EffectTesting.h"

#include "draw/IFontRenderer.h"
#include "world/effects/ListEffect.h"
#include "world/effects/StaticTextEffect.h"

using namespace Zandrel;
using testing::ElementsAre;

namespace {

using Effects = EffectTest;

TEST_F(Effects, TheNameChoosesTheKind) {
    Generate(R"(
put("/effect/character_fx.efct.xml", composite([]))
put("/effect/geffect/junk.efct.xml", "<a")
)");
    // -1 stands for no effect. "animal" needs no slash after "ani" to become an animation, while
    // "Ani_x" with its capital is refused. "character_fx" is a composite without the "geffect/"
    // prefix, because a composite file of that name exists.
    const std::pair<const char*, int> cases[] = {{"animal", QVET_ANI}, {"character_fx", QVET_GEFFECT}, {"", -1},
                                                 {"geffect/junk", -1}, {"geffect/lost", -1},           {"Ani_x", -1}};
    for (const auto& [name, type] : cases) {
        IEffect* const effect = effects.CreateEffect(name, true);
        EXPECT_EQ(effect ? effect->GetType() : -1, type) << name;
        effects.RemoveEffect(effect);
        // Given back twice, and as null for the refused names: the repeat must do nothing.
        effects.RemoveEffect(effect);
    }
    EXPECT_EQ(log.Count("effectmanager createeffect failed :geffect/"), 2);
    EXPECT_EQ(log.Count("effect name error"), 1);
    EXPECT_FALSE(log.Contains("character_fx")) << "a missing audio file is no error";
}

TEST_F(Effects, PlayStatesAllowOnlyTheirOwnSteps) {
    std::unique_ptr<IEffect> effect(effects.CreateEffect("ani/red", false));
    effect->AddNotify(&ears);
    EXPECT_FALSE(effect->Play() || effect->Pause() || effect->Stop());
    ASSERT_EQ(effect->AssureResource(false), QVEARR_RESREADY);
    // Loading has already set the effect playing, so Play has nothing to start, and Resume is
    // refused because nothing is paused.
    EXPECT_FALSE(effect->Play() || effect->Resume());
    EXPECT_TRUE(effect->Pause());
    EXPECT_EQ(TimeToStop(*effect), -1);
    EXPECT_TRUE(effect->Resume() && effect->Stop());
    EXPECT_FALSE(effect->Stop());
    effect->Release();
    EXPECT_EQ(effect->GetPlayState(), QVES_EMPTY);
    effect.reset();
    // The one "stop" comes from the successful Stop: neither the refused second one nor Release
    // adds another.
    EXPECT_THAT(ears.heard, ElementsAre("stop", "delete"));
}

TEST_F(Effects, PlayModesDecideTheLength) {
    const struct {
        std::function<void(IEffect&)> setUp;
        int loops, playTime, measured;
    } cases[] = {
        {[](IEffect& e) { e.SetLoopNum(3); }, 3, 1200, 1200},
        {[](IEffect& e) { e.SetLoopNum(-5); }, -1, -1, -1},
        {[](IEffect& e) { e.SetPlayTime(250); }, 0, 250, 250},
        {[](IEffect& e) { e.SetPlaySpeed(0.5f); }, 1, 400, 800},
    };
    for (const auto& c : cases) {
        const auto effect = Start("ani/blue");
        c.setUp(*effect);
        EXPECT_EQ(effect->GetLoopNum(), c.loops);
        EXPECT_EQ(effect->GetPlayTime(), c.playTime);
        EXPECT_EQ(TimeToStop(*effect), c.measured);
    }
}

TEST_F(Effects, AVectorGivesTheNearestDirection) {
    const auto effect = Play("ani/red");
    for (int degrees = 1; degrees < 360; degrees += 4) {
        const float radians = static_cast<float>(degrees) * 3.14159265f / 180;
        effect->SetDirection(FPOINT(std::sin(radians), -std::cos(radians)));
        // Rounds to the nearest of eight directions 45 degrees apart, clockwise from 0 for
        // straight up: 21 degrees give 87 / 90 = 0, 25 give 95 / 90 = 1, and 341 give 8, which
        // wraps to 0.
        EXPECT_EQ(effect->GetDirection(), (2 * degrees + 45) / 90 % 8) << degrees;
    }
    effect->SetDirection(FPOINT(1, 0));
    effect->SetDirection(FPOINT(0, 0));
    EXPECT_EQ(effect->GetDirection(), QVDIR_TOP);
}

TEST_F(Effects, ListenersMayDeleteTheEffectOrEachOther) {
    Generate(R"(put("/effect/geffect/a.efct.xml", composite([clip("ani/red")])))");
    engine.asyncRead = true;
    for (const std::string kind : {"ani/red", "geffect/a", "list"}) {
        for (const std::string when : {"loaded", "end", "stop"}) {
            SCOPED_TRACE(kind + " " + when);
            // Empties the loaded animations, so that each round has to read its pack again and has
            // a load to report.
            animations.Destroy();
            IEffect* effect = kind == "list" ? effects.CreateListEffect("ani/red", "", "", 0, false, true, false)
                                             : effects.CreateEffect(kind, false);
            if (kind != "list") effect->AssureResource(true);

            std::array<std::unique_ptr<EffectEars>, 2> listeners;
            for (auto& listener : listeners) {
                listener = std::make_unique<EffectEars>();
                // The first listener to hear the event destroys both listeners, itself included,
                // and then the effect. The running reaction survives this because Hear calls a
                // copy of it.
                listener->react = [&](const std::string& event) {
                    if (event != when) return;
                    listeners = {};
                    delete std::exchange(effect, nullptr);
                };
                effect->AddNotify(listener.get());
            }
            engine.FinishReads();
            if (effect) {
                // An update that deletes its effect has to answer false, or TimeToStop would call
                // the deleted effect again.
                EXPECT_GT(TimeToStop(*effect), 0);
            }
            EXPECT_EQ(effect, nullptr);
        }
    }
}

TEST_F(Effects, AListFillsItsTimeWithWholeLoops) {
    const std::unique_ptr<IEffect> list(
        effects.CreateListEffect("ani/red", "ani/green", "ani/blue", 2000, false, false, false));
    list->SetLocation({100, 100});
    // Start and end take 900 of the 2000 ms. The 1100 left are about 3.7 loops of 300, which
    // become 4 whole ones, so the list lasts 2100 ms: 5, 12 and 4 steps of 100.
    EXPECT_EQ(list->GetPlayOnceTime(), 500 + 4 * 300 + 400);

    for (int pass = 0; pass < 2; ++pass, list->Play()) {
        std::string shown;
        while (list->Update(100)) {
            const Rgba color = Draw(*list).At(100, 100);
            shown += color.r ? 'r' : color.g ? 'g' : color.b ? 'b' : '.';
        }
        EXPECT_EQ(shown, "rrrrrggggggggggggbbbb") << "pass " << pass;
    }
}

TEST_F(Effects, AListMakesDoWithThePartsThatLoad) {
    Generate(R"(put("/effect/ani/still.vum", Pack([[]], time=0).encode()))");
    const struct {
        // A part that is missing or has no length is left out, and the rest plays on: a lost
        // middle leaves the 400 ms of blue. If all is there, the middle plays once even though 10
        // ms are asked for: 500 + 300 + 400.
        const char *start, *middle, *end;
        int length;
    } cases[] = {
        {"ani/red", "ani/green", "ani/blue", 1200},
        {"", "ani/lost", "ani/blue", 400},
        {"ani/red", "ani/still", "nonsense", 500},
        {"ani/lost", "", "", -1},
    };
    engine.asyncRead = true;
    for (const bool async : {false, true}) {
        for (const auto& c : cases) {
            animations.Destroy();
            const std::unique_ptr<IEffect> list(
                effects.CreateListEffect(c.start, c.middle, c.end, 10, false, async, false));
            if (async) list->AddNotify(&ears);
            engine.FinishReads();
            EXPECT_EQ(list && list->GetPlayState() == QVES_PLAYING ? list->GetPlayOnceTime() : -1, c.length);
            if (async) {
                // The last word counts, because the list also holds the events of the rounds
                // before.
                EXPECT_EQ(ears.heard.back(), c.length < 0 ? "failed" : "loaded");
            }
        }
    }
    // Deleted while its read is still waiting; finishing that read must cope with the list being
    // gone.
    delete effects.CreateListEffect("ani/white", "", "", 10, false, true, false);
    engine.FinishReads();
}

TEST_F(Effects, TextIsCentredOnItsPlaceInTheWorld) {
    struct Fonts : IFontRenderer {
        MOCK_METHOD(void, AddText, (const std::wstring&, const std::wstring&, float, float, unsigned, unsigned, bool),
                    (override));
        void ClearTexts() override {}
        float GetTextHeight(const std::wstring&, const std::wstring&) override { return 12; }
        float GetTextWidth(const std::wstring& text, const std::wstring&) override { return 10.0f * text.size(); }
    } fonts;
    engine.fontRenderer = &fonts;
    engine.viewport = {100, 200, 300, 400};
    engine.worldScale = 2;

    const std::unique_ptr<StaticTextEffect> text(effects.CreateStaticTextEffect("暴击!"));
    text->SetFont("big");
    text->SetLocation({150, 210});
    text->SetTransparent(0.5f);
    text->SetTopMost(true);
    // The place is ((150 - 100) * 2, (210 - 200) * 2) = (100, 20). Three characters of 10 are 30
    // wide, so x moves left by 15 to 85, and y stays. Half opacity turns the alpha into 0x7F. The
    // call is expected once, so Render after Release must not add the text again.
    EXPECT_CALL(fonts, AddText(std::wstring(L"暴击!"), std::wstring(L"big"), 85, 20, 0x7FFFFFFF, 0, true));
    EXPECT_TRUE(text->Render(nullptr));
    text->Release();
    EXPECT_FALSE(text->Render(nullptr));
}

}  // namespace
