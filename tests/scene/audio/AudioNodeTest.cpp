/*
 * Plays a generated tone through audio scene nodes and measures what comes out of the mixer. Tests
 * create nodes through the factory, change volume, playback flags or position, and then draw
 * samples with Sink, whose left peak tells how many voices sound and how loudly. Time passes only
 * through those samples and through explicit updates, so results do not depend on the machine's
 * speed. The remaining tests cover lookup in the scene manager and a sound asset read from its
 * file format.
 */
#include <gtest/gtest.h>

#include "audio/MSoundManager.h"
#include "base/log/MAssert.h"
#include "scene/asset/MAssetDataFactory.h"
#include "scene/audio/MAssetAudioData.h"
#include "scene/audio/MAudioSourceNode.h"
#include "scene/manager/MDefaultSceneManager.h"
#include "scene/nodes/MSceneNodeFactory.h"
#include "support/audio/FreshSound.h"
#include "support/base/LogCapture.h"
#include "support/base/MemoryStream.h"
#include "support/pfs/MountedRoot.h"
#include "support/platform/sound/SoundFiles.h"
#include "support/scene/FormatFiles.h"
#include "support/scene/StreamedFiles.h"

namespace Fennibar {
namespace {

constexpr int kSampleRate = 44100;
/// A tenth of a second: whole periods of the 441 Hz test tone.
constexpr int kTenth = 4410;

/// Audio nodes over a fresh sound manager and a mounted folder with a one-second tone of peak 0.8.
class AudioNode : public testing::Test {
protected:
    AudioNode() {
        ResetSound();
        mRoot.Write("/sound/tone.wav", SoundFile("wav(tone(1.0, 441, peak=0.8))"));
    }
    // The source manager is a singleton and outlives the test, so its sources are cleared before
    // the next test starts.
    ~AudioNode() override { MAudioSourceManager::GetInstance().Clear(); }

    MountedRoot mRoot;
    LogCapture mLog;
    MSoundManager& mSound = *MSoundManager::GetInstance();
};

TEST_F(AudioNode, PlayingTwiceStartsTheSoundOnceAtTheEffectVolumeTimesTheSources) {
    mSound.SetEffectVolume(0.5f);
    const MAudioSourceNodePtr node = MSceneNodeFactory::CreateAudioSourceNode("tone", "/sound/tone.wav", false, 1);
    EXPECT_EQ(node->GetNodeType(), SNT_AudioSource);
    EXPECT_FLOAT_EQ(node->GetMaxAnimTime(), 1.0f) << "seconds, from the sound's milliseconds";
    EXPECT_EQ(LeftPeak(Sink(kTenth)), 0) << "made stopped";
    node->GetAudioSource()->SetVolume(0.5f);
    // In the frame the node was made in: making it did not use up the name's start.
    node->Play();
    node->Play();
    EXPECT_TRUE(node->GetAudioSource()->IsPlaying());
    // Effect volume and source volume multiply: 0.8 x 0.5 x 0.5 = 0.2. A second voice would double
    // that; the tolerance is two steps of a 16-bit sample.
    EXPECT_NEAR(LeftPeak(Sink(kTenth)), 0.8 * 0.5 * 0.5, 2.0 / 32768) << "one voice";
    node->Stop();
    EXPECT_FALSE(node->GetAudioSource()->IsPlaying());
    EXPECT_EQ(LeftPeak(Sink(kTenth)), 0);
    mSound.SetEffectMute(true);
    node->GetAudioSource()->SetVolume(1);
    // Opens a new sound frame, so that the silence below comes from the mute and not from the
    // limit on starting the same sound again within a frame.
    mSound.Update();
    node->Play();
    EXPECT_EQ(LeftPeak(Sink(kTenth)), 0) << "muted";
}

TEST_F(AudioNode, ANodeThatDoesNotFollowPlaybackOrLetsFinishLeavesTheSoundPlaying) {
    // Stopping the node silences the sound only if it follows playback and is not allowed to
    // finish: in the last row letting finish wins over following.
    const struct {
        const char* what;
        bool follow, letFinish;
        bool playsOn;
    } cases[] = {
        {"follows", true, false, false},
        {"does not follow", false, false, true},
        {"lets finish", true, true, true},
    };
    for (const auto& c : cases) {
        // Each round starts the same sound file again, which needs a new sound frame.
        mSound.Update();
        const MAudioSourceNodePtr node = MSceneNodeFactory::CreateAudioSourceNode("n", "/sound/tone.wav", false, 0);
        node->SetFollowPlayback(c.follow);
        node->SetLetFinish(c.letFinish);
        node->Play();
        node->Stop();
        EXPECT_EQ(node->GetAudioSource()->IsPlaying(), c.playsOn) << c.what;
        EXPECT_EQ(LeftPeak(Sink(kTenth)) > 0.7, c.playsOn) << c.what;
        // Stops the source itself, since stopping the node leaves two of these cases playing and
        // they would leak into the next round's peak.
        node->GetAudioSource()->Stop();
    }
    // Without following, playing again does not restart a sound that still plays.
    mSound.Update();
    const MAudioSourceNodePtr node = MSceneNodeFactory::CreateAudioSourceNode("n", "/sound/tone.wav", false, 0);
    node->SetFollowPlayback(false);
    node->Play();
    node->Stop();
    // Lets the first voice advance, so that a restart would add a second voice beside it and push
    // the peak well above 0.8.
    Sink(kTenth);
    mSound.Update();
    node->Play();
    EXPECT_NEAR(LeftPeak(Sink(kTenth)), 0.8, 2.0 / 32768) << "still one voice";
}

TEST_F(AudioNode, TheSoundFollowsTheOwnersTwoDimensionalPosition) {
    const MAudioSourceNodePtr node = MSceneNodeFactory::CreateAudioSourceNode("n", "/sound/tone.wav", false, 0);
    const IMAudioPtr& audio = node->GetAudioSource()->GetAudio();
    node->Set2DPosition(30, 40);
    node->UpdateNodeByElapseTime(0.1f, false);
    EXPECT_TRUE(audio->Is3D());
    // The 2D y axis points down and the sound's points up, so y changes sign; z stays 0.
    EXPECT_EQ(audio->GetPosition(), MVector3(30, -40, 0));
    EXPECT_EQ(node->GetLastPosition(), MVector3(30, -40, 0));
    EXPECT_EQ(audio->GetVelocity(), MVector3(0, 0, 0)) << "the first update knows no earlier place";
    // 6 right and 8 down in half a second: 10 units at 20 per second.
    node->Set2DPosition(36, 48);
    node->UpdateNodeByElapseTime(0.5f, false);
    EXPECT_EQ(audio->GetPosition(), MVector3(36, -48, 0));
    // Velocity is the change of place over the elapsed time: (36 - 30) / 0.5 = 12 and (-48 + 40) /
    // 0.5 = -16.
    EXPECT_NEAR(audio->GetVelocity().x, 12, 1e-4);
    EXPECT_NEAR(audio->GetVelocity().y, -16, 1e-4);
    EXPECT_EQ(audio->GetVelocity().z, 0);
    // Standing still sends no speed.
    node->UpdateNodeByElapseTime(0.5f, false);
    EXPECT_EQ(audio->GetVelocity(), MVector3(0, 0, 0));
}

TEST_F(AudioNode, SceneManagersKeepAudioNodesByNameAndType) {
    MDefaultSceneManager scene;
    const MAudioSourceNodePtr a = MSceneNodeFactory::CreateAudioSourceNode("a", "/sound/tone.wav", false, 3);
    const MAudioSourceNodePtr b = MSceneNodeFactory::CreateAudioSourceNode("b", "/sound/tone.wav", false, 4);
    EXPECT_TRUE(scene.AddSceneNode(a, 0));
    EXPECT_TRUE(scene.AddSceneNode(b, 0));
    // Names are unique within the manager, so adding the same node again is refused, not repeated.
    EXPECT_FALSE(scene.AddAudioSourceNode(a)) << "a name already present";
    EXPECT_EQ(scene.GetAudioSourceNodeByName("a"), a);
    MVector<MAudioSourceNodePtr> threes;
    scene.GetAudioSourceNodesByType(3, threes);
    ASSERT_EQ(threes.size(), 1u);
    EXPECT_EQ(threes[0], a);
    // The scale belongs to the type number, not to a node or a scene, which is why it is set
    // through static calls.
    MAudioSourceNode::SetVolumeScale(3, 0.5f);
    MAudioSourceNode::SetVolumeScale(9, 0.25f);
    EXPECT_EQ(MAudioSourceNode::GetVolumeScale(3), 0.5f);
    EXPECT_EQ(MAudioSourceNode::GetVolumeScale(9), 0.25f) << "kept without any node of the type";
    EXPECT_TRUE(scene.RmvSceneNode(a));
    EXPECT_FALSE(scene.GetAudioSourceNodeByName("a"));

    const MAudioListenerNodePtr ear = MSceneNodeFactory::CreateAudioListenerNode("Audio_Listener_Node");
    // There is a single listener: asking again returns the existing node, and the new name is
    // ignored.
    EXPECT_EQ(MSceneNodeFactory::CreateAudioListenerNode("other"), ear);
    EXPECT_EQ(ear->GetName(), "Audio_Listener_Node");
    EXPECT_EQ(ear->GetMacroType(), SNMT_AudioListener);
    EXPECT_TRUE(scene.AddSceneNode(ear, 0));
    EXPECT_EQ(scene.GetAudioListenerNodeByName("Audio_Listener_Node"), ear);
    ear->SetLocalTrans({1, 2, 3});
    // An update with no elapsed time must be accepted too; the position is taken over without any
    // time to measure a speed against.
    ear->UpdateNodeByElapseTime(0, false);
    ear->UpdateNodeByElapseTime(0.5f, false);
    EXPECT_EQ(ear->GetLastPosition(), MVector3(1, 2, 3));
    scene.RemoveAllNodes();
    EXPECT_FALSE(scene.GetAudioListenerNodeByName("Audio_Listener_Node"));
    EXPECT_FALSE(scene.GetAudioSourceNodeByName("b"));
}

TEST_F(AudioNode, ASoundAssetReadFromTheWriterMakesALoopingSourceNode) {
    // Registers the audio kind before the file is read, so that the reader can make the matching
    // asset data.
    RegisterAudioAssetData();
    // The file comes from the Python format writer, so the reader is checked against separately
    // written bytes. The 1 passed here is what reads back as looping.
    const NamedBytes files = RunFormats(R"(
from formats.sound import sound_asset
emit("loop", Asset(AUDIO, body=sound_asset("/sound/tone.wav", 1)).encode())
)");
    const Bytes& file = files.at("loop");
    MAssetDataPtr asset = ReadStreamed<MAssetDataPtr>(file);
    // A cast to a reference throws on the wrong type, so the checks below cannot run on other
    // asset data.
    const auto& audio = dynamic_cast<MAssetAudioData&>(*asset);
    EXPECT_EQ(audio.GetAudioFile(), "/sound/tone.wav");
    EXPECT_EQ(audio.GetPlayMode(), MAssetAudioData::kPlayLooping);
    const MRefCountPtr<MModelNode> node = asset->CreateModelNode("loop");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetNodeType(), SNT_AudioSource);
    node->Play();
    // Uses up the tone's full second. Without looping, the tenth drawn next would be silent.
    Sink(kSampleRate);
    EXPECT_NEAR(LeftPeak(Sink(kTenth)), 0.8, 2.0 / 32768) << "still sounding after its length: it loops";
    node->Stop();
    MemoryStream out;
    // Audio assets can only be read: writing one raises.
    EXPECT_THROW(out << asset, MAssertException);
    // Cuts the file at each length from empty to one byte short. Every cut must throw, so no
    // field, not even the last byte, is optional.
    for (size_t size = 0; size < file.size(); ++size) {
        EXPECT_ANY_THROW(ReadStreamed<MAssetDataPtr>(Bytes(file.begin(), file.begin() + static_cast<long>(size))))
            << size;
    }
}

}  // namespace
}  // namespace Fennibar
