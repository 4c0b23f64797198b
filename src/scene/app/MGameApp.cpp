/*
 * Runs the engine's frame and its start and end. Render and ZandrelUpdate share one skeleton: take
 * the interval, stop early if it is 0, count the frame, step queued tasks, call the before-render
 * hook and the update hooks, then finish in EndFrame, which trims the caches. Render also updates
 * the scene manager's nodes and draws the active viewports, while ZandrelUpdate runs its own extra
 * hooks instead. The constructor lends the address of its queue, frame counter and cursor switch
 * to other modules, and the destructor takes them back. Exit releases the engine's resources in a
 * fixed order and reports what is left.
 */
#include "scene/app/MGameApp.h"

#include "collision/roles/IMCollisionRole.h"

#include "audio/MSoundManager.h"
#include "base/log/MLogManager.h"
#include "render/MHardwareCursor.h"
#include "render/RSI.h"
#include "render/postprocess/MPostProcessHelper.h"
#include "render/targets/MGlobalRenderTargetTextures.h"
#include "render/textures/MFileCaches.h"
#include "render/textures/MImageTextureManager.h"
#include "render/vertex/MVertexBufferPool.h"
#include "render/vertex/MVertexDeclaration.h"
#include "scene/audio/MAudioSourceNode.h"
#include "scene/clip/MClipManager.h"
#include "scene/frame/IMRenderFrame.h"
#include "scene/manager/IMSceneManager.h"
#include "scene/material/MStandardMatlResManager.h"
#include "scene/render/MSceneRender.h"
#include "scene/resources/MAssetResManager.h"
#include "scene/resources/MCollisionResManager.h"
#include "scene/resources/MPrereqFileManager.h"
#include "scene/viewport/IMViewportListener.h"

namespace Fennibar {
namespace {

constexpr double kFrameSnapshotThresholdMs = 30;
constexpr double kIntervalThresholdMs = 20;
// In seconds, like the interval it is compared with; the thresholds above are in milliseconds.
constexpr float kMinGatheredInterval = 0.002f;
constexpr double kMsPerSecond = 1000;

const char* const kIntervalLabel = "============ Frame Interval ==============\n";
const char* const kTaskLabel = "================== Frame:Task ====================\n";
const char* const kBeforeRenderLabel = "================== Frame:BeforeRender ====================\n";
const char* const kRenderLabel = "================== Frame:Render ====================\n";
const char* const kAfterRenderLabel = "================== Frame:AfterRender ====================\n";

void LogKeyList(const char* title, const std::vector<MString>& keys) {
    MLogManager::Log(kEngineLog, ELogLevel::Info, "%s", title);
    for (const MString& key : keys) MLogManager::Log(kEngineLog, ELogLevel::Info, "%s", key.c_str());
}

template <class Manager>
void LogKeys(const char* title, Manager& manager, bool pool) {
    LogKeyList(title, pool ? manager.GetPoolKeys() : manager.GetCacheKeys());
}

}  // namespace

MGameApp* MGameApp::pInstance = nullptr;
bool MGameApp::gEnableFixedElapsTime = false;
float MGameApp::gElapsedTime = 0.019f;

MGameApp::MGameApp() {
    MAssert(pInstance == nullptr);
    pInstance = this;
    // Nodes removed asynchronously leave the scene among this application's main-thread tasks.
    IMSceneManager::SetMainThreadQueue(&mTaskQueue);
    // The pool gets the counter's address, not its value, so it needs no call per frame; the
    // destructor must withdraw the address before the member dies.
    MVertexBufferPool::SetFrameCounter(&mFrameCounter);
    MHardwareCursor::SetApplicationSwitch(&mHardwareCursor);
    // Characters' capsules move by this frame's time and carry their scene nodes along.
    SetRoleFrameClock([] { return pInstance ? pInstance->GetFrameInterval() : 0.0f; });
    SetRoleNodePlacer([](MSceneNode* node, const MMatrix& rotation, const MVector3& translation) {
        node->SetLocalRotation(rotation);
        node->SetLocalTrans(translation);
    });
}

// Undoes the constructor's registrations in reverse order. They point into this object or reach it
// through pInstance, so none may outlive it.
MGameApp::~MGameApp() {
    SetRoleNodePlacer(nullptr);
    SetRoleFrameClock(nullptr);
    MHardwareCursor::SetApplicationSwitch(nullptr);
    MVertexBufferPool::SetFrameCounter(nullptr);
    // Cleared only while it is still this object's queue, so that a queue set by someone else
    // since then stays in place.
    if (IMSceneManager::GetMainThreadQueue() == &mTaskQueue) IMSceneManager::SetMainThreadQueue(nullptr);
    pInstance = nullptr;
}

void MGameApp::Init() {
    SAppSettings& settings = gSAppSettings;
    // A host that brings its own render system must set mExternalRenderSystem before Init, or its
    // mRenderSystemType is overwritten here.
    if (!settings.mExternalRenderSystem) settings.mRenderSystemType = RST_OpenGLES2;
    settings.mAsyncCreation = true;
    settings.mPerFrameSleep = false;
    settings.mStrictAsyncLoading = false;
    settings.mLoadModeSwitch = true;
    settings.mTimingReport = true;
    settings.mLeakReport = true;
    settings.mRenderTechniqueLevel = 1;
    settings.mDefaultSamplerFilter = 2;
    settings.mTrilinearFilter = true;
    settings.mMipmaps = true;
    settings.mViewPriorityScale = 20.0f;
    settings.mMinViewPriority = 64.0f;
    settings.mViewDistanceFading = true;
    settings.mTextureReload = true;
    settings.mEffectAudio = true;
    settings.mEffectComponentLimit = 99999;
    MViewportListenerManager::CreateInstance();
}

void MGameApp::ExecutePendingTasks(float budgetMs) {
    // A task that throws is dropped there, so that it cannot hold up the loads behind it frame after frame.
    Fennibar::ExecutePendingTasks(mTaskQueue, budgetMs, mTaskClock);
}

void MGameApp::AbandonPendingTasks() {
    Fennibar::AbandonPendingTasks(mTaskQueue);
}

void MGameApp::ZandrelUpdate(float elapsedSeconds) {
    // EndFrame starts this timer and the next frame marks it first thing, so it measures the time
    // spent between frames, whereas mFrameSnapshot measures the work inside one.
    mFrameIntervalTimer.Mark(kIntervalLabel, true);
    mFrameSnapshot.SetThreshold(kFrameSnapshotThresholdMs);
    mFrameSnapshot.Start();
    gSAppStats.mNodesRendered = 0;
    mFrameInterval = elapsedSeconds;
    // The interval is stored before this test, so GetFrameInterval answers 0 during a skipped
    // frame. The frame counter and the cache timer stand still, because EndFrame is not reached
    // either.
    if (mFrameInterval == 0) return;

    ++mFrameCounter;
    ExecutePendingTasks(mTaskBudgetMs);
    mFrameSnapshot.Mark(kTaskLabel, true);
    OnBeforeRender();
    mFrameSnapshot.Mark(kBeforeRenderLabel, true);
    // These run before the hooks that belong to this kind of frame alone, so the second group sees
    // what the first has already advanced.
    RunUpdateHooks();
    for (const auto& hook : mZandrelUpdateHooks) hook(mFrameInterval);
    MSoundManager::GetInstance()->Update(elapsedSeconds);
    mCurrentViewport = nullptr;
    OnAfterRender();
    EndFrame();
}

void MGameApp::Render() {
    mFrameIntervalTimer.Mark(kIntervalLabel, true);
    mFrameSnapshot.SetThreshold(kFrameSnapshotThresholdMs);
    mFrameSnapshot.Start();
    // A 0 here means that too little time has gathered. That time is kept, and a later call adds
    // to it.
    mFrameInterval = UpdateFrameInterval();
    if (mFrameInterval == 0) return;
    // Replaces the measured interval only after the zero test: a fixed step changes how far a
    // frame advances, but real time still decides whether it runs.
    if (gEnableFixedElapsTime) mFrameInterval = gElapsedTime;

    ++mFrameCounter;
    // Render has a budget constant of its own; SetTaskBudget affects ZandrelUpdate alone.
    ExecutePendingTasks(kRenderTaskBudgetMs);
    mFrameSnapshot.Mark(kTaskLabel, true);
    RSIHeartBeat(mFrameInterval);
    OnBeforeRender();
    mFrameSnapshot.Mark(kBeforeRenderLabel, true);
    RunUpdateHooks();

    // Nodes move once per frame, ahead of the viewport loop, so all viewports draw the same scene
    // state.
    if (IMSceneManager* manager = IMSceneManager::spSceneManager) manager->UpdateNodesByElapseTime(mFrameInterval);
    MAudioSourceManager::GetInstance();
    MSoundManager::GetInstance()->Update();
    for (const auto& [id, viewport] : mViewports) {
        // Set before the notifications, so that code called from them or from the scene render
        // finds the right viewport through GetCurrentViewport.
        mCurrentViewport = viewport.Get();
        if (!viewport->IsActive()) continue;
        OnViewportChange(mCurrentViewport);
        if (MViewportListenerManager* listeners = MViewportListenerManager::GetInstance()) {
            listeners->OnViewportChange(mCurrentViewport);
        }
        MSceneRender::instance().Render(mFrameInterval);
    }
    // The pointer is plain and mViewports holds the reference, so it is not kept beyond the loop,
    // where unregistering could leave it dangling.
    mCurrentViewport = nullptr;
    mFrameSnapshot.Mark(kRenderLabel, true);
    OnAfterRender();
    EndFrame();
}

// Closes both kinds of frame. The caches are trimmed on each call, the pools only once the summed
// intervals exceed the period: with the default of 10 s, a sum of exactly 10 does not count yet,
// and the timer then restarts at 0 without carrying the excess over.
void MGameApp::EndFrame() {
    mCacheTimer += mFrameInterval;
    const bool periodic = mCacheTimer > mCachePeriod;
    if (periodic) mCacheTimer = 0;
    ClearCache(periodic);
    mFrameSnapshot.Mark(kAfterRenderLabel, true);
    mFrameSnapshot.Print();
    mFrameIntervalTimer.Start();
    mFrameIntervalTimer.SetThreshold(kIntervalThresholdMs);
}

// Gathers short steps and smooths longer ones. With scale 1 and calls at 1000, 1001, 1016 and 1046
// ms, the first has no predecessor and gives 0; the second gathers 0.001 s and gives 0; the third
// reaches 0.016 and returns it; the fourth measures 0.030 and returns (0.016 + 0.030) / 2 = 0.023.
float MGameApp::UpdateFrameInterval() {
    const double now = GetCurrTimeMS();
    const float raw = mLastFrameTime < 0 ? 0 : static_cast<float>((now - mLastFrameTime) / kMsPerSecond);
    mLastFrameTime = now;
    // The scale applies before the threshold, so a scale of 0 gathers nothing and Render skips its
    // frames.
    mShortInterval += raw * mFrameIntervalScale;
    if (mShortInterval <= kMinGatheredInterval) return 0;
    // The first usable interval is averaged with itself, so the starting value of -1 never enters
    // the mean.
    if (mLastInterval < 0) mLastInterval = mShortInterval;
    mLastInterval = (mLastInterval + mShortInterval) / 2;
    mShortInterval = 0;
    return mLastInterval;
}

void MGameApp::AddUpdateHook(std::function<void(float)> hook) {
    mUpdateHooks.push_back(std::move(hook));
}

void MGameApp::AddZandrelUpdateHook(std::function<void(float)> hook) {
    mZandrelUpdateHooks.push_back(std::move(hook));
}

void MGameApp::RunUpdateHooks() {
    for (const auto& hook : mUpdateHooks) hook(mFrameInterval);
}

void MGameApp::AddCacheHooks(SCacheHooks hooks) {
    mCacheHooks.push_back(std::move(hooks));
}

void MGameApp::ClearCache(bool clearPool) {
    MAudioFileManager::GetInstance()->ClearUnuseRes(clearPool, 0);
    MAssetResManager::GetInstance()->ClearUnuseRes(clearPool, 0);
    MStandardMatlResManager::GetInstance()->ClearUnuseRes(clearPool, 0);
    MImageFileManager::GetInstance()->ClearUnuseRes(clearPool, 0);
    MImageTextureManager::GetInstance()->ClearUnuseRes(clearPool, 0);
    MCollisionResManager::GetInstance()->ClearUnuseRes(clearPool, 0);
    // Registered caches follow the engine's own, in the order they were added; a cache without a
    // trim function is passed over.
    for (const SCacheHooks& hooks : mCacheHooks) {
        if (hooks.mTrim) hooks.mTrim(clearPool);
    }
}

void MGameApp::RegisterViewport(const MViewportPtr& viewport) {
    MAssert(viewport);
    mViewports.emplace(viewport->GetId(), viewport);
    // Runs for each call, even when the id was taken and emplace kept the earlier viewport.
    MPostProcessHelper::GetInstance()->Init();
}

void MGameApp::UnRegisterViewport(const MViewportPtr& viewport) {
    // The id decides, not the object: whichever viewport is registered under it goes. An empty
    // pointer does nothing.
    if (viewport) mViewports.erase(viewport->GetId());
}

MViewportPtr MGameApp::GetViewport(uint32_t id) const {
    const auto found = mViewports.find(id);
    return found == mViewports.end() ? MViewportPtr() : found->second;
}

void MGameApp::OnViewportResize(uint32_t id, int width, int height) {
    const MViewportPtr viewport = GetViewport(id);
    // Must come before the casts below, which would turn a width of -1 into 4294967295.
    if (!viewport || width <= 0 || height <= 0) return;
    // The viewport takes its new size first, so listeners that read it from the pointer they are
    // given see the new values.
    viewport->Resize(static_cast<uint32_t>(width), static_cast<uint32_t>(height), false);
    if (MViewportListenerManager* listeners = MViewportListenerManager::GetInstance()) {
        listeners->OnViewportResize(viewport.Get());
    }
    MGlobalRenderTargetTextures::GetInstance()->OnViewportResize();
}

void MGameApp::LogHookKeys(bool pool) {
    for (const SCacheHooks& hooks : mCacheHooks) {
        if (!hooks.mKeys) continue;
        const MString title =
            "================= " + hooks.mName + (pool ? "Res Pool" : "Res Cache") + " =================";
        LogKeyList(title.c_str(), hooks.mKeys(pool));
    }
}

void MGameApp::LogCache() {
    LogKeys("================= AssetRes Cache =================", *MAssetResManager::GetInstance(), false);
    LogHookKeys(false);
    LogKeys("================= ImageFile Cache =================", *MImageFileManager::GetInstance(), false);
    LogKeys("================ ImageTexture Cache ================", *MImageTextureManager::GetInstance(), false);
    MLogManager::Log(kEngineLog, ELogLevel::Info, "==================================");
}

void MGameApp::LogRes() {
    LogKeys("================= AssetRes Pool =================", *MAssetResManager::GetInstance(), true);
    LogHookKeys(true);
    LogKeys("================= ImageFile Pool =================", *MImageFileManager::GetInstance(), true);
    LogKeys("================ ImageTexture Pool ================", *MImageTextureManager::GetInstance(), true);
    MLogManager::Log(kEngineLog, ELogLevel::Info, "==================================");
}

// Takes the engine down from its users to its foundations: tasks and scene nodes go first, then
// the caches, the shared render objects and the viewports. What is still listed after that counts
// as leaked. The render system closes only once the remaining resources have been released.
void MGameApp::Exit() {
    AbandonPendingTasks();
    if (IMSceneManager* manager = IMSceneManager::spSceneManager) manager->RemoveAllNodes();

    MAssetResManager::GetInstance()->RemoveAll();
    MStandardMatlResManager::GetInstance()->RemoveAll();
    MImageFileManager::GetInstance()->RemoveAll();
    MImageTextureManager::GetInstance()->RemoveAll();
    MCollisionResManager::GetInstance()->RemoveAll();
    for (const SCacheHooks& hooks : mCacheHooks) {
        if (hooks.mEmpty) hooks.mEmpty();
    }

    MRenderFrameManager::GetInstance()->UnregisterAllRenderFrame();
    MGlobalRenderTargetTextures::GetInstance()->ReleaseAllRes();
    MPostProcessHelper::GetInstance()->Release();
    MVertexDeclarationPool::GetInstance()->ReleaseRes();
    MClipManager::GetInstance().ReleaseRes();
    MHardwareCursor::GetInstance()->Release();
    MAudioFileManager::GetInstance()->RemoveAll();
    MAudioSourceManager::GetInstance();

    mViewports.clear();

    // Taken after the viewports are cleared, so that what they held is not reported, and before
    // ReleaseAllResource. The list is a copy, which lets the last line still test it when the
    // managers are done.
    const std::vector<std::string> leaked = MResourceManager::GetInstance()->GetAllResourceInfo();
    if (gSAppSettings.mLeakReport) {
        for (const std::string& resource : leaked) {
            const std::string message = "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!resource leak:" + resource + "\n";
            ReportAssertion(__FILE__, __LINE__, message.c_str());
        }
    }
    MResourceManager::GetInstance()->ReleaseAllResource(false);
    MEngineSettings::ReleaseAll();
    RSIExit();
    MViewportListenerManager::ReleaseInstance();
    MPrereqFileManager::GetInstance()->RemoveAll();
    // Comes last so that a leak does not cut the shutdown short. It checks even with mLeakReport
    // off, which silences only the message for each resource.
    MAssert(leaked.empty());
}

}  // namespace Fennibar
