/*
 * Checks what the scene renderer does for one frame and how the global fog reaches the render
 * system. A frame that only counts its draws is registered and selected, so a draw can be detected
 * without graphics output. The fog test swaps a recording object into the global render system
 * pointer. Both tests depend on global state being unset when they start: no scene manager in the
 * first, no render system in the second.
 */
#include <gtest/gtest.h>

#include <utility>

#include "base/log/MAssert.h"
#include "render/AppSettings.h"
#include "render/RSI.h"
#include "render/gles2/MOGLES2RSI.h"
#include "scene/frame/IMRenderFrame.h"
#include "scene/manager/MDefaultSceneManager.h"
#include "scene/render/MSceneRender.h"

namespace Fennibar {
namespace {

/// Counts how often it is drawn.
class CountedFrame final : public IMRenderFrame {
public:
    CountedFrame() : IMRenderFrame("Counted") {}
    void BuildRenderFrame() override {}
    void Render() override { ++mRenders; }
    int mRenders = 0;
};

/// Takes the place of the render system and keeps the fog it is handed.
class FogCalls final : public MOGLES2RSI {
public:
    // Installs itself once the base is constructed and remembers the former system for the
    // destructor. Nested instances must therefore be destroyed in the reverse order of their
    // creation.
    FogCalls() : mFormer(std::exchange(gRenderSystem, this)) {}
    ~FogCalls() override { gRenderSystem = mFormer; }
    void SetFogData(const SFogData& fog) override {
        mFog = fog;
        ++mCalls;
    }
    SFogData mFog;
    int mCalls = 0;

private:
    IMRenderSystem* mFormer;
};

class SceneRender : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MRenderFrameManager::GetInstance()->RegisterRenderFrame(mFrame));
        ASSERT_TRUE(MRenderFrameManager::GetInstance()->SelectRenderFrame("Counted"));
    }
    // The registry outlives the fixture and refuses a second frame of the same name, so without
    // this the next SetUp would fail.
    void TearDown() override { MRenderFrameManager::GetInstance()->UnregisterAllRenderFrame(); }

    const MRefCountPtr<CountedFrame> mFrame = MakeRefCounted<CountedFrame>();
};

TEST_F(SceneRender, DrawsTheCurrentFrameOnlyWhileASceneExistsAndAlwaysStartsTheCountsAgain) {
    ASSERT_EQ(IMSceneManager::spSceneManager, nullptr);
    // Both counters start at values other than zero, so that the reset is visible even though
    // nothing is drawn.
    gSAppStats.mDrawCallCount = 7;
    gSAppStats.mPrimitiveCount = 9;
    MSceneRender::instance().Render(0.25f);
    EXPECT_EQ(mFrame->mRenders, 0) << "no scene to draw";
    EXPECT_EQ(gSAppStats.mDrawCallCount, 0u);
    EXPECT_EQ(gSAppStats.mPrimitiveCount, 0u);
    // The elapsed time is stored whether or not there is a scene.
    EXPECT_EQ(MSceneRender::instance().GetElapsedTime(), 0.25f);

    // Constructing a scene manager is all that changes between the two calls, and it is enough for
    // the frame to be drawn.
    MDefaultSceneManager scene;
    gSAppStats.mDrawCallCount = 7;
    MSceneRender::instance().Render(0.5f);
    EXPECT_EQ(mFrame->mRenders, 1);
    EXPECT_EQ(gSAppStats.mDrawCallCount, 0u);
}

TEST(SceneFog, IsHandedToTheRenderSystemAsItStands) {
    SFogData data;
    data.mColor = {0.25f, 0.5f, 0.75f, 1};
    // Only the colour and the end are set; the other fields checked below keep their defaults. The
    // start of 500 then lies beyond the end of 321, and both must arrive unchanged, neither
    // swapped nor clamped.
    data.mEnd = 321;
    const auto fog = MakeRefCounted<MGlobalFog>(data);
    // Has to come before FogCalls is created, since that fills the global pointer this call needs
    // to find empty.
    EXPECT_THROW(fog->SetFogRenderState(), MAssertException) << "no render system";
    FogCalls calls;
    fog->SetFogRenderState();
    EXPECT_EQ(calls.mCalls, 1);
    EXPECT_EQ(calls.mFog.mMode, 0);
    EXPECT_EQ(calls.mFog.mSetting2, 3);
    EXPECT_EQ(calls.mFog.mColor.b, 0.75f);
    EXPECT_EQ(calls.mFog.mStart, 500);
    EXPECT_EQ(calls.mFog.mEnd, 321);
}

}  // namespace
}  // namespace Fennibar
