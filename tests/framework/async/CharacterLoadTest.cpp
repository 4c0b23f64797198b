/*
 * Loads one character in the background and checks that the main thread builds its scene node
 * without opening a file. The character's files are written first, its root is queued, and strict
 * loading is switched on before the frames run. The root notes in two flags how its load ended,
 * and the test then checks the resource tree and the node in the scene.
 */
#include <gmock/gmock.h>

#include "framework/async/GAssetDependencies.h"
#include "framework/async/GAsyncResLoader.h"
#include "framework/game/GGame.h"
#include "fx/sprite/MSpriteNode.h"
#include "scene/manager/IMSceneManager.h"
#include "support/framework/LoadingGame.h"
#include "support/fx/SpriteFiles.h"

namespace Fennibar {
namespace {

/// A character's root, which takes the node that its creation made.
class CharacterRoot final : public MAResAMD {
public:
    explicit CharacterRoot(const MString& name) : MAResAMD(name, nullptr, nullptr) { SetNodeName("hero"); }
    bool CreateRenderObject() override {
        // The base class makes the node. Its answer is passed on unchanged, so a failed creation
        // still counts as failed.
        mCreated = MAResAMD::CreateRenderObject();
        return mCreated;
    }
    void OnLoadFailed() override { mFailed = true; }

    bool mCreated = false;
    bool mFailed = false;
};

class CharacterLoad : public testing::Test {
protected:
    // The switch is global, and clearing it here also covers a test that an ASSERT ends early.
    ~CharacterLoad() override { gSAppSettings.mStrictAsyncLoading = false; }

    /// Frames of the main thread, each within the application's task budget, until nothing is queued.
    void Settle() { mStage.Settle(); }

    SpriteWorld mWorld{false};  // the game makes the scene
    LoadingGame mStage;
};

TEST_F(CharacterLoad, ACharacterIsReadWholeInTheBackgroundAndMadeWithoutReadingOnTheMainThread) {
    mWorld.WriteAll(RunSpriteFormats(std::string(kWalkerRig) + R"(
hero_files(emit, [CombineAction("wave", steps=[Step("swing")])])
)"));
    const auto root = MakeSafeRefCounted<CharacterRoot>("/model/hero/hero.amd");
    GAsyncLoadRes(root, kFileSystemStreams);
    gSAppSettings.mStrictAsyncLoading = true;  // any file the main thread opens now asserts
    Settle();
    EXPECT_FALSE(root->mFailed);
    ASSERT_TRUE(root->mCreated);
    EXPECT_EQ(root->ToString(0),
              "|- /model/hero/hero.amd    |- /model/hero/hero.skel    |- /model/hero\\hero.mdl"
              "    |- /model/hero\\hero.mat        |- /model/hero/skin.png    |- /model/hero\\hero.col");
    EXPECT_TRUE(root->GetChildren().back()->IsSkipped()) << "no collision file: a character without collision";
    EXPECT_EQ(root->GetAssetCategory(), 4);

    const auto& roots = IMSceneManager::spSceneManager->GetRootNodes();
    // The key is the node name that CharacterRoot sets in its constructor, not the path of the
    // asset.
    ASSERT_TRUE(roots.contains("hero")) << "the node is in the game's scene";
    const MSceneNodePtr& node = roots.at("hero");
    // This must stop the test on failure, since the cast below is valid only for a sprite node.
    ASSERT_EQ(node->GetNodeType(), SNT_Sprite);
    EXPECT_EQ(static_cast<MSpriteNode&>(*node).GetSkins().size(), 1u);
}

}  // namespace
}  // namespace Fennibar
