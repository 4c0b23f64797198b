/*
 * Checks the queries of the shared collision scene: rays, overlaps, sweeps and cover. Tests put
 * objects in through the fixture's Add methods, which note what was added so that the destructor
 * can take it out again; anything left behind would answer the queries of later tests. Static,
 * active and cover objects are kept apart because the scene treats them differently. The search
 * through many objects is checked against asking them one after another.
 */
#include <gtest/gtest.h>

#include "collision/scene/IMCollisionScene.h"
#include "support/base/FloatsNear.h"
#include "support/collision/Shapes.h"

using namespace Fennibar;

namespace {

IMCollisionObjectFactory& Factory() {
    return IMCollisionObjectFactory::GetInstance();
}

/// The scene is one for the process: each test takes out what it put in.
class CollisionScene : public testing::Test {
protected:
    ~CollisionScene() override {
        for (const MString& name : mStatics) mScene.RemoveStaticObjectByName(name);
        for (const MString& name : mActives) mScene.RemoveActiveObjectByName(name);
        for (const ObjectPtr& cover : mCovers) mScene.RemoveCoverObject(cover);
    }

    ObjectPtr AddStatic(const MString& name, ObjectPtr object) {
        mScene.AddStaticObject(name, object);
        // The name is noted even when the scene already holds it, so the destructor may ask for
        // the same name twice.
        mStatics.push_back(name);
        return object;
    }
    ObjectPtr AddActive(const MString& name, ObjectPtr object) {
        mScene.AddActiveObject(name, object);
        mActives.push_back(name);
        return object;
    }
    // Cover objects have no name, so the pointer itself is kept for the removal.
    ObjectPtr AddCover(ObjectPtr object) {
        mScene.AddCoverObject(object);
        mCovers.push_back(object);
        return object;
    }

    IMCollisionScene& mScene = IMCollisionScene::GetInstance();
    std::vector<MString> mStatics, mActives;
    std::vector<ObjectPtr> mCovers;
};

ObjectPtr BoxAt(float size, const MVector3& at) {
    ObjectPtr box = Factory().CreateBox({size, size, size});
    box->SetTransform(TranslationMatrix(at));
    return box;
}

// The seed is fixed, so repeated runs of one build use the same layout. The plain loop over the
// objects gives the expected answer, and the scene must agree with it.
TEST_F(CollisionScene, TheOctreeFindsWhatALinearScanFinds) {
    std::mt19937 random(110);
    std::uniform_real_distribution<float> place(-200, 200), size(0.5f, 30), unit(-1, 1);
    std::vector<ObjectPtr> objects;
    for (int i = 0; i < 600; ++i) {
        // Heights are squeezed to a fifth, -40 to 40, which makes the world flat and wide.
        const MVector3 at(place(random), place(random) * 0.2f, place(random));
        ObjectPtr object = i % 3 == 0 ? Factory().CreateSphere(size(random) / 2) : BoxAt(size(random), at);
        object->SetTransform(TranslationMatrix(at));
        // Each object gets a name of its own, since a second one under a taken name would not be
        // indexed and the two searches would differ.
        objects.push_back(AddStatic(MString::Printf("scan%d", i), object));
    }
    for (int ray = 0; ray < 300; ++ray) {
        const MVector3 origin(place(random), place(random) * 0.2f, place(random));
        const MVector3 direction(unit(random), unit(random) * 0.3f, unit(random));
        const float length = 20 + size(random) * 5;
        float best = kFar;
        ObjectPtr expected;
        MVector3 expectedHit;
        for (const ObjectPtr& object : objects) {
            MVector3 hit, normal;
            // Distances are compared squared, which gives the same order without a root.
            if (object->RayCast(origin, direction, length, 1, hit, normal) && (hit - origin).SizeSquared() < best) {
                best = (hit - origin).SizeSquared();
                expected = object;
                expectedHit = hit;
            }
        }
        MVector3 hit;
        ObjectPtr found;
        ASSERT_EQ(mScene.RayCast(origin, direction, length, hit, found, 1), bool(expected)) << "ray " << ray;
        if (!expected) continue;
        // A tolerance of 0 asks for the very same point: the scene must pass on the object's own
        // result without computing it anew.
        EXPECT_TRUE(FloatsNear(hit, expectedHit, 0)) << "ray " << ray;
    }
    for (int probe = 0; probe < 100; ++probe) {
        const ObjectPtr ball = Factory().CreateSphere(size(random) / 4);
        ball->SetTransform(TranslationMatrix({place(random), place(random) * 0.2f, place(random)}));
        bool any = false;
        // The object in the scene is asked and the ball is the argument, because only the flags of
        // the one asked are looked at.
        for (const ObjectPtr& object : objects) any |= object->Intersect(*ball);
        EXPECT_EQ(mScene.Intersect(*ball), any) << "probe " << probe;
    }
}

TEST_F(CollisionScene, MovedStaticObjectsAreFoundWhereTheyAre) {
    const ObjectPtr box = AddStatic("mover", BoxAt(2, {0, 0, 0}));
    MVector3 hit;
    box->SetTransform(At(5000, 0, 0));
    // The box reaches from 4999 to 5001, so a ray from 4990 meets it after 9 units. The next ray
    // checks that the old place is empty.
    EXPECT_TRUE(mScene.RayCast({4990, 0, 0}, {1, 0, 0}, 20, hit, 1));
    EXPECT_TRUE(FloatsNear(hit, {4999, 0, 0}, 1e-3f));
    EXPECT_FALSE(mScene.RayCast({-10, 0, 0}, {1, 0, 0}, 20, hit, 1));

    mScene.RemoveStaticObjectByName("mover");
    // Moved while out of the scene, the box must not be found until it is added again, and the
    // name must be free for that.
    box->SetTransform(At(0, 0, 0));
    EXPECT_FALSE(mScene.RayCast({-10, 0, 0}, {1, 0, 0}, 20, hit, 1));
    mScene.AddStaticObject("mover", box);
    EXPECT_TRUE(mScene.RayCast({-10, 0, 0}, {1, 0, 0}, 20, hit, 1));

    // Moved through its shape, not the object: the box still follows.
    static_cast<MCollisionObject&>(*box).GetShape()->SetTransform(At(0, 0, 1.5f));
    // With its centre at z = 1.5 the box spans 0.5 to 2.5. A ray at z = 2.2 hits it there but
    // would miss the old span of -1 to 1.
    EXPECT_TRUE(mScene.RayCast({-10, 0, 2.2f}, {1, 0, 0}, 20, hit, 1));
    EXPECT_TRUE(FloatsNear(hit, {-1, 0, 2.2f}, 1e-4f));
}

TEST_F(CollisionScene, TheNearerHitWinsAndNamesAreTakenOnce) {
    AddStatic("far", BoxAt(2, {20, 0, 0}));
    const ObjectPtr near = AddStatic("near", BoxAt(2, {10, 0, 0}));
    // This box would be the nearest, with its face at x = 4. A hit at 9 therefore shows that it is
    // not in the scene.
    AddStatic("near", BoxAt(2, {5, 0, 0}));
    MVector3 hit, normal;
    ObjectPtr object;
    // The direction has a length of 2, which must not shift the hit point.
    ASSERT_TRUE(mScene.RayCast({0, 0, 0}, {2, 0, 0}, 30, hit, object, normal, 1));
    EXPECT_TRUE(object == near) << "the second object under a taken name is not indexed";
    EXPECT_TRUE(FloatsNear(hit, {9, 0, 0}, 1e-4f));
    EXPECT_EQ(near->GetName(), "near");
    EXPECT_FALSE(mScene.RayCast({0, 0, 0}, {1, 0, 0}, 30, hit, 2)) << "another layer";
}

TEST_F(CollisionScene, ActiveObjectsThatOnlyTouchTheQueryAreLeftOut) {
    const ObjectPtr ball = AddActive("ball", Factory().CreateSphere(1));
    ball->SetTransform(At(0, 0, 0));
    MVector3 hit;
    EXPECT_TRUE(mScene.RayCast({-5, 0, 0}, {1, 0, 0}, 10, hit, 1));
    // The ray runs at y = 1, exactly the top of the ball, and its box has no height. Boxes that
    // share just a border do not count as overlapping here.
    EXPECT_FALSE(mScene.RayCast({-5, 1, 0}, {1, 0, 0}, 10, hit, 1)) << "the ray's box only touches the ball's";
}

TEST_F(CollisionScene, SweepsReportTheEarliestAndMostOpposingContact) {
    // The first triangle is a floor at y = 0 facing up; the other two make a wall at z = 3 that
    // faces towards -z.
    const MVector3 corners[] = {{-5, 0, -5}, {-5, 0, 5},  {5, 0, -5}, {-5, -5, 3}, {-5, 5, 3},
                                {5, 5, 3},   {-5, -5, 3}, {5, 5, 3},  {5, -5, 3}};
    AddStatic("floor and wall", Factory().CreateTriangles(corners, 3, 3 * sizeof(MVector3)));
    const ObjectPtr ball = Factory().CreateSphere(0.5f);
    ball->SetTransform(At(0, 2, 0));
    float distance = 0;
    MVector3 normal;
    ObjectPtr object;
    ASSERT_TRUE(mScene.Sweep(*ball, {0, -1, 0}, 10, distance, normal, object));
    // The ball's centre is at 2 and its radius is 0.5, which leaves a gap of 1.5.
    EXPECT_NEAR(distance, 1.5f, 1e-3f);
    EXPECT_TRUE(FloatsNear(Normalized(normal), {0, 1, 0}, 1e-5f));

    // The wall is 0.3 away from the centre, less than the radius of 0.5, so the sweep starts in
    // contact.
    ball->SetTransform(At(0, 0.2f, 2.7f));
    ASSERT_TRUE(mScene.Sweep(*ball, {0, 0, 1}, 10, distance, normal));
    EXPECT_NEAR(distance, 0, 1e-6f) << "already touching floor and wall: a distance of 0";
    // The normal is normalized first, so the test relies on its direction and not on its length.
    EXPECT_TRUE(FloatsNear(Normalized(normal), {0, 0, -1}, 1e-5f)) << "the wall opposes the sweep more";
}

TEST_F(CollisionScene, ABoxIsCoveredOnlyWhenAllItsCornersAreHidden) {
    const MBox box(MVector3(-1, -1, 10), MVector3(1, 1, 12));
    EXPECT_FALSE(mScene.IsCovered(box, {0, 0, 0}));
    // Seen from the origin, the cover spans x from -0.2 to 0.8. Lines to the corners at x = 1
    // cross its front, z = 4.5, at 0.45 or less and are blocked; those to x = -1 pass by on the
    // other side.
    AddCover(BoxAt(1, {0.3f, 0, 5}));
    EXPECT_FALSE(mScene.IsCovered(box, {0, 0, 0})) << "it hides some of the corners";
    // From -3 to 3 it blocks the lines to all eight corners.
    AddCover(BoxAt(6, {0, 0, 5}));
    EXPECT_TRUE(mScene.IsCovered(box, {0, 0, 0}));
    MVector3 hit;
    EXPECT_FALSE(mScene.RayCast({0, 0, 0}, {0, 0, 1}, 20, hit, 1)) << "cover objects are never candidates";
}

}  // namespace
