/*
 * Builds composite effects from generated XML and checks how their clips move, time, layer, load
 * and save their child effects. Most tests write a file, start the effect by name, step it in time
 * and look for coloured squares on the drawn screen or for the calls a listener heard. The last
 * two work on an EffectClip directly, without a composite around it.
 */
#include "EffectTesting.h"

#include "world/effects/GEffect.h"
#include "xml/XMLIO.h"

using namespace Zandrel;
using testing::ElementsAre;

namespace {

class Composites : public EffectTest {
protected:
    /// "geffect/a", from the arguments of the writer's `composite`.
    void Write(const std::string& arguments) {
        Generate("put('/effect/geffect/a.efct.xml', composite(" + arguments + "))");
    }

    // The root element itself is taken as the clip, whatever its name, and the result is 0 when
    // nothing went wrong.
    int LoadClip(EffectClip& clip, const std::string& xml, int flags = 0) {
        XMLIO::CFileReader reader;
        EXPECT_EQ(reader.OpenString(xml), XMLIO::kOk);
        return clip.Load(reader.GetRootNode(), &engine, flags);
    }
};

TEST_F(Composites, KeysMoveScaleAndTintTheChild) {
    Write(R"([clip("ani/white", rel_y=5, pos=[(10, 40, 0), (0, 0, 0)], scale=[(0, 0, 0), (5, .5, .5)],
                   color=[(0, 0, 1, 1, 1)], alpha=[(0, 1), (10, 0)])], total_frames=10, fps=10)");
    const auto effect = Start("geffect/a");
    effect->SetScale(2, 2);
    // 500 ms at 10 frames a second is frame 5, halfway between the position keys, which may be
    // given out of order: x is 20 and y is 5 from rel_y. The effect's scale of 2 makes that (40,
    // 10) from (100, 100). The key's scale of 0.5 times 2 gives a square of normal size, and alpha
    // 0.5 halves the colour.
    effect->Update(500);
    const Rgba halfYellow{127, 127, 0};
    EXPECT_EQ(Draw(*effect).BoundsOf(halfYellow, 1), SquareAt(140, 110)) << "the key is scaled once";
    // A quarter turn takes the offset (40, 10) to (-10, 40). The update by 0 ms applies it without
    // moving on in time.
    effect->SetRotationRadian(1.5708f);
    effect->Update(0);
    EXPECT_EQ(Draw(*effect).BoundsOf(halfYellow, 1), SquareAt(90, 140));
}

TEST_F(Composites, ClipsPlayInTheirFramesAndAgainInEachLoop) {
    Write(R"([clip("ani/red", start_frame=2, end_frame=3), clip("ani/green", start_frame=6, play_mode=1, loop_num=1)],
             total_frames=10, fps=10)");
    const auto effect = Start("geffect/a");
    effect->AddNotify(&ears);
    effect->SetLoopNum(2);
    EXPECT_EQ(effect->GetPlayTime(), 2000);
    std::string shown;
    // Each step of 100 ms is one frame. Red shows in frames 2 to 4 and green in 6 to 8, in both
    // loops. The listener hears one "end" for each loop and "stop" after the last.
    while (effect->Update(100)) {
        const Rgba color = Draw(*effect).At(100, 100);
        shown += color.r ? 'r' : color.g ? 'g' : '.';
    }
    EXPECT_EQ(shown, ".rrr.ggg....rrr.ggg..") << "frames 1 to 10, then 0 to 10";
    EXPECT_THAT(ears.heard, ElementsAre("end", "end", "stop"));
    EXPECT_FALSE(effect->Render(nullptr));
}

TEST_F(Composites, TheDivideLayerSplitsBackFromFront) {
    Write(R"([clip("ani/red", layer=20), clip("ani/blue", layer=3, rel_x=10)], divide_layer=4)");
    const auto effect = Start("geffect/a");
    const auto colorsOf = [&](bool (IEffect::*part)(Canvas*)) {
        // Clears the screen first, so the counts belong to the one part being drawn.
        Renderer().Begin(kOpaqueBlack);
        (*effect.*part)(nullptr);
        return std::pair(Screen().Count(kRed), Screen().Count(kBlue));
    };
    // Layer 3 lies below the divide of 4 and goes to the back; layer 20 goes to the front.
    EXPECT_EQ(colorsOf(&IEffect::RenderBack), std::pair(0, 400));
    EXPECT_EQ(colorsOf(&IEffect::RenderFront), std::pair(400, 0));
    EXPECT_FALSE(static_cast<GEffect&>(*effect).SetDivideLayer(16));
    EXPECT_TRUE(static_cast<GEffect&>(*effect).SetDivideLayer(3));
    // With the divide at 3 the blue layer 3 belongs to the front as well. Red is drawn over it,
    // and the shift of 10 pixels leaves half of its 400 visible.
    EXPECT_EQ(colorsOf(&IEffect::RenderFront), std::pair(400, 200));
}

TEST_F(Composites, BadClipsAreDroppedAndTheRestPlays) {
    // The first composite contains itself, and the second contains the first, so loading would not
    // end unless such children were refused. Each numbered file names the next one three times,
    // which multiplies the children at each level.
    Generate(R"(
put("/effect/geffect/a.efct.xml", composite([keyed("clip"), keyed("note"), clip("geffect/a"), clip("geffect/b")]))
put("/effect/geffect/a.audio.xml", composite([clip("ani/blue", rel_x=30), keyed("clip")]))
put("/effect/geffect/b.efct.xml", composite([clip("geffect/a"), clip("ani/red")], hasaudio=0))
put("/effect/geffect/b.audio.xml", composite([clip("ani/green")]))
for n in range(40): put(f"/effect/geffect/{n}.efct.xml", composite([clip(f"geffect/{n + 1}")] * 3))
)");
    EXPECT_EQ(GEffect(&engine).LoadEffect("geffect/a"), GEffect::kChildNotCreated | GEffect::kClipWithoutResource);
    EXPECT_TRUE(log.Contains("geffect load clip failed:geffect/a"));
    EXPECT_TRUE(log.Contains("特效文件 geffect/a 导入clip错误"));
    // Red arrives through the nested composite and blue through the audio companion, so the
    // refused clips did not take their neighbours with them.
    const Frame screen = Draw(*Start("geffect/a"));
    EXPECT_EQ(screen.BoundsOf(kRed), SquareAt(100, 100));
    EXPECT_EQ(screen.BoundsOf(kBlue), SquareAt(130, 100));

    Fennibar::MLogManager::Shutdown();
    EXPECT_EQ(GEffect(&engine).LoadEffect("geffect/0"), GEffect::kChildNotCreated) << "3^40 children are too many";
}

TEST_F(Composites, InTheBackgroundOneChildIsEnough) {
    engine.asyncRead = true;
    for (const std::string other : {"ani/red", "ani/gone"}) {
        // Forgets the animations of the round before; otherwise the second round would find
        // results at hand instead of loading.
        animations.Destroy();
        Write("[clip('ani/lost'), clip('" + other + "')]");
        const std::unique_ptr<IEffect> effect(effects.CreateEffect("geffect/a", false));
        effect->AddNotify(&ears);
        EXPECT_EQ(effect->AssureResource(true), QVEARR_LOADING);
        // Asking again during the load neither finishes it nor adds a second report to the
        // listener.
        EXPECT_EQ(effect->AssureResource(true), QVEARR_LOADING);
        engine.FinishReads();
        EXPECT_EQ(effect->GetPlayState(), other == "ani/red" ? QVES_PLAYING : QVES_EMPTY);
    }
    // One usable child makes the whole effect "loaded"; with none it is "failed". Each "delete"
    // comes from the owner going out of scope at the end of its round.
    EXPECT_THAT(ears.heard, ElementsAre("loaded", "delete", "failed", "delete"));
}

TEST_F(Composites, AControlOverridesTheKeysOfALentEffect) {
    // A getter that returns true replaces the keyed value with its own; one that returns false
    // leaves the keys, or what the caller passes in, to decide.
    struct Control : IEffectClipControl {
        bool GetPos(FPOINT& position) const override { return position = {15, 10}, true; }
        bool GetScale(FPOINT&) const override { return false; }
        bool GetRotation(float&) const override { return false; }
        bool GetColor(QVCOLOR&) const override { return false; }
        bool GetAlpha(float& alpha) const override { return alpha = 0.25f, true; }
    } control;
    EffectClip clip;
    ASSERT_EQ(LoadClip(clip, R"(<run><rotation_keys><k z="6"/><k frame="2" z="0.5"/></rotation_keys></run>)"), 0);
    // The clip names no resource and so has no effect of its own to update. Drive below applies it
    // to an effect owned by the test.
    EXPECT_EQ(clip.Update(1, 0, {}), -1);
    clip.AddPosKey(0, {99, 99});
    clip.SetControl(&control);

    const auto effect = Play("ani/red");
    clip.Drive(*effect, 1, 0, {.position = {10, 10}, .scale = {2, 3}, .color = {1, 0.5f, 1, 0.5f}});
    // The control's (15, 10) is scaled about the passed position (10, 10): x is 10 + 5 * 2 = 20
    // and y is 10 + 0 * 3 = 10. The key at (99, 99) has no part in it.
    EXPECT_EQ(effect->GetTranslation(), FPOINT(20, 10));
    EXPECT_EQ(effect->GetScale(), FPOINT(2, 3));
    // The key without a frame counts as frame 0, so frame 1 lies halfway between 6 and 0.5.
    EXPECT_EQ(effect->GetRotationRadian(), 3.25f);
    // The control's alpha of 0.25 is taken as it is, not multiplied by the passed 0.5.
    EXPECT_EQ(effect->GetColorate(), QVVECTOR4(1, 0.5f, 1, 0.25f));
}

TEST_F(Composites, AnEditedClipSurvivesSavingAndLoading) {
    EffectClip clip;
    ASSERT_EQ(
        LoadClip(clip, R"(<clip res_file="ani/red" layer="-3" end_frame="9" rel_x="4" play_mode="2" play_time="70">
        <TOOLS_DATA><alpha_keys><tools_key_point key_point_y2="1.5" t="2"/><tools_sample_point id="3" scalar="0.5"/>
        </alpha_keys></TOOLS_DATA></clip>)",
                 EffectClip::kWithToolsData),
        0);
    // Returns the index of the new key. Keys are kept in order of frame, and a second one for the
    // same frame goes behind the first, so the list is now frame 1, then 5 with (1, 2), then 5
    // with (3, 4).
    EXPECT_THAT((std::array{clip.AddScaleKey(5, {1, 2}), clip.AddScaleKey(5, {3, 4}), clip.AddScaleKey(1, {5, 6})}),
                ElementsAre(0, 1, 0));
    // Removes (1, 2). Two keys remain, so index 2 is out of range for both calls that follow.
    EXPECT_TRUE(clip.RemoveKey(EffectClip::kScale, 1));
    EXPECT_FALSE(clip.RemoveKey(EffectClip::kScale, 2) || clip.SetScaleKeyValue(2, {}));
    clip.AddColorKey(7, 0xFF00FF33);

    XMLIO::CFileWriter writer;
    XMLIO::CONode element = writer.GetRootNode().CreateSubElement("clip");
    ASSERT_EQ(clip.Save(element, EffectClip::kWithToolsData), 0);
    ASSERT_EQ(writer.Save("/clip.xml"), XMLIO::kOk);
    XMLIO::CFileReader reader;
    ASSERT_EQ(reader.OpenFile("/clip.xml"), XMLIO::kOk);
    EffectClip copy;
    // The writer put the clip below its root, so here the first child is loaded, where LoadClip
    // above takes the root. Tools data needs its flag both when saving and when loading.
    ASSERT_EQ(copy.Load(reader.GetRootNode().GetChildAt(0), &engine, EffectClip::kWithToolsData), 0);

    EXPECT_THAT((std::array{copy.GetLayer(), copy.GetEndFrame(), copy.GetEffect()->GetLocation().x,
                            copy.GetEffect()->GetPlayTime(), copy.GetKeyCount(EffectClip::kScale)}),
                ElementsAre(0, 9, 4, 70, 2));
    FPOINT scale;
    // Looks up by frame and returns the index, whereas the colour call below takes an index and
    // fills in the frame.
    EXPECT_EQ(copy.GetScaleKeyValue(5, scale), 1);
    EXPECT_EQ(scale, FPOINT(3, 4));
    int frame = 0;
    QVCOLOR color;
    EXPECT_TRUE(copy.GetColorKeyValue(0, frame, color));
    EXPECT_EQ(std::pair(frame, color.data), std::pair(7, 0xFF00FF33));
    EXPECT_EQ(copy.GetToolsKeyPoints(EffectClip::kAlpha).at(0).y2, 1.5f);
    EXPECT_EQ(copy.GetToolsSamplePoints(EffectClip::kAlpha).at(0).id, 3);
}

}  // namespace
