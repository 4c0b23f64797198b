/*
 * Checks two ways of bending a skeleton in code: turning the upper spine from one direction to
 * another, and solving a two-bone chain so that its end reaches a target. Rig builds a small
 * skeleton from a list of bones, the modifier changes its pose, and At reads the resulting world
 * positions back. The bones start unrotated and at unit scale, so the expected positions can be
 * worked out by adding offsets.
 */
#include "framework/sprite/GAimBoneMod.h"

#include <gtest/gtest.h>

#include <cmath>

#include "mesh/skeleton/MSkeletonTmpl.h"

namespace Fennibar {
namespace {

// One bone for Rig: a negative parent marks a root, otherwise parent is the id of another bone in
// the list, and local is the offset from that parent.
struct BoneSpec {
    int id;
    int parent;
    const char* name;
    MVector3 local;
};

/// A skeleton whose bones stand at their local offsets, unrotated, of scale 1.
MSafeRefCountPtr<MSkeleton> Rig(std::initializer_list<BoneSpec> bones) {
    MSkeletonTmpl tmpl;
    for (const BoneSpec& spec : bones) {
        MBoneTmpl& bone = tmpl.mBoneTmpls[spec.id];
        bone.mID = spec.id;
        bone.mParentID = spec.parent;
        bone.mName = spec.name;
        bone.mTranslation = spec.local;
        bone.mScale = {1, 1, 1};
        if (spec.parent < 0) {
            tmpl.mRootBoneIDs.push_back(spec.id);
        } else {
            // The hierarchy is stored from both ends, so the parent's child list has to agree with
            // the mParentID set above.
            tmpl.mBoneTmpls[spec.parent].mChildren.push_back(spec.id);
        }
    }
    MSafeRefCountPtr<MSkeleton> skeleton = tmpl.CreateSkeletonInstance();
    // World matrices are derived from the local offsets, and At reads only world matrices, so they
    // are worked out once before the skeleton is handed on.
    skeleton->UpdateBoneMatrix();
    return skeleton;
}

MVector3 At(const MSafeRefCountPtr<MSkeleton>& skeleton, const char* name) {
    const MMatrix& world = skeleton->GetBoneByName(name)->GetWorldMatrix();
    // The matrices keep their translation in the fourth row.
    return {world.m[3][0], world.m[3][1], world.m[3][2]};
}

void ExpectNear(const MVector3& actual, const MVector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// At rest the spine stands at height 1 and the upper spine at 2, with the head one unit in front
// of it at (0, 2, 1). That forward offset is what makes a turn of the upper spine visible in the
// head's position.
MSafeRefCountPtr<MSkeleton> UpperBody() {
    return Rig({{0, -1, "Bip01", {0, 0, 0}},
                {1, 0, "Bip01 Spine", {0, 1, 0}},
                {2, 1, "Bip01 Spine1", {0, 1, 0}},
                {3, 2, "Bip01 Head", {0, 0, 1}}});
}

TEST(AimBoneMod, TurnsTheUpperSpineAndItsChildrenAboutTheSpine) {
    const auto skeleton = UpperBody();
    GAimBoneMod aim;
    aim.fromDir = {0, 0, 1};
    aim.toDir = {1, 0, 0};
    // The cursor is compared rather than set: one call of ModBones has to advance it by exactly
    // one.
    const int cursor = skeleton->GetUpdateCursor();
    aim.ModBones(skeleton);
    // A quarter turn about Y through (0, 1, 0) carries +z onto +x: the head at (0, 2, 1) goes to (1, 2, 0).
    ExpectNear(At(skeleton, "Bip01 Spine1"), {0, 2, 0}, "on the axis");
    ExpectNear(At(skeleton, "Bip01 Head"), {1, 2, 0}, "head");
    ExpectNear(At(skeleton, "Bip01 Spine"), {0, 1, 0}, "the spine itself stays");
    EXPECT_EQ(skeleton->GetUpdateCursor(), cursor + 1) << "skins rebuild their palettes";
}

TEST(AimBoneMod, EqualDirectionsLeaveThePose) {
    const auto skeleton = UpperBody();
    GAimBoneMod aim;
    aim.fromDir = aim.toDir = {0.3f, 0.2f, -1};
    aim.ModBones(skeleton);
    ExpectNear(At(skeleton, "Bip01 Head"), {0, 2, 1}, "head");
}

TEST(AimBoneMod, AZeroPivotBecomesTheUpperSpineAndIsKept) {
    const auto skeleton = UpperBody();
    GAimBoneMod aim;
    aim.usePivot = true;
    aim.fromDir = {0, 0, 1};
    aim.toDir = {0, 1, 0};  // straight up still has a frame
    aim.ModBones(skeleton);
    // The pivot was left at zero, so the modifier writes the upper spine's world position into its
    // own field, where it stays after the call.
    EXPECT_EQ(aim.pivot, MVector3(0, 2, 0));
    // A quarter turn about -x through (0, 2, 0): +z goes onto +y, so the head's (0, 0, 1) offset goes up.
    ExpectNear(At(skeleton, "Bip01 Head"), {0, 3, 0}, "head");
    EXPECT_NO_THROW(GAimBoneMod().ModBones(Rig({{0, -1, "other", {0, 0, 0}}}))) << "no spine: nothing changes";
}

TEST(TwoBoneIK, ReachesTargetsWithinReachKeepingTheLengthsAndStretchesTowardsOthers) {
    // Both bones are one unit long, so the reach is 2. A target at (1, 1, 0) is about 1.41 away
    // and is met exactly; one at (0, 5, 0) leaves 5 - 2 = 3, and one at (-4, 0, 0) leaves 4 - 2 =
    // 2.
    const struct {
        MVector3 target;
        MVector3 axis;
        float left;  // what stays between the end and the target
    } cases[] = {
        {{1, 1, 0}, {0, 0, 1}, 0},       {{0.5f, -0.8f, 0}, {0, 0, 1}, 0},
        {{1.2f, 0, 0.9f}, {0, 1, 0}, 0}, {{0.3f, 0.3f, 0}, {0, 0, 0}, 0},  // no axis stands for Y
        {{0, 5, 0}, {0, 0, 1}, 3},       {{-4, 0, 0}, {0, 0, 1}, 2},
    };
    for (const auto& c : cases) {
        // Solving changes the pose, so each case starts from a new arm stretched straight along x.
        const auto arm = Rig({{0, -1, "upper", {0, 0, 0}}, {1, 0, "lower", {1, 0, 0}}, {2, 1, "hand", {1, 0, 0}}});
        const float left = GAimBoneMod::TwoBoneIK(arm->GetBoneByName("upper"), arm->GetBoneByName("lower"),
                                                  arm->GetBoneByName("hand"), c.target, c.axis);
        const MVector3 root = At(arm, "upper"), middle = At(arm, "lower"), end = At(arm, "hand");
        EXPECT_NEAR((middle - root).Size(), 1, 1e-4f) << c.target.x << "," << c.target.y;
        EXPECT_NEAR((end - middle).Size(), 1, 1e-4f) << c.target.x << "," << c.target.y;
        // The returned value is the distance still open between the hand and the target, measured
        // here again from the solved pose.
        EXPECT_NEAR(left, (end - c.target).Size(), 1e-5f) << "what it answers";
        EXPECT_NEAR(left, c.left, 1e-4f) << c.target.x << "," << c.target.y;
        // The end lies on the line from the root to the target in every case.
        const MVector3 towards = (c.target - root).SafeNormal();
        // The cross product vanishes when the two directions are parallel. It would also vanish
        // for an arm pointing the opposite way, which the check of the remaining distance above
        // rules out.
        EXPECT_NEAR(((end - root) ^ towards).Size(), 0, 1e-4f) << c.target.x << "," << c.target.y;
    }
}

}  // namespace
}  // namespace Fennibar
