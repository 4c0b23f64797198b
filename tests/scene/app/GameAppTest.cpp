/*
 * Drives a whole MGameApp through its frame update and checks what hangs on it: the task queue,
 * the frame counter, cache trimming, viewports, and the frame interval that characters and cruises
 * read. The fixture initialises one application per test, and tests then post work or register
 * objects and call ZandrelUpdate with chosen times instead of waiting on a clock. Only one
 * MGameApp may exist at a time, so the exit test, which needs two in turn, stays outside the
 * fixture.
 */
#include "scene/app/MGameApp.h"

#include "scene/behaviors/MBehvCruise.h"
#include "scene/camera/MCameraNode.h"
#include "scene/manager/MDefaultSceneManager.h"

#include "collision/roles/IMCollisionRole.h"
#include "scene/nodes/MSceneNode.h"

#include <gmock/gmock.h>
#include "render/targets/MGlobalRenderTargetTextures.h"

#include "render/vertex/MVertexBufferPool.h"
#include "scene/tasks/IMTask.h"
#include "scene/viewport/IMViewportListener.h"
#include "support/base/LogCapture.h"
#include "support/render/RenderTest.h"
#include "support/scene/SceneBoxes.h"

namespace Fennibar {
namespace {

/// Done after `steps` calls of Do; appends its name to the log at each.
class SteppedTask final : public IMTask {
public:
    SteppedTask(std::string name, int steps, std::string& log)
        : IMTask(MThreadPool::kMainThread, 2), mName(std::move(name)), mSteps(steps), mLog(log) {}
    // The name is logged and the step counted before any throw, so a failing step still leaves
    // exactly one mark in the log.
    void Do() override {
        mLog += mName;
        --mSteps;
        if (mThrows) MAssertFail("step of %s", mName.c_str());
    }
    bool IsDone() override { return mSteps <= 0; }

    bool mThrows = false;

private:
    std::string mName;
    int mSteps;
    std::string& mLog;
};

class GameApp : public RenderTest {
protected:
    GameApp() { mApp.Init(); }
    // The body runs before the members are destroyed, so the listener manager is released while
    // mApp still exists.
    ~GameApp() override { MViewportListenerManager::ReleaseInstance(); }

    // The task is handed to the queue and never deleted here. Use the returned pointer only
    // straight after posting, before a frame can run the task.
    SteppedTask* Post(const char* name, int steps) {
        auto* const task = new SteppedTask(name, steps, mLog);
        mApp.GetTaskQueue().AddTask(task);
        return task;
    }

    // Declared before mApp so that it is destroyed after it: queued tasks hold a reference to this
    // string.
    std::string mLog;
    MGameApp mApp;
};

TEST_F(GameApp, PostedTasksRunStepByStepInOrder) {
    Post("a", 3);
    Post("b", 1);
    mApp.ZandrelUpdate(0);
    EXPECT_EQ(mLog, "") << "a frame of no time runs no task";
    mApp.ZandrelUpdate(0.02f);
    EXPECT_EQ(mLog, "aaab") << "fast steps all fit the budget";
    EXPECT_EQ(mApp.GetTaskQueue().GetTaskNum(), 0);

    mLog.clear();
    Post("c", 2);
    Post("d", 2);
    // Here 0 does not mean no work, unlike a frame of no time: both tasks run to their end, c
    // finishing before d starts.
    mApp.ExecutePendingTasks(0);
    EXPECT_EQ(mLog, "ccdd");

    Post("e", 5);
    // Abandoned tasks leave the queue without a single step, so no "e" reaches the log.
    mApp.AbandonPendingTasks();
    EXPECT_EQ(mApp.GetTaskQueue().GetTaskNum(), 0);
    EXPECT_EQ(mLog, "ccdd");
}

TEST_F(GameApp, APostedTaskThatThrowsIsDroppedOnceAndTheLoadsBehindItRun) {
    // Three steps are asked for so that a retry after the throw would show up as a second "a".
    Post("a", 3)->mThrows = true;
    Post("b", 1);
    const LogCapture log;
    // A slow machine may spend the frame's budget on the failure: the task behind runs in a later frame then.
    for (int frame = 0; frame < 100 && mApp.GetTaskQueue().GetTaskNum() > 0; ++frame) {
        EXPECT_NO_THROW(mApp.ZandrelUpdate(0.02f));
    }
    EXPECT_EQ(mLog, "ab") << "the failing task gets one step, and the task behind it still runs";
    EXPECT_EQ(mApp.GetTaskQueue().GetTaskNum(), 0);
    EXPECT_NO_THROW(mApp.Render());
    EXPECT_EQ(mLog, "ab");
    EXPECT_EQ(log.Count("step of a"), 1 + 1) << "the assertion's own line, then the one that drops the task";
}

TEST_F(GameApp, EachFrameThatRunsCountsAndIsTheVertexPoolsFrame) {
    const uint32_t first = mApp.GetFrameCounter();
    EXPECT_EQ(first, 1u);
    mApp.ZandrelUpdate(0);
    // A frame of no time leaves the counter alone, just as it runs no tasks.
    EXPECT_EQ(mApp.GetFrameCounter(), first);
    mApp.ZandrelUpdate(0.016f);
    mApp.ZandrelUpdate(0.016f);
    EXPECT_EQ(mApp.GetFrameCounter(), first + 2);
    EXPECT_EQ(MVertexBufferPool::GetCurrentFrame(), first + 2);
}

TEST_F(GameApp, CachesForgetDeadObjectsOncePerPeriod) {
    std::string trims;
    // The hook is called once a frame and writes "P" when asked to trim the pool, "t" otherwise.
    // Six frames of 4 s bring the timer to 4, 8 and 12, then to 4, 8 and 12 again, so the third
    // and sixth are pool frames.
    mApp.AddCacheHooks({"test", [&](bool pool) { trims += pool ? "P" : "t"; }, {}, {}});
    for (int frame = 0; frame < 6; ++frame) mApp.ZandrelUpdate(4.0f);
    EXPECT_EQ(trims, "ttPttP") << "the third frame passes 10 s, and the timer starts again";
}

TEST_F(GameApp, ViewportsAreKeptByIdAndResizedWithTheGlobalTargets) {
    const auto first = MakeRefCounted<MViewport>(16, 16, 3, false, SProjectInfo{});
    mApp.RegisterViewport(first);
    // This one has the same id, 3, as the first. The lookup below shows that the viewport
    // registered first is kept.
    mApp.RegisterViewport(MakeRefCounted<MViewport>(8, 8, 3, false, SProjectInfo{}));
    EXPECT_EQ(mApp.GetViewport(3), first);
    EXPECT_FALSE(mApp.GetViewport(4));

    using Table = MGlobalRenderTargetTextures;
    const auto target = Table::GetInstance()->GetRenderTargetByName(static_cast<Table::ETextureName>(1));
    // A width or height that is zero or negative is ignored as a whole: neither the viewport nor
    // the global targets change.
    for (const auto& [width, height] : {std::pair(0, 10), std::pair(10, 0), std::pair(-4, 4)}) {
        mApp.OnViewportResize(3, width, height);
        EXPECT_EQ(first->GetWidth(), 16u);
        EXPECT_EQ(Table::GetInstance()->GetRenderTargetByName(static_cast<Table::ETextureName>(1)), target);
    }
    mApp.OnViewportResize(3, 12, 10);
    EXPECT_EQ(first->GetWidth(), 12u);
    // A valid size replaces the global textures, so a pointer fetched before a resize no longer
    // matches the table's entry.
    EXPECT_NE(Table::GetInstance()->GetRenderTargetByName(static_cast<Table::ETextureName>(1)), target);

    mApp.UnRegisterViewport(first);
    EXPECT_FALSE(mApp.GetViewport(3));
}

TEST_F(GameApp, CharactersMoveByTheFrameTimeAndCarryTheirNodes) {
    EXPECT_EQ(GetRoleFrameSeconds(), mApp.GetFrameInterval());
    const RolePtr role = IMCollisionRoleFactory::GetInstance().CreateRole({}, {0.6f, 1.8f, 0.6f}, {0, 0, 1});
    MSceneNode node("walker", SNT_Asset, SNMT_Model);
    role->AttachNode(&node);
    role->Displace({3, 4, 5}, true);
    EXPECT_EQ(node.GetLocalTrans(), MVector3(3, 4, 5)) << "the role placed its node";
    // The node is declared after the role and so is destroyed first; detaching keeps the role from
    // holding a pointer to a dead node.
    role->DetachNode();
}

TEST_F(GameApp, ACruiseTravelsByTheApplicationsFrameInterval) {
    const MCameraNodePtr camera = MakeRefCounted<MCameraNode>("camera");
    const auto cruise = MakeRefCounted<MBehvCruise>();
    ASSERT_TRUE(camera->AddBehavior(MBehaviorPtr(cruise)));
    // The last value of an anchor is the time it takes. The first is used up by the 0.25 s frame,
    // and 0.5 s of the second's 1.0 s covers 8 x 0.5 = 4 units.
    cruise->AddAnchor({{0, 0, 0}, {0, 0, 1}, 0.25f});
    cruise->AddAnchor({{8, 0, 0}, {0, 0, 1}, 1.0f});
    mApp.ZandrelUpdate(0.25f);
    // Apply gets no time here; it reads the interval of the application's latest frame, so
    // ZandrelUpdate has to come first.
    cruise->Apply();
    EXPECT_EQ(cruise->GetAnchorsLeft(), 1u) << "a quarter second spent at the first anchor";
    mApp.ZandrelUpdate(0.5f);
    cruise->Apply();
    EXPECT_FLOAT_EQ(camera->GetLocalPosition().x, 4) << "half of the second leg";
}

TEST_F(GameApp, AnAsynchronousRemovalRunsAmongTheApplicationsTasks) {
    MDefaultSceneManager manager;
    const auto node = MakeRefCounted<BoxNode>("later", MVector3(0, 0, 10), 1);
    ASSERT_TRUE(manager.AddSceneNode(node, 0));
    // True means the removal was accepted, not done. The node stays findable until the
    // application's queue runs.
    EXPECT_TRUE(manager.AsyncRmvSceneNode(node));
    EXPECT_TRUE(manager.GetModelNodeByName("later")) << "removed only when the task runs";
    mApp.ExecutePendingTasks(0);
    EXPECT_FALSE(manager.GetModelNodeByName("later"));
    EXPECT_FALSE(node->IsInScene());
}

TEST_F(GameApp, ThereIsOnlyOne) {
    EXPECT_EQ(MGameApp::pInstance, &mApp);
    EXPECT_THROW(MGameApp(), MAssertException);
    // The failed construction must leave the pointer to the living application untouched.
    EXPECT_EQ(MGameApp::pInstance, &mApp);
}

TEST_F(GameApp, TheCacheLogsNameWhatTheCachesHold) {
    LogCapture log(ELogLevel::Info);
    mApp.LogCache();
    mApp.LogRes();
    const auto lines = log.Messages();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "================= AssetRes Cache =================");
    EXPECT_EQ(lines.back(), "==================================");
}

TEST_F(GameApp, ACacheOfAModuleAboveIsLoggedAfterTheAssets) {
    // Hooks that are not needed may be left empty. The last one supplies the lines to log, and is
    // asked with false by LogCache and true by LogRes.
    mApp.AddCacheHooks({"Mesh", {}, {}, [](bool pool) { return std::vector<MString>{pool ? "pooled" : "cached"}; }});
    LogCapture log(ELogLevel::Info);
    mApp.LogCache();
    mApp.LogRes();
    // The order is fixed: assets, then the added module, then the image caches, with one closing
    // line for each call.
    EXPECT_THAT(
        log.Messages(),
        testing::ElementsAre(
            "================= AssetRes Cache =================", "================= MeshRes Cache =================",
            "cached", "================= ImageFile Cache =================",
            "================ ImageTexture Cache ================", "==================================",
            "================= AssetRes Pool =================", "================= MeshRes Pool =================",
            "pooled", "================= ImageFile Pool =================",
            "================ ImageTexture Pool ================", "=================================="));
}

TEST(GameAppExit, ResourcesStillListedAreReportedAndRaised) {
    RenderDevice device(8, 8);
    LogCapture log(ELogLevel::Error);
    {
        // The inner scope ends this application before the next one is made, because a second
        // living MGameApp raises. With nothing left over, its Exit logs no leak.
        MGameApp app;
        app.Init();
        app.Exit();
        EXPECT_THAT(log.Messages(), testing::Not(testing::Contains(testing::HasSubstr("resource leak"))));
    }
    RSIInit();
    MGameApp app;
    app.Init();
    // Held until the test ends, so the buffer is still listed when Exit looks. Exit logs the
    // resource's kind and then raises.
    const auto leaked = MakeRefCounted<MVertexBuffer>(16);
    EXPECT_THROW(app.Exit(), MAssertException);
    EXPECT_THAT(log.Messages(), testing::Contains(testing::HasSubstr("resource leak:Vertex Buffer")));
}

}  // namespace
}  // namespace Fennibar
