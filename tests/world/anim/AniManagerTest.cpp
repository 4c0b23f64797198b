/*
 * Loads small generated animations, both in the background and at once, and checks what the
 * manager reports, keeps and drops. A background request returns straight away and finishes when
 * engine.FinishReads() completes the pending reads, so the tests look at states on both sides of
 * that call. Collections go by the engine's clock, which stands still until a test steps it. Weak
 * references watch the animations without keeping them alive.
 */
#include <gmock/gmock.h>

#include "support/base/LogCapture.h"
#include "support/world/EffectStage.h"

using namespace Zandrel;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Puts both callbacks into one list, so that their order shows. The hook runs after the call is
// recorded and lets a test change the listeners while the manager is still notifying them.
struct Waiter : AniLoadingNotify {
    void OnLoadAniReady(const std::string& path) override {
        heard.push_back("ready " + path);
        if (then) then();
    }
    void OnLoadAniBaseReady(const std::string& path) override { heard.push_back("base " + path); }

    std::vector<std::string> heard;
    std::function<void()> then;
};

class Animations : public testing::Test, protected EffectStage {
protected:
    Animations() {
        Generate(R"(
two = Pack([strip("_0.png", 1, (0, 0, 4, 4)) + strip("_1.png", 1, (0, 0, 4, 4))]).encode()
dot = png(4, 4, lambda x, y: (255, 0, 0, 255))
for name in "a", "b", "half": put(f"/{name}.vum", two); put(f"/{name}_0.png", dot)
put("/a_1.png", dot); put("/b_1.png", dot)
put("/none.vum", Pack([[]]).encode())
put("/junk.vum", "junk")
)");
    }

    XWeakRef<XAni> Loaded(const std::string& path) {
        // The hard reference for the load is a temporary that ends with its statement. The caller
        // gets a weak one, so a later collection is free to drop the animation.
        const XWeakRef<XAni> ani = animations.GetAni(path, false);
        EXPECT_TRUE(animations.SyncLoadAni(ani.HardRef()));
        return ani;
    }
    void CollectAfter(unsigned milliseconds) {
        engine.Step(milliseconds);
        animations.GarbageCollection(engine.GetTick());
    }

    LogCapture log{Fennibar::ELogLevel::Error};
    Waiter waiter;
};

TEST_F(Animations, ABackgroundLoadReportsTheFirstPictureAndThenAll) {
    EXPECT_EQ(animations.AsyncLoadAni("/a.vum", &waiter), AniManager::kLoading);
    // With true the lookup leaves the pending read alone, hence a state without even the frame
    // description; with false it would read the description at once.
    const XWeakRef<XAni> ani = animations.GetAni("/a.vum", true);
    EXPECT_EQ(ani->GetState(), QVANISTATE_NO_VUM);
    engine.FinishReads();
    EXPECT_THAT(waiter.heard, ElementsAre("base /a.vum", "ready /a.vum"));
    EXPECT_EQ(ani->GetState(), QVANISTATE_PICTURE);
    EXPECT_EQ(animations.AsyncLoadAni("/a.vum", &waiter), AniManager::kReady);

    // Dropping the pictures makes the next request a real load again, which adds another "base"
    // and "ready" to the two calls already heard.
    animations.FreeAniPic(*ani.get());
    EXPECT_EQ(animations.AsyncLoadAni("/a.vum", &waiter), AniManager::kLoading);
    engine.FinishReads();
    EXPECT_EQ(waiter.heard.size(), 4u);
    EXPECT_NE(ani->GetPieces(0, 1)[0].GetHandle(), 0);
}

TEST_F(Animations, EveryWaitEnds) {
    // A pack without frames has no picture to wait for and counts as ready. The others fail for a
    // missing second picture, unreadable bytes and a missing file. Listeners hear "ready" in each
    // case, so success has to be told from the state.
    const struct {
        std::string path;
        QVANI_STATE state;
        int askedAgain;
    } cases[] = {
        {"/none.vum", QVANISTATE_NOPICTURE, AniManager::kReady},
        {"/half.vum", QVANISTATE_NULL, AniManager::kFailed},
        {"/junk.vum", QVANISTATE_NULL, AniManager::kFailed},
        {"/lost.vum", QVANISTATE_NULL, AniManager::kFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        animations.AsyncLoadAni(c.path, &waiter);
        engine.FinishReads();
        EXPECT_THAT(waiter.heard, testing::Contains("ready " + c.path));
        EXPECT_EQ(animations.GetAni(c.path, true)->GetState(), c.state);
        EXPECT_EQ(animations.AsyncLoadAni(c.path, &waiter), c.askedAgain);
    }
    EXPECT_TRUE(log.Contains("load vumpicfile failed!, path is /half_1.png"));
    EXPECT_TRUE(log.Contains("解析vum 资源失败, uri= /junk.vum"));
}

TEST_F(Animations, ALoadThatOvertakesAReadLosesNoListener) {
    Waiter later;
    animations.AsyncLoadAni("/a.vum", &waiter);
    // This lookup reads the description while the background read of the same file is still
    // pending. When that read arrives, the work is already done, yet both listeners must get their
    // two calls.
    EXPECT_EQ(animations.GetAni("/a.vum", false)->GetState(), QVANISTATE_NOPICTURE);
    animations.AsyncLoadAni("/a.vum", &later);
    engine.FinishReads();
    EXPECT_THAT(waiter.heard, ElementsAre("base /a.vum", "ready /a.vum"));
    EXPECT_EQ(later.heard, waiter.heard);
    EXPECT_THAT(log.Messages(), IsEmpty());
}

TEST_F(Animations, ReadsOutliveWhatTheyWereFor) {
    const XWeakRef<XAni> ani = animations.GetAni("/a.vum", false);
    animations.AsyncLoadAni("/a.vum", &waiter);
    animations.FreeAni(*ani.get());
    // The temporary manager dies at the end of this statement with its read still pending.
    // Finishing that read must not reach the dead manager, and the listener hears nothing of
    // /b.vum.
    AniManager(&engine).AsyncLoadAni("/b.vum", &waiter);
    engine.FinishReads();
    EXPECT_THAT(waiter.heard, ElementsAre("ready /a.vum"));
    EXPECT_EQ(ani->GetState(), QVANISTATE_NULL);
}

TEST_F(Animations, AListenerRemovedByAnotherIsNotCalled) {
    Waiter other;
    // Each listener removes the other, so whichever is called first silences the second. The sum
    // of 1 holds for either order of calls.
    waiter.then = [&] { animations.RemoveLoadingNotify("/none.vum", &other); };
    other.then = [&] { animations.RemoveLoadingNotify("/none.vum", &waiter); };
    for (Waiter* listener : {&waiter, &other}) animations.AsyncLoadAni("/none.vum", listener);
    engine.FinishReads();
    EXPECT_EQ(waiter.heard.size() + other.heard.size(), 1u);
}

TEST_F(Animations, IdleOnesLoseTheirPicturesAndThenTheirFrames) {
    const XWeakRef<XAni> idle = Loaded("/a.vum");
    const XHardRef<XAni> held = Loaded("/b.vum").HardRef();
    const int handle = idle->GetPieces(0, 0)[0].GetHandle();

    // Idle time adds up over the calls: at 20,000 ms the pictures are still there, at 20,001 they
    // go, at 300,000 the animation still exists and at 300,001 it is gone. The one with a hard
    // reference keeps even its pictures.
    CollectAfter(20'000);
    EXPECT_EQ(idle->GetState(), QVANISTATE_PICTURE);
    CollectAfter(1);
    EXPECT_EQ(idle->GetState(), QVANISTATE_NOPICTURE);
    PictureInfo info;
    EXPECT_FALSE(Renderer().GetPictureInfo(handle, info));
    CollectAfter(279'999);
    EXPECT_TRUE(idle);
    CollectAfter(1);
    EXPECT_FALSE(idle);
    EXPECT_EQ(held->GetState(), QVANISTATE_PICTURE);

    const XWeakRef<XAni> flagged = Loaded("/a.vum");
    // The flag drops the pictures at the next collection, long before the idle limit, and that
    // collection sets it back to keep.
    flagged->SetReleaseFlag(QVANIRF_RELEASE);
    CollectAfter(1);
    EXPECT_EQ(flagged->GetState(), QVANISTATE_NOPICTURE);
    EXPECT_EQ(flagged->GetReleaseFlag(), QVANIRF_KEEP);
}

TEST_F(Animations, FullCollectionsKeepTheirDistance) {
    // The clock moves by the same 5001 ms in each call, so the results differ by what Run is
    // given. After a full collection 5000 is too little, and 1 more in the next call is enough.
    // The four checks therefore depend on their order.
    const auto survives = [&](int frameTime) {
        const XWeakRef<XAni> ani = Loaded("/a.vum");
        engine.Step(5001);
        animations.Run(frameTime);
        animations.GarbageCollectionAll();
        return static_cast<bool>(ani);
    };
    EXPECT_TRUE(survives(0));
    EXPECT_FALSE(survives(1));
    EXPECT_TRUE(survives(5000));
    EXPECT_FALSE(survives(1));
}

TEST_F(Animations, APictureThatTheRendererLostIsReplacedOrFailsTheAnimation) {
    for (const bool fileIsGone : {false, true}) {
        const XWeakRef<XAni> ani = animations.GetAni(fileIsGone ? "/half.vum" : "/a.vum", false);
        // Puts in a handle that the renderer did not give out. The load must notice this and read
        // the second picture again, which works for /a.vum and fails for /half.vum, whose second
        // picture has no file.
        ani->GetPictures()[1]->handle = 12345;
        EXPECT_EQ(animations.SyncLoadAni(ani.HardRef()), !fileIsGone);
        EXPECT_EQ(ani->GetState(), fileIsGone ? QVANISTATE_NULL : QVANISTATE_PICTURE);
        EXPECT_NE(ani->GetPictures()[1]->handle, 12345);
    }
}

}  // namespace
