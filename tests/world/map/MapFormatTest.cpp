/*
 * Loads generated map, object, tile, step-sound and maze files and checks which fields come out,
 * which bytes go back and which damage is refused. Tests on the fixture first run a Python script
 * that puts files under a mounted root, then read them through the file system manager into the
 * classes under test. Saving is checked byte for byte against a file from the same script, so the
 * script's encoders and the C++ code must agree on the layouts. The last test needs no files and
 * blends keys of the day in memory.
 */
#include <gmock/gmock.h>

#include "pfs/FileSystemManager.h"
#include "support/base/LogCapture.h"
#include "support/pfs/MountedRoot.h"
#include "support/world/Generate.h"
#include "world/map/MapMaze.h"
#include "world/map/format/ObjectFiles.h"
#include "world/map/format/PMap.h"
#include "world/map/format/PPathMap.h"
#include "world/map/format/PStepSoundMap.h"

using namespace Zandrel;
using namespace Zandrel::SubMap;
using testing::ElementsAre;

namespace {

// The root stays mounted as long as the fixture lives, so a test may write several times and read
// in between through the manager's single instance.
struct MapFormat : testing::Test {
    void Write(const std::string& script) {
        // The mounted root is known only through the path of a file written there, so an empty
        // marker is written and its name cut off at the last slash.
        const std::string marker = files.Write("marker", "");
        Generate(marker.substr(0, marker.rfind('/')), "from formats.map import *\n" + script);
    }
    static XBuffer Bytes(const std::string& path) {
        XBuffer bytes;
        EXPECT_TRUE(FileSystemManager::GetInstance().GetFileImage(path, bytes)) << path;
        return bytes;
    }
    // Also expects the stream to be used up: a version whose reader skips or misjudges a field
    // leaves bytes over and fails here, even when the fields compared later look right.
    template <class File>
    static File Read(const std::string& path) {
        File file;
        const XIStream in(Bytes(path));
        file.unmarshal(in);
        EXPECT_TRUE(in.eos()) << path;
        return file;
    }
    static XBuffer Saved(const PObject& object) {
        XBuffer bytes;
        EXPECT_TRUE(object.SaveToMem(bytes));
        return bytes;
    }

    LogCapture log;
    MountedRoot files;
};

// Places one item or more of each kind, mostly at indexes other than zero and with distinct
// values, so that swapped axes, quadrants or fields show up. The same content is encoded once for
// each version from 40 to 50.
constexpr char kFullMap[] = R"(
g = Map(512, 256)
g.flags, g.small[3][2, 1], g.middle[1][1, 0], g.big[0, 0], g.water[3, 1] = 1, 0x1234, 0x45, 0x46, 0x21
g.color_block, g.block_colors, g.colors[2, 2] = (2, 2), [1, 2, WHITE, 4], 4
for layer in range(12):
    g.place(ELEMENT, "/map/ele/tree", layer, (layer, 2, 3, 4), color=0x11223344)
g.place(EFFECT, "ani/a", 2, (1, 2, 3, 4), anchor=(5, 6), color=7, scale=(2, 3), rotation=0.5)
g.place(LINKED, "/map/a.lko", 2, (1, 2, 3, 4), anchor=(5, 6), color=7)
g.water_areas = {3: (1, 2, [(1, 2, 3, 4)]), 7: (3, 4, [])}
g.transparencies, g.time_effects, g.masks = {9: range(9)}, {100: range(6)}, {200: ("/m.png", 3, 10, 20)}
g.triggers = [Trigger("gate", [(5, 6, 7, 8)], [("ani/a", 1), ("ani/a", 2)])]
g.backgrounds = [Background([["/map/ele/tree", None]], (0, 0, 9, 9), (1, 2), (0.5, 1), (True, False))]
for version in range(40, 51):
    put(f"/{version}", g.encode(version))
)";

// Content never changes between versions, so each comparison on the version marks the first format
// that stores a field. Below it the reader must supply the default, such as a scale of (1, 1)
// before 46 or a white colour before 47.
TEST_F(MapFormat, EachVersionGivesWhatItStoresAndDefaultsForTheRest) {
    Write(kFullMap);
    for (unsigned version = 40; version <= 50; ++version) {
        SCOPED_TRACE(version);
        const auto map = Read<PMap>("/" + std::to_string(version));
        // The script sets flags to 1, so the comparison, taken as 0 or 1, is the expected value
        // itself.
        EXPECT_EQ(map.flags, version >= 42);
        EXPECT_EQ(map.GetSmlTileData(3, 2, 1), 0x1234);
        EXPECT_EQ(map.GetMidTileData(1, 1, 0), 0x45);
        EXPECT_EQ(map.GetBigTileData(0, 0), 0x46);
        EXPECT_EQ(map.ground.colors.At(2, 2), 4u) << "of the blocks that meet there, the last";
        EXPECT_EQ(map.ground.colors.At(1, 2), version <= 44 ? 1u : 0xFFFFFFFF) << "a white block fills nothing";

        std::string layers;
        // Gives one digit per layer, the count of its live objects. Each layer got one object, so
        // a 0 marks a layer that the version does not hold: 43 adds layers 1 and 5, 44 adds 6 and
        // 7, and 50 adds 9.
        for (const ObjLayer& layer : map.objects[PMap::kElements].layers) layers += std::to_string(layer.liveCount);
        EXPECT_EQ(layers, version <= 42   ? "101110001011"
                          : version == 43 ? "111111001011"
                          : version < 50  ? "111111111011"
                                          : "111111111111");
        EXPECT_EQ(map.objects[PMap::kElements].GetObjFileName(11, 0), "/map/ele/tree");

        const ObjInfo& effect = map.objects[PMap::kEffects].layers[2].objects.at(0);
        EXPECT_EQ(effect.anchor, CPOINT(5, 6));
        EXPECT_EQ(effect.scale, version >= 46 ? FPOINT(2, 3) : FPOINT(1, 1));
        EXPECT_EQ(effect.color, version >= 47 ? 7 : 0xFFFFFFFF);
        EXPECT_EQ(effect.rotation, version >= 47 ? 0.5f : 0);
        EXPECT_EQ(map.objects[PMap::kLinkedObjects].layers[2].objects.at(0).color, 7u);
        EXPECT_THAT(map.timeEffects.keys.at(100).values, ElementsAre(0, 1, 2, 3, 4, 5));
        EXPECT_EQ(map.masks.keys.size(), version >= 44);
        // Cells hold numbers into the table of names that count from 1; 0 stands for the None in
        // the script.
        EXPECT_THAT(map.backgrounds.entries.at(0).pictures.Cells(), ElementsAre(1, 0));
    }
    // Only the newest version can come back byte for byte from a save.
    EXPECT_EQ(Saved(Read<PMap>("/50")), Bytes("/50"));
}

// Version 40 paths are rewritten on reading: the first name loses its leading folders, gains /map
// and turns to lower case, while "/x" becomes empty. Version 49 keeps names as written.
TEST_F(MapFormat, TheOldestToolsPathsAreMended) {
    Write(R"(
g = Map(128, 64)
for name in "/BIN/abcdef/ELE/Tree", "/x":
    g.place(ELEMENT, name, 0, (0, 0, 1, 1))
put("/40", g.encode(40)); put("/49", g.encode(49)))");
    EXPECT_EQ(Read<PMap>("/40").objects[0].GetObjFileName(1), "/map/ele/tree");
    EXPECT_EQ(Read<PMap>("/40").objects[0].GetObjFileName(2), "");
    EXPECT_EQ(Read<PMap>("/49").objects[0].GetObjFileName(1), "/BIN/abcdef/ELE/Tree");
    // Names are numbered from 1 and the map has two, so 3 is the first number past the end.
    EXPECT_THROW(Read<PMap>("/49").objects[0].GetObjFileName(3), GetObjFileNameException);
}

TEST_F(MapFormat, DamagedMapsAreRefused) {
    Write(kFullMap);
    const std::string whole(Bytes("/44").view());
    const auto loads = [](const std::string& bytes) {
        return PMap().LoadFromMem(bytes.data(), static_cast<int>(bytes.size()));
    };
    // Cuts the file at each length short of the whole. ASSERT stops at the first prefix that
    // loads, since thousands of further failures would tell nothing new.
    for (size_t size = 0; size < whole.size(); ++size) ASSERT_FALSE(loads(whole.substr(0, size))) << size;

    // Each case overwrites four bytes of a good file, so nothing else can be the cause of the
    // refusal. 0xFFFFFFC0 is -64, a whole number of 64-pixel steps, so only its sign is wrong.
    // 0x40000001 times 4 is 4 modulo 2^32, so a size check in 32 bits would let it pass.
    const struct {
        const char* what;
        size_t offset;
        uint32_t value;
    } cases[] = {{"magic", 0, 0},
                 {"no width", 8, 0},
                 {"part of a tile", 8, 500},
                 {"negative", 12, 0xFFFFFFC0},
                 {"more than the file holds", 8, 1 << 20},
                 {"no colour block", 20, 0},
                 {"background columns that overflow", whole.size() - 18, 0x40000001}};
    for (const auto& c : cases) {
        EXPECT_FALSE(loads(std::string(whole).replace(c.offset, 4, reinterpret_cast<const char*>(&c.value), 4)))
            << c.what;
    }
    // Of all the refusals above, truncated files included, exactly one may write this line.
    EXPECT_EQ(log.Count("rmap fileHead Error"), 1);
}

TEST_F(MapFormat, ToolsEditAMapAndOnlyWhatLivesIsWritten) {
    Write(kFullMap);
    auto map = Read<PMap>("/50");
    // A chain of || under EXPECT_FALSE runs to its end only while each call fails, so all three
    // must be refused. They name quadrant 4, column 2 of a map two middle tiles wide, and a second
    // object in a layer that has one.
    EXPECT_FALSE(map.SetSmlTileData(4, 0, 0, 1) || map.SetMidTileData(0, 2, 0, 1) ||
                 map.DeleteObj(PMap::kElements, 0, 1));
    // Deleting twice succeeds both times, and so does adding back twice below; neither may count
    // an object double.
    EXPECT_TRUE(map.DeleteObj(PMap::kElements, 0, 0) && map.DeleteObj(PMap::kElements, 0, 0));
    EXPECT_TRUE(map.DeleteObj(PMap::kElements, 1, 0) && map.DestoryLastObj(PMap::kElements, 1));
    EXPECT_TRUE(map.DeleteObj(PMap::kElements, 2, 0) && map.ReAddObj(PMap::kElements, 2, 0) &&
                map.ReAddObj(PMap::kElements, 2, 0));
    EXPECT_EQ(map.objects[PMap::kElements].AddObj(2, 1, {}, {}, 0), 1);
    // New keys follow the highest one in use: areas 3 and 7 give 8, and the transparency key 9
    // gives 10 further down.
    EXPECT_EQ(map.waterAreas.AddAnWaterArea(0u, 0u), 8);
    EXPECT_EQ(map.waterAreas.AddAnWaterArea(3, CRECT()).rect, 1);
    // The removed rectangle can no longer be modified, even though area 3 has had a second one
    // added.
    EXPECT_TRUE(map.waterAreas.RemoveAnWaterArea(WaterAreaID{3, 0}));
    EXPECT_FALSE(map.waterAreas.ModifyAnWaterArea(WaterAreaID{3, 0}, {}));
    EXPECT_EQ(map.transObjs.AddAnTransObj({}), 10u);
    EXPECT_EQ(map.triggers.AddAnTriggerInfoVet("door", {}), 1);
    // A first of -1 marks an entry as dead; one of the two entries is then left after saving.
    map.triggers.triggers[0].entries[0].first = -1;
    EXPECT_TRUE(map.masks.AddAMask(300, {}));
    // Time 300 is taken by the line above, so neither a second mask nor a moved one may land on
    // it.
    EXPECT_FALSE(map.masks.AddAMask(300, {}) || map.masks.ModifyAMask(200, 300, {}));
    EXPECT_TRUE(map.masks.ModifyAMask(200, 250, map.masks.keys[200]));

    PMap again;
    ASSERT_TRUE(again.LoadFromMem(Saved(map)));
    const auto& layers = again.objects[PMap::kElements].layers;
    // Layer 0 lost its object, layer 1 had it deleted and destroyed, and layer 2 keeps the object
    // added back plus the new one.
    EXPECT_THAT((std::array{layers[0].liveCount, layers[1].liveCount, layers[2].liveCount}), ElementsAre(0, 0, 2));
    EXPECT_EQ(again.triggers.triggers[0].entries.size(), 1u);
    EXPECT_EQ(again.masks.keys[250].picture, "/m.png");

    XBuffer unwritten;
    map.backgrounds.entries[0].deleted = true;
    // Saving must fail once the map's background is deleted, and also for a map that was never
    // filled.
    EXPECT_FALSE(map.SaveToMem(unwritten) || PMap().SaveToMem(unwritten));
}

TEST_F(MapFormat, ObjectFilesOfEveryVersionAreRead) {
    Write(R"(
limbs = [Limb("/map/a.img", (8, 9), (1, 2), (10, 20), motion=1, stretch_axis=1, link=1, lamp=True), Limb("/map/b.img", (2, 2))]
for v in range(1, 10):
    put(f"/img{v}", Image(300, 20, ((1, 2), (3, 4))).encode(v))
    put(f"/lko{v}", linked_object(limbs, 1, version=v))
    put(f"/dis{v}", distortion_object("/map/a.img", "/map/b.img", curve=[(0, 3), (1, 4)], period=5, version=v)))");
    for (int version = 1; version <= 9; ++version) {
        SCOPED_TRACE(version);
        const auto img = Read<PImg>("/img" + std::to_string(version));
        // The picture is 300 wide and is split at 256, which leaves a second piece of 44.
        EXPECT_THAT(img.pieces, ElementsAre(CRECT(0, 0, 256, 20), CRECT(256, 0, 300, 20)));
        EXPECT_EQ(img.textureFormat, version >= 5 ? QVTEXFMT_DXT3 : QVTEXFMT_DXT5);

        const auto linked = Read<PLinkedObject>("/lko" + std::to_string(version));
        const PLANTPICINFO& limb = linked.items.at(0);
        EXPECT_EQ(linked.rootIndex, 1);
        EXPECT_EQ(limb.picture, "/map/a.img");
        EXPECT_EQ(limb.motion.link, version >= 2);
        EXPECT_EQ(limb.flags, version >= 6);
        // Up to version 3 both points come out shifted by (-1, -6): (1, 2) gives (0, -4) and (10,
        // 20) gives (9, 14), so the distance between them is kept.
        EXPECT_EQ(limb.pivot, version <= 3 ? CPOINT(0, -4) : CPOINT(1, 2));
        EXPECT_EQ(limb.linkPoint, version <= 3 ? CPOINT(9, 14) : CPOINT(10, 20));

        const auto distortion = Read<PDistortionObject>("/dis" + std::to_string(version));
        EXPECT_EQ(distortion.picture, "/map/a.img");
        EXPECT_EQ(distortion.lightPicture, version >= 3 ? "/map/b.img" : "");
        // Version 1 yields a flat curve, with the first value 3 at both ends.
        EXPECT_THAT(distortion.wave.curve, ElementsAre(FPOINT(0, 3), FPOINT(1, version == 1 ? 3 : 4)));
    }
    // Saving writes one fixed version whatever was read: images as 6, linked objects as 9 and
    // distortions as 4.
    EXPECT_EQ(Saved(Read<PImg>("/img6")), Bytes("/img6"));
    EXPECT_EQ(Saved(Read<PLinkedObject>("/lko8")), Bytes("/lko9"));
    EXPECT_EQ(Saved(Read<PDistortionObject>("/dis3")), Bytes("/dis4"));
}

TEST_F(MapFormat, TileNumbersStepSoundsAndMazes) {
    PPathMap tiles(nullptr);
    // Must come before Write, while the table does not exist yet.
    EXPECT_FALSE(tiles.Load());
    Write(R"(
put(TILE_TABLE_PATH, tile_table({0x12: "n"}, {2: "m"}))
put("/steps", b"SSMP" + u32(0, 2, 1) + u8(7, 8)); put("/huge", b"SSMP" + u32(0, 1 << 16, 1 << 16))
put("/maze", maze(4, 3, lambda x, y: x + 10 * y) + b"!"))");
    ASSERT_TRUE(tiles.Load());
    // 0x12 picks the folder and the digits 3 and 4 the picture. For the middle tile below, 0x45 is
    // 2 * 32 + 5, hence folder 2 and picture 5.
    EXPECT_EQ(tiles.GetTileFileName(0x1234), "/map/tiles/smalltile/n/3-4.png");
    EXPECT_EQ(tiles.GetTileFileName(TILE_SIZE_MIDDLE, 0x45), "/map/tiles/midtile/m/5.png");
    EXPECT_EQ(tiles.GetTileFileName(TILE_SIZE_BIG, 0x45), "");
    // Inserting an entry that is already there is refused and must not mark the table as changed.
    EXPECT_FALSE(tiles.Insert(TILE_SIZE_MIDDLE, 2, "m") || tiles.IsChanged());

    const auto steps = Read<PStepSoundMap>("/steps");
    // Cells are 64 pixels wide: x of -10 still reads column 0, 64 is the first pixel of column 1,
    // and 128 lies past the two columns and gives 0.
    EXPECT_THAT((std::array{steps.GetData({-10, 5}), steps.GetData({64, 63}), steps.GetData({128, 0})}),
                ElementsAre(7, 8, 0));
    EXPECT_EQ(Saved(*steps.Clone()), Bytes("/steps"));
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits and would then match a file without data.
    EXPECT_FALSE(PStepSoundMap().Load("/huge"));

    MapMaze maze;
    const XBuffer file = Bytes("/maze");
    // The script adds one byte after the maze, so the size must match exactly in both directions.
    EXPECT_FALSE(maze.Load(file.constbegin(), file.size()));
    ASSERT_TRUE(maze.Load(file.constbegin(), file.size() - 1));
    const unsigned char block[] = {1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(maze.setMask(block, {4, 0, 7, 2}));
    // The block is 3 by 2 but only columns 2 and 3 fit. Rows still advance by three bytes in the
    // source, so (2, 2) gets 4, not 3. Cell (1, 2) keeps its 1 + 10 * 2, and (4, 1) is outside.
    EXPECT_TRUE(maze.setMask(block, {2, 1, 5, 3}));
    EXPECT_THAT((std::array{maze.getMask(1, 2), maze.getMask(3, 1), maze.getMask(2, 2), maze.getMask(4, 1)}),
                ElementsAre(21, 2, 4, -1));
}

// With no keys at all, the default effect comes back. Otherwise a time after the last key blends
// towards the first key of the next day.
TEST(TimeOfDay, ColoursAndMasksBlendAcrossMidnight) {
    PTimeEffect effects;
    EXPECT_THAT(effects.At(5).values, ElementsAre(0, 0, 0, 0, 1, 0));
    effects.AddAnTimeEffect(1000, {{4}});
    effects.AddAnTimeEffect(kDayLength - 3000, {{0}});
    // The keys are 4000 apart across midnight. 1000 after the later one gives 4 * 1000 / 4000 = 1,
    // and midnight, 3000 after it, gives 3.
    EXPECT_EQ(effects.At(kDayLength - 2000).values[0], 1);
    EXPECT_EQ(effects.At(0).values[0], 3);

    PMask masks;
    masks.AddAMask(1000, {"", 0, 200, 7});
    masks.AddAMask(kDayLength - 1000, {"night", 3, 0, 100});
    EXPECT_EQ(masks.At(0).picture, "night");
    // Alpha runs from a key's last field to the next key's third one: halfway from 100 to 200 is
    // 150. The picture does not blend and stays until the next key, where that key's own last
    // field, 7, takes over.
    EXPECT_EQ(masks.At(0).alpha, 150);
    EXPECT_EQ(masks.At(1000).picture, "");
    EXPECT_EQ(masks.At(1000).alpha, 7);
}

}  // namespace
