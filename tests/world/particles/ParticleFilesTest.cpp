/*
 * Checks how particle definitions are parsed from text and how binary path, shape, parameter and
 * group files are loaded, saved and sampled. Definitions are built in memory as two-byte text,
 * while the binary files come from a script and are compared with the bytes saved. Many cases sit
 * right on a limit, with one input that just passes and one that just fails. The easing and angle
 * functions are tested here as well, after their tables have been filled.
 */
#include "ParticleTesting.h"
#include "world/particles/ParticleFiles.h"
#include "world/particles/ValueMap.h"

using namespace Zandrel;
using testing::ElementsAre;

namespace {

// Widens each character to two bytes, low byte first, as UTF-16 text is stored. A refused file
// gives an empty optional.
std::optional<PSL> Parse(const std::string& text) {
    XBuffer file;
    for (const char c : text) file.append(std::array{c, '\0'}.data(), 2);
    PSL psl;
    return psl.Parse(file) ? std::optional(psl) : std::nullopt;
}

PSL ParseVersion(int version, const std::string& lines) {
    // Here value() throws when the text is refused, so a broken header cannot pass for a
    // definition full of defaults.
    return Parse("[ParticleSystem " + std::to_string(version) + ".00]\n" + lines).value();
}

TEST(ParticleDefinition, NeedsAHeaderAndKeysWrittenOnce) {
    // In turn: no text, a header without a line end, a key ahead of the header, an unknown version
    // and a key given twice.
    for (const char* bad : {"", "[ParticleSystem 4.00]", "a=1\n[ParticleSystem 4.00]\n", "[ParticleSystem 5.00]\n",
                            "[ParticleSystem 4.00]\nab=1\nab=2\n"}) {
        EXPECT_FALSE(Parse(bad)) << bad;
    }
    // Blank lines and a stray character in front of the bracket are skipped.
    EXPECT_EQ(Parse("\n\r\n\xFF[ParticleSystem 2.00]\r\n").value().version, 2);
}

TEST(ParticleDefinition, LinesAreReadWithinTheirLimits) {
    const std::string rate = "nEmissionRate=7\n";
    // A result of 100 is the default and means that the line was not read. That happens to a last
    // line without a line end, to lines after one of 256 characters, and to the 1001st line, with
    // the header counted as the first. Numbers stop at the first character that does not fit, so
    // "-3x" is -3 and "many" is 0.
    const std::pair<std::string, int> cases[] = {
        {" nEmissionRate = 50 \n", 50},
        {"nEmissionRate=-3x\r\n", -3},
        {"nEmissionRate=many\n", 0},
        {"nEmissionRate=7", 100},
        {rate + "nEmissionRate =8\n", 7},
        {std::string(255, 'x') + "\n" + rate, 7},
        {std::string(256, 'x') + "\n" + rate, 100},
        {std::string(998, '\n') + rate, 7},
        {std::string(999, '\n') + rate, 100},
    };
    for (const auto& [lines, expected] : cases) EXPECT_EQ(ParseVersion(4, lines).nEmissionRate, expected) << lines;
}

TEST(ParticleDefinition, NamesAreMatchedInAnyCase) {
    // The huge TextureNum must not lead to a huge list: reading yields just the one texture that
    // is there. Without TextureNum none is read.
    const PSL psl = ParseVersion(4, "BlendMode=d3dtop_add\nTextureNum=2000000000\nTexture0=Fire.TGA\nfSysLife=nan\n");
    EXPECT_EQ(psl.BlendMode, 7);
    EXPECT_THAT(psl.textures, ElementsAre("fire.tga"));
    EXPECT_EQ(psl.fSysLife, 0);
    // An unknown name falls back to 4, which is D3DTOP_MODULATE; 7 above is D3DTOP_ADD.
    EXPECT_EQ(ParseVersion(4, "BlendMode=other\n").BlendMode, 4);
    EXPECT_TRUE(ParseVersion(4, "Texture0=a.png\n").textures.empty());
}

// All versions get the same lines, so the differences come from the reader alone. Version 1
// averages the gravity limits, (2 + 6) / 2 = 4; fSpinRandom counts from version 3 and nRowNum from
// version 4.
TEST(ParticleDefinition, EachVersionReadsItsOwnKeys) {
    const std::string lines =
        "fGravityMin=2\nfGravityMax=6\nfTangAccMax=8\nfTangAcc=1\nnParticleRandAngle=1\nfSpinRandom=30\nnRowNum=4\n";
    const std::tuple<float, float, int> expected[] = {{4, 0, 1}, {0, 0, 1}, {0, 30, 1}, {0, 30, 4}};
    for (int version = 1; version <= 4; ++version) {
        const PSL psl = ParseVersion(version, lines);
        EXPECT_EQ(std::tuple(psl.fGravity, psl.fSpinRandom, psl.nRowNum), expected[version - 1]) << version;
        EXPECT_EQ(psl.fTangAcc, 1);
    }
}

// Each number takes five characters, so 10 and 12345 may touch without a gap. The comma fills a
// place in the padding of the 4, and the missing last number reads as 0.
TEST(ParticleDefinition, APathPointIsReadFromColumns) {
    PATHPOINT point;
    ASSERT_TRUE(ReadProperty({{"p", "   1012345    3,   4    5    6    7"}}, "p", point));
    EXPECT_EQ(point.point, CPOINT(10, 12345));
    EXPECT_EQ(point.editorPoint, CPOINT(3, 4));
    EXPECT_EQ(point.controlOut, CPOINT(7, 0));
}

TEST(ParticleMath, EasingFollowsPowersAndStaysInItsTable) {
    // Must run before the lookups below, which read the table it fills.
    InitStaticVar();
    EXPECT_FLOAT_EQ(GetPowfLerpValue(0.3f, 0.5f), 0.3f);
    // An exponent e below 0.5 gives t^(2e), here a square root; above 0.5 the curve is mirrored to
    // 1 - (1 - t)^(2 - 2e), so 0.36 gives 1 - 0.8 = 0.2. At 0.5 both are the straight line.
    EXPECT_NEAR(GetPowfLerpValue(0.26f, 0.25f), std::sqrt(0.26), 1e-3);
    EXPECT_NEAR(GetPowfLerpValue(0.36f, 0.75f), 1 - std::sqrt(0.64), 1e-3);
    // Both arguments are far out of range and must be clamped before they become table indexes.
    EXPECT_EQ(GetPowfLerpValue(9, -7), 1);
    EXPECT_EQ(GetPowfLerpValue(-9, 7), 0);
    for (const int degrees : {-725, -90, 0, 37, 181, 359, 1000}) {
        EXPECT_NEAR(QVSIN(degrees), std::sin(degrees * M_PI / 180), 1e-6);
        EXPECT_NEAR(QVCOS(degrees), std::cos(degrees * M_PI / 180), 1e-6);
    }
    EXPECT_TRUE(PtInLine({5, 5}, {{0, 0}, {10, 10}}));
    EXPECT_FALSE(PtInLine({5, 0}, {{0, 0}, {10, 0}}));
}

class ParticleFilesTest : public ParticleTest {
protected:
    /// Every old file must load, and save as the newest; no shorter file may load.
    template <class Object>
    Object ExpectRewritten(std::initializer_list<const char*> names) {
        const std::string newest = files.Read(std::data(names)[names.size() - 1]);
        // One object serves all files, so each load must clear what an earlier or failed load left
        // behind.
        Object object;
        for (const char* name : names) {
            const std::string bytes = files.Read(name);
            for (size_t size = 0; size < bytes.size(); ++size)
                EXPECT_FALSE(object.LoadFromMem(bytes.data(), static_cast<int>(size))) << name;
            XBuffer saved;
            EXPECT_TRUE(object.Load(name) && object.SaveToMem(saved)) << name;
            EXPECT_EQ(saved.view(), newest) << name;
        }
        return object;
    }
};

TEST_F(ParticleFilesTest, EveryVersionLoadsAndSavesAsTheNewest) {
    Write(R"(
for v in 1, 2, 3, 4:
    put(f"/points{v}", point_path([(1, 2), (-3, 4)], v))
    put(f"/curve{v}", curved_path([((0, 0), (1, 2), (3, 4)), ((80, 0), (5, 6), (7, 8))], version=v))
    put(f"/shapes{v}", shape_list(grid(2, 1), version=v))
put("/header", shape_list([], (5, 6, 7, 8)))
put("/parameters", parameters(1, 2, (3, 4), [(1, 2, 3, 4)], [(5, 6, 7, 8)], [(9, 10, 11, 12)] * 2))
put("/group", group([("fire", 1, 2), ("", 3, 4)]))
)");
    EXPECT_EQ(ExpectRewritten<CPslPathObject>({"/points1", "/points2", "/points3"}).points.at(1), CPOINT(-3, 4));
    EXPECT_EQ(ExpectRewritten<CPslPathObject>({"/curve1", "/curve2", "/curve3"}).pathPoints.at(1).controlIn,
              CPOINT(5, 6));
    // Two shapes share the unit square side by side, so the second is centred at 0.75.
    EXPECT_THAT(ExpectRewritten<PSVertexsObject>({"/shapes1", "/shapes2", "/shapes3", "/shapes4"}).shapes.at(1).anchor,
                IsAt(0.75, 0.5));
    ExpectRewritten<PSVertexsObject>({"/header"});
    EXPECT_EQ(ExpectRewritten<CPsParamObject>({"/parameters"}).reflectLines.at(1).pt1, CPOINT(11, 12));
    EXPECT_EQ(ExpectRewritten<pslgroupobject>({"/group"}).entries.at(0).name, "fire");
}

TEST(ParticleFiles, CountsBeyondTheFileAreRefused) {
    // The rest of each header is well formed and followed by zeros, so only the count can be
    // refused. INT_MAX also overflows 32 bits once it is multiplied by a record size.
    for (const int count : {-1, INT_MAX}) {
        const int path[] = {3, 1, 0, count, 0, 0};
        const int shapes[] = {1, 1, count, 0, 0, 0, 0};
        const int group[] = {1, 1, count, 0, 0};
        EXPECT_FALSE(CPslPathObject().LoadFromMem(path, sizeof path));
        EXPECT_FALSE(PSVertexsObject().LoadFromMem(shapes, sizeof shapes));
        EXPECT_FALSE(pslgroupobject().LoadFromMem(group, sizeof group));
    }
}

TEST(ParticleFiles, CurvesAreSampledByTheirLength) {
    CPslPathObject path;
    // Controls 40 pixels off the straight line make a symmetric arch between points 80 apart.
    path.pathPoints = {{{0, 0}, {}, {}, {0, 40}}, {{80, 0}, {}, {80, 40}, {}}};
    const auto coarse = path.Sample(8).value();
    // The number of samples follows the straight distance, 80 / 8 = 10. The sixth lies at half of
    // the cubic curve: x = (3 * 80 + 80) / 8 = 40 and y = (3 * 40 + 3 * 40) / 8 = 30.
    ASSERT_EQ(coarse.size(), 10u);
    EXPECT_EQ(coarse[5], CPOINT(40, 30));
    const auto fine = path.Sample(3).value();
    EXPECT_EQ(fine.size(), 27u);
    EXPECT_EQ(fine.back(), CPOINT(80, 0));

    // A distance this long would need far too many samples, so none are returned. As a polyline
    // the same path is just its two points and needs no such limit.
    path.pathPoints[1].point.x = INT_MAX;
    EXPECT_FALSE(path.Sample(8));
    path.polyline = 1;
    EXPECT_EQ(path.Sample(8).value().size(), 2u);
}

}  // namespace
