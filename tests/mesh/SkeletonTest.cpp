/*
 * Checks how skeleton files become bones, actions, sockets and poses. Apart from the sample
 * walker, the rigs are encoded by Python scripts that extend kRig; ReadSkeleton makes a template,
 * which is examined, written back, or turned into an instance that a controller poses. The bake
 * rate is a static setting of MSkeletonTmpl, so tests that need baked frames set it before they
 * read. Files that end early or hold numbers that are not finite throw MIOException, files whose
 * parts contradict each other MAssertException.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "base/log/MAssert.h"
#include "base/stream/MIOException.h"
#include "mesh/skeleton/IMBoneAnimCtrl.h"
#include "mesh/skeleton/MSkeleton.h"
#include "mesh/skeleton/MSkeletonTmpl.h"
#include "support/base/DamagedBytes.h"
#include "support/base/MemoryStream.h"
#include "support/mesh/MeshFiles.h"
#include "support/mesh/SkeletonFiles.h"
#include "support/pfs/MountedRoot.h"

using namespace Fennibar;

namespace {

// A chain of three bones with a side bone, two actions and sockets. The run turns the arm a quarter about z over one
// second and lifts the root; quaternion values are those of half angles 0 and pi/4.
const char* const kRig = R"(
import math
h = math.sqrt(0.5)
bones = [Bone(0, "root", children=[1, 3]), Bone(1, "arm", parent=0, children=[2], translation=(0.0, 2.0, 0.0)),
         Bone(2, "hand", parent=1, translation=(1.0, 0.0, 0.0)), Bone(3, "tail", parent=0, translation=(0.0, -1.0, 0.0))]
def still(bone, length):
    return Track(bone.id, length, [Frame(bone.scale, bone.translation), Frame(bone.scale, bone.translation)])
run = Action("run", [Track(0, 1.0, [Frame(), Frame(translation=(0.0, 0.5, 0.0)), Frame()]),
                     Track(1, 1.0, [Frame(translation=(0.0, 2.0, 0.0)),
                                    Frame(translation=(0.0, 2.0, 0.0), rotation=(0.0, 0.0, h, h))]),
                     still(bones[2], 1.0), still(bones[3], 1.0)])
wave = Action("wave", [still(b, 0.5) for b in bones])
rig = Skeleton("hero", bones, [run, wave], [HostSocket("weapon", bone="hand")], [ClientSocket("grip")])
)";

// Runs the script after kRig, so it can use or change rig and bones, and returns what it emitted
// under name. A name that was not emitted makes at() throw.
Bytes Emit(const std::string& script, const char* name = "file") {
    return RunSkeletonFormats(std::string(kRig) + script).at(name);
}

// Sets the shared bake rate for one scope, so that it does not carry over into later tests. The
// destructor sets 0 and not the earlier rate, so guards must not be nested.
struct BakeRate {
    explicit BakeRate(float rate) { MSkeletonTmpl::SetBakeRate(rate); }
    ~BakeRate() { MSkeletonTmpl::SetBakeRate(0); }
};

std::string Text(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

}  // namespace

TEST(Skeleton, AFileReadsIntoBonesActionsAndSockets) {
    const MSkeletonTmplPtr tmpl = ReadSkeleton(Emit(R"(emit("file", rig.encode()))"));
    EXPECT_EQ(tmpl->mName, "hero");
    EXPECT_EQ(tmpl->GetBoneCount(), 4);
    EXPECT_EQ(tmpl->GetBoneTmplByID(2)->mName, "hand");
    EXPECT_EQ(tmpl->GetBoneTmplByID(2)->mParentID, 1);
    EXPECT_EQ(tmpl->mAnimationData.GetAction("run")->mLength, 1.0f);
    EXPECT_EQ(tmpl->mAnimationData.GetMaxAnimTime(), 1.0f);
    SHostSocket host;
    SClientSocket client;
    EXPECT_TRUE(tmpl->GetHostSocket("weapon", host));
    EXPECT_EQ(host.mBoneName, "hand");
    EXPECT_FALSE(tmpl->GetClientSocket("weapon", client));
    EXPECT_TRUE(tmpl->GetClientSocket("grip", client));
}

TEST(Skeleton, ASkeletonWrittenHereReadsBackEqualInPython) {
    // Python writes the file, C++ reads and rewrites it, and Python reads it again. The rigs are
    // compared by their encoded bytes, and on a difference the verdict carries both into the
    // failure message.
    const Bytes ours = WriteSkeleton(ReadSkeleton(Emit(R"(emit("file", rig.encode()))")));
    const NamedBytes verdict = RunSkeletonFormats(std::string(kRig) + R"(
back = read_skeleton(inputs["file"])
emit("verdict", "same" if back.encode() == rig.encode() else f"{back}\n!=\n{rig}")
)",
                                                  {{"file", ours}});
    EXPECT_EQ(Text(verdict.at("verdict")), "same");
}

TEST(Skeleton, ABoneThatAnActionDoesNotMoveIsWrittenHoldingItsRestPose) {
    // The action has a track for bone 1 alone. After writing and reading back there are four
    // tracks, and the tail's lasts the action's 0.5 s and holds the tail's own translation (0, -1,
    // 0).
    const MSkeletonTmplPtr tmpl = ReadSkeleton(Emit(R"(
rig.actions = [Action("wave", [Track(1, 0.5, [Frame(), Frame(translation=(3.0, 0.0, 0.0))])])]
emit("file", rig.encode()))"));
    const MSkeletonTmplPtr back = ReadSkeleton(WriteSkeleton(tmpl));
    const auto* wave = back->mAnimationData.GetAction("wave");
    ASSERT_EQ(wave->mTracks.size(), 4u);
    const auto& tail = *wave->mTracks[3].mAnimData;
    EXPECT_EQ(wave->mTracks[3].mBoneID, 3);
    EXPECT_EQ(tail.mLength, 0.5f);
    for (const float t : {0.0f, 0.2f, 0.5f}) {
        const auto pose = tail.GetTransformByTime(t);
        EXPECT_EQ(pose.mTranslation, MVector3(0, -1, 0));
        EXPECT_EQ(pose.mScale, MVector3(1, 1, 1));
        EXPECT_NEAR(pose.mRotation.w, 1, 1e-6);
    }
}

TEST(Skeleton, ATrackSamplesItsTwoFramesByOneMultiplication) {
    MBoneAnimData track;
    track.mLength = 1;
    for (int i = 0; i <= 10; ++i) {
        MBoneAnimData::TransformData frame;
        frame.mTranslation = MVector3(static_cast<float>(i), 0, 0);
        track.mFrames.push_back(frame);
    }
    MemoryStream out;
    track.Serialize(out);
    MBoneAnimData read;
    MemoryStream in(out.Bytes());
    read.Serialize(in);
    EXPECT_FLOAT_EQ(read.GetFrameInterval(), 0.1f);
    EXPECT_FLOAT_EQ(read.GetFrameRate(), 10);
    struct Case {
        float time;
        int previous;
        float weight;
    };
    // 0.25 s at 10 frames per second is 2.5, so frame 2 is blended with frame 3 at weight 0.5. A
    // time past the end is held just short of it, at frames 9 and 10 with weight 0.99, which keeps
    // next inside the list; a time below 0 counts as 0.
    for (const Case c : {Case{0.25f, 2, 0.5f}, Case{5, 9, 0.99f}, Case{-1, 0, 0}, Case{0, 0, 0}}) {
        const MBoneAnimData::TransformData* previous = nullptr;
        const MBoneAnimData::TransformData* next = nullptr;
        float weight = -1;
        read.GetTransformDataByTime(c.time, previous, next, weight);
        EXPECT_EQ(previous - read.mFrames.data(), c.previous) << c.time;
        EXPECT_EQ(next - read.mFrames.data(), c.previous + 1) << c.time;
        EXPECT_NEAR(weight, c.weight, 1e-4) << c.time;
    }
    // A single frame has no partner to blend with and is returned as it is; with no frames at all,
    // sampling asserts.
    read.mFrames.resize(1);
    EXPECT_EQ(read.GetTransformByTime(0.7f).mTranslation, MVector3(0, 0, 0));
    read.mFrames.clear();
    EXPECT_THROW(read.GetTransformByTime(0), MAssertException);
}

TEST(Skeleton, ABakedRunPoseAtFrameKEqualsTheSampledPoseAtKThirtieths) {
    const BakeRate rate(30);
    const MSkeletonTmplPtr tmpl = ReadSkeleton(Emit(R"(emit("file", rig.encode()))"));
    const auto* baked = tmpl->GetBakedFrames("run");
    ASSERT_NE(baked, nullptr);
    // One second at 30 frames per second gives frames 0 to 29, without the pose at 1 s itself. The
    // action wave is not baked, which shows as a null pointer and not as an empty list.
    ASSERT_EQ(baked->size(), 30u);
    EXPECT_EQ(tmpl->GetBakedFrames("wave"), nullptr);

    const MSkeletonPtr skeleton = MSkeletonTmpl::SCreateSkeletonInstance(tmpl);
    MSkeletonBaseAnimCtrl ctrl;
    ctrl.AttachSkeleton(skeleton.Get());
    ASSERT_TRUE(ctrl.SelectAction("run"));
    for (int k = 0; k < 30; ++k) {
        ctrl.SeekToTime(static_cast<float>(k) / 30);
        for (const auto& [id, bone] : skeleton->GetBones()) {
            EXPECT_EQ(baked->at(k).at(id), bone->GetWorldMatrix()) << "frame " << k << " bone " << id;
        }
    }
    // At half time the root stands on its middle frame (lifted 0.5) and the arm has turned an eighth about z, so the
    // hand one unit out along the arm's x sits at (cos 45, 2.5 +- sin 45).
    ctrl.SeekToTime(0.5f);
    const MMatrix& hand = skeleton->GetBoneByID(2)->GetWorldMatrix();
    EXPECT_NEAR(hand.m[3][0], std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(std::fabs(hand.m[3][1] - 2.5f), std::sqrt(0.5f), 1e-5);
}

TEST(Skeleton, BakingCountsFramesByTheRateAndMatchesNamesExactly) {
    const BakeRate rate(30);
    // Frames are counted while k / 30 lies below the action's length: 1 s gives 30, 0.05 s gives
    // the two at 0 and 0.033 s, and 0 s gives an empty list. The names run_fast and my_run are
    // baked although run is just a part of them; Stand is not, because case counts.
    const MSkeletonTmplPtr tmpl = ReadSkeleton(Emit(R"(
rig.actions = [Action(n, [still(b, l) for b in bones]) for n, l in (("run_fast", 1.0), ("Stand", 1.0), ("my_run", 0.05), ("stand", 0.0))]
emit("file", rig.encode()))"));
    EXPECT_EQ(tmpl->GetBakedFrames("run_fast")->size(), 30u);
    EXPECT_EQ(tmpl->GetBakedFrames("Stand"), nullptr);
    EXPECT_EQ(tmpl->GetBakedFrames("my_run")->size(), 2u);
    EXPECT_EQ(tmpl->GetBakedFrames("stand")->size(), 0u);
}

TEST(Skeleton, EveryCutOfAFileFailsCleanly) {
    const Bytes file = Emit(R"(emit("file", rig.encode()))");
    const BakeRate rate(30);
    for (size_t size = 0; size < file.size(); ++size) {
        const Bytes cut(file.begin(), file.begin() + static_cast<long>(size));
        EXPECT_THROW(ReadSkeleton(cut), MIOException) << size;
    }
}

TEST(Skeleton, EveryDamagedByteReadsOrFailsCleanly) {
    const Bytes file = Emit(R"(emit("file", rig.encode()))");
    // With baking on, a damaged file that still reads as a skeleton can go through the baking too,
    // so odd lengths and links are tried beyond the parser.
    const BakeRate rate(30);
    TryEveryDamagedByte(file, {0x00, 0x7f, 0xff}, [](const Bytes& damaged) { ReadSkeleton(damaged); });
}

TEST(Skeleton, FilesThatDoNotFitTogetherAreRefused) {
    const BakeRate rate(30);
    // Each variant copies the bones and their child lists, so a change does not reach rig or the
    // next variant. Giving the hand child 0 closes the ring 0, 1, 2, 0; giving the tail child 2
    // leaves the hand with two parents; no bone has the id 9. The links of the 300 chained bones
    // agree, so that rig is refused for its size.
    const NamedBytes files = RunSkeletonFormats(std::string(kRig) + R"(
def variant(change):
    bones = [Bone(b.id, b.name, b.parent, list(b.children), b.translation) for b in rig.bones]
    change(bones)
    return Skeleton("hero", bones, rig.actions).encode()
emit("loop", variant(lambda b: b[2].children.append(0)))
emit("self", variant(lambda b: b[3].children.append(3)))
emit("shared", variant(lambda b: b[3].children.append(2)))
emit("ghost child", variant(lambda b: b[2].children.append(9)))
emit("ghost parent", variant(lambda b: setattr(b[3], "parent", 9)))
emit("track without bone", Skeleton("hero", rig.bones, [Action("run", [Track(7, 1.0, [Frame()])])]).encode())
deep = [Bone(i, str(i), i - 1, [i + 1] if i < 299 else []) for i in range(300)]
emit("deep", Skeleton("deep", deep).encode())
old = bytearray(rig.encode())
old[15:19] = i32(18)
emit("version", bytes(old))
)");
    for (const auto& [name, file] : files) EXPECT_THROW(ReadSkeleton(file), MAssertException) << name;
    // The loop above has already shown that this file throws, so just the message is compared
    // here: the 18 patched into bytes 15 to 18 appears as the second part of the version.
    try {
        ReadSkeleton(files.at("version"));
    } catch (const MAssertException& e) {
        EXPECT_STREQ(e.GetMessage(), "版本(1.18)不匹配");
    }
}

TEST(Skeleton, ABoneControllerStopsAfterItsLastRepeatKeepingTheLastPose) {
    const MSkeletonTmplPtr tmpl = ReadSkeleton(Emit(R"(
rig.actions = [Action("walk", [Track(b.id, 2.0, [Frame(translation=(0.0, 0.0, 0.0)), Frame(translation=(2.0, 0.0, 0.0))])
                               for b in bones])]
emit("file", rig.encode()))"));
    const MSkeletonPtr skeleton = MSkeletonTmpl::SCreateSkeletonInstance(tmpl);
    MSkeletonBaseAnimCtrl ctrl;
    EXPECT_FALSE(ctrl.SelectAction("walk"));
    ctrl.AttachSkeleton(skeleton.Get());
    EXPECT_FALSE(ctrl.SelectAction("fly"));
    EXPECT_EQ(ctrl.GetCurActionTime(), 0);
    ASSERT_TRUE(ctrl.SelectAction("walk"));
    ctrl.Play();
    const MBone& root = *skeleton->GetBoneByID(0);
    const int cursor = skeleton->GetUpdateCursor();
    for (int i = 0; i < 3; ++i) ctrl.AdvanceTime(0.5f);
    EXPECT_FLOAT_EQ(root.GetLocalTrans().x, 1.5f);
    EXPECT_EQ(skeleton->GetUpdateCursor(), cursor + 3);
    // The fourth step brings the clock to 2 s, the end of the single repeat. The controller stops
    // without sampling, so x stays at 1.5 instead of reaching 2 and the cursor does not move.
    // Stopping also clears the action name, so the action has to be chosen again before the next
    // Play.
    ctrl.AdvanceTime(0.5f);
    EXPECT_EQ(ctrl.GetState(), IMAnimationController::kStopped);
    EXPECT_EQ(ctrl.GetCurActionName(), "");
    EXPECT_FLOAT_EQ(root.GetLocalTrans().x, 1.5f);
    EXPECT_EQ(skeleton->GetUpdateCursor(), cursor + 3);

    // The play speed scales the clock once.
    ASSERT_TRUE(ctrl.SelectAction("walk"));
    // Three repeats let the clock wrap when it passes 2 s further down; on its last repeat the
    // controller would stop instead.
    ctrl.SetRepeatTime(3);
    ctrl.SetPlaySpeed(2);
    ctrl.Play();
    ctrl.AdvanceTime(0.25f);
    EXPECT_FLOAT_EQ(ctrl.GetCurrentTime(), 0.5f);
    EXPECT_FLOAT_EQ(root.GetLocalTrans().x, 0.5f);
    // Past the cycle's end the clock wraps before it samples.
    ctrl.AdvanceTime(0.875f);
    // 0.875 s at speed 2 adds 1.75 s to the 0.5 s already reached; 2.25 s less one cycle of 2 s
    // leaves 0.25 s.
    EXPECT_FLOAT_EQ(ctrl.GetCurrentTime(), 0.25f);
    EXPECT_FLOAT_EQ(root.GetLocalTrans().x, 0.25f);
}

TEST(Skeleton, InstancesFindBonesAndChildrenFollowTheirParents) {
    const MSkeletonTmplPtr tmpl = ReadSkeleton(Emit(R"(
rig.bones[3].name = "arm"
emit("file", rig.encode()))"));
    const MSkeletonPtr skeleton = MSkeletonTmpl::SCreateSkeletonInstance(tmpl);
    // Bones 1 and 3 now both bear the name arm, and the lookup settles on 1. An id without a bone
    // gives an empty pointer.
    EXPECT_EQ(skeleton->GetBoneByName("arm")->GetID(), 1);
    EXPECT_FALSE(skeleton->GetBoneByID(9));
    ASSERT_EQ(skeleton->GetRootBones().size(), 1u);
    // Places add up along the chain: the arm's (0, 2, 0) and the hand's (1, 0, 0) give (1, 2, 0).
    // The box spans the places of the bones, from the tail at y = -1 up to the hand.
    const MMatrix& hand = skeleton->GetBoneByID(2)->GetWorldMatrix();
    EXPECT_EQ(MVector3(hand.m[3][0], hand.m[3][1], hand.m[3][2]), MVector3(1, 2, 0));
    EXPECT_EQ(skeleton->GetBoundingBox().mMin, MVector3(0, -1, 0));
    EXPECT_EQ(skeleton->GetBoundingBox().mMax, MVector3(1, 2, 0));
    MVector<MSkeleton::ActionDescription> actions;
    skeleton->GetActionList(actions);
    EXPECT_EQ(actions.size(), 2u);
}

TEST(Skeleton, TheSampleWalkerStandsAndRuns) {
    const NamedBytes files = WalkerFiles();
    const BakeRate rate(30);
    const MSkeletonTmplPtr tmpl = ReadSkeleton(files.at("walker"));
    EXPECT_GE(tmpl->GetBoneCount(), 12);
    ASSERT_NE(tmpl->mAnimationData.GetAction("stand"), nullptr);
    // 0.8 s as a float lies a hair above 0.8, so frame 24 (at 0.8 s) is still inside the loop.
    ASSERT_EQ(tmpl->GetBakedFrames("run")->size(), 25u);
    const MBaseMeshPtr mesh = ReadMesh(files.at("mdl"));
    ASSERT_EQ(mesh->GetType(), IMBaseMesh::kSkinnedMesh);
    for (const int bone : mesh->GetSubMeshWorldMatrixPalette(0)) EXPECT_NE(tmpl->GetBoneTmplByID(bone), nullptr);

    // Over one run cycle each foot passes from in front of the body to behind it.
    const MSkeletonPtr skeleton = MSkeletonTmpl::SCreateSkeletonInstance(tmpl);
    const MBonePtr foot = skeleton->GetBoneByName("l_foot");
    MSkeletonBaseAnimCtrl ctrl;
    ctrl.AttachSkeleton(skeleton.Get());
    ASSERT_TRUE(ctrl.SelectAction("run"));
    float front = -1e9f, back = 1e9f;
    for (int k = 0; k < 24; ++k) {
        ctrl.SeekToTime(static_cast<float>(k) / 30);
        front = std::max(front, foot->GetWorldMatrix().m[3][2]);
        back = std::min(back, foot->GetWorldMatrix().m[3][2]);
    }
    EXPECT_GT(front, 0.1f);
    EXPECT_LT(back, -0.1f);
}

// Loading threads read and bake skeletons while the main thread samples a track of its own.
TEST(Threads, SkeletonsBakeOnSeveralThreadsAtOnce) {
    const MountedRoot root;
    const Bytes file = Emit(R"(emit("file", rig.encode()))");
    root.Write("/model/hero.skel", std::string(file.begin(), file.end()));
    // The loading threads share this rate, so it is set before the first one starts, and the join
    // below makes it outlive them.
    const BakeRate rate(30);
    const MSkeletonTmplPtr mine = ReadSkeleton(file);
    std::vector<MSkeletonTmplPtr> loaded(4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < loaded.size(); ++t) {
        // The loop changes t while the threads run, so it is captured by value; each thread then
        // writes to its own slot of loaded.
        threads.emplace_back([&, t] { loaded[t] = ReadSkeleton(file); });
    }
    for (int i = 0; i < 100; ++i)
        mine->mAnimationData.GetAction("run")->mTracks[0].mAnimData->GetTransformByTime(0.01f * i);
    for (std::thread& thread : threads) thread.join();
    MSkeletonTmplPtr cached;
    ASSERT_TRUE(MSkeletonTmplResManager::GetInstance()->CreateOrRetrieve("/model/hero.skel", cached));
    for (const MSkeletonTmplPtr& tmpl : loaded) {
        ASSERT_TRUE(tmpl);
        EXPECT_EQ(tmpl->GetBakedFrames("run")->size(), 30u);
        EXPECT_EQ(tmpl->GetBakedFrames("run")->at(17), mine->GetBakedFrames("run")->at(17));
    }
    EXPECT_EQ(cached->GetBakedFrames("run")->size(), 30u);
}

TEST(Skeleton, NumbersThatAreNotFiniteFailTheFile) {
    // Each would carry into every bone's place and the skeleton's box; the frames are read as one block.
    const NamedBytes files = RunSkeletonFormats(std::string(kRig) + R"(
import copy
nan, inf = float("nan"), float("inf")
def changed(edit):
    other = copy.deepcopy(rig)
    edit(other)
    return other.encode()
emit("place", changed(lambda r: setattr(r.bones[0], "translation", (nan, 0.0, 0.0))))
emit("reference", changed(lambda r: setattr(r.bones[2], "reference", (inf,) + r.bones[2].reference[1:])))
emit("length", changed(lambda r: setattr(r.actions[0].tracks[0], "length", -inf)))
emit("frame", changed(lambda r: setattr(r.actions[0].tracks[1].frames[1], "translation", (0.0, nan, 0.0))))
emit("turn", changed(lambda r: setattr(r.actions[1].tracks[3].frames[0], "rotation", (0.0, 0.0, 0.0, inf))))
emit("finite", changed(lambda r: setattr(r.bones[0], "translation", (3.0e38, 0.0, -3.0e38))))
)");
    for (const char* name : {"place", "reference", "length", "frame", "turn"}) {
        try {
            ReadSkeleton(files.at(name));
            // Without this line a file that loads would go unnoticed, since the message is checked
            // in the catch block.
            ADD_FAILURE() << name << " was read";
        } catch (const MIOException& failure) {
            EXPECT_STREQ(failure.what(), "a number is not finite") << name;
        }
    }
    // 3.0e38 lies below the largest float, about 3.4e38, so it still loads: the check asks whether
    // a number is finite, not whether it is sensible.
    EXPECT_NO_THROW(ReadSkeleton(files.at("finite")));
}
