/*
 * Takes light and sound effect elements from encoded bytes to running nodes. A script builds an
 * asset's bytes, Read turns them into element data, and CreateModelNode makes the node that the
 * tests then animate or play. The fixture registers the element and animation kinds and resets the
 * sound before each test, as reading and playback depend on both. Along the way the tests check
 * cloning, writing back, default values and the refusal of bad input.
 */
#include <gtest/gtest.h>

#include "audio/MSoundManager.h"
#include "base/log/MAssert.h"
#include "fx/effect/MAssetEffectAudioData.h"
#include "fx/effect/MAssetLightData.h"
#include "fx/effect/MLightModelNode.h"
#include "mesh/animation/MAnimMovement.h"
#include "mesh/animation/MLightAnimation.h"
#include "render/RSI.h"
#include "support/audio/FreshSound.h"
#include "support/base/LogCapture.h"
#include "support/base/MemoryStream.h"
#include "support/pfs/MountedRoot.h"
#include "support/platform/sound/SoundFiles.h"
#include "support/render/LightSwitches.h"
#include "support/scene/FormatFiles.h"
#include "support/scene/StreamedFiles.h"

namespace Fennibar {
namespace {

constexpr int kTenth = 4410;

/// Runs a script that may call element(body): the fields common to effect elements, as the files hold them (no
/// children, life from 0 to 2 s, one repeat, no editor text, the visible policy, no movement data, lowest priority,
/// layer 4, speed 1, an empty editor block), then the kind's body.
NamedBytes RunElementScript(const char* script) {
    // The prelude comes first and the caller's script is appended to it, so a script can use
    // element, light, SPOT and effect_audio_body without importing them.
    std::string text = R"(
from formats.light import light, SPOT
from formats.sound import effect_audio_body
def element(body):
    return u32(0) + f32(0, 2) + u32(1) + u32(0) + u32(1) + u32(0) + u32(0, 4) + f32(1) + bytes(256) + body
)";
    text.append(script);
    return RunFormats(text);
}

// The result has the base type. The tests cast it by reference with dynamic_cast, which throws if
// the bytes produced another kind of element.
MAssetDataPtr Read(const Bytes& file) {
    return ReadWholeFile<MAssetDataPtr>(file);
}

class Elements : public testing::Test {
protected:
    Elements() {
        RegisterLightAndAudioElements();
        RegisterMovementAnimationData();
        ResetSound();
        // The members are built before this body runs, so the root is already mounted when the
        // tone is written to it.
        mRoot.Write("/sound/tone.wav", SoundFile("wav(tone(1.0, 441, peak=0.8))"));
    }

    MountedRoot mRoot;
    LogCapture mLog;
    MSoundManager& mSound = *MSoundManager::GetInstance();
};

TEST_F(Elements, ALightElementMakesALightModelNodeThatItsAnimationSwitches) {
    const Bytes file = RunElementScript(R"(
emit("light", Asset(LIGHT, body=element(light(SPOT, color=(1, 0.5, 0, 1), range_=7.5))).encode())
)")
                           .at("light");
    const MAssetDataPtr asset = Read(file);
    auto& element = dynamic_cast<MAssetLightData&>(*asset);
    EXPECT_EQ(element.mLight.mRange, 7.5f);
    EXPECT_EQ(element.mLight.mColor.g, 0.5f);
    // The copy is made before the original's range drops to 1; were the light data shared, the
    // copy would show 1 as well.
    const MAssetEffectDataPtr copy = element.Clone();
    element.mLight.mRange = 1;
    EXPECT_EQ(dynamic_cast<MAssetLightData&>(*copy).mLight.mRange, 7.5f) << "a deep copy";
    MemoryStream out;
    MAssetDataPtr written = asset;
    // The range goes back to the file's 7.5 first, as the written bytes are compared with the
    // whole file and the node made below must show the same range.
    element.mLight.mRange = 7.5f;
    out << written;
    EXPECT_EQ(out.Bytes(), file);

    const MModelNodePtr node = asset->CreateModelNode("lamp");
    ASSERT_EQ(node->GetNodeType(), SNT_LightModel);
    EXPECT_FALSE(node->IsEffectNode());
    EXPECT_EQ(node->GetAttributes() & MSceneNode::kAttrInOctree, 0) << "never in the octree";
    const MLightNodePtr& light = dynamic_cast<MLightModelNode&>(*node).GetLightNode();
    EXPECT_EQ(light->GetLocalLightData().mRange, 7.5f);

    // Set up before the controller plays, so that its log holds both switches.
    LightSwitches switches;
    MLightOnOffAnimationData flash;
    // The light is on from 0 to 1 s. The steps add up: 0.5 s lies inside the range, and 0.5 + 0.75
    // = 1.25 s lies past its end, which switches the light off.
    flash.AddRange({0, 1});
    const MAnimationCtrlPtr controller = flash.CreateAnimCtrl(node.Get());
    controller->Play();
    controller->AdvanceTime(0.5f);
    controller->AdvanceTime(0.75f);
    EXPECT_EQ(switches.mLog, "0:on 0:off ");
    const MAssetLightData fresh;
    EXPECT_EQ(fresh.mLight.mFalloff, 1);
    EXPECT_EQ(fresh.mLight.mAttenuation[0], 1);
    EXPECT_EQ(fresh.mLight.mCosHalfInner, 1);
    EXPECT_EQ(fresh.mLight.mRange, 0);
}

TEST_F(Elements, AnEffectsLightAnimationOnTheDeviceKeepsItsSwitchWithoutAsserting) {
    const InstalledDriver device;  // OpenGL ES 2, which has no fixed pipeline
    const NamedBytes files = RunElementScript(R"(
from formats.light import AMBIENT
for name, kind in ("spot", SPOT), ("ambient", AMBIENT):
    emit(name, Asset(LIGHT, body=element(light(kind))).encode())
)");
    for (const char* kind : {"spot", "ambient"}) {
        // Each kind gets its own node and controller, so the switch left by the spot light cannot
        // pass for the ambient one's.
        const MModelNodePtr node = Read(files.at(kind))->CreateModelNode("lamp");
        const MLightNodePtr& light = dynamic_cast<MLightModelNode&>(*node).GetLightNode();
        MLightOnOffAnimationData flash;
        flash.AddRange({0, 1});
        const MAnimationCtrlPtr controller = flash.CreateAnimCtrl(node.Get());
        controller->Play();
        controller->AdvanceTime(0.5f);
        EXPECT_TRUE(light->IsFixPipeLineLightEnabled()) << kind;
        controller->AdvanceTime(0.75f);
        EXPECT_FALSE(light->IsFixPipeLineLightEnabled()) << kind;
    }
}

TEST_F(Elements, ASoundElementIsReadAsWrittenAndRefusesNegativeValues) {
    // The values after the path are the 3D flag, the nearest and the farthest distance and the
    // volume. The second element has -1 as its nearest distance, which is refused while it is
    // read, just as the setter refuses it below.
    const NamedBytes files = RunElementScript(R"(
emit("sound", Asset(EFFECT_AUDIO, body=element(effect_audio_body("/sound/tone.wav", 0, 2, 9, 0.5))).encode())
emit("negative", Asset(EFFECT_AUDIO, body=element(effect_audio_body("/sound/tone.wav", 1, -1))).encode())
)");
    const MAssetDataPtr asset = Read(files.at("sound"));
    const auto& element = dynamic_cast<MAssetEffectAudioData&>(*asset);
    EXPECT_EQ(element.GetAudioFile(), "/sound/tone.wav");
    EXPECT_FALSE(element.Get3D());
    EXPECT_EQ(element.GetMinDistance(), 2);
    EXPECT_EQ(element.GetMaxDistance(), 9);
    EXPECT_EQ(element.GetVolume(), 0.5f);
    const MAssetEffectDataPtr copy = element.Clone();
    EXPECT_EQ(dynamic_cast<MAssetEffectAudioData&>(*copy).GetMaxDistance(), 9);
    EXPECT_THROW(Read(files.at("negative")), MAssertException);
    MAssetEffectAudioData fresh;
    EXPECT_TRUE(fresh.Get3D());
    EXPECT_EQ(fresh.GetMaxDistance(), 4);
    EXPECT_THROW(fresh.SetVolume(-0.1f), MAssertException);
    EXPECT_THROW(fresh.SetMinDistance(-1), MAssertException);
    MemoryStream out;
    MAssetDataPtr written = asset;
    EXPECT_THROW(out << written, MAssertException) << "sound elements are only read";
    const Bytes& file = files.at("sound");
    // Cuts the file at 0, 7, 14 and so on, always short of its full length. The kind of exception
    // is left open, as the point is only that a shortened file is not accepted.
    for (size_t size = 0; size < file.size(); size += 7) {
        EXPECT_ANY_THROW(ReadStreamed<MAssetDataPtr>(Bytes(file.begin(), file.begin() + static_cast<long>(size))))
            << size;
    }
}

TEST_F(Elements, ASoundNodePlaysItsSoundOnceAndMovesItInTheSameFrame) {
    MAssetEffectAudioData element;
    element.SetAudioFile("/sound/tone.wav");
    element.SetVolume(0.5f);
    // Read before either node is made: the source nodes are named from this counter, so the first
    // gets this number and the second the next one.
    const int first = MSceneNode::sIDGenerator;
    const MModelNodePtr a = element.CreateModelNode("a");
    const MModelNodePtr b = element.CreateModelNode("b");
    auto& node = dynamic_cast<MEffectAudioNode&>(*a);
    ASSERT_EQ(node.GetNodeType(), SNT_EffectAudio);
    EXPECT_EQ(node.GetSourceNode()->GetName(), MString::Printf("Unname_%d", first));
    EXPECT_EQ(dynamic_cast<MEffectAudioNode&>(*b).GetSourceNode()->GetName(), MString::Printf("Unname_%d", first + 1));
    EXPECT_EQ(node.GetSourceNode()->GetAudioType(), 2);
    EXPECT_FALSE(node.GetSourceNode()->GetParent()) << "not a child";

    node.Play();
    // The second call must not start another voice. One voice peaks at 0.8 * 0.5 = 0.4, while two
    // in step would reach about 0.8.
    node.Play();
    EXPECT_NEAR(LeftPeak(Sink(kTenth)), 0.8 * 0.5, 2.0 / 32768) << "one voice at the element's volume";
    node.Set2DPosition(12, 34);
    node.SetLocalTrans({5, 6, 7});
    // The source node is not a child, so it does not inherit the transform; this update hands it
    // the new place. The 2D position reaches the audio with its y negated, 34 becoming -34.
    node.UpdateNodeByElapseTime(0.1f, false);
    EXPECT_EQ(node.GetSourceNode()->GetLocalTrans(), MVector3(5, 6, 7));
    EXPECT_EQ(node.GetSourceNode()->GetAudioSource()->GetAudio()->GetPosition(), MVector3(12, -34, 0));
    // Stopping the effect lets its sound end by itself, as the source node does not follow playback.
    node.Stop();
    EXPECT_TRUE(node.GetSourceNode()->GetAudioSource()->IsPlaying());
    // The voice is still sounding after the node's stop, so it is ended here before silence is
    // measured.
    node.GetSourceNode()->GetAudioSource()->Stop();
    EXPECT_EQ(LeftPeak(Sink(kTenth)), 0);

    // Without an audio file the node has no source node, and playing, resetting and stopping it
    // must do without one.
    MAssetEffectAudioData silent;
    const MModelNodePtr quiet = silent.CreateModelNode("quiet");
    EXPECT_FALSE(dynamic_cast<MEffectAudioNode&>(*quiet).GetSourceNode());
    quiet->Play();
    quiet->Reset(0.5f, true);
    quiet->Stop();
    EXPECT_EQ(LeftPeak(Sink(kTenth)), 0);
}

}  // namespace
}  // namespace Fennibar
