/*
 * Checks that definitions of actions, mazes and sprite models are read, edited and saved
 * correctly, and that bad ones are refused without harm to the rest. A short Python script writes
 * the files of a test into a mounted root, the classes under test read them from there, and the
 * results are compared through getters or byte for byte with a file of the expected form. Models
 * go through a SpriteManager, whose three start phases run in a fixed order and yield one failure
 * bit per model.
 */
#include <gtest/gtest.h>

#include "pfs/FileSystemManager.h"
#include "support/engine/LightEngine.h"
#include "support/pfs/MountedRoot.h"
#include "support/world/Generate.h"
#include "world/sprites/Component.h"
#include "world/sprites/PSpriteMaze.h"
#include "world/sprites/SpriteManager.h"

using namespace Zandrel;

namespace {

class DefinitionsTest : public testing::Test {
protected:
    // The qualified call reaches the free function that this method hides. The import put in front
    // gives each script its helpers, such as put, Action and maze.
    void Generate(const std::string& script) { ::Generate(mFiles.Path(), "from formats.sprite import *\n" + script); }
    static XBuffer Read(const std::string& path) {
        XBuffer bytes;
        EXPECT_TRUE(FileSystemManager::GetInstance().GetFileImage(path, bytes)) << path;
        return bytes;
    }
    static std::string Saved(const PObject& object) {
        XBuffer bytes;
        EXPECT_TRUE(object.SaveToMem(bytes));
        return std::string(bytes.view());
    }
    // Runs the phases in order; the count is asked for only after PreInit, which finds the models.
    // Bit n of the result is set when model n failed. What PreInit returns is dropped, because a
    // list with a bad entry must still start.
    uint64_t Start() {
        mSprites.PreInit();
        const uint64_t failed = mSprites.Init(0, mSprites.GetInitCount());
        mSprites.PostInit();
        return failed;
    }

    MountedRoot mFiles;
    LightEngine mEngine;
    SpriteManager mSprites{&mEngine};
};

// Version 5 keeps neither links nor boxes, version 6 adds the links, and 7 and later keep both.
// The boxes are written as (10, 20, 0, 5) and expected as (0, 5, 10, 20), so loading puts the
// lower corner first.
TEST_F(DefinitionsTest, ActionsOfEveryVersionAreWrittenBackAsTheNewest) {
    Generate(R"(
from dataclasses import replace
plain = Action.even(3, 600, 3, orders={2: [2, 0, 1]}, damage_point=5, effect_point=6, stride=7, directions=0x54, equip=5)
linked = replace(plain, links=[("run", 4), ("", 0), ("跳", 1)])
boxed = replace(linked, boxes=[(0, 5, 10, 20)] * 8)
for version, kept in (5, plain), (6, linked), (7, boxed), (8, boxed), (9, boxed):
    put(f"/{version}.act", replace(linked, boxes=[(10, 20, 0, 5)] * 8).encode(version))
    put(f"/{version}.kept", kept.encode()))");

    Action action;
    // One object loads all versions, and 9 comes before 5 on purpose: links or boxes left over
    // from the fuller file would show in the plain one.
    for (const std::string version : {"9", "5", "6", "7", "8"}) {
        const XBuffer file = Read("/" + version + ".act");
        // Every shorter beginning of the file, from no bytes to all but one, must be refused.
        for (unsigned size = 0; size < file.size(); ++size) ASSERT_FALSE(action.LoadFromMem(file.constbegin(), size));
        ASSERT_TRUE(action.LoadFromMem(file)) << version;
        EXPECT_EQ(Saved(action), Read("/" + version + ".kept").view()) << version;
    }
    EXPECT_EQ(std::tuple(action.GetTime(), action.GetDamagePoint(), action.GetEffectPoint(), action.GetStride()),
              std::tuple(600, 5, 6, 7));
    EXPECT_EQ(std::tuple(action.GetDirMask(), action.GetEquipMask(), action.GetFrameTime(1)), std::tuple(0x54, 5, 200));
    EXPECT_EQ(std::pair(action.GetLinkName(0), action.GetLineFrame(0)), std::pair(std::string("run"), 4));
    std::array<int, 3> order;
    action.GetFrameOrder(1, QVDIR_RIGHT, order.data(), 3);
    EXPECT_EQ(order, (std::array{2, 0, 1}));

    const int huge[] = {8, 1, 0, 0, 1, 1, 0, INT_MAX};
    EXPECT_FALSE(action.LoadFromMem(huge, sizeof huge));
}

TEST_F(DefinitionsTest, AnEditedActionStaysWhole) {
    Action action;
    action.SetFrameCount(1);
    const int order[] = {3, 1, 2, 0, 4, 5, 6, 15, 9};
    action.SetFrameOrder(0, QVDIR_LEFT, order, 9);
    // Set before SetInd(true), this link is not kept: the name read at the end is empty.
    action.SetFrameLink(0, "ignored", 1);
    action.SetInd(true);
    // Frame 7 does not exist while the action has one frame, so the call must change nothing. The
    // same holds for the time of frame 3 below, where the last of three frames is 2.
    action.SetFrameLink(7, "nowhere", 1);
    action.SetFrameCount(3);
    action.SetFrameTime(3, 1);

    Action copy;
    const std::string file = Saved(action);
    ASSERT_TRUE(copy.LoadFromMem(file.data(), static_cast<int>(file.size())));
    std::array<int, 9> read;
    // The order was set on frame 0 when it was the only one, yet frame 2 has it too, so added
    // frames take it over. Eight places are kept: the ninth value, 9, reads back as 0.
    copy.GetFrameOrder(2, QVDIR_LEFT, read.data(), 9);
    EXPECT_EQ(read, (std::array{3, 1, 2, 0, 4, 5, 6, 15, 0}));
    EXPECT_EQ(copy.GetLinkName(0), "");
}

TEST_F(DefinitionsTest, MazesRoundTripAndRefusedFilesChangeNothing) {
    Generate(R"(
rows = [[1, 2, 3], [4, 5, 6]]
put("/old", maze(rows, version=1))
put("/new", maze(rows, (36, 24)))
put("/tag", b"ZAMS" + maze(rows)[4:])
put("/short", maze(rows)[:-1])
put("/huge", b"SMAZ" + i32(1, 65536, 65536))
put("/negative", b"SMAZ" + i32(1, -1, -1, 0)))");
    PSpriteMaze maze;
    ASSERT_TRUE(maze.Load("/old"));
    // The sizes in "/huge" multiply to 2^32, which is 0 in 32 bits, and those in "/negative" to 1,
    // which matches the single number after them. Checking the product alone would let both
    // through.
    for (const char* bad : {"/tag", "/short", "/huge", "/negative"}) EXPECT_FALSE(maze.Load(bad)) << bad;
    EXPECT_FALSE(maze.Init(0, 4));
    // After five refusals the maze still holds the old file's rows, saved in the new form with 36
    // and 24 filled in.
    EXPECT_EQ(Saved(maze), Read("/new").view());
}

TEST_F(DefinitionsTest, ABrokenModelLeavesTheOthers) {
    Generate(R"(
names = ["good", "gap", "nolayerfile", "badactions", "badsound"]
write_models(root, [Model(name, [Layer("body", [])], {}) for name in names] + [Model("", [], {})])
put("/sprite/gap/layerdef.xml", '<d><layer id="1" name="body"/><layer id="2" name="body"/><layer id="4" name="body"/></d>')
put("/sprite/nolayerfile/layerdef.xml", '<d><layer id="1" name="hat"/></d>')
put("/sprite/badactions/action/action.xml", "<d><")
put("/sprite/badsound/sound.xml", "<d><"))");
    EXPECT_FALSE(mSprites.PreInit()) << "one has no name";
    EXPECT_EQ(mSprites.GetInitCount(), 5);
    // Only "good", bit 0, starts. The other four have a missing layer id 3, a layer without its
    // file, and broken action and sound XML.
    EXPECT_EQ(Start(), 0b11110u);
    SpriteManager::Names names{"stale"};
    mSprites.DumpModelNames(names);
    EXPECT_EQ(names, SpriteManager::Names{"good"});

    Generate(R"(write_models(root, [Model(f"m{n}", [], {}) for n in range(70)]))");
    // Seventy models exceed the 64 bits of the result, which must come back with all of them set.
    EXPECT_EQ(Start(), ~uint64_t{0});
}

TEST_F(DefinitionsTest, ReadsLayersActionsSoundsAndTypes) {
    Generate(R"(
put("/sprite/models.xml", '<d><!-- one --><model name="m" des="M" efctPosY="-7" brx="30" surfacetype="2"/></d>')
put("/sprite/m/layerdef.xml", '''<d><layer id="2" name="old"/><layer id="8" name="far"/>
    <layer id="2" name="b" des="B" ride="false" type="1"/><layer id="1" name="a" ride="TRUE" type="2"/></d>''')
put("/sprite/m/a/a.xml", '<d><a name="x" linkname="first"/><a name="x" linkname="second"/><b name="y"/></d>')
put("/sprite/m/b/b.xml", "<d/>")
put("/sprite/m/action/action.xml", '<d><action name="run"/><action name="jog" ref="run"/><action name="lost"/></d>')
for name in "run", "jog": put(f"/sprite/m/action/{name}.act", Action.even(2, 100, 2).encode())
put("/sprite/m/sound.xml", '<d key="1"><c name="x"><s an="run" count="12" su0="step" vo0="300"/><s an="jog"/></c></d>')
put("/sprite/acttype.xml", '<d><t id="2"><a name="run"/></t><t id="16"><a name="run"/></t><t id="17" des="odd"><a name="run"/></t></d>'))");
    ASSERT_EQ(Start(), 0u);

    EXPECT_EQ(mSprites.GetEffectPos("m"), CPOINT(0, -7));
    EXPECT_EQ(mSprites.GetBase("m"), (QVBase{{-10, 0}, {30, 0}}));
    // Four layers are listed but two remain: the later id 2 replaces the earlier one, and id 8 is
    // left out.
    EXPECT_EQ(mSprites.GetLayerCount("m"), 2);
    // Index 0 is "a" and index 1 is "b". A ride of "false" reads as enabled and "TRUE" as not;
    // type 2 enables the effect and type 1 does not.
    EXPECT_TRUE(mSprites.GetLayerRideEnable("m", 1) && mSprites.GetLayerEffectEnable("m", 0));
    EXPECT_FALSE(mSprites.GetLayerRideEnable("m", 0) || mSprites.GetLayerEffectEnable("m", 1));
    EXPECT_EQ(mSprites.GetLayerName("m", 7) + mSprites.GetLayerDes("nobody", 0), "unknown未知");
    EXPECT_EQ(mSprites.GetComponent("m", 0, "x")->GetLinkName(), "first");
    EXPECT_FALSE(mSprites.GetComponent("m", 0, "y"));

    SpriteManager::Names actions;
    mSprites.DumpAction("m", actions);
    // "jog" only refers to "run" and "lost" has no file, so neither is listed, and neither fails
    // the model.
    EXPECT_EQ(actions, SpriteManager::Names{"run"});
    EXPECT_EQ(mSprites.GetActionRef("m", "jog") + mSprites.GetActionRef("nobody", "jog"), "run");
    // Id n sets bit n - 1: 2 gives 0x2 and 16 gives 0x8000. Id 17 adds no bit, though its
    // description is kept.
    EXPECT_EQ(mSprites.GetActionTypes().GetActionType("run"), 0x8002);
    EXPECT_EQ(mSprites.GetActionTypes().GetActionDes(17), "odd");

    const ModelSoundParam::SoundSet& sounds = mSprites.GetSoundParam("m").sets.at("x");
    EXPECT_EQ(sounds.size(), 1u);
    const std::vector<SpriteSoundParam>& run = sounds.at("run");
    ASSERT_EQ(run.size(), 10u);
    // The volume is kept in eight bits, so 300 becomes 300 - 256 = 44. The count of 12 above is
    // likewise held to 10 entries.
    EXPECT_EQ(std::tuple(run[0].name, run[0].volume, run[0].frame), std::tuple("step", 44, 0));
    EXPECT_EQ(std::tuple(run[3].name, run[3].volume, run[3].frame), std::tuple("", 255, 128));
}

TEST_F(DefinitionsTest, EditsApplyToKnownModelsAndHeightsAreSaved) {
    EXPECT_FALSE(mSprites.SetBase("m", {}, false));
    ASSERT_TRUE(mSprites.AddModel("m", "M", {{"body", "Body"}}));
    EXPECT_FALSE(mSprites.AddModel("m", "M", {{"body", "Body"}}));
    mSprites.SetBase("m", {{-20, 0}, {20, 0}}, true);
    EXPECT_EQ(mSprites.GetBase("m"), (QVBase{{-20, 0}, {20, 0}}));
    // Both ends have x 0, so the base has no width and is replaced by one from -16 to 16.
    mSprites.SetBase("m", {{0, -10}, {0, 10}}, true);
    EXPECT_EQ(mSprites.GetBase("m"), (QVBase{{-16, 0}, {16, 0}}));

    mFiles.Write("/sprite/m/horseheight.xml", R"(<d><h name="ox" height="12"/></d>)");
    ASSERT_TRUE(mSprites.SetHorseHeight("m", "pony", 30));
    // This manager was never started, so both heights must come from the file, where saving "pony"
    // has to leave "ox" in place.
    SpriteManager later(&mEngine);
    EXPECT_EQ(later.GetHorseHeight("m", "pony"), 30);
    EXPECT_EQ(later.GetHorseHeight("m", "ox"), 12);
}

}  // namespace
