/*
 * Runs one whole application frame through the 2D render frame and checks both the pixels and the
 * nodes that were drawn. The fixture builds the frame, registers it and selects it by name; the
 * test then fills the scene, gives the application a viewport with a camera, and renders. Node
 * renders draw nothing and append a letter to a shared log, so the log tells which nodes were
 * reached. The frame registry, the viewport listeners and the clear colour are global, so the
 * destructor resets them for the next test.
 */
#include <chrono>
#include <thread>

#include "render/AppSettings.h"
#include "scene/app/MGameApp.h"
#include "scene/frame/MRenderFrame2D.h"
#include "scene/manager/MDefaultSceneManager.h"
#include "scene/viewport/IMViewportListener.h"
#include "scene/viewport/MViewport.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/RenderTest.h"
#include "support/scene/SceneBoxes.h"

namespace Fennibar {
namespace {

constexpr int kWidth = 32;
constexpr int kHeight = 24;

class NamedRender final : public IMNodeRender {
public:
    NamedRender(std::string& log, char name) : mLog(log), mName(name) {}
    void Render() override { mLog += mName; }

private:
    std::string& mLog;
    char mName;
};

class TwoDFrameRender : public RenderTest {
protected:
    TwoDFrameRender() : RenderTest(kWidth, kHeight) {
        mApp.Init();
        mFrame->BuildRenderFrame();
        MRenderFrameManager::GetInstance()->RegisterRenderFrame(mFrame);
        MRenderFrameManager::GetInstance()->SelectRenderFrame(MRenderFrame2D::kName);
    }
    ~TwoDFrameRender() override {
        MRenderFrameManager::GetInstance()->UnregisterAllRenderFrame();
        MViewportListenerManager::ReleaseInstance();
        gSAppSettings.mClearColor = mSavedClearColor;
    }

    /// Renders until a frame has run: the application skips frames of too little time.
    void RenderAFrame() {
        const uint32_t counter = mApp.GetFrameCounter();
        // Gives up after 200 tries of at least 2 ms each, so a frame that never runs fails the
        // test instead of hanging it.
        for (int i = 0; i < 200 && mApp.GetFrameCounter() == counter; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            mApp.Render();
        }
        // A failed ASSERT returns from this helper only; the checks in the calling test still run.
        ASSERT_NE(mApp.GetFrameCounter(), counter);
    }

    // Declared before the application, so the files are mounted before it is constructed and stay
    // so until after it is destroyed.
    MountedRoot mFiles{MountedRoot::kWithData};
    MGameApp mApp;
    MDefaultSceneManager mScene;
    MRefCountPtr<MRenderFrame2D> mFrame = MakeRefCounted<MRenderFrame2D>();
    // Read before the constructor body runs, and so before Init, which keeps the value the
    // destructor puts back free of anything set later.
    uint32_t mSavedClearColor = gSAppSettings.mClearColor;
};

TEST_F(TwoDFrameRender, TheApplicationsViewportDrawsTheVisibleNodesOverTheClearColour) {
    std::string log;
    const auto add = [&](char name, const MVector3& centre) {
        auto node = MakeRefCounted<BoxNode>(std::string(1, name).c_str(), centre, 1.0f);
        ASSERT_TRUE(mScene.AddSceneNode(node, 0));
        node->RmvNodeRender(&mFrame->GetTarget());
        node->AddNodeRender(&mFrame->GetTarget(), MakeRefCounted<NamedRender>(log, name));
    };
    add('a', {0, 0, 10});
    add('b', {0, 0, -10});  // behind the eye
    add('c', {1, 0, 20});

    const MCameraNodePtr camera = MakeCamera({0, 0, 0}, {0, 0, 1});
    const auto viewport = MakeRefCounted<MViewport>(kWidth, kHeight, 0, false, SProjectInfo{});
    ASSERT_TRUE(viewport->SelectCamera(camera));
    mApp.RegisterViewport(viewport);
    gSAppSettings.mClearColor = kRed.ToArgb();
    // Blue first, so that red pixels can only come from the clear done by the frame itself.
    ClearTo(kBlue);

    RenderAFrame();
    // Drawing order is not under test. A node drawn twice would still show, as "aac".
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, "ac");
    EXPECT_EQ(Screen().Count(kRed), kWidth * kHeight);
    EXPECT_EQ(mFrame->GetTarget().GetCamera(), camera);
    EXPECT_EQ(mFrame->GetTarget().GetRenderParameters()->mView, viewport->GetViewMatrix());
    mApp.UnRegisterViewport(viewport);
}

}  // namespace
}  // namespace Fennibar
