/*
 * Steps map objects by fixed times and checks where they end up: swinging linked pictures, waving
 * flags and looping sprites. Linked objects are built from a file structure in memory, with a
 * lookup that hands out one shared picture, and are checked by angles and matrices. Flags are
 * checked by their mesh and by drawn pixels, sprites by screenshots and picking in a loaded scene.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "support/world/WorldStage.h"
#include "world/map/Distort.h"
#include "world/map/ImmovableObj.h"
#include "world/map/LkoTree.h"

using namespace Zandrel;

namespace {

/// A root at (100, 100) that swings up to 90 degrees, and a child 10 pixels to its right that keeps still.
struct LinkedObject : testing::Test {
    // The child is listed before the root on purpose: rootIndex, not the order in the file,
    // decides where the tree starts.
    LinkedObject() {
        image.img.pieces = {{0, 0, 2, 2}};
        file.items = {{.picture = "child", .linkPoint = {10, 0}, .motion = {.angleSpeed = 0}},
                      {.picture = "root", .flags = PLANTPICINFO::kLamp, .motion = {.maxAngle = 90, .angleSpeed = 90}}};
        file.rootIndex = 1;
    }
    // Gives no picture for the path in missing, which stands for a file that fails to load. Other
    // paths share the fixture's image, so it must outlive the tree.
    std::unique_ptr<LkoTree> Build(const std::string& missing = "") {
        return LkoTree::Build(nullptr, file, {.anchor = {100, 100}},
                              [&](const std::string& path) { return path == missing ? nullptr : &image; });
    }

    LoadingPicResrc image{{}, {nullptr}};
    PLinkedObject file;
};

TEST_F(LinkedObject, ChildrenFollowTheirRootAsTheirLinkSays) {
    const struct {
        int link;
        FPOINT origin, right;
    } cases[] = {{LkoMotion::kFollowPlace, {110, 100}, {1, 0}},
                 {LkoMotion::kFollowPosition, {100, 110}, {1, 0}},
                 {LkoMotion::kFollowAll, {100, 110}, {0, 1}}};
    for (const auto& c : cases) {
        file.items[0].motion.link = c.link;
        const auto tree = Build();
        // One second at 90 degrees per second turns the root a quarter, which carries the point 10
        // to its right to 10 below it.
        tree->Update(1000, 0, 0, 1);
        // Row 2 of the matrix is the origin and row 0 the direction of the x axis, so place and
        // turn are compared apart.
        const auto& m = tree->GetNodes().back()->finalTransform.m;
        EXPECT_LT((FPOINT(m[2][0], m[2][1]) - c.origin).Length(), 0.01) << c.link;
        EXPECT_LT((FPOINT(m[0][0], m[0][1]) - c.right).Length(), 0.01) << c.link;
    }
    // A lost child is left out, while a lost root leaves nothing to build.
    EXPECT_EQ(Build("child")->GetNodes().size(), 1u);
    EXPECT_EQ(Build("root"), nullptr);
}

TEST_F(LinkedObject, SwingsTurnAtLimitsThatAGustWidensAndLampsShineAtNight) {
    const auto tree = Build();
    const LkoTreeNode& root = *tree->GetNodes().front();
    tree->Update(1500, 0, 0, 1);
    tree->Update(500, 0, 0, 1);
    // 1.5 s would reach 135, but the swing stops at 90 and turns back; the next 0.5 s takes off
    // 45. A mirrored overshoot would end at 0.
    EXPECT_FLOAT_EQ(root.angle, 45);
    tree->gust = {.enabled = true, .timeLeft = 3};
    tree->Update(1500, 0, 0, 1);
    // Without a limit 45 - 135 would be -90; the gust holds it at -2. From there the plain speed
    // would reach only 133 in the next 1.5 s, so arriving at 135 also takes extra speed.
    EXPECT_FLOAT_EQ(root.angle, -2);
    tree->Update(1500, 0, 0, 1);
    EXPECT_FLOAT_EQ(root.angle, 135);

    EXPECT_TRUE(root.IsShownAt(100'000) && root.IsShownAt(7'000'000));
    EXPECT_FALSE(root.IsShownAt(3'000'000));
}

TEST(Distortion, TheMeshSwingsWithThePhaseAndFitsItsBuffers) {
    LightEngine engine;
    engine.viewport = {10, 0, 110, 100};
    Distort flag(&engine, {}, {});
    flag.setPos({30, 50, 70, 60});
    flag.pictures = {{nullptr, {0, 0, 40, 10}}};
    flag.Update(2.5f);  // A turn and a quarter.

    const auto mesh = flag.BuildMesh(flag.pictures[0].rect, kOpaqueWhite);
    ASSERT_EQ(mesh.vertices.size(), 6u);
    // The left edge 30 less the viewport's 10 and half a pixel. In y, the quarter turn adds the
    // full swing of 16.
    EXPECT_FLOAT_EQ(mesh.vertices[0].x, 19.5);
    EXPECT_NEAR(mesh.vertices[0].y, 49.5 + 16, 0.01);
    // The far corner differs in phase by 0.4 radians, and a sine taken 0.4 from its peak is
    // cos(0.4).
    EXPECT_NEAR(mesh.vertices[5].y, 59.5 + 16 * std::cos(0.4), 0.01);
    EXPECT_EQ(std::vector(mesh.indices.begin(), mesh.indices.end()),
              (std::vector<uint16_t>{0, 3, 4, 4, 1, 0, 1, 4, 5, 5, 2, 1}));
    // However large the picture, a side gets at most 32 cells, so the buffers need hold no more
    // than 33 * 33 vertices.
    EXPECT_EQ(flag.BuildMesh({0, 0, 5000, 5000}, kOpaqueWhite).vertices.size(), 33u * 33);
}

TEST(Distortion, OnlySidesThatArePowersOfTwoGoThroughTheMesh) {
    EffectStage stage;
    PicResrc picture{"", stage.LoadPicture(Frame(4, 4, kRed))};
    Distort flag(&stage.engine, {}, {});
    flag.pictures = {{&picture, {0, 0, 30, 20}}};
    EXPECT_EQ(stage.Draw(flag).BoundsOf(kRed), (PixelBox{0, 0, 30, 20}));
    // False here means that the picture was drawn flat, which is why its bounds above show no
    // swing.
    EXPECT_FALSE(flag.Render(nullptr));
    flag.pictures[0].rect = {0, 0, 32, 16};
    EXPECT_TRUE(flag.Render(nullptr));
}

TEST(Immovable, LoopsItsPackMirrorsAndIsPicked) {
    WorldStage stage;
    stage.Load("glade");
    const auto add = [&](const char* pack, float speed, CPOINT location) {
        auto* const object =
            new ImmovableObj(&stage.engine, std::string("/sprite/hero/body/plain/") + pack, kOpaqueWhite, speed);
        // The world takes ownership; the raw pointer handed back is good only while the world
        // keeps the object.
        stage.world->AddImmovableObj(std::unique_ptr<ImmovableObj>(object));
        object->SetLocation(location);
        return object;
    };
    ISprite* const looping = add("attack", 2, {100, 150});
    add("attack", 0, {200, 150});
    add("stand", 1, {280, 150})->SetDirection(QVDIR_LEFT);

    const Frame frame = stage.Shot(1100);
    EXPECT_EQ(frame.At(105, 130), kBlue);
    EXPECT_EQ(frame.At(205, 130), kRed) << "a cycle without time";
    // The sample lies 18 pixels left of the object's location, as it faces left.
    EXPECT_EQ(frame.At(262, 130), kGreen);
    EXPECT_EQ(stage.Shot(901).At(105, 130), kRed);

    std::vector<ISprite*> picked;
    stage.world->SelectObjs(105, 130, picked);
    EXPECT_THAT(picked, testing::ElementsAre(looping));
}

}  // namespace
