/*
 * Runs whole background loads through a game stage: the fixture writes small meshes, materials and
 * assets under a mounted root, queues trees of them, and checks what each root heard and what the
 * caches hold. Load queues a tree for the file thread to read, and render objects are made only
 * when Settle runs frames on the main thread, so a test can look at the caches between the two
 * stages. The roots report into one shared list, which the constructor empties. The caches are
 * shared by the whole process, so the destructor empties them once the worker is idle.
 */
#include "framework/async/GAsyncResLoader.h"

#include <gmock/gmock.h>

#include "framework/game/GGame.h"
#include "mesh/async/MAsyncMeshResources.h"
#include "render/textures/MFileCaches.h"
#include "render/textures/MImageTextureManager.h"
#include "scene/async/MAsyncResources.h"
#include "scene/material/MStandardMatlResManager.h"
#include "scene/resources/MAssetResManager.h"
#include "support/base/LogCapture.h"
#include "support/framework/HeardRoot.h"
#include "support/framework/LoadingGame.h"
#include "support/imaging/ImageFiles.h"
#include "support/mesh/MeshFiles.h"
#include "support/pfs/MountedRoot.h"
#include "support/scene/TestKinds.h"

namespace Fennibar {
namespace {

/// What the roots of the tests heard, in order.
std::vector<std::string> gHeard;

/// The test asset's label names a model folder F with last part N, which gives the files F\N.mdl, F\N.mat and
/// F\N.col as an animation mesh does; a label "amd:X" names the asset file X instead.
void ListTestAsset(MAResAMD& owner, const MAssetDataPtr& asset) {
    // The cast is unchecked. It holds because the fixture registers this lister under
    // TestAsset::kType alone.
    const MString& label = static_cast<const TestAsset&>(*asset).mLabel;
    if (label.starts_with("amd:")) {
        owner.AddChildRes<MAResAMD>(label.substr(4));
        return;
    }
    // The label "/m/hero" has the last part "hero", so the stem is "/m/hero\hero" and the mesh is
    // "/m/hero\hero.mdl". That mixed spelling is also the cache key, so lookups must use it,
    // although the files are written with forward slashes.
    const MString stem = label + "\\" + AsyncPathLastComponent(label);
    owner.AddChildRes<MAResMDL>(stem + ".mdl");
    // The material gets the bare folder because its textures are looked for there: "skin.png"
    // becomes the child "/m/hero\skin.png".
    owner.AddChildRes<MAResMAT>(stem + ".mat")->SetMaterialDir(label);
    owner.AddChildRes<MAResCOL>(stem + ".col");
}

class AsyncLoad : public testing::Test {
protected:
    AsyncLoad() {
        gHeard.clear();
        // Setting a lister answers the one it replaces, which the destructor needs to put the
        // registration back.
        mFormerLister = MAResAMD::SetDependencyLister(TestAsset::kType, &ListTestAsset);
        // One script run makes every file body, keyed by the name given to emit. The five assets
        // differ only in their label, and that label decides which children the lister adds.
        const NamedBytes files = RunMeshFormats(std::string(kBoneColumn) + R"(
mesh, expected = column(4)
emit("mesh", mesh.encode())
from formats.material import DIFFUSE_MAP, Level, Material, Pass, Slot
diffuse = Pass(flags=DIFFUSE_MAP, slots={0: Slot("skin.png", uv=0)})
emit("material", Material([Level(0.0, {0: diffuse})], textures_in_dir=1).encode())
from formats.asset import Asset, AUDIO, text
from formats.binary import counted, f32
for name in ["/m/hero", "/m/bad", "/m/gone", "amd:/a/loop.amd", "amd:/a/hero.amd"]:
    emit(name, Asset(AUDIO, body=text(name) + counted([], f32)).encode())
)");
        Write("/m/hero/hero.mdl", files.at("mesh"));
        Write("/m/hero/hero.mat", files.at("material"));
        mFiles.Write("/m/hero/skin.png", PngFile(2, 2, GradientPixels(2, 2)));
        // Half a mesh still starts like a good one, so the reader fails partway with "Stream
        // reaches end." and not because the file is missing.
        Bytes damaged = files.at("mesh");
        damaged.resize(damaged.size() / 2);
        Write("/m/bad/bad.mdl", damaged);
        Write("/m/bad/bad.mat", files.at("material"));
        Write("/a/hero.amd", files.at("/m/hero"));
        Write("/a/bad.amd", files.at("/m/bad"));
        // Nothing is written under /m/gone, so this asset reads well and then lacks its mesh.
        Write("/a/gone.amd", files.at("/m/gone"));
        // The label of this asset is its own path, so listing its children leads back to itself.
        Write("/a/loop.amd", files.at("amd:/a/loop.amd"));
        // This one names /a/hero.amd, giving a chain of two assets above the model's files.
        Write("/a/outer.amd", files.at("amd:/a/hero.amd"));
    }
    ~AsyncLoad() override {
        // The worker must be idle first: a load still running could queue another task or fill a
        // cache again after it was emptied.
        mStage.engine.WaitForWorker();
        mStage.game.AbandonPendingTasks();
        MAResAMD::SetDependencyLister(TestAsset::kType, mFormerLister);
        // Each test starts from empty caches.
        MAssetResManager::GetInstance()->RemoveAll();
        MMeshResManager::GetInstance()->RemoveAll();
        MStandardMatlResManager::GetInstance()->RemoveAll();
        MImageFileManager::GetInstance()->RemoveAll();
        MImageTextureManager::GetInstance()->RemoveAll();
    }

    void Write(const std::string& path, const Bytes& bytes) {
        mFiles.Write(path, std::string(bytes.begin(), bytes.end()));
    }

    /// Starts the load of a root and answers it.
    MSafeRefCountPtr<HeardRoot> Load(const char* file) {
        auto root = MakeSafeRefCounted<HeardRoot>(file, gHeard);
        GAsyncLoadRes(root, kFileSystemStreams);
        return root;
    }

    void Settle() { mStage.Settle(); }

    // Declared first, so the files are mounted before the game starts and stay mounted until it is
    // gone.
    MountedRoot mFiles{MountedRoot::kWithData};
    LoadingGame mStage;
    TestKinds mKinds;  // after the game's own kinds, so that the test asset takes its code
    MAResAMD::DependencyLister mFormerLister = nullptr;
};

TEST_F(AsyncLoad, ReadsTheTreeOnTheFileThreadAndCreatesItOnTheMainThread) {
    const auto root = Load("/a/hero.amd");
    // Waiting for the worker without running a frame stops between the two stages: the reading is
    // done, the creation still waits in the queue.
    mStage.engine.WaitForWorker();
    EXPECT_TRUE(gHeard.empty()) << "nothing is created before the main thread's frame";
    EXPECT_TRUE(MMeshResManager::GetInstance()->GetData("/m/hero\\hero.mdl")) << "read into the cache";
    EXPECT_FALSE(MImageTextureManager::GetInstance()->GetData("/m/hero\\skin.png")) << "no texture yet";
    Settle();
    EXPECT_THAT(gHeard, testing::ElementsAre("/a/hero.amd created"));
    EXPECT_TRUE(MImageTextureManager::GetInstance()->GetData("/m/hero\\skin.png"));
    EXPECT_EQ(root->ToString(0),
              "|- /a/hero.amd    |- /m/hero\\hero.mdl    |- /m/hero\\hero.mat        |- /m/hero\\skin.png"
              "    |- /m/hero\\hero.col");
    // Children keep the order in which the lister added them: 0 is the mesh, 1 the material, 2 the
    // collision file. The texture hangs below the material and does not shift these.
    const auto& collision = root->GetChildren()[2];
    EXPECT_TRUE(collision->IsSkipped()) << "a missing collision file loads the model without collision";
}

TEST_F(AsyncLoad, ADamagedMeshFailsThatLoadOnlyNamingItAndTheNextLoadWorks) {
    const LogCapture log(ELogLevel::Error);
    Load("/a/bad.amd");
    // Queued before any frame runs, so the good load waits behind the damaged one and shows that
    // the failure does not stop the queue.
    Load("/a/hero.amd");
    Settle();
    EXPECT_THAT(gHeard, testing::ElementsAre("/a/bad.amd failed", "/a/hero.amd created"));
    EXPECT_TRUE(
        log.Contains("cannot read resource : /m/bad\\bad.mdl (Stream reaches end.) , root resource is /a/bad.amd"));
    // A damaged mesh left in the cache would be found there by the next load, which would then
    // skip the read that reports the damage.
    EXPECT_FALSE(MMeshResManager::GetInstance()->GetData("/m/bad\\bad.mdl"));
}

TEST_F(AsyncLoad, AMissingRequiredFileFailsTheLoadNamingItAndTheRoot) {
    const LogCapture log(ELogLevel::Error);
    Load("/a/gone.amd");
    // The same failure one level higher: here the root's own file is missing, so the log names it
    // both as the resource and as the root.
    Load("/a/none.amd");
    Settle();
    EXPECT_THAT(gHeard, testing::ElementsAre("/a/gone.amd failed", "/a/none.amd failed"));
    EXPECT_TRUE(log.Contains("cannot find resource : /m/gone\\gone.mdl , root resource is /a/gone.amd"));
    EXPECT_TRUE(log.Contains("cannot find resource : /a/none.amd , root resource is /a/none.amd"));
}

TEST_F(AsyncLoad, AnAssetThatNamesItselfFailsAlsoWhenItIsCached) {
    Load("/a/loop.amd");
    Settle();
    ASSERT_THAT(gHeard, testing::ElementsAre("/a/loop.amd failed"));
    Load("/a/loop.amd");  // now the cache has it, and its children are listed again
    Settle();
    EXPECT_THAT(gHeard, testing::ElementsAre("/a/loop.amd failed", "/a/loop.amd failed"));
}

TEST_F(AsyncLoad, AnAssetFoundInItsCacheIsNotReadAgainButItsChildrenAreWalked) {
    Load("/a/hero.amd");
    Settle();
    // Reading this text as an asset would fail, so the success of the outer load shows that the
    // cached asset was used.
    mFiles.Write("/a/hero.amd", "no longer an asset");
    const auto outer = Load("/a/outer.amd");
    Settle();
    EXPECT_THAT(gHeard, testing::ElementsAre("/a/hero.amd created", "/a/outer.amd created"));
    ASSERT_EQ(outer->GetChildren().size(), 1u);
    EXPECT_EQ(outer->GetChildren()[0]->GetChildren().size(), 3u) << "the cached asset lists its files again";
}

TEST_F(AsyncLoad, TheCachesOnlyKindQueuesNothingAndReadsNothing) {
    const auto root = MakeSafeRefCounted<HeardRoot>("/a/hero.amd", gHeard);
    const auto loader = MakeSafeRefCounted<GAsyncResLoader>(root, kFileSystemCaches);
    EXPECT_EQ(GLoadTaskFactory::CreateTask(loader), nullptr);
    EXPECT_FALSE(loader->LoadNextRes()) << "the asset is in no cache";
    // With nothing cached, the root hears neither success nor failure, so code that waits for an
    // answer must not rely on this kind.
    GAsyncLoadRes(root, kFileSystemCaches);
    Settle();
    EXPECT_TRUE(gHeard.empty());
    EXPECT_FALSE(root->IsLoaded());
}

TEST_F(AsyncLoad, ASynchronousLoadAllowsReadingMeanwhileAndRestoresTheSwitches) {
    // Both switches start on, so a load that turned them off and did not restore them would show.
    // The three calls below cover the three ways out: true, false for a missing file, and an
    // exception for a damaged one.
    gSAppSettings.mStrictAsyncLoading = true;
    gSAppSettings.mLoadModeSwitch = true;
    EXPECT_TRUE(GSyncLoadRes(MakeSafeRefCounted<HeardRoot>("/a/hero.amd", gHeard)));
    EXPECT_TRUE(gSAppSettings.mStrictAsyncLoading && gSAppSettings.mLoadModeSwitch);
    EXPECT_FALSE(GSyncLoadRes(MakeSafeRefCounted<HeardRoot>("/a/gone.amd", gHeard)));
    EXPECT_TRUE(gSAppSettings.mStrictAsyncLoading && gSAppSettings.mLoadModeSwitch);
    const LogCapture log(ELogLevel::Error);
    EXPECT_THROW(GSyncLoadRes(MakeSafeRefCounted<HeardRoot>("/a/bad.amd", gHeard)), std::exception);
    EXPECT_TRUE(
        log.Contains("cannot read resource : /m/bad\\bad.mdl (Stream reaches end.) , root resource is /a/bad.amd"));
    EXPECT_TRUE(gSAppSettings.mStrictAsyncLoading && gSAppSettings.mLoadModeSwitch);
    // The settings are global and would otherwise stay on for the tests that follow.
    gSAppSettings.mStrictAsyncLoading = gSAppSettings.mLoadModeSwitch = false;
    EXPECT_TRUE(gHeard.empty()) << "nothing is created";
}

TEST(AsyncLoadManager, KnowsWhichSpritesAndEffectsLive) {
    GAsyncLoadManager& live = GAsyncLoadManager::GetInstance();
    live.AddSprite(7);
    live.AddSprite(7);
    live.AddEffect(8);
    EXPECT_TRUE(live.IsSpriteExist(7));
    EXPECT_FALSE(live.IsSpriteExist(8)) << "sprites and effects are apart";
    live.RemoveSprite(7);
    EXPECT_FALSE(live.IsSpriteExist(7)) << "a duplicate was ignored";
    EXPECT_TRUE(live.IsEffectExist(8));
    // The manager is a single shared instance, so the test takes out the last id it added.
    live.RemoveEffect(8);
}

}  // namespace
}  // namespace Fennibar
