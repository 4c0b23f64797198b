/*
 * Exercises the sprite pool: which file a model name leads to, how many idle sprites are kept, and
 * what becomes of a sprite whose background load ends after it was given back. A sprite passes
 * from the pool to an owner and returns through ReleaseSprite, to wait for reuse or be deleted.
 * Settle lets pending loads end, which is when the owner is told. Deletion is checked by a number
 * taken from the sprite beforehand, because its pointer may be dead by then.
 */
#include "world/sprites/GMSpriteManager.h"

#include <gmock/gmock.h>

#include "support/base/LogCapture.h"
#include "support/framework/LoadingGame.h"
#include "support/fx/SpriteFiles.h"

using namespace Fennibar;

namespace Zandrel {
namespace {

/// Remembers what it is told.
class Owner final : public I3DSpriteOwner {
public:
    // The pointer is kept for comparison only: after a failed load the pool deletes the sprite, so
    // a recorded entry must not be dereferenced.
    void On3DSpriteLoaded(GSprite* sprite, bool ok) override { heard.emplace_back(sprite, ok); }
    std::vector<std::pair<GSprite*, bool>> heard;
};

bool Alive(int uid) {
    return GAsyncLoadManager::GetInstance().IsSpriteExist(uid);
}

class SpritePool : public testing::Test {
protected:
    // The body runs after the member initialisers, so the pool already exists when the model files
    // are written. They only need to be there before a test loads them.
    SpritePool() {
        mWorld.WriteAll(RunSpriteFormats(std::string(kWalkerRig) + R"(
walker_files(emit)
model = SpriteModel("/model/hero/hero.skel", mesh_dir="/model/hero", actions=[])
emit("/model/hes/default.spr", Asset(SPRITE_MODEL, body=model.encode()).encode())
)"));
    }
    void Settle() { mStage.Settle(); }

    // The flag is a copy here, so what GetSprite writes back to it is lost. Tests that need that
    // answer call the pool directly.
    GSprite* Get(const char* model = "hes", bool async = false) { return mPool->GetSprite(model, async, &mOwner); }

    SpriteWorld mWorld{false};  // the game makes the scene
    LoadingGame mStage;
    LightEngine& mEngine = mStage.engine;
    Owner mOwner;
    // Declared last and so destroyed first, while the engine and the owner it was given still
    // exist.
    std::unique_ptr<GMSpriteManager> mPool = std::make_unique<GMSpriteManager>(&mEngine);
};

TEST_F(SpritePool, ModelNamesChooseTheirFilesByTheThirdCharacter) {
    EXPECT_EQ(GMSpriteManager::ModelFile("hes"), "/model/hes/default.spr");
    EXPECT_EQ(GMSpriteManager::ModelFile("3_a_walk"), "/model/anm/3_a_walk/3_a_walk.anm");
    // A third character that stands for no kind of file and a name too short to have one both give
    // an empty path.
    EXPECT_EQ(GMSpriteManager::ModelFile("3_x"), "");
    EXPECT_EQ(GMSpriteManager::ModelFile("ab"), "");
    EXPECT_EQ(GMSpriteManager::GetInstance(), mPool.get());
}

TEST_F(SpritePool, GivenBackSpritesWaitInTheirPoolUpToItsSize) {
    mPool->SetPoolSize("hes", 2);
    GSprite* const a = Get();
    GSprite* const b = Get();
    GSprite* const c = Get();
    ASSERT_TRUE(a && b && c);
    // Skips the four characters of "hes_" to reach the counter's value.
    const int name = std::stoi(a->GetName().substr(4));
    EXPECT_EQ(b->GetName(), "hes_" + std::to_string(name + 1)) << "one counter names them all";
    const int third = c->GetUId();
    a->SetScale(3);
    mPool->ReleaseSprite("hes", a, &mOwner, false);
    mPool->ReleaseSprite("hes", b, &mOwner, false);
    // The first two fill both places, so this one is deleted. Its number had to be read before
    // this call.
    mPool->ReleaseSprite("hes", c, &mOwner, false);
    EXPECT_FALSE(Alive(third)) << "no room for the third";
    bool async = true;
    EXPECT_EQ(mPool->GetSprite("hes", async, &mOwner), b) << "the last given back first";
    EXPECT_FALSE(async) << "an idle sprite is loaded";
    GSprite* const again = Get();
    EXPECT_EQ(again, a);
    EXPECT_FLOAT_EQ(again->GetNode()->GetLocalScale().x, 1) << "reset when given back";
    // Both go back so that ReleaseAllSprite finds idle sprites to delete.
    mPool->ReleaseSprite("hes", a, &mOwner, false);
    mPool->ReleaseSprite("hes", b, &mOwner, false);

    const int idle = a->GetUId();
    mPool->ReleaseAllSprite();
    EXPECT_FALSE(Alive(idle));
    EXPECT_EQ(mPool->GetPoolSize("hes"), 2u) << "the sizes stay";
    mPool->SetPoolSize("hes", 0);
    EXPECT_EQ(mPool->GetPoolSize("hes"), 0u);
}

TEST_F(SpritePool, ABackgroundLoadReachesItsOwnerOrThePool) {
    mPool->SetPoolSize("hes", 1);
    bool async = true;
    GSprite* const loading = mPool->GetSprite("hes", async, &mOwner);
    // No idle sprite was at hand, so the flag stays true and the sprite is not ready until its
    // load ends.
    EXPECT_TRUE(async);
    Settle();
    EXPECT_THAT(mOwner.heard, testing::ElementsAre(std::make_pair(loading, true)));

    async = true;
    GSprite* const returned = mPool->GetSprite("hes", async, &mOwner);
    mPool->ReleaseSprite("hes", returned, &mOwner, true);  // still loading
    Settle();
    EXPECT_EQ(mOwner.heard.size(), 1u) << "the owner gave it up";
    async = true;
    EXPECT_EQ(mPool->GetSprite("hes", async, &mOwner), returned) << "it became idle when its load ended";
    EXPECT_FALSE(async);
    // There is one place: this sprite takes it, and the next one given back finds no room.
    mPool->ReleaseSprite("hes", returned, &mOwner, false);
    mPool->ReleaseSprite("hes", loading, &mOwner, false);
}

TEST_F(SpritePool, ASpriteGivenBackWhileLoadingIsDeletedWhenThePoolFilledOrItsLoadFailed) {
    mPool->SetPoolSize("hes", 1);
    mPool->SetPoolSize("gone_s", 1);
    bool async = true;
    GSprite* const late = mPool->GetSprite("hes", async, &mOwner);
    bool failingAsync = true;
    GSprite* const failing = mPool->GetSprite("gone_s", failingAsync, &mOwner);
    ASSERT_TRUE(late && failing && async && failingAsync);
    // Read now, because both sprites are deleted during Settle.
    const int lateId = late->GetUId(), failingId = failing->GetUId();
    mPool->ReleaseSprite("hes", late, &mOwner, true);  // the pool still has room
    mPool->ReleaseSprite("gone_s", failing, &mOwner, true);
    // The sprite still loading cannot be handed out, so this is another one, loaded at once.
    // Giving it back takes the only place before the first load ends.
    GSprite* const loaded = Get();
    ASSERT_TRUE(loaded);
    mPool->ReleaseSprite("hes", loaded, &mOwner, false);  // and now it has none
    Settle();
    EXPECT_TRUE(mOwner.heard.empty()) << "both owners gave them up";
    EXPECT_FALSE(Alive(lateId)) << "no room left when its load ended";
    EXPECT_FALSE(Alive(failingId)) << "its load failed";
    async = true;
    EXPECT_EQ(mPool->GetSprite("hes", async, &mOwner), loaded) << "the pool kept the one it had";
    mPool->ReleaseSprite("hes", loaded, &mOwner, false);
}

TEST_F(SpritePool, FailedLoadsLeaveNoSprite) {
    const LogCapture log(ELogLevel::Error);
    EXPECT_EQ(Get("3_x"), nullptr);
    EXPECT_TRUE(log.Contains("Load GSprite 失败 (3_x)"));

    bool async = true;
    GSprite* const sprite = mPool->GetSprite("gone_s", async, &mOwner);
    // A background load has not failed yet when GetSprite returns, so there is a sprite here and
    // the failure is only reported during Settle.
    ASSERT_TRUE(sprite);
    const int uid = sprite->GetUId();
    Settle();
    EXPECT_THAT(mOwner.heard, testing::ElementsAre(std::make_pair(sprite, false)));
    EXPECT_FALSE(Alive(uid)) << "the pool deletes a sprite whose load failed";
}

}  // namespace
}  // namespace Zandrel
