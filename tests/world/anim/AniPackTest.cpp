/*
 * Reads animation packs straight from bytes and through the animation manager, and checks the
 * fields, the refusal of damaged input, the direction modes, the order of pictures and the hit
 * tests. The packs are generated with values chosen so that a result tells where it came from.
 * Tests of the format use PAniPack alone, while tests of directions, pictures and hits work on the
 * XAni that the manager builds from a file.
 */
#include <gmock/gmock.h>

#include "support/base/LogCapture.h"
#include "support/world/EffectStage.h"
#include "world/anim/PAniPack.h"

using namespace Zandrel;
using testing::ElementsAre;

namespace {

class AniPack : public testing::Test, protected EffectStage {
protected:
    bool Load(PAniPack& pack, const std::string& bytes) {
        return pack.LoadFromMem(bytes.data(), static_cast<int>(bytes.size()));
    }
    XHardRef<XAni> Ani(const std::string& path) { return animations.GetAni(path, false).HardRef(); }

    // Writes one pack under the version numbers 9 to 15, so that differences after loading come
    // from the version alone. The format, blend, time, level and bind values all differ, which
    // would expose two swapped fields.
    void WriteVersions() {
        Generate(R"(
pack = Pack([[[Piece("_é.png", (-30, -40, 30, 40), (0, .25, .5, 1), [(1, 2), (3, 4), (5, 0)])]]], time=700, blend=3,
            texture_format=21, file_format=5, unused=77, system_level=2, bind_type=1, base=(-7, 1, 8, 2), center=(30, 40),
            border=(-1, -2, 3, 4))
for version in range(9, 16): put(f"/{version}.vum", pack.encode(version))
)");
    }
};

TEST_F(AniPack, EveryVersionIsRead) {
    WriteVersions();
    // Before version 14 a piece gets the corners of its rectangle as outline, relative to its left
    // top and inclusive: -30 to 30 is 60 wide, so the last column is 59, and -40 to 40 gives 79 as
    // the last row.
    const std::vector<CPOINT> corners{{0, 0}, {59, 0}, {59, 79}, {0, 79}}, outline{{1, 2}, {3, 4}, {5, 0}};
    for (int version = 10; version <= 15; ++version) {
        SCOPED_TRACE(version);
        PAniPack pack;
        ASSERT_TRUE(Load(pack, Files().Read(std::to_string(version) + ".vum")));
        EXPECT_THAT((std::array<int, 6>{pack.GetFileFmt(), pack.GetTexFmt(), pack.GetBlend(), pack.GetPlayTime(),
                                        pack.GetSystemLevel(), pack.GetEffectBindType()}),
                    ElementsAre(5, 21, 3, 700, 2, 1));
        EXPECT_EQ(pack.GetBase(), (QVBase{{-7, 1}, {8, 2}}));
        EXPECT_EQ(pack.GetBorder(), CRECT(-1, -2, 3, 4));
        // Version 11 alone yields a zero centre; 10 and 12 to 15 give the stored one.
        EXPECT_EQ(pack.GetCenter(), version == 11 ? CPOINT() : CPOINT(30, 40));
        const PAniPack::FileSec& piece = pack.GetSections().at(0).at(0).at(0);
        EXPECT_EQ(piece.rect, CRECT(-30, -40, 30, 40));
        EXPECT_EQ(piece.picName, "_é.png");
        EXPECT_EQ(piece.texRect, FRECT(0, 0.25f, 0.5f, 1));
        EXPECT_EQ(piece.outLinePoints, version < 14 ? corners : outline);
    }
}

TEST_F(AniPack, TheWriterReproducesTheNewestVersion) {
    WriteVersions();
    PAniPack pack;
    XBuffer saved;
    // The pack is loaded from version 15 but saved as the bytes of version 14, so the two differ
    // in the file and not in what the pack keeps for saving.
    ASSERT_TRUE(Load(pack, Files().Read("15.vum")) && pack.SaveToMem(saved));
    EXPECT_EQ(saved.view(), Files().Read("14.vum"));
}

TEST_F(AniPack, DamagedFilesAreRefused) {
    WriteVersions();
    PAniPack pack;
    EXPECT_FALSE(Load(pack, Files().Read("9.vum")));
    const std::string whole = Files().Read("14.vum");
    // Tries each cut from the empty input to one byte short, since a missing tail must be noticed
    // wherever it begins.
    for (size_t size = 0; size < whole.size(); ++size) EXPECT_FALSE(Load(pack, whole.substr(0, size))) << size;

    // The file holds one region of one frame. The pairs cover negative counts, a product that
    // overflows an int, a modest count that the file cannot fill, and a zero beside a huge number,
    // where the product alone would look harmless.
    const std::pair<int, int> counts[] = {{-1, 1}, {1, -1}, {INT_MAX, INT_MAX}, {2, 1}, {0, INT_MAX}, {INT_MAX, 0}};
    constexpr size_t kRegionsOffset = 20;
    for (const auto& [regions, frames] : counts) {
        std::string bytes = whole;
        const int words[] = {regions, frames};
        // Regions and frames lie next to each other as two ints, so one copy replaces both.
        std::memcpy(&bytes[kRegionsOffset], words, sizeof words);
        EXPECT_FALSE(Load(pack, bytes)) << regions << " x " << frames;
    }
    EXPECT_EQ(pack.GetFrameCount(), 0) << "a failed load leaves nothing behind";
}

TEST_F(AniPack, EachModeFindsAndMirrorsItsDirections) {
    // Each stored piece has its direction number as the left edge of its rectangle, which the loop
    // below reads back. The extra entry makes a file whose mode lies one past the listed ones.
    Generate(R"(
for mode, stored in enumerate(STORED_DIRECTIONS + [(0,)]):
    put(f"/{mode}.vum", Pack([[[Piece(".png", (d, 0, 9, 9))]] for d in stored], mode).encode())
)");
    // For each direction: the stored one that shows it, 'm' when mirrored, and 't' when TestDir holds.
    const struct {
        // In "01234321" direction 5 shows stored 3, 6 shows 2 and 7 shows 1, mirrored. The mask
        // has bit d set for direction d: ".t.t.t.t" gives 0xAA. In the "...3.3.." row bit 5 is set
        // too (0x28), although TestDir refuses the mirrored direction 5.
        const char *source, *mirrored, *tested;
        int mask;
    } modes[] = {
        {"........", "........", "........", 0x00}, {"00000000", "........", "tttttttt", 0xFF},
        {"01234567", "........", "tttttttt", 0xFF}, {".1.3.5.7", "........", ".t.t.t.t", 0xAA},
        {"...345..", "........", "...ttt..", 0x38}, {"01234321", ".....mmm", "tttttttt", 0xFF},
        {"22222222", "........", "tttttttt", 0xFF}, {"...3...7", "........", "...t...t", 0x88},
        {"...3.3..", ".....m..", "...t....", 0x28}, {"........", "........", "........", 0x00},
    };
    for (size_t mode = 0; mode < std::size(modes); ++mode) {
        SCOPED_TRACE(mode);
        const auto ani = Ani("/" + std::to_string(mode) + ".vum");
        ASSERT_EQ(ani->GetState(), QVANISTATE_NOPICTURE);
        std::string source, mirrored, tested;
        XAni::XPic piece;
        for (int d = 0; d < QVDIR_COUNT; ++d) {
            // The rectangle comes back as stored even for a mirrored direction; otherwise its left
            // edge would not give the digit.
            source += ani->GetPic(d, 0, 0, piece) ? static_cast<char>('0' + piece.rect.left) : '.';
            mirrored += ani->IsMirrored(d) ? 'm' : '.';
            tested += ani->TestDir(d) ? 't' : '.';
            // Writes back the piece just read, so the stored directions stay as they were for the
            // next round. Showing a direction does not imply that it can be set.
            EXPECT_EQ(ani->SetPic(d, 0, 0, piece), ani->TestDir(d));
            EXPECT_FALSE(ani->GetPic(d, 1, 0, piece) || ani->GetPic(d, -1, 0, piece) || ani->GetPic(d, 0, -1, piece));
        }
        EXPECT_THAT((std::array{source, mirrored, tested}),
                    ElementsAre(modes[mode].source, modes[mode].mirrored, modes[mode].tested));
        EXPECT_EQ(ani->GetDirMask(), modes[mode].mask);
    }
}

TEST_F(AniPack, PicturesAreSharedAndThoseOfFirstFramesComeFirst) {
    const LogCapture log;
    Generate(R"(
frames = lambda *names: [[Piece(n, (0, 0, 1, 1)) for n in frame] for frame in names]
put("/p.vum", Pack([frames("zzy", "cba"), frames("xzz", "abc")], TWO).encode())
)");
    const auto ani = Ani("/p.vum");
    std::vector<std::string> paths;
    for (const auto& picture : ani->GetPictures()) paths.push_back(picture->path);
    // The first frames of both stored directions lead, as z, y and x, with z listed once for its
    // four uses. The second frames follow as a, b, c, although the first direction names them c,
    // b, a.
    EXPECT_THAT(paths, ElementsAre("/pz", "/py", "/px", "/pa", "/pb", "/pc"));
    EXPECT_EQ(ani->GetPieces(3, 0)[0].picture, ani->GetPieces(7, 0)[2].picture);
    EXPECT_TRUE(log.Contains("LoadAni /p ani.m_nRegion is 3"));
}

TEST_F(AniPack, HitTests) {
    Generate(R"(
put("/p.png", png(8, 8, lambda x, y: (0, 0, 0, 255)))
frame = [Piece(".png", (10, 10, 30, 30), outline=[(0, 0), (20, 0), (0, 20)]), Piece(".png", (40, 10, 60, 30))]
put("/p.vum", Pack([[frame]], TWO_FROM_ONE, texture_format=21).encode())
)");
    const auto ani = Ani("/p.vum");
    const auto hits = [&](int direction, CPOINT point, QVMOUSE_TEST_MODE mode, float threshold = 0) {
        return ani->TestPoint(direction, 0, point, mode, &Renderer(), 1000, threshold);
    };
    // The outline is relative to the piece: (13, 13) becomes (3, 3), inside the triangle, and (28,
    // 28) becomes (18, 18), beyond its slanted side though within the rectangle.
    EXPECT_TRUE(hits(3, {13, 13}, QVTM_POLYGON));
    EXPECT_FALSE(hits(3, {28, 28}, QVTM_POLYGON));
    EXPECT_FALSE(hits(3, {50, 20}, QVTM_POLYGON)) << "only the first piece counts";
    // Direction 5 is direction 3 mirrored, so the hit moves from x 13 to x -13.
    EXPECT_TRUE(hits(5, {-13, 13}, QVTM_POLYGON));
    EXPECT_FALSE(hits(5, {13, 13}, QVTM_POLYGON));

    EXPECT_FALSE(hits(3, {50, 20}, QVTM_ALPHA)) << "the picture is not loaded";
    animations.SyncLoadAni(ani);
    // Unlike the polygon test, the alpha test also looks at the second piece. Its right edge is
    // exclusive, so x 60 misses.
    EXPECT_TRUE(hits(3, {50, 20}, QVTM_ALPHA));
    EXPECT_FALSE(hits(3, {60, 20}, QVTM_ALPHA));
    EXPECT_FALSE(hits(3, {50, 20}, QVTM_ALPHA, 0.01f)) << "the renderer reads nothing back, which counts as clear";
}

}  // namespace
