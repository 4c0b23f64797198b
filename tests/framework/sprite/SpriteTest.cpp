/*
 * Exercises sprites from loading to movement, against model files that the fixture writes and a
 * game that reads them on a file thread. A background load passes through two stages: the worker
 * reads the file, then the main thread creates the sprite and calls back, and Settle runs both to
 * their end. Tests of movement first give the game one update, whose elapsed time the sprite's own
 * updates then use. The reference pool, the sprite manager and the collision scene are shared
 * singletons, so what a test leaves in them is still there for the next one.
 */
#include "framework/sprite/GSprite.h"

#include <gmock/gmock.h>

#include "collision/scene/IMCollisionScene.h"
#include "framework/async/GAssetDependencies.h"
#include "framework/game/GGame.h"
#include "support/framework/LoadingGame.h"
#include "support/fx/SpriteFiles.h"

namespace Fennibar {
namespace {

/// What the load callbacks heard, in order.
std::vector<std::string> gHeard;

// The context is the label given with the load, which tells in the log whose callback came. The
// sprite's name is read only after a success.
void Heard(ISprite* sprite, bool ok, void* context) {
    gHeard.push_back(std::string(static_cast<const char*>(context)) +
                     (ok ? " loaded " + sprite->GetName() : " failed"));
}

class Sprites : public testing::Test {
protected:
    Sprites() {
        // The log is global, so an earlier test's entries would otherwise stand in front of this
        // one's.
        gHeard.clear();
        // Writes a character with the single action "wave", and a cape that is a skin mesh alone.
        // The action's event ids are listed with 0.5 before 0.25, so a test of the events can tell
        // sorting by time from keeping the listed order.
        mWorld.WriteAll(RunSpriteFormats(std::string(kWalkerRig) + R"(
wave = CombineAction("wave", steps=[Step("swing")], ids={0.5: [1], 0.25: [7, 8]})
hero_files(emit, [wave])
emit("/model/hero/cape.amd", Asset(SKIN_MESH, body=skin_mesh("/model/hero")).encode())
)"));
        // The cape takes a copy of the hero's material file, stored under the cape's own base
        // name.
        mWorld.mRoot.Write("/model/hero/cape.mat", mWorld.mRoot.Read("/model/hero/hero.mat"));
    }
    void Settle() { mStage.Settle(); }

    // Members are built in this order and destroyed in reverse, so the files outlive the game that
    // reads them. The two references point into mStage and have to be declared after it.
    SpriteWorld mWorld{false};  // the game makes the scene
    LoadingGame mStage;
    LightEngine& mEngine = mStage.engine;
    GGame& mGame = mStage.game;
};

TEST_F(Sprites, LoadsOfOneFileShareOneReadAndAreServedTheLatestFirst) {
    GSprite first, second;
    // The context parameter is a plain void pointer, hence the cast; Heard only reads the text.
    first.LoadAsync("/model/hero/hero.amd", "first", &Heard, const_cast<char*>("a"), kFileSystemStreams, nullptr,
                    false);
    second.LoadAsync("/model/hero/hero.amd", "second", &Heard, const_cast<char*>("b"), kFileSystemStreams, nullptr,
                     false);
    EXPECT_EQ(GResRefPool::Instance().GetWaitingSprites("/model/hero/hero.amd"), 2u);
    // This finishes the read but not the load: the creation waits as a task for the main thread,
    // so no callback has come yet.
    mEngine.WaitForWorker();
    EXPECT_EQ(mGame.GetTaskQueue().GetTaskNum(), 1) << "one read, so one creation";
    Settle();
    EXPECT_THAT(gHeard, testing::ElementsAre("b loaded second", "a loaded first"));
    EXPECT_EQ(GSpriteManager::GetInstance().GetSpriteFromName("first"), &first);
    EXPECT_EQ(GResRefPool::Instance().GetWaitingSprites("/model/hero/hero.amd"), 0u);
}

TEST_F(Sprites, ASpriteDeletedWhileItLoadsIsSkipped) {
    GSprite kept;
    auto gone = std::make_unique<GSprite>();
    kept.LoadAsync("/model/hero/hero.amd", "kept", &Heard, const_cast<char*>("a"), kFileSystemStreams, nullptr, false);
    gone->LoadAsync("/model/hero/hero.amd", "gone", &Heard, const_cast<char*>("b"), kFileSystemStreams, nullptr, false);
    // This sprite asked last and would have been served first; its deletion must take away its own
    // callback and leave the other's.
    gone.reset();
    Settle();
    EXPECT_THAT(gHeard, testing::ElementsAre("a loaded kept"));
}

TEST_F(Sprites, AFailedReadCallsBackFalseAndTheNextLoadOfTheFileStartsAgain) {
    GSprite first, second;
    first.LoadAsync("/model/none.amd", "first", &Heard, const_cast<char*>("a"), kFileSystemStreams, nullptr, false);
    second.LoadAsync("/model/none.amd", "second", &Heard, const_cast<char*>("b"), kFileSystemStreams, nullptr, false);
    Settle();
    EXPECT_THAT(gHeard, testing::ElementsAre("b failed", "a failed"));
    // The failure empties the waiting list as a success does. Otherwise the load below would join
    // a read that is already over, or call the first two back a second time.
    EXPECT_EQ(GResRefPool::Instance().GetWaitingSprites("/model/none.amd"), 0u);
    first.LoadAsync("/model/none.amd", "first", &Heard, const_cast<char*>("c"), kFileSystemStreams, nullptr, false);
    Settle();
    EXPECT_THAT(gHeard, testing::ElementsAre("b failed", "a failed", "c failed"));
}

TEST_F(Sprites, MeshPartsTakeOnlySkinnedMeshesAndCountTheirFiles) {
    GSprite hero;
    ASSERT_TRUE(hero.Load("/model/hero/hero.amd", "hero", nullptr, false, true, true));
    EXPECT_EQ(hero.GetMeshCount(), 1);
    // A refused file leaves the parts as they were, whether it is of the wrong kind or is missing.
    EXPECT_FALSE(hero.ChangeMesh(1, "/model/hero/hero.amd")) << "a character is no skin";
    EXPECT_FALSE(hero.ChangeMesh(1, "/model/hero/missing.amd"));
    EXPECT_EQ(hero.GetMeshCount(), 1);
    ASSERT_TRUE(hero.ChangeMesh(1, "/model/hero/cape.amd"));
    EXPECT_EQ(hero.GetMeshCount(), 2);
    EXPECT_TRUE(GResRefPool::Instance().IsResReferenced("/model/hero/cape.amd"));
    ASSERT_TRUE(hero.ChangeMesh(1, "/model/hero/cape.amd")) << "the part's skin is replaced";
    EXPECT_EQ(hero.GetMeshCount(), 2);
    // Here false does not mean that nothing happened: the part is gone, and the count falls from 2
    // to 1.
    EXPECT_FALSE(hero.ChangeMesh(1, "")) << "an empty file only takes the part off";
    EXPECT_EQ(hero.GetMeshCount(), 1);
    EXPECT_TRUE(GResRefPool::Instance().TryDecResRef("/model/hero/cape.amd"))
        << "changing a part from a file to the same file keeps the first count, as the part's count stays";
    EXPECT_FALSE(GResRefPool::Instance().IsResReferenced("/model/hero/cape.amd"));
}

/// Remembers what it is called with.
bool gMeshOk = false;
// Counts the calls, because gMeshOk alone cannot tell a callback with false from no callback at
// all.
int gMeshCalls = 0;
bool HeardMesh(bool ok, const MString&, int, void*) {
    gMeshOk = ok;
    ++gMeshCalls;
    return true;
}

TEST_F(Sprites, APrefetchedMeshPartIsReadInTheBackground) {
    GSprite hero;
    ASSERT_TRUE(hero.Load("/model/hero/hero.amd", "hero", nullptr, false, true, true));
    gMeshCalls = 0;
    EXPECT_TRUE(hero.PreFetchMeshRes(2, "/model/hero/cape.amd", &HeardMesh, nullptr, kFileSystemStreams));
    // The request was accepted, but the callback has to wait until the file is read and the main
    // thread has run its tasks.
    EXPECT_EQ(gMeshCalls, 0);
    Settle();
    EXPECT_EQ(gMeshCalls, 1);
    EXPECT_TRUE(gMeshOk);
    hero.PreFetchMeshRes(2, "/model/hero/gone.amd", &HeardMesh, nullptr, kFileSystemStreams);
    Settle();
    EXPECT_EQ(gMeshCalls, 2);
    EXPECT_FALSE(gMeshOk) << "a failed read calls back with false";
    // With no file name there is nothing to read, so the callback comes from inside this call,
    // without a Settle.
    hero.PreFetchMeshRes(2, "", &HeardMesh, nullptr, kFileSystemStreams);
    EXPECT_EQ(gMeshCalls, 3) << "an empty file at once";
    EXPECT_FALSE(gMeshOk);
    EXPECT_THROW(hero.PreFetchMeshRes(2, "x", nullptr, nullptr, kFileSystemStreams), MAssertException);
}

TEST_F(Sprites, ActionsPlayAndTheirEventsComeInTimeOrder) {
    GSprite hero;
    EXPECT_FALSE(hero.PlayAction("wave", 1)) << "no node yet";
    ASSERT_TRUE(hero.Load("/model/hero/hero.amd", "hero", nullptr, false, true, true));
    EXPECT_EQ(hero.GetActionCount(), 1);
    EXPECT_EQ(hero.GetActionName(0), MString("wave"));
    // The only action has index 0; an index past the end gives an empty name instead of failing.
    EXPECT_EQ(hero.GetActionName(1), MString());
    EXPECT_TRUE(hero.IsActionExist("wave"));
    EXPECT_FALSE(hero.PlayAction("dance", 1));
    ASSERT_TRUE(hero.PlayAction("wave", -1));
    EXPECT_EQ(hero.GetActionName(), MString("wave"));
    // A repeat of -1 means without end and is stored as the largest 32-bit signed integer.
    EXPECT_EQ(hero.GetNode()->GetRepeatTime(), 0x7FFFFFFF);
    CVector<GSpriteActionEvent> events;
    hero.GetActionEvents("wave", events);
    // Each id becomes an event of its own: 0.25 with ids 7 and 8 gives two, and 0.5 with id 1
    // gives the third. Ids that share a time keep their listed order.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].time, 0.25f);
    EXPECT_EQ(events[0].id, 7u);
    EXPECT_EQ(events[1].id, 8u);
    EXPECT_EQ(events[2].time, 0.5f);
    EXPECT_TRUE(hero.StopAction());
    EXPECT_EQ(hero.GetActionName(), MString());
}

TEST_F(Sprites, MoveToArrivesInTheFrameThatCanReachTheTarget) {
    GSprite hero;
    ASSERT_TRUE(hero.Load("/model/hero/hero.amd", "hero", nullptr, false, true, true));
    hero.AffectByGround(false);
    ASSERT_TRUE(hero.SetPosition({0, 0, 0}, true));
    // Update takes no time of its own. The 0.1 s given here is used by each update below, so at a
    // speed of 10 the sprite covers one unit a time.
    mGame.ZandrelUpdate(0.1f);
    hero.MoveTo({3, 0, 0}, 10);  // one unit a frame
    hero.Update(true, false);
    EXPECT_FALSE(hero.MoveToEnd());
    EXPECT_NEAR(hero.GetPosition().x, 1, 1e-3f);
    hero.Update(true, false);
    // The x position goes 1, 2, 3 over the three updates, and the third covers exactly what is
    // left, so it ends on the target and does not overshoot.
    hero.Update(true, false);
    EXPECT_TRUE(hero.MoveToEnd()) << "the last unit fits in the frame";
    EXPECT_NEAR(hero.GetPosition().x, 3, 1e-3f);
    EXPECT_NEAR(hero.GetPosition().z, 0, 1e-3f);
}

// The scale is the sprite's size, not a step: the role's size, from which heads and titles are placed, follows it
// however often it is set, and the pool's reset to 1 gives the size as loaded.
TEST_F(Sprites, TheRoleTakesTheSizeOfTheScaleSetHoweverOftenItIsSet) {
    GSprite hero;
    ASSERT_TRUE(hero.Load("/model/hero/hero.amd", "hero", nullptr, false, true, true));
    const _GVector3 loaded = hero.GetSize();
    // With a height of zero the comparisons of y below would hold for any scale.
    ASSERT_GT(loaded.y, 0);
    // Compares with the size as loaded, not with the size before the last call. The tolerance
    // grows with the scale, as float rounding does: at 50 it is 0.005.
    const auto expectSize = [&](float scale, const char* what) {
        const _GVector3 size = hero.GetSize();
        EXPECT_NEAR(size.x, loaded.x * scale, 1e-4f * scale) << what;
        EXPECT_NEAR(size.y, loaded.y * scale, 1e-4f * scale) << what;
    };
    hero.SetScale(50);
    expectSize(50, "first time");
    // If the scale were applied as a step, this second call would give 2500 times the loaded size.
    hero.SetScale(50);
    expectSize(50, "the same scale again");
    hero.SetScale(2);
    expectSize(2, "a smaller scale");
    // A scale of 0 would leave no size from which to work back, so the role keeps the one from the
    // call before, which was 2.
    hero.SetScale(0);
    expectSize(2, "a zero scale leaves the role");
    hero.SetScale(1);
    expectSize(1, "back to 1");
}

TEST_F(Sprites, TurningToTheOppositeDirectionTakesItsTimeAndEnds) {
    GSprite hero;
    ASSERT_TRUE(hero.Load("/model/hero/hero.amd", "hero", nullptr, false, true, true));
    mGame.ZandrelUpdate(0.1f);
    // Half a turn takes 0.4 s, so one update of 0.1 s covers a quarter of it, 45 degrees at an
    // even rate. A plain blend from (0, 1) to (0, -1) would stand at (0, 0.5) by then, which the
    // checks of the length and of x both reject. Either side may be turned through, so only the
    // size of x matters.
    hero.SetAutoRotationTimePerPI(0.4f);
    ASSERT_TRUE(hero.SetFaceDirection({0, 1}, true));
    hero.SetFaceDirection({0, -1}, false);
    hero.Update(false, false);
    const _GVector2 partway = hero.GetFaceDirection(false);
    EXPECT_NEAR(std::hypot(partway.x, partway.y), 1, 1e-4f);
    EXPECT_GT(partway.y, -0.99f) << "not there after a quarter of the time";
    EXPECT_GT(std::fabs(partway.x), 0.1f) << "it turns round, not through the middle";
    // Six updates make 0.6 s, more than the 0.4 s needed, so this also checks that the turn stops
    // at its goal.
    for (int frame = 0; frame < 5; ++frame) hero.Update(false, false);
    EXPECT_NEAR(hero.GetFaceDirection(false).y, -1, 1e-3f);
}

TEST_F(Sprites, ACharacterOnAMovingCarrierRidesWithIt) {
    // Two triangles form a level square of 40 x 40 at height 0, large enough for the character to
    // stay on it after the move.
    const MVector3 floor[] = {{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {-20, 0, -20}, {20, 0, 20}, {20, 0, -20}};
    const ObjectPtr deck = IMCollisionObjectFactory::GetInstance().CreateTriangles(floor, 2, sizeof(MVector3));
    // The flag marks the object as one that takes along whoever stands on it.
    deck->mFlags |= IMCollisionObject::CARRIER;
    IMCollisionScene& scene = IMCollisionScene::GetInstance();
    scene.AddStaticObject("deck", deck);
    scene.SetGravity(-9.8f);
    GSprite hero;
    ASSERT_TRUE(hero.Load("/model/hero/hero.amd", "hero", nullptr, false, true, true));
    hero.SetPosition({0, 0.5f, 0}, true);
    mGame.ZandrelUpdate(0.1f);
    // The character starts half a unit above the deck. Two seconds of updates let it drop and come
    // to rest, so that the position taken next belongs to a character standing on the deck.
    for (int frame = 0; frame < 20; ++frame) hero.Update(true, false);
    const _GVector3 before = hero.GetPosition();

    MMatrix moved;
    MatrixTranslation(moved, 2, 0, -1);
    deck->SetTransform(moved);
    // No walk was ordered, so whatever the character moves in this one update comes from the deck.
    hero.Update(true, false);
    const _GVector3 after = hero.GetPosition();
    EXPECT_NEAR(after.x - before.x, 2, 1e-3f);
    EXPECT_NEAR(after.z - before.z, -1, 1e-3f);
    // The scene is shared by the whole program: the deck and its gravity would otherwise act on
    // the sprites of later tests.
    scene.RemoveStaticObjectByName("deck");
    scene.SetGravity(0);
}

TEST_F(Sprites, HitBoxesFromTheCollisionFileFollowTheCharacterEachUpdate) {
    // A box from the pelvis (0.95 up at rest) to the head (1.60 up).
    mWorld.WriteAll(RunSpriteFormats(R"(
from formats.collision import *
emit("/model/hero/hero.col", collision_file(SPRITE_ROLE, role((0.0, 0.0, 0.0), (0.5, 1.7, 0.5), (0.0, 0.0, -1.0)) +
     hit_boxes([], [("pelvis", "head", 0.3)])))
)"));
    // The load comes after the collision file is written, since that file lies beside the model
    // under the same base name and its boxes are already present when Load returns.
    GSprite hero;
    ASSERT_TRUE(hero.Load("/model/hero/hero.amd", "hero", nullptr, false, true, true));
    const MSpriteNode& node = static_cast<const MSpriteNode&>(*hero.GetNode());
    ASSERT_TRUE(node.GetHitBox());
    // A reference into the node's own list, so each later look at mBox sees what the last update
    // put there.
    const MSpriteHitBox::_SHitBox& spine = node.GetHitBox()->GetHitBoxes()[0];
    EXPECT_FALSE(spine.mBox) << "placed by the first update";
    hero.AffectByGround(false);
    // Updates once and gives the box's centre relative to the character, so that walking cancels
    // out. Without a box it gives zero, and the assertion after the first call ends the test
    // before the box is used directly.
    const auto centreAfterUpdate = [&] {
        hero.Update(true, true);
        if (!spine.mBox) return MVector3(0, 0, 0);
        const MMatrix& at = node.GetWorldMatrix();
        const MMatrix& box = spine.mBox->GetTransform();
        return MVector3(box.m[3][0] - at.m[3][0], box.m[3][1] - at.m[3][1], box.m[3][2] - at.m[3][2]);
    };
    hero.SetPosition({0, 0, 0}, true);
    mGame.ZandrelUpdate(0.1f);
    const MVector3 still = centreAfterUpdate();
    ASSERT_TRUE(spine.mBox);
    // The two bones stand at 0.95 and 1.60, so the middle is at 1.275.
    EXPECT_NEAR(still.y, (0.95f + 1.60f) / 2, 1e-3f) << "between the bones";
    hero.MoveTo({3, 0, 0}, 10);
    const float before = spine.mBox->GetTransform().m[3][0];
    const MVector3 moved = centreAfterUpdate();
    EXPECT_NEAR(spine.mBox->GetTransform().m[3][0] - before, 1, 1e-3f) << "a unit a frame, and the box with it";
    // The box has moved one unit in the world, and so has the character, so the offset between
    // them is unchanged.
    EXPECT_NEAR(moved.x, still.x, 1e-4f);
}

// Registers two sprites directly, without loading, under a name of the test's own, because the
// manager is shared. The second registration is refused instead of replacing the first.
TEST(SpriteRegistry, ATakenNameKeepsItsFirstSprite) {
    GSpriteManager& sprites = GSpriteManager::GetInstance();
    GSprite a, b;
    EXPECT_TRUE(sprites.RegisterSprite("registry-test", &a));
    EXPECT_FALSE(sprites.RegisterSprite("registry-test", &b));
    EXPECT_EQ(sprites.GetSpriteFromName("registry-test"), &a);
    // The manager holds a plain pointer to a local sprite, so the name is released while that
    // sprite still lives.
    sprites.UnregisterSprite("registry-test");
    EXPECT_EQ(sprites.GetSpriteFromName("registry-test"), nullptr);
    EXPECT_NE(a.GetUId(), b.GetUId());
}

}  // namespace
}  // namespace Fennibar

namespace Fennibar {
namespace {

TEST_F(Sprites, AListOfActionsFailsSafelyWhereNoControllerPlaysLists) {
    GSprite hero;
    const ISprite::_SAction list[] = {{"wave", 1, 0}, {"wave", -1, 0}};
    EXPECT_FALSE(hero.PlayActions(list, 2)) << "no node yet";
    ASSERT_TRUE(hero.Load("/model/hero/hero.amd", "hero", nullptr, false, true, true));
    // An action is under way before the list is tried, so that the refusal can be shown to leave
    // it alone.
    ASSERT_TRUE(hero.PlayAction("wave", 1));
    EXPECT_FALSE(hero.PlayActions(list, 2)) << "the character's controller refuses lists";
    EXPECT_EQ(hero.GetActionName(), MString("wave")) << "and the character goes on as it was";
    EXPECT_TRUE(hero.PlayAction("wave", 2));
}

TEST_F(Sprites, TheOrientedBoxTurnsAndMovesWithTheCharacter) {
    GSprite hero;
    _GVector3 corners[8];
    // The array starts out uninitialised, so the call has to write to it even when there is no
    // node to measure.
    hero.GetAnimOBox(corners);
    EXPECT_EQ(corners[7].x, 0) << "no node: all zero";
    ASSERT_TRUE(hero.Load("/model/hero/hero.amd", "hero", nullptr, false, true, true));
    hero.SetPosition({5, 0, 0}, true);
    hero.SetFaceDirection({1, 0}, true);
    hero.Update(false, true);
    hero.GetAnimOBox(corners);
    const MBox& local = hero.GetNode()->GetLocalBoundingBox();
    // The extent is taken over all eight corners, so the test does not depend on the order in
    // which they are returned.
    float lowX = corners[0].x, highX = corners[0].x, lowZ = corners[0].z, highZ = corners[0].z;
    for (const _GVector3& corner : corners) {
        lowX = std::min(lowX, corner.x);
        highX = std::max(highX, corner.x);
        lowZ = std::min(lowZ, corner.z);
        highZ = std::max(highZ, corner.z);
    }
    // Facing +x, a quarter turn: the character's depth lies along x and its width along z.
    EXPECT_NEAR(highX - lowX, local.mMax.z - local.mMin.z, 1e-4f);
    EXPECT_NEAR(highZ - lowZ, local.mMax.x - local.mMin.x, 1e-4f);
    EXPECT_GT(lowX, 4) << "round the character, at x = 5";
    EXPECT_LT(highX, 6);
}

}  // namespace
}  // namespace Fennibar
