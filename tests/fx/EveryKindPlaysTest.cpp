/*
 * Plays one asset of twelve elements, each of another kind, through the application's own Render
 * and checks which of them run at chosen times. A Python script produces the asset's bytes, the
 * fixture reads them into mAsset, and the test makes a node from that, adds it to the scene and
 * plays it. With the frame time fixed at 0.1 s, Frames moves effect time by a known number of
 * frames, however long they really take. Counter tells the end of a period from a stop.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "fx/asset/MAssetGroupData.h"
#include "fx/asset/MAssetNode.h"
#include "fx/effect/MAssetLightData.h"
#include "fx/kinds/EffectKinds.h"
#include "render/AppSettings.h"
#include "scene/app/MGameApp.h"
#include "scene/manager/MDefaultSceneManager.h"
#include "scene/viewport/IMViewportListener.h"
#include "support/base/MemoryStream.h"
#include "support/render/RenderTest.h"
#include "support/scene/FormatFiles.h"

using namespace Fennibar;

namespace {

/// One effect of every element kind that needs no other file: the first half of them end at 2.0 s, the others open at
/// 1.0 s and end at 3.5 s.
constexpr const char* kEveryKind = R"(
from formats.asset import EFFECT_AUDIO, LIGHT
from formats.effect import Common, Element, Group
from formats.effect_kinds import *
from formats.light import POINT, light
from formats.mesh import Indices, positions
from formats.sound import effect_audio_body
early = dict(end=2.0)
late = dict(start=1.0, end=3.5)
elements = [
    Element(PLANE_2D, common=Common(), tail=Plane2D(2, 3, (0.5, 0.5)).encode(), **early),
    Element(PLANE_3D, common=Common(), tail=Plane3D(0, 1, 2, 3, (1, 0, 0), 2, (0, 0, 1),
                                                    tuple(range(16)), (0.5, 0.5)).encode(), **late),
    Element(GRID_MESH, common=Common(), tail=EmbeddedGrid(
        Indices([0, 1, 2, 2, 1, 3]), positions([(0, 0, 0), (1, 0, 0), (0, 1, 0), (1, 1, 0)])).encode(), **early),
    Element(RIBBON, common=Common(), tail=Ribbon(
        LERP_CURVE, [(0, 0, 0), (0, 1, 0), (2, 2, 0)], 8, 0.5, 1, 0, (1, 2, 3), (0, 1, 0), (0.5, 1, 0.25), 1, 0.3,
        0.2, 0.5, 7).encode(), **late),
    Element(TRAIL, common=Common(), tail=Trail(0.75, (0, -1, 0), (0, 1, 0), 12, 3, 0).encode(), **early),
    Element(RING, common=Common(), tail=Ring(24, 3, 0.5, -1).encode(),
            mesh_animations=[ring_animation({0: (1, 2, 0), 1: (0.5, 3, 1)})], **late),
    Element(PARABOLOID, common=Common(), tail=Paraboloid(4, 12, 2, 3).encode(), **early),
    Element(SCREEN_PLANE, common=Common(), tail=ScreenPlane(200, 100, (0, 1), 1, 1).encode(), **late),
    Element(MOTION_BLUR, tail=MotionBlur(0.3, 7).encode(), mesh_animations=[motion_blur_animation({0: 0, 1: 1})],
            **early),
    Element(CAMERA_SHAKE, tail=CameraShake({0: 1, 0.5: 0}, 1, 3, 9).encode(), **late),
    Element(LIGHT, tail=light(POINT, color=(0.5, 0.5, 1.0, 1.0)), **early),
    Element(EFFECT_AUDIO, tail=effect_audio_body("/sound/none.wav"), **late),
]
emit("asset", Group(elements).encode())
)";

// One object takes both callbacks. It is handed to the node as a plain pointer, so it must live as
// long as the node may call it.
class Counter final : public IEffectEndHandler, public IEffectStopHandler {
public:
    void OnEnd() override { ++ends; }
    void OnStop() override { ++stops; }
    int ends = 0, stops = 0;
};

/// The 3D application's frame with a fixed frame time of 0.1 s; its scene holds the asset node.
class EveryKind : public RenderTest {
protected:
    EveryKind() {
        // Registration comes before the read at the end, which has to build data for every kind in
        // the stream.
        RegisterEffectAssetData();
        RegisterEffectKinds();
        RegisterLightAndAudioElements();
        gSAppSettings.mEffectComponentLimit = 32;
        MGameApp::gEnableFixedElapsTime = true;
        MGameApp::gElapsedTime = 0.1f;
        mApp.Init();
        MemoryStream in(RunFormats(kEveryKind).at("asset"));
        in << mAsset;
    }
    // These settings are shared by the whole process; left alone, later tests would run with a 0.1
    // s frame and this component limit.
    ~EveryKind() override {
        MGameApp::gEnableFixedElapsTime = false;
        MGameApp::gElapsedTime = 0.019f;
        gSAppSettings.mEffectComponentLimit = 0;
        MViewportListenerManager::ReleaseInstance();
    }

    /// Frames of Render for `seconds` of effect time. Render takes a frame only once some real time has gathered.
    void Frames(float seconds) {
        // Ten frames make a second. Adding 0.5 rounds to the nearest frame, since the cast cuts
        // off the fraction: 0.5 s gives 5.5, which becomes 5 frames.
        for (int frame = 0; frame < static_cast<int>(seconds * 10 + 0.5f); ++frame) {
            const unsigned before = mApp.GetFrameCounter();
            // The frame counter decides when a frame is done, because a call of Render that comes
            // too early takes none.
            while (mApp.GetFrameCounter() == before) {
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
                mApp.Render();
            }
        }
    }

    MDefaultSceneManager mScene;
    MGameApp mApp;
    MAssetDataPtr mAsset;
};

}  // namespace

// Every kind plays, ends its period and stops together through the application's Render, which updates the scene.
TEST_F(EveryKind, AnAssetOfEveryElementKindEndsOnceAndStopsOnceThroughRender) {
    ASSERT_TRUE(mAsset);
    const MModelNodePtr made = mAsset->CreateModelNode("every");
    ASSERT_EQ(made->GetNodeType(), SNT_Asset);
    const auto node = StaticPointerCast<MAssetNode>(made);
    ASSERT_EQ(node->GetEffectNodes().size(), 11u) << "all but the light are effect nodes";
    EXPECT_FLOAT_EQ(node->GetMaxAnimTime(), 3.5f);
    Counter counter;
    node->SetEndHandler(&counter);
    node->SetStopHandler(&counter);
    // Two periods of 3.5 s each: the first finishes with OnEnd, the second with OnStop instead.
    node->SetRepeatTime(2);
    ASSERT_TRUE(mScene.AddSceneNode(node, 0));
    node->Play();
    mApp.ZandrelUpdate(0.5f);
    EXPECT_EQ(node->GetCurrentTime(), 0.0f) << "the 2D frame leaves the scene alone";

    const auto Playing = [&](bool early) {
        int playing = 0;
        // The end of the life span tells the groups apart, 2.0 for the early and 3.5 for the late.
        // The light is no effect node, so at most five early and six late ones can be counted.
        for (const MEffectNodePtr& effect : node->GetEffectNodes()) {
            if (effect->IsPlaying() && effect->IsVisible() && (effect->GetLifeSpan().second <= 2.0f) == early)
                ++playing;
        }
        return playing;
    };
    Frames(0.5f);
    EXPECT_EQ(Playing(true), 5) << "the early ones but the light";
    EXPECT_EQ(Playing(false), 0) << "the late ones open at 1.0";
    // At 2.5 s the early ones are past their end, while the late ones, open from 1.0 to 3.5, all
    // run.
    Frames(2.0f);  // 2.5
    EXPECT_EQ(Playing(true), 0);
    EXPECT_EQ(Playing(false), 6);
    EXPECT_EQ(counter.ends, 0);
    Frames(1.5f);  // 4.0: 0.5 s into the second period
    EXPECT_EQ(counter.ends, 1);
    EXPECT_EQ(counter.stops, 0);
    // 4.0 - 3.5 = 0.5; the tolerance leaves room for rounding gathered over forty frames of 0.1 s.
    EXPECT_NEAR(node->GetCurrentTime(), 0.5f, 1e-3);
    EXPECT_EQ(Playing(true), 5);

    // The goal lies before the period's end at 3.5, so the seek swaps the early group for the late
    // one without finishing the period.
    node->SeekToTime(3.0f);  // in forced steps of 0.025 from 0.5, so up to one step past
    EXPECT_GE(node->GetCurrentTime(), 3.0f - 1e-4f);
    EXPECT_LE(node->GetCurrentTime(), 3.025f + 1e-4f);
    EXPECT_EQ(Playing(true), 0);
    EXPECT_EQ(Playing(false), 6);
    // One more second from about 3.0 passes 3.5 and uses up the last repeat, so the node stops and
    // the end count stays at 1.
    Frames(1.0f);  // past the second period's end
    EXPECT_EQ(counter.ends, 1);
    EXPECT_EQ(counter.stops, 1);
    EXPECT_EQ(node->GetState(), IMAnimationController::kStopped);
    EXPECT_EQ(Playing(true) + Playing(false), 0);

    node->Play();
    Frames(0.5f);
    EXPECT_EQ(Playing(true), 5) << "plays again";
    // An explicit stop reports through the same handler as running out of repeats, which brings
    // the count to 2.
    node->Stop();
    EXPECT_EQ(counter.stops, 2);
    EXPECT_EQ(Playing(true) + Playing(false), 0);
    // The scene belongs to the fixture and outlives the local counter, so the node leaves it while
    // its handler still exists.
    mScene.RmvSceneNode(node);
}
