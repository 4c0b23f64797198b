// Damaged files of a 3D character: a file of the character's own tree fails the character and says so; a component
// that fails loses only itself. Either way the log names the file that failed, why, and the root of its load.

#include <gtest/gtest.h>

#include "support/base/LogCapture.h"
#include "support/framework/LoadingGame.h"
#include "support/framework/SampleCharacter.h"
#include "support/fx/SpriteFiles.h"
#include "world/sprites/C3DSprite.h"

using namespace Fennibar;

namespace Zandrel {
namespace {

/// The sample's walker ("3_swalker") and a hero of its own files ("3_shero"), with a cape and two other components.
NamedBytes Characters() {
    NamedBytes files = SampleCharacterFiles();
    files.merge(RunSpriteFormats(std::string(kWalkerRig) + R"(
walker_files(emit)
emit("/model/3_shero/default.spr", Asset(SPRITE_MODEL, body=SpriteModel("/model/hero/hero.skel",
     mesh_dir="/model/hero").encode()).encode())
for name in ["cape", "torn", "stained", "bare", "frayed"]:
    emit(f"/model/3_shero/body/{name}/{name}.skn", Asset(SKIN_MESH, body=skin_mesh(f"/model/{name}")).encode())
    emit(f"/model/{name}/{name}.mdl", character.walker_mesh().encode())
)"));
    // Each component gets its own copy of the hero's material, so the one of "stained" can be
    // replaced without touching what the body uses.
    for (const char* name : {"cape", "torn", "stained", "bare", "frayed"})
        files[std::string("/model/3_shero/body/") + name + "/" + name + ".mat"] = files.at("/model/hero/hero.mat");
    return files;
}

// Keeps the first percent of the bytes, rounded down: 50 percent of 101 bytes leaves 50. The
// argument is a copy, so the caller's file stays whole.
Bytes Cut(Bytes bytes, size_t percent) {
    bytes.resize(bytes.size() * percent / 100);
    return bytes;
}

// Replaces every byte with noise but keeps the length, so the file is neither missing nor short
// and only its content is wrong.
Bytes Scrambled(Bytes bytes) {
    // A fixed seed gives the same noise on every run. It must not be zero, or the shifts below
    // would yield nothing but zeros.
    uint32_t state = 2463534242u;
    for (unsigned char& byte : bytes) {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        byte = static_cast<unsigned char>(state);
    }
    return bytes;
}

/// The characters' files with some replaced, read by a game that loads in the background.
struct CharacterStage {
    // Lays the damaged files over the intact ones before a test makes its first sprite. An entry
    // without bytes becomes an empty file, which the tests expect to be logged as one that cannot
    // be found.
    explicit CharacterStage(const NamedBytes& damaged) {
        NamedBytes files = Characters();
        for (const auto& [name, bytes] : damaged) files[name] = bytes;
        world.WriteAll(files);
    }

    SpriteWorld world{false};  // the game makes the scene
    LoadingGame stage;
    // Takes the address of the stage's engine, so it is declared after the stage and destroyed
    // before it.
    GMSpriteManager pool{&stage.engine};
};

constexpr const char* kWalkerRoot = "/model/3_swalker/default.spr";

// Damages one file of the walker per case and loads it beside the untouched hero. Both are
// requested before the wait, so a fault that spread would show in the hero.
TEST(DamagedCharacter, AFileOfItsOwnTreeFailsTheCharacterReportedNamedAndLeavesOthersWhole) {
    const NamedBytes intact = Characters();
    // Nothing is cut from this glow; one of its numbers is NaN, so it must be refused for that
    // value alone.
    const Bytes nanGlow = RunSpriteFormats(R"(
import missile
emit("glow", missile.glow((0.35, 0.7, 1.0, 1.0), float("nan"), 5.0).encode())
)")
                              .at("glow");
    // The names are those the character's tree builds for its files.
    const struct {
        const char* file;
        // The same file as the log spells it: a backslash stands before the name of a mesh or
        // material, while skeleton and effect keep their slashes.
        const char* loaded;
        // A cut to 97 percent takes only the tail away, so checking the start of a file would not
        // be enough to notice it.
        Bytes bytes;
        // The expected log text, where %s becomes the loaded name and %r the root. For scrambled
        // bytes it stops at the bracket, as the reason depends on where the noise first upsets the
        // reader.
        std::string line;
    } cases[] = {
        {"/model/walker/walker.mdl",
         "/model/walker\\walker.mdl",
         {},
         "cannot find resource : %s , root resource is %r"},
        {"/model/walker/walker.mdl", "/model/walker\\walker.mdl", Cut(intact.at("/model/walker/walker.mdl"), 50),
         "cannot read resource : %s (Stream reaches end.) , root resource is %r"},
        {"/model/walker/walker.mdl", "/model/walker\\walker.mdl", Scrambled(intact.at("/model/walker/walker.mdl")),
         "cannot read resource : %s ("},
        {"/model/walker/walker.skel",
         "/model/walker/walker.skel",
         {},
         "cannot find resource : %s , root resource is %r"},
        {"/model/walker/walker.skel", "/model/walker/walker.skel", Cut(intact.at("/model/walker/walker.skel"), 97),
         "cannot read resource : %s (Stream reaches end.) , root resource is %r"},
        {"/model/walker/walker.mat",
         "/model/walker\\walker.mat",
         {},
         "cannot find resource : %s , root resource is %r"},
        {"/model/walker/walker.mat", "/model/walker\\walker.mat", Cut(intact.at("/model/walker/walker.mat"), 50),
         "cannot read resource : %s (Stream reaches end.) , root resource is %r"},
        {"/effect/3d/missile.amd", "/effect/3d/missile.amd", {}, "cannot find resource : %s , root resource is %r"},
        {"/effect/3d/missile.amd", "/effect/3d/missile.amd", Cut(intact.at("/effect/3d/missile.amd"), 97),
         "cannot read resource : %s (Stream reaches end.) , root resource is %r"},
        {"/effect/3d/missile.amd", "/effect/3d/missile.amd", nanGlow,
         "cannot read resource : %s (a number is not finite) , root resource is %r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " of " << c.bytes.size() << " bytes");
        std::string line = c.line;
        // Every line must hold %s, because replace throws when find returns npos. The root is
        // guarded instead, since the scrambled case has no %r.
        line.replace(line.find("%s"), 2, c.loaded);
        if (const size_t root = line.find("%r"); root != line.npos) line.replace(root, 2, kWalkerRoot);

        // Each case has a game of its own, so nothing loaded for the case before can hide the
        // damage. The capture starts afterwards and counts what these loads log.
        CharacterStage world({{c.file, c.bytes}});
        const LogCapture log(ELogLevel::Error);
        auto* const walker = new C3DSprite(&world.stage.engine, "3_swalker", true);
        auto* const hero = new C3DSprite(&world.stage.engine, "3_shero", true);
        world.stage.Settle();
        EXPECT_FALSE(walker->IsLoading()) << "the failure is reported";
        EXPECT_EQ(walker->GetGSprite(), nullptr);
        EXPECT_FALSE(walker->IsModelValid());
        EXPECT_EQ(log.Count("Async Load GSprite 失败 (3_swalker)"), 1);
        EXPECT_EQ(log.Count(line), 1) << line;
        EXPECT_TRUE(hero->IsModelValid()) << "another character loads beside it";
        walker->Release();
        hero->Release();
    }
}

// Four of the five components are damaged, each in its own way: a cut mesh, a scrambled material,
// an empty skin and a cut skin. The cape stays whole for comparison.
TEST(DamagedCharacter, AComponentThatFailsLosesOnlyItselfAndSaysWhichFile) {
    const NamedBytes intact = Characters();
    CharacterStage world(
        {{"/model/torn/torn.mdl", Cut(intact.at("/model/torn/torn.mdl"), 50)},
         {"/model/3_shero/body/stained/stained.mat", Scrambled(intact.at("/model/hero/hero.mat"))},
         {"/model/3_shero/body/bare/bare.skn", {}},
         {"/model/3_shero/body/frayed/frayed.skn", Cut(intact.at("/model/3_shero/body/frayed/frayed.skn"), 50)}});
    const LogCapture log(ELogLevel::Error);
    auto* const hero = new C3DSprite(&world.stage.engine, "3_shero", true);
    world.stage.Settle();
    ASSERT_TRUE(hero->IsModelValid());
    ASSERT_EQ(hero->GetGSprite()->GetMeshCount(), 1);
    // Every call returns true, even for the damaged components: their failure shows in the names
    // and the log read after the next Settle.
    EXPECT_TRUE(hero->SetComponent(1, "cape", 0xFF00FF00));
    EXPECT_TRUE(hero->SetComponent(2, "torn", 0xFF0000FF));
    EXPECT_TRUE(hero->SetComponent(3, "stained", 0xFFFF0000));
    EXPECT_TRUE(hero->SetComponent(4, "bare", 0xFFFF0000));
    EXPECT_TRUE(hero->SetComponent(5, "frayed", 0xFFFF0000));
    world.stage.Settle();

    std::string name;
    EXPECT_TRUE(hero->GetComponent(1, name) && name == "cape");
    // The name still holds "cape" from the call before, so finding it empty proves that this call
    // clears it.
    EXPECT_TRUE(hero->GetComponent(2, name) && name.empty()) << "a failed component is taken off";
    EXPECT_TRUE(hero->GetComponent(3, name) && name.empty());
    EXPECT_TRUE(hero->GetComponent(4, name) && name.empty()) << "a skin that is empty";
    EXPECT_TRUE(hero->GetComponent(5, name) && name.empty()) << "a skin that is cut";
    EXPECT_EQ(hero->GetGSprite()->GetMeshCount(), 2) << "the body and the cape";
    EXPECT_TRUE(hero->IsModelValid()) << "the character is whole without what failed, so it is drawn";
    // The root is the component's own skin file and not the hero's default.spr, because a
    // component counts as a load of its own.
    EXPECT_EQ(log.Count("cannot read resource : /model/torn\\torn.mdl (Stream reaches end.) , root resource is "
                        "model/3_shero/body/torn/torn.skn"),
              1);
    EXPECT_EQ(log.Count("cannot read resource : model/3_shero/body/stained\\stained.mat ("), 1);
    EXPECT_EQ(log.Count("cannot find resource : model/3_shero/body/bare/bare.skn , root resource is "
                        "model/3_shero/body/bare/bare.skn"),
              1);
    EXPECT_EQ(log.Count("cannot read resource : model/3_shero/body/frayed/frayed.skn (Stream reaches end.) , root "
                        "resource is model/3_shero/body/frayed/frayed.skn"),
              1);
    // A failed character logs this text, so the component failures must not have raised it.
    EXPECT_EQ(log.Count("Async Load GSprite 失败"), 0);
    hero->Release();
}

}  // namespace
}  // namespace Zandrel
