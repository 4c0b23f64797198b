/*
 * Runs the one 3D application that the 2D engine draws through, from its octree scene to its
 * viewport, render frame and camera. The constructor makes only the scene and claims mGame; Create
 * must follow, and it registers the viewport first because CreateWorld looks it up by id. A
 * configuration may arrive before Create: it is kept in mConfig and applied again once the game is
 * created. Projection, field of view and per-frame work look the viewport up by mViewportId on
 * each call and give up when there is none.
 */
#include "framework/game/GGame.h"

#include "base/log/MLogManager.h"
#include "mesh/skeleton/MSkeletonTmpl.h"
#include "render/MHardwareCursor.h"
#include "scene/audio/MAudioSourceNode.h"
#include "scene/clip/MClipManager.h"
#include "scene/lights/MGobalEdgeLightSetting.h"
#include "scene/octree/MOctreeSceneManager.h"
#include "scene/render/MSceneRender.h"

namespace Fennibar {
namespace {

// The scene's box runs from -16384 to 16384 on each axis, 32768 units a side.
constexpr float kWorldHalfExtent = 16384;
constexpr unsigned kOctreeDepth = 9;
constexpr float kNear = 0.1f;
constexpr float kFar = 1200;
constexpr int kSceneRenderMode = 2;
constexpr float kMinW = 1e-8f;
/// Frames a second at which skeletons pre-sample their "stand" and "run" actions and combined actions sample bones.
constexpr float kBakeRate = 30;

}  // namespace

GGame* GGame::mGame = nullptr;

GGame::GGame()
    : mSceneManager(
          std::make_unique<MOctreeSceneManager>(MBox({-kWorldHalfExtent, -kWorldHalfExtent, -kWorldHalfExtent},
                                                     {kWorldHalfExtent, kWorldHalfExtent, kWorldHalfExtent}),
                                                kOctreeDepth)) {
    Init();
    MAssert(mGame == nullptr, "只能有一个实例");
    // Set last, so code reached from Init does not yet find this game through mGame.
    mGame = this;
}

GGame::~GGame() {
    // A destructor is noexcept by default, so an MAssertException that left it would end the
    // process. Logging it lets the rest of the teardown go on.
    try {
        Exit();
    } catch (const MAssertException&) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "The 3D engine exited with resources still listed");
    }
    // Reset by hand, after Exit and before mGame is cleared. Left to member destruction, the scene
    // would go only when mGame is already null.
    mSceneManager.reset();
    mGame = nullptr;
}

bool GGame::Create(uint32_t viewportId, bool flag, float fovY, uint32_t width, uint32_t height) {
    const MViewportPtr viewport = MViewport::CreateViewport(width, height, viewportId, flag, kNear, kFar, fovY);
    if (!viewport) return false;
    viewport->BeginDrawViewport2();
    RegisterViewport(viewport);
    if (!CreateWorld(viewportId)) return false;
    mViewportId = viewportId;
    mCreated = true;
    // mCreated is already true here, so this pass also applies the settings that SetConfig holds
    // back before creation, such as frameIntervalScale.
    SetConfig(mConfig);
    return true;
}

bool GGame::CreateWorld(uint32_t viewportId) {
    MSceneRender::instance().SetRenderMode(kSceneRenderMode);
    auto frame = MakeRefCounted<MRenderFrame2D>();
    frame->BuildRenderFrame();
    MRenderFrameManager::GetInstance()->RegisterRenderFrame(frame);
    MRenderFrameManager::GetInstance()->SelectRenderFrame(MRenderFrame2D::kName);
    // The game keeps only a weak reference and does not prolong the frame's life, so users of
    // GetRenderFrame2D must test for null.
    mRenderFrame2D = MRefCountWPtr<MRenderFrame2D>(frame);

    auto camera = MakeRefCounted<MCameraNode>("MainCamera");
    camera->Init(CT_Ground, {0, 0, 1}, {1, 0, 0}, {0, 0, 0});
    mSceneManager->AddSceneNode(camera, 0);
    const MViewportPtr viewport = GetViewport(viewportId);
    // Selection goes by name, so this string must stay equal to the name given to the camera node
    // above.
    viewport->SelectCamera("MainCamera");
    MClipManager::GetInstance().SetObserverCamera(camera);
    MClipManager::GetInstance().SetObserverViewport(viewport);

    gSAppSettings.mClearColor = 0;
    // Holds only until Create applies the configuration, which overwrites it with frameThrottle.
    gSAppSettings.mPerFrameSleep = false;
    return true;
}

void GGame::SetConfig(const _GConfig& config) {
    if (mCreated) {
        ShowStatis(config.showStatistics);
        ShowOctree(config.showOctree);
        ShowCollision(config.showCollision);
        SetFrameIntervalScale(config.frameIntervalScale);
    }
    SAppSettings& settings = gSAppSettings;
    settings.mViewDistanceFading = config.viewDistanceFading;
    settings.mPerFrameSleep = config.frameThrottle;
    settings.mShowBoundingBoxes = config.showBoundingBoxes;
    settings.mTextureReload = config.textureReloadSwitch;
    settings.mEffectAudio = config.effectAudio3D;
    settings.mStrictAsyncLoading = config.strictAsync;
    settings.mEffectComponentLimit = static_cast<uint32_t>(config.maxEffectComponents);
    MSkeletonTmpl::SetBakeRate(kBakeRate);
    settings.mCartoonBorder = false;
    settings.mParticleNumLimit = 100;
    // Audio categories count from 1 but the array from 0: category 1 takes volumeScale[0] and
    // category 4 takes volumeScale[3].
    for (int category = 1; category <= 4; ++category)
        MAudioSourceNode::SetVolumeScale(category, config.volumeScale[category - 1]);

    MEngineSettings& engine = *MEngineSettings::GetInstance();
    // A value above EPP_Highest leaves the engine's priority as it was, though mConfig still
    // records the number handed in.
    if (config.effectPriority <= EPP_Highest) {
        engine.mEffectPresentPriority.Switch(static_cast<EEffectPresentPriority>(config.effectPriority));
    }
    engine.mSwitch2.Switch(config.spareEngineSwitch);
    MGobalEdgeLightSetting::GetInstance().ConfigureFirst(config.edgeLightStrength, config.edgeLightColor);
    MGobalEdgeLightSetting::GetInstance().ConfigureSecond(config.edgeLight2Strength, config.edgeLight2Color);
    engine.mPostProcess.Switch(config.postProcessSwitch);
    engine.mAntiAliasing.Switch(config.antiAliasing);
    engine.mDistortion.Switch(config.distortionSwitch);
    mConfig = config;
}

void GGame::ZandrelSetCameraPos(int left, int top, int right, int bottom) {
    if (const auto frame = GetRenderFrame2D()) frame->SetCameraPos(left, top, right, bottom);
}

MVector3 GGame::ZandrelGetCameraPos() const {
    if (const auto frame = GetRenderFrame2D()) return frame->GetCameraPos();
    return {0, 0, 0};
}

// Projects with view times projection, divides by w and maps -1..1 to pixels, flipping y because
// pixel rows count downwards. In an 800 by 600 viewport, a clip point with x = 1, y = 1, w = 2
// lands at x = 1.5 * 0.5 * 800 = 600 and y = 0.5 * 0.5 * 600 = 150. On false, x and y stay
// untouched. True does not mean that the point lies inside the viewport.
bool GGame::GetScreenPos(const MVector3& world, float& x, float& y) const {
    const MViewportPtr viewport = GetViewport(mViewportId);
    if (!viewport || !viewport->GetCamera()) return false;
    MMatrix viewProjection;
    MatrixMultiply(viewProjection, viewport->GetCamera()->GetViewMatrix(), viewport->GetProjMatrix());
    const MVector4 clip = viewProjection.TransformPoint3(world);
    float w = clip.w;
    // Tiny values are pushed out to kMinW with their sign kept, which bounds the division without
    // mirroring the point; only an exact 0 is refused.
    if (w > 0 && w < kMinW) w = kMinW;
    if (w < 0 && w > -kMinW) w = -kMinW;
    if (w == 0) return false;
    x = (clip.x / w + 1) * 0.5f * static_cast<float>(viewport->GetWidth());
    y = (1 - clip.y / w) * 0.5f * static_cast<float>(viewport->GetHeight());
    return true;
}

float GGame::GetFOV() const {
    const MViewportPtr viewport = GetViewport(mViewportId);
    return viewport ? viewport->GetProjInfo().mFovY : 0;
}

void GGame::SetFOV(float fovY) {
    const MViewportPtr viewport = GetViewport(mViewportId);
    if (!viewport) return;
    // Changes a copy of the whole projection, so the near and far planes given in Create survive.
    SProjectInfo info = viewport->GetProjInfo();
    info.mFovY = fovY;
    viewport->SetProjInfo(info);
}

void GGame::SetCursor(const MString& path, uint32_t hotX, uint32_t hotY) {
    if (path.empty()) {
        SetHardwareCursorSwitch(false);
        return;
    }
    // Image and hot spot are set before the switch, so a cursor that was off does not come up with
    // its previous image.
    MHardwareCursor::GetInstance()->SetCursorProperty(path, hotX, hotY);
    SetHardwareCursorSwitch(true);
}

bool GGame::PostMainThreadTask(ITask* task) {
    if (!task) return false;
    // The GTask owns the task from here on, so the caller must not delete it after posting.
    return GetTaskQueue().AddTask(new GTask(task));
}

void GGame::DumpTextures(const MString& folder) {
    MResourceManager::GetInstance()->DumpAllTextures(folder);
}

void GGame::OnBeforeRender() {
    ++mFrameCount;
    mFrameTimeSum += GetFrameInterval();
    if (mFrameTimeSum > 1) {
        mFrameCount = 0;
        mFrameTimeSum = 0;
    }
    const MViewportPtr viewport = GetViewport(mViewportId);
    if (viewport && viewport->GetCamera()) MClipManager::GetInstance().UpdateObserver();
}

}  // namespace Fennibar
