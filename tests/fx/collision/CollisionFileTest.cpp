/*
 * Reads collision files into wrappers, writes them back, and uses what they hold for walking and
 * for hit boxes. A script builds the files, Read and Write stream them, and Refusal captures the
 * message of a failed read. Reading a character's file needs its wrapper registered, which the
 * fixture does before each test and undoes after it. The walking test goes through the shared
 * collision scene and restores it at the end. The last two tests work on hit boxes directly,
 * without files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/log/MAssert.h"
#include "base/stream/MIOException.h"
#include "collision/scene/IMCollisionScene.h"
#include "collision/shapes/MConvexShape.h"
#include "fx/collision/MCollisionSpriteWrapper.h"
#include "fx/sprite/MSpriteNode.h"
#include "mesh/skeleton/MSkeleton.h"
#include "support/base/AssertionOf.h"
#include "support/base/MemoryStream.h"
#include "support/mesh/SkeletonFiles.h"
#include "support/scene/FormatFiles.h"

namespace Fennibar {
namespace {

CollisionWrapperPtr Read(const Bytes& bytes) {
    MemoryStream in(bytes);
    CollisionWrapperPtr wrapper;
    in << wrapper;
    return wrapper;
}

// Takes the pointer by value, so the tests can pass the const pointers they hold.
Bytes Write(CollisionWrapperPtr wrapper) {
    return WriteStreamed(wrapper);
}

// Gives the assertion's message when the bytes are refused; the word read as a result means that
// they were accepted.
std::string Refusal(const Bytes& bytes) {
    return AssertionOf([&] { Read(bytes); }, "read");
}

// A character 1.8 tall with a box for its run and two bone pairs, and a level piece of one box.
const char* const kFiles = R"(
from formats.collision import *
sprite = role((0.0, 0.0, 0.0), (0.6, 1.8, 0.6), (0.0, 0.0, -1.0)) + hit_boxes(
    [("run", (-1.0, 0.0, -1.0), (1.0, 2.0, 1.0)), ("stand", (-0.5, 0.0, -0.5), (0.5, 2.0, 0.5))],
    [("root", "arm", 0.25), ("arm", "hand", 0.5)])
emit("sprite", collision_file(SPRITE_ROLE, sprite))
emit("level", collision_file(STATIC_OBJECT, box((4.0, 1.0, 2.0))))
emit("moving", collision_file(ANIMATED_OBJECT, sphere(3.0)))
emit("old", collision_file(SPRITE_ROLE, sprite, version=(1, 18)))
emit("unknown", collision_file(4, sprite))
emit("twice", collision_file(SPRITE_ROLE, role((0.0, 0.0, 0.0), (0.6, 1.8, 0.6), (0.0, 0.0, -1.0)) +
     hit_boxes([("run", (0.0, 0.0, 0.0), (1.0, 1.0, 1.0)), ("run", (0.0, 0.0, 0.0), (2.0, 2.0, 2.0))])))
emit("too wide", collision_file(SPRITE_ROLE, role((0.0, 0.0, 0.0), (0.6, 1.8, 0.6), (0.0, 0.0, -1.0)) +
     hit_boxes([("run", (-3.0e38, 0.0, 0.0), (3.0e38, 1.0, 1.0))])))
emit("too far", collision_file(SPRITE_ROLE, role((0.0, 0.0, 0.0), (0.6, 1.8, 0.6), (0.0, 0.0, -1.0)) +
     hit_boxes([("run", (0.0, 3.0e38, 0.0), (1.0, 3.0e38, 1.0))])))
)";

class CollisionFile : public testing::Test {
protected:
    CollisionFile() { RegisterSpriteCollisionWrapper(); }
    // The registration is shared by the process, so it is taken back after each test.
    ~CollisionFile() override { UnregisterSpriteCollisionWrapper(); }

    NamedBytes mFiles = RunFormats(kFiles);
};

TEST_F(CollisionFile, ACharactersFileGivesItsRoleAndHitBoxesAndIsWrittenBackByteForByte) {
    const CollisionWrapperPtr wrapper = Read(mFiles.at("sprite"));
    // The type is asserted before the cast, because static_cast does not check it.
    ASSERT_EQ(wrapper->GetType(), IMCollisionWrapper::kSpriteRole);
    const auto& sprite = static_cast<const MCollisionSpriteWrapper&>(*wrapper);
    EXPECT_EQ(sprite.GetRole()->GetSize(), MVector3(0.6f, 1.8f, 0.6f));
    EXPECT_EQ(sprite.GetRole()->GetFaceDirection(), MVector3(0, 0, -1));
    const ShapePtr run = sprite.GetHitBoxes()->GetAnimBox("run");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->GetAABB().mMin, MVector3(-1, 0, -1));
    EXPECT_EQ(run->GetAABB().mMax, MVector3(1, 2, 1));
    EXPECT_FALSE(sprite.GetHitBoxes()->GetAnimBox("walk"));
    const auto& pairs = sprite.GetHitBoxes()->GetHitBoxes();
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[1].mFirstBone, "arm");
    EXPECT_EQ(pairs[1].mSecondBone, "hand");
    EXPECT_EQ(pairs[1].mThickness, 0.5f);
    // Writing must give back the exact bytes, so the order of boxes and bone pairs has to survive
    // reading.
    EXPECT_EQ(Write(wrapper), mFiles.at("sprite"));

    MMatrix place;
    MatrixTranslation(place, 5, 6, 7);
    wrapper->SetTransform(place);
    EXPECT_EQ(sprite.GetRole()->GetPosition(), MVector3(5, 6, 7)) << "placed by the matrix's translation";
}

TEST_F(CollisionFile, ObjectFilesHoldTheirShape) {
    const CollisionWrapperPtr level = Read(mFiles.at("level"));
    ASSERT_EQ(level->GetType(), IMCollisionWrapper::kStaticObject);
    const auto* box = static_cast<const MCollisionObjWrapper&>(*level).GetObject()->GetCollisionShape();
    ASSERT_EQ(box->GetConvexType(), IMShape::BOX);
    EXPECT_EQ(static_cast<const MBoxShape*>(box)->GetSize(), MVector3(4, 1, 2));
    EXPECT_EQ(Write(level), mFiles.at("level"));
    EXPECT_EQ(Read(mFiles.at("moving"))->GetType(), IMCollisionWrapper::kAnimatedObject);
}

TEST_F(CollisionFile, DamagedFilesAreRefused) {
    EXPECT_EQ(Refusal(mFiles.at("old")), "版本(1.18)不匹配");
    EXPECT_EQ(Refusal(mFiles.at("unknown")), "无法创建碰撞数据");
    // With the character's wrapper taken out, a good file fails with the same message as the
    // unknown type above. It is registered again below, since the later cases read this file too.
    UnregisterSpriteCollisionWrapper();
    EXPECT_EQ(Refusal(mFiles.at("sprite")), "无法创建碰撞数据") << "before the characters enter their wrapper";
    RegisterSpriteCollisionWrapper();
    Bytes badSignature = mFiles.at("sprite");
    badSignature[4] = 'X';
    EXPECT_NE(Refusal(badSignature), "read");
    const Bytes& whole = mFiles.at("sprite");
    // Tries each length from 0 up to one byte short of the whole, so a file may break off at no
    // point without an exception.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        EXPECT_THROW(Read(Bytes(whole.begin(), whole.begin() + long(cut))), MIOException) << "cut at " << cut;
    }
    EXPECT_THROW(Write(CollisionWrapperPtr()), MAssertException);
    // A float ends at about 3.4e38. The first box runs from -3.0e38 to 3.0e38, so its size would
    // be 6.0e38. The second has no height, but the sum of its y bounds, needed for the centre, is
    // 6.0e38 as well.
    for (const char* name : {"too wide", "too far"})
        EXPECT_THROW(Read(mFiles.at(name)), MIOException) << "a box whose size or centre a float cannot hold";
}

TEST_F(CollisionFile, AFileThatCannotBeHadIsRefused) {
    // A missing file ends in an assertion, unlike a shortened one, which ends in an I/O exception.
    EXPECT_THROW(IMCollisionWrapper::CreateCollisionWrapper("/nowhere/hero.col"), MAssertException);
}

TEST_F(CollisionFile, OfTwoBoxesForOneAnimationTheFirstStays) {
    const CollisionWrapperPtr wrapper = Read(mFiles.at("twice"));
    const auto& sprite = static_cast<const MCollisionSpriteWrapper&>(*wrapper);
    // The file holds two boxes named run, with upper corners at 1 and at 2; the later one must not
    // replace the earlier.
    EXPECT_EQ(sprite.GetHitBoxes()->GetAnimBox("run")->GetAABB().mMax, MVector3(1, 1, 1));
}

// A fixed frame time for the roles, so that the distances walked do not depend on how fast the
// test runs.
float ThirtiethOfASecond() {
    return 1.0f / 30;
}

TEST_F(CollisionFile, ARoleWalksOnALevelReadFromItsFile) {
    // A floor 40 wide with a step 0.3 high from x = 2 to 8 and one 1.0 high from x = -8 to -2, each with its top and
    // its two side faces, counter-clockwise seen from where they face.
    const NamedBytes level = RunFormats(R"(
import math
from formats.collision import *
def quad(a, b, c, d):
    return [[a, b, c], [a, c, d]]
def step(x0, x1, h):
    return (quad((x0, h, -10), (x0, h, 10), (x1, h, 10), (x1, h, -10)) +
            quad((x0, 0, -10), (x0, 0, 10), (x0, h, 10), (x0, h, -10)) +
            quad((x1, 0, 10), (x1, 0, -10), (x1, h, -10), (x1, h, 10)))
floor = quad((-20, 0, -20), (-20, 0, 20), (20, 0, 20), (20, 0, -20))
wall = quad((20, 0, 15), (-20, 0, 15), (-20, 3, 15), (20, 3, 15))  # across z = 15, facing -z
rise = 4 * math.tan(math.radians(60))  # a ramp at 60 degrees from z = -12 up towards -z
ramp = quad((-20, 0, -12), (-10, 0, -12), (-10, rise, -16), (-20, rise, -16))
emit("level.col", collision_file(STATIC_OBJECT, soup(floor + step(2, 8, 0.3) + step(-8, -2, 1.0) + wall + ramp)))
)");
    const CollisionWrapperPtr wrapper = Read(level.at("level.col"));
    const ObjectPtr& object = static_cast<const MCollisionObjWrapper&>(*wrapper).GetObject();
    // The scene is shared by the process, so the level, the gravity and the clock set here are
    // undone at the end of the test.
    IMCollisionScene& scene = IMCollisionScene::GetInstance();
    scene.AddStaticObject("level", object);
    scene.SetGravity(-9.8f);
    SetRoleFrameClock(ThirtiethOfASecond);
    // Drops a new role from 2 above the starting point and gives it 30 frames, 1 s, to land. It
    // then walks for 60 frames, 2 s at speed 3, which is at most about 6 units. Each starting
    // point must therefore lie over bare floor at height 0.
    const auto walk = [](const MVector3& direction, const MVector3& from = {0, 0, 0}) {
        RolePtr role = IMCollisionRoleFactory::GetInstance().CreateRole({0, 0, 0}, {0.6f, 1.8f, 0.6f}, {0, 0, -1});
        role->Displace(from + MVector3(0, 2, 0), true);
        for (int i = 0; i < 30; ++i) role->Update();
        EXPECT_NEAR(role->GetPosition().y, 0, 0.01f) << "dropped, it lands on the floor";
        for (int i = 0; i < 60; ++i) {
            role->Move(direction, 3);
            role->Update();
        }
        return role->GetPosition();
    };
    // 6 units from x = 0 end on the low step, which runs from 2 to 8, so the role is still on top
    // of it when it is measured.
    const MVector3 climbed = walk({1, 0, 0});
    EXPECT_GT(climbed.x, 4);
    EXPECT_NEAR(climbed.y, 0.3f, 0.02f) << "on the low step";
    // The high step's face stands at x = -2. Unhindered, the role would get to about -6.
    const MVector3 stopped = walk({-1, 0, 0});
    EXPECT_GT(stopped.x, -2) << "stopped by the high step";
    EXPECT_NEAR(stopped.y, 0, 0.02f);
    // Heads diagonally into the wall at z = 15. The role is 0.6 deep, so its centre has to stay
    // 0.3 short of the wall, while the x part of its motion carries on from -16.
    const MVector3 slid = walk({1, 0, 1}, {-16, 0, 12});
    EXPECT_LT(slid.z, 15 - 0.3f) << "held by the wall";
    EXPECT_GT(slid.z, 14) << "against it";
    EXPECT_GT(slid.x, -13) << "and sliding along it";

    RolePtr slipping = IMCollisionRoleFactory::GetInstance().CreateRole({0, 0, 0}, {0.6f, 1.8f, 0.6f}, {0, 0, -1});
    // The ramp starts at z = -12, so at z = -14 it has risen 2 * tan(60°), about 3.46. The role is
    // let go half a unit above that.
    const float onRamp = 2 * std::tan(60 * 3.14159265f / 180);
    slipping->Displace({-15, onRamp + 0.5f, -14}, true);
    // A few frames pass before the first height is taken. The 2 s that follow must lower the role
    // by more than 1 and bring it from z = -14 towards the foot of the ramp.
    for (int i = 0; i < 3; ++i) slipping->Update();
    const float first = slipping->GetPosition().y;
    for (int i = 0; i < 60; ++i) slipping->Update();
    EXPECT_LT(slipping->GetPosition().y, first - 1) << "slips down the steep ramp";
    EXPECT_GT(slipping->GetPosition().z, -13.5f);
    SetRoleFrameClock(nullptr);
    scene.SetGravity(0);
    scene.RemoveStaticObjectByName("level");
}

TEST(SpriteHitBox, EditingKeepsTheOrderAndIgnoresIndicesOutOfRange) {
    MSpriteHitBox boxes;
    boxes.AddHitBox("a", "b", 1);
    boxes.AddHitBox("c", "d", 1);
    // Inserting at 0 puts the new pair in front, giving e, a, c. Indices 3 and -1 lie outside 0 to
    // 2 and change nothing; removing index 1 then takes out a and leaves e, c.
    boxes.InsertHitBox(0, "e", "f", 1);
    boxes.RemoveHitBox(3);
    boxes.RemoveHitBox(-1);
    ASSERT_EQ(boxes.GetHitBoxes().size(), 3u);
    EXPECT_EQ(boxes.GetHitBoxes()[0].mFirstBone, "e");
    boxes.RemoveHitBox(1);
    EXPECT_EQ(boxes.GetHitBoxes()[1].mFirstBone, "c");
}

TEST(SpriteHitBox, BonePairBoxesSpanTheirBonesAndKeepTheirFirstLength) {
    // A root with an arm bone 2 above it and a hand 1 beside that.
    const char* const rig = R"(
bones = [Bone(0, "root", children=[1]), Bone(1, "arm", parent=0, children=[2], translation=(0.0, 2.0, 0.0)),
         Bone(2, "hand", parent=1, translation=(1.0, 0.0, 0.0))]
emit("file", Skeleton("hero", bones).encode()))";
    const MSkeletonPtr skeleton =
        MSkeletonTmpl::SCreateSkeletonInstance(ReadSkeleton(RunSkeletonFormats(rig).at("file")));
    const auto node = MakeRefCounted<MSpriteNode>("hero", skeleton);
    MSpriteHitBox boxes;
    boxes.AddHitBox("root", "arm", 0.3f);  // the arm bone sits 2 above the root
    boxes.AddHitBox("root", "nobody", 0.3f);
    boxes.AddHitBox("arm", "hand", 0);
    // The boxes find their bones through this node, so it is set before the first update.
    boxes.SetSpriteNode(node.Get());
    boxes.UpdateHitBoxes();
    const auto& pairs = boxes.GetHitBoxes();
    EXPECT_FALSE(pairs[1].mBox) << "a missing bone";
    EXPECT_FALSE(pairs[2].mBox) << "no thickness";
    ASSERT_TRUE(pairs[0].mBox);
    const auto& box = static_cast<const MBoxShape&>(*pairs[0].mBox);
    EXPECT_EQ(box.GetSize(), MVector3(0.3f, 2, 0.3f));
    MMatrix want;
    // The arm is 2 straight above the root, so the box is 2 long in y, is not turned, and has its
    // centre at (0 + 2) / 2 = 1.
    MatrixTranslation(want, 0, 1, 0);
    EXPECT_EQ(box.GetTransform(), want) << "rows x, y, z and the midpoint";

    MBonePtr arm = skeleton->GetBoneByName("arm");
    arm->SetLocalTrans({0, 4, 0});
    // The bone's local matrix is rebuilt first and its final matrix after it; the hit boxes read
    // the outcome.
    arm->UpdateLocalTransformMatrix();
    arm->UpdateMatrix();
    boxes.UpdateHitBoxes();
    // The arm is now 4 above the root, which moves the midpoint to 2 while the length stays 2. The
    // reference was taken after the first update, so the second one is seen to move that same
    // shape.
    EXPECT_EQ(box.GetSize(), MVector3(0.3f, 2, 0.3f)) << "the first length stays";
    EXPECT_EQ(box.GetTransform().m[3][1], 2) << "the midpoint follows";
}

}  // namespace
}  // namespace Fennibar
