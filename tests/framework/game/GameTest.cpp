/*
 * Checks the game object's life: what its constructor, SetConfig and Create each bring into
 * effect, and what is left when it ends. The Game fixture holds a game that is constructed but not
 * created, so a test can look at both states, while the GameGlobals tests run the whole start and
 * end through GGlobal. Much of what they check is process-wide state, such as creator tables, the
 * bone link, caches and the bake rate. Those tests therefore set a known state first and look at
 * it again after Create, SetConfig or Destroy.
 */
#include "framework/game/GGame.h"
#include "framework/game/GGlobal.h"

#include <gmock/gmock.h>

#include "mesh/nodes/MBoundBoxRender.h"
#include "mesh/skeleton/MSkeleton.h"
#include "mesh/skeleton/MSkeletonTmpl.h"
#include "render/vertex/MVertexBuffer.h"
#include "scene/animation/MAnimDataFactory.h"
#include "scene/asset/MAssetDataFactory.h"
#include "scene/audio/MAudioSourceNode.h"
#include "scene/frame/MRenderFrame2D.h"
#include "scene/viewport/IMViewportListener.h"
#include "support/base/LogCapture.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/HeadlessGL.h"

namespace Fennibar {
namespace {

class Game : public testing::Test {
protected:
    // Held by pointer so that the destructor, or a test, can end the game at a chosen moment while
    // the device and the files still exist.
    Game() { mGame = std::make_unique<GGame>(); }
    /// As the engine ends: the 2D side's materials go before the game.
    ~Game() override {
        MaterialManager::GetInstance()->ReleaseAll();
        mGame.reset();
    }

    RenderDevice mDevice{64, 48};
    MountedRoot mFiles{MountedRoot::kWithData};
    std::unique_ptr<GGame> mGame;
};

TEST_F(Game, TheViewportOfIdZeroCountsAsCreated) {
    _GConfig config = mGame->GetConfig();
    config.frameIntervalScale = 2;
    // Some settings only wait in the record: the frame interval scale still reads 1 here and
    // becomes 2 once Create has run.
    mGame->SetConfig(config);
    EXPECT_EQ(mGame->GetFrameIntervalScale(), 1) << "not before the game is created";
    // The first argument is the viewport's id. Zero is a valid id, so "created" cannot be tested
    // as "id is not zero".
    ASSERT_TRUE(mGame->Create(0, false, 0.7853982f, 64, 48));
    EXPECT_TRUE(mGame->IsCreated());
    EXPECT_EQ(mGame->GetFrameIntervalScale(), 2) << "Create applies the whole record";
    EXPECT_TRUE(mGame->GetRenderFrame2D());
    EXPECT_EQ(MRenderFrameManager::GetInstance()->GetCurrentFrame(), mGame->GetRenderFrame2D());
    EXPECT_FALSE(MEngineSettings::GetInstance()->mDistortion.Get()) << "the record's default";
}

TEST_F(Game, OnlyKnownEffectPrioritiesAreTaken) {
    // The priority is an engine-wide setting, and SetConfig writes it at once, without waiting for
    // Create.
    MObserver<EEffectPresentPriority>& priority = MEngineSettings::GetInstance()->mEffectPresentPriority;
    _GConfig config = mGame->GetConfig();
    config.effectPriority = 1;
    mGame->SetConfig(config);
    EXPECT_EQ(priority.Get(), EPP_Low);
    // A number outside the known range leaves the previous priority in force; it is neither
    // clamped to the highest nor reset to a default.
    config.effectPriority = 7;
    mGame->SetConfig(config);
    EXPECT_EQ(priority.Get(), EPP_Low) << "7 names no priority";
    config.effectPriority = 3;
    mGame->SetConfig(config);
    EXPECT_EQ(priority.Get(), EPP_Highest);
}

TEST_F(Game, TheConfigurationScalesTheVolumesOfTheFourSoundCategories) {
    _GConfig config = mGame->GetConfig();
    // Four different values, so that two exchanged categories would show. The 2 also shows that a
    // scale above 1 is not cut off.
    const float scales[] = {0.25f, 0.5f, 0.75f, 2};
    std::copy(std::begin(scales), std::end(scales), config.volumeScale);
    mGame->SetConfig(config);
    // Categories count from 1 and the array from 0: category 3 takes scales[2], which is 0.75.
    for (int category = 1; category <= 4; ++category)
        EXPECT_EQ(MAudioSourceNode::GetVolumeScale(category), scales[category - 1]) << category;
}

TEST_F(Game, TheCameraPositionReadsAsTheOrigin) {
    EXPECT_EQ(mGame->ZandrelGetCameraPos(), (MVector3{0, 0, 0}));
    ASSERT_TRUE(mGame->Create(0, false, 0.7853982f, 64, 48));
    // The two corners are 64 by 48 apart, the size given to Create. Setting them does not change
    // what the getter returns.
    mGame->ZandrelSetCameraPos(100, 100, 164, 148);
    EXPECT_EQ(mGame->ZandrelGetCameraPos(), (MVector3{0, 0, 0}));
}

TEST_F(Game, ASecondGameIsRefused) {
    EXPECT_THROW(GGame(), MAssertException);
}

TEST_F(Game, AResourceLeftAtTheEndIsLoggedWithoutThrowing) {
    // Capturing starts before the game ends, because the leak messages are written during its
    // destruction.
    LogCapture log(ELogLevel::Error);
    ASSERT_TRUE(mGame->Create(0, false, 0.7853982f, 64, 48));
    // This reference outlives the game on purpose and is the leak to be reported.
    const auto leaked = MakeRefCounted<MVertexBuffer>(16);
    // With the materials gone first, their shaders are not counted as leaks, which the check for
    // "resource leak:Shader" relies on.
    MaterialManager::GetInstance()->ReleaseAll();
    EXPECT_NO_THROW(mGame.reset());
    EXPECT_THAT(log.Messages(), testing::Contains(testing::HasSubstr("resource leak:Vertex Buffer")));
    EXPECT_THAT(log.Messages(), testing::Not(testing::Contains(testing::HasSubstr("resource leak:Shader"))));
    EXPECT_EQ(GGame::mGame, nullptr);
}

}  // namespace
}  // namespace Fennibar

namespace Fennibar {
namespace {

TEST(GameGlobals, DestroyForgetsTheGame) {
    RenderDevice device(16, 16);
    ASSERT_TRUE(GGlobal::Create());
    EXPECT_EQ(GGlobal::mGame, GGame::mGame);
    GGlobal::Destroy();
    EXPECT_EQ(GGlobal::mGame, nullptr);
    EXPECT_EQ(GGame::mGame, nullptr);
    // A second Destroy finds nothing to do and must not fail.
    GGlobal::Destroy();
}

TEST(GameGlobals, StartUpEntersTheAnimationKindsOfTheModulesAbove) {
    const int codes[] = {kAnimModelTSR,           kAnimLocalTSR,   kAnimSkeleton,
                         kAnimLightOnOff,         kAnimUVSpeed,    kAnimUVRowColumn,
                         kAnimTranslation,        kAnimNoise,      kAnimMovementTSR,
                         kAnimBlendColorKeyFrame, kAnimNoiseColor, kAnimTextureLayerAlphaClipRefMinMax};
    // The creator table is static and may have been filled by an earlier test. Clearing these
    // entries makes sure that the creators found below were entered by Create.
    for (const int code : codes) MAnimDataFactory::SetCreator(code, nullptr);
    EXPECT_THROW(MAnimDataFactory::CreateAnimatonData(kAnimSkeleton), MAssertException) << "none entered yet";
    RenderDevice device(16, 16);
    ASSERT_TRUE(GGlobal::Create());
    for (const int code : codes) {
        // Each code has to lead to a datum that reports the same code, so a creator entered under
        // the wrong one is caught.
        const MAnimationDataPtr datum = MAnimDataFactory::CreateAnimatonData(code);
        ASSERT_TRUE(datum) << code;
        EXPECT_EQ(datum->GetType(), code);
    }
    for (const IMAssetData::Type type : {kAssetAudio, kAssetLight, kAssetEffectAudio, kAssetAnimationMesh}) {
        // The factory returns a raw pointer that the caller owns, hence the unique_ptr.
        const std::unique_ptr<IMAssetData> asset(MAssetDataFactory::CreateAssetData(type));
        EXPECT_EQ(asset->GetType(), type);
    }
    GGlobal::Destroy();
}

TEST(GameGlobals, StartUpLetsNodesFollowBones) {
    // The link between nodes and bones is a process-wide hook. It is emptied first, so that the
    // attachment below can only work if Create has set it.
    MSceneNode::SetBoneLink({});
    RenderDevice device(16, 16);
    ASSERT_TRUE(GGlobal::Create());
    MBoneTmpl hand;
    hand.mName = "hand";
    MBone bone(hand);
    const auto sword = MakeRefCounted<MSceneNode>("sword", SNT_Asset, SNMT_Model);
    EXPECT_TRUE(sword->AttachToBone(&bone));
    EXPECT_EQ(sword->GetAttachBoneName(), "hand");
    // The bone is a local object, so the node lets go of it before the game is taken down.
    sword->DetachFromBone();
    GGlobal::Destroy();
}

TEST(GameGlobals, TheGameTrimsAndEmptiesTheSkeletonCache) {
    RenderDevice device(16, 16);
    ASSERT_TRUE(GGlobal::Create());
    // The manager is a singleton that outlives the game; the checks after Destroy still use this
    // reference.
    MSkeletonTmplResManager& skeletons = *MSkeletonTmplResManager::GetInstance();
    for (int i = 0; i < 20; ++i) {
        // The test keeps no reference of its own to the twenty templates, so an entry that is
        // trimmed from the cache can really die.
        ASSERT_TRUE(skeletons.InsertData(MString("skel") + std::to_string(i).c_str(),
                                         MakeSafeRefCounted<MSkeletonTmpl>(), true));
    }
    GGlobal::mGame->ClearCache(true);
    // The bound is only "fewer than 20", so the test does not depend on how many entries a trim
    // keeps.
    EXPECT_LT(skeletons.GetCacheKeys().size(), 20u) << "trimmed with the other caches";
    EXPECT_LT(skeletons.GetPoolKeys().size(), 20u) << "and the dead names forgotten";
    GGlobal::Destroy();
    EXPECT_TRUE(skeletons.GetCacheKeys().empty());
    EXPECT_TRUE(skeletons.GetPoolKeys().empty());
}

TEST(GameGlobals, ABoundingBoxDrawnInTheGameLeavesNothingBehindAtItsEnd) {
    RenderDevice device(64, 48);
    const MountedRoot files{MountedRoot::kWithData};
    ASSERT_TRUE(GGlobal::Create());
    ASSERT_TRUE(GGlobal::mGame->Create(0, false, 0.7853982f, 64, 48));
    MBoundBoxRender& boxes = *MBoundBoxRender::GetInstance();
    // Drawing goes into the target of the game's own 2D frame, which exists only after the game's
    // Create.
    boxes.Render2(MBox({-1, -1, -1}, {1, 1, 1}), &GGlobal::mGame->GetRenderFrame2D()->GetTarget());
    ASSERT_TRUE(boxes.GetBoxNode());
    EXPECT_GT(device.ReadScreen().Count(kWhite), 0) << "drawn through the render the game's scene made for it";

    // Only the end of the game is watched: the materials are released first, and whatever Destroy
    // still finds would be logged as a leak.
    LogCapture log(ELogLevel::Error);
    MaterialManager::GetInstance()->ReleaseAll();
    GGlobal::Destroy();
    EXPECT_FALSE(boxes.GetBoxNode()) << "released with the game";
    EXPECT_THAT(log.Messages(), testing::Not(testing::Contains(testing::HasSubstr("resource leak"))));
}

TEST(GameGlobals, TheConfigurationMakesSkeletonsPreSampleAtThirtyFrames) {
    RenderDevice device(16, 16);
    MSkeletonTmpl::SetBakeRate(0);
    GGame game;
    // The configuration is passed back unchanged, so the rate of 30 comes from applying the
    // record, even without Create. The 0 set before shows that it was not there already.
    game.SetConfig(game.GetConfig());
    EXPECT_EQ(MSkeletonTmpl::GetBakeRate(), 30);
    // The rate is static and would otherwise carry over into later tests.
    MSkeletonTmpl::SetBakeRate(0);
}

}  // namespace
}  // namespace Fennibar
