/*
 * Checks single collision objects as the factory makes them: their default settings, who answers a
 * query, what a contact reports and what survives being written to a stream. Queries go straight
 * to an object, without a scene, so flags and masks can be tested apart from any search. Objects
 * are placed with SetTransform before they are asked, and the expected boxes and points follow
 * from those placements.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "collision/objects/IMCollisionObject.h"
#include "collision/shapes/MConvexShape.h"
#include "support/base/FloatsNear.h"
#include "support/base/MemoryStream.h"
#include "support/collision/Shapes.h"

using namespace Fennibar;

namespace {

IMCollisionObjectFactory& Factory() {
    return IMCollisionObjectFactory::GetInstance();
}

TEST(CollisionObject, NewObjectsTakePartInEverythingOnLayerOne) {
    const ObjectPtr box = Factory().CreateBox({2, 2, 2});
    // 7 has the three lowest bits set, so the switches start turned on, and tests can clear one of
    // them on its own.
    EXPECT_EQ(box->mFlags, 7);
    EXPECT_EQ(box->GetCollisionMask(), 1u);
    EXPECT_TRUE(box->GetName().empty());
    EXPECT_EQ(box->GetAttachedNode(), nullptr);
}

TEST(CollisionObject, MasksAndSwitchesDecideWhoAnswers) {
    const ObjectPtr box = Factory().CreateBox({2, 2, 2});
    const ObjectPtr sphere = Factory().CreateSphere(1);
    sphere->SetTransform(At(1.5f, 0, 0));
    // A query passes when its mask shares a bit with the object's mask of 1: 2 shares none, while
    // 3 does.
    EXPECT_FALSE(box->RayCast({-5, 0, 0}, {1, 0, 0}, 10, 2));
    EXPECT_TRUE(box->RayCast({-5, 0, 0}, {1, 0, 0}, 10, 3));
    // The box reaches from -1 to 1 and the sphere from 0.5 to 2.5 along x, so they overlap
    // throughout this test. Any refusal below comes from flags or masks, not from distance.
    EXPECT_TRUE(box->Intersect(*sphere));
    sphere->mFlags &= ~IMCollisionObject::COLLIDE;
    EXPECT_TRUE(box->Intersect(*sphere)) << "the other object's switches are not looked at";
    box->mFlags &= ~IMCollisionObject::COLLIDE;
    EXPECT_FALSE(box->Intersect(*sphere));
    // COLLIDE alone is turned on again, which lets the mask decide the next overlap and leaves the
    // ray-cast switch off for the last check.
    box->mFlags = IMCollisionObject::COLLIDE;
    sphere->SetCollisionMask(2);
    EXPECT_FALSE(box->Intersect(*sphere));
    EXPECT_FALSE(box->RayCast({-5, 0, 0}, {1, 0, 0}, 10, 1)) << "without the ray-cast switch";
}

TEST(CollisionObject, OverlapsReportTheNormalsAndCentresOfTheFacesTouched) {
    // The first two triangles form a square from 0 to 3; the third starts at x = 6, beyond the
    // capsule's reach, and must not add to the lists.
    const MVector3 corners[] = {{0, 0, 0}, {0, 0, 3}, {3, 0, 0}, {3, 0, 0}, {0, 0, 3},
                                {3, 0, 3}, {6, 0, 0}, {6, 0, 3}, {9, 0, 0}};
    const ObjectPtr floor = Factory().CreateTriangles(corners, 3, 3 * sizeof(MVector3));
    const ObjectPtr capsule = Factory().CreateCapsule(1, 0.5f);
    // The capsule is 2 tall in all, so from a centre at 0.9 its lower end dips to -0.1. It stands
    // over x = z = 1.5, on the diagonal the two triangles share, and so touches both.
    capsule->SetTransform(At(1.5f, 0.9f, 1.5f));
    MVector<MVector3> normals, points;
    ASSERT_TRUE(floor->Intersect(*capsule, normals, points));
    ASSERT_EQ(normals.size(), 2u);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(FloatsNear(normals[0], {0, 1, 0}, 1e-6f));
    // The point reported is the mean of the triangle's corners, not the place of contact: x is (0
    // + 0 + 3) / 3 = 1, and z likewise.
    EXPECT_TRUE(FloatsNear(points[0], {1, 0, 1}, 1e-5f));
    EXPECT_TRUE(FloatsNear(points[1], {2, 0, 2}, 1e-5f));

    // The 7s are a marker: if a miss wrote to the normal, they would be gone.
    MVector3 hit, normal(7, 7, 7);
    EXPECT_FALSE(floor->RayCast({20, 5, 0}, {0, -1, 0}, 10, 1, hit, normal));
    EXPECT_TRUE(FloatsNear(normal, {7, 7, 7})) << "a miss leaves the normal";
    ASSERT_TRUE(floor->RayCast({1, 5, 1}, {0, -1, 0}, 10, 1, hit, normal));
    EXPECT_TRUE(FloatsNear(normal, {0, 1, 0}, 1e-6f));
}

TEST(CollisionObject, TheFactoryBuildsEachShape) {
    EXPECT_TRUE(FloatsNear(Factory().CreatePoint({1, 2, 3})->GetAABB(), {{1, 2, 3}, {1, 2, 3}}));
    // The ends are given with mixed order on the axes, so the box has to sort each axis by itself.
    EXPECT_TRUE(FloatsNear(Factory().CreateLineSeg({2, 0, 5}, {1, 4, 3})->GetAABB(), {{1, 0, 3}, {2, 4, 5}}));
    // The first value is the distance between the centres of the round ends, the second the
    // radius: 2 / 2 + 1 = 2 up and down.
    EXPECT_TRUE(FloatsNear(Factory().CreateCapsule(2, 1)->GetAABB(), {{-1, -2, -1}, {1, 2, 1}}));
    const auto cloud = Cloud(3, 30);
    const ObjectPtr hull = Factory().CreateConvexHull(cloud.data(), 30, sizeof(MVector3), 0);
    const ObjectPtr baked = Factory().CreateStaticConvexHull(cloud.data(), 30, sizeof(MVector3), 0);
    EXPECT_TRUE(FloatsNear(hull->GetAABB(), baked->GetAABB()));

    const ObjectPtr left = Factory().CreateBox({1, 1, 1}), right = Factory().CreateSphere(1);
    left->SetTransform(At(-2, 0, 0));
    right->SetTransform(At(2, 0, 0));
    const ObjectPtr both = Factory().CreateObject(MVector<ObjectPtr>{left, right});
    both->SetTransform(At(0, 10, 0));
    // The parts keep their own placements inside the whole. The box reaches down to x = -2.5, the
    // sphere up to x = 3, and the lift of 10 gives y from 9 to 11.
    EXPECT_TRUE(FloatsNear(both->GetAABB(), {{-2.5f, 9, -1}, {3, 11, 1}}));
}

TEST(CollisionObject, RecordsCarryTheShapeAlone) {
    ObjectPtr box = Factory().CreateBox({1, 2, 3});
    box->SetName("crate");
    box->SetCollisionMask(4);
    box->mFlags = 1;
    box->SetTransform(At(1, 2, 3));
    MemoryStream out;
    out << box;
    MemoryStream in(out.Bytes());
    ObjectPtr back;
    in << back;
    // Flags, mask and name come back as defaults although the box had others. The placement is
    // kept with the shape, as the equal bounding boxes show.
    EXPECT_EQ(back->mFlags, 7);
    EXPECT_EQ(back->GetCollisionMask(), 1u);
    EXPECT_TRUE(back->GetName().empty());
    EXPECT_TRUE(FloatsNear(back->GetAABB(), box->GetAABB()));

    RecordBytes unknown;
    unknown.Int(2).Int(99);
    MemoryStream odd(unknown.bytes);
    ObjectPtr empty;
    odd << empty;
    // An unknown type yields an object without a shape instead of an exception, and the rest of
    // the record is left unread for the caller to deal with.
    EXPECT_EQ(odd.GetBytesLeft(), 4u) << "the stream stays right after the type";
    EXPECT_FALSE(empty->RayCast({0, 0, 0}, {1, 0, 0}, 10, 1)) << "an object without a shape never reports contact";
    EXPECT_FALSE(box->Intersect(*empty));

    MemoryStream write;
    ObjectPtr none;
    EXPECT_THROW(write << none, MAssertException);
    // Such an object can be read but not written back: it is refused just like a null pointer.
    EXPECT_THROW(write << empty, MAssertException);
}

}  // namespace
