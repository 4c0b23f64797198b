/*
 * Runs the life of the 2D renderer and the frame around its draws. Create builds the pipeline, the
 * camera and the particle manager; Begin then picks where the frame goes, and End brings it to the
 * screen. With a frame-buffer scale other than 1, the frame is drawn into a render target of its
 * own, which End draws over the whole screen. A render target is also a picture under the same
 * handle, so its entries in the target map and the picture table are made and freed together.
 */
#include "draw/MRenderer.h"

#include <cmath>

#include "base/log/MLogManager.h"
#include "render/EngineSettings.h"
#include "render/RSI.h"

namespace Zandrel {

using namespace Fennibar;

namespace {

bool IsSameScale(float a, float b) {
    return std::fabs(a - b) < 1e-4f;
}

// Rounds to the nearest whole number, with an exact half going down: 101 at scale 0.5 is 50.5,
// plus 0.49 is 50.99, which gives 50.
int ScaledSize(uint32_t size, float scale) {
    return TruncateToInt(0.49 + scale * static_cast<float>(size));
}

bool RefusePush(const char* reason) {
    MLogManager::Log(kEngineLog, ELogLevel::Error, "%s", reason);
    return false;
}

}  // namespace

MRenderer::MRenderer(FileIOManager* io, ParticleManagerFactory makeParticleManager)
    : mFileIO(io), mMakeParticleManager(std::move(makeParticleManager)) {}

// The particle manager frees its pictures as it dies, so it goes while they are still here.
MRenderer::~MRenderer() {
    Destroy();
}

int MRenderer::Create(const XDisplayMode& mode, unsigned, QVMULTISAMPLE_TYPE) {
    // The old particle manager has to go before the picture table is replaced, since it frees its
    // pictures there.
    Destroy();
    mPictures = {};
    mPowerOfTwoTiling = false;
    mRenderTargets.clear();
    mPushedTargets = 0;
    mFrameBufferTarget = 0;
    mFrameBufferScale = 1;
    mExtraTransform = nullptr;

    // Replaces any earlier pipeline, and precedes the factory below, which is handed this
    // renderer.
    mPipeline.emplace();
    mDisplayMode = mode;
    BuildCamera(mode.width, mode.height);
    if (mMakeParticleManager) {
        mParticles = mMakeParticleManager(this, mFileIO, true);
        mParticles->SetParticlePath("/effect/particle/");
    }
    return QVCRR_OK;
}

void MRenderer::Destroy() {
    mParticles.reset();
}

ParticleManager* MRenderer::GetParticleManager() {
    return mParticles ? mParticles->AsParticleManager() : nullptr;
}

bool MRenderer::OnResetDevice() {
    MLogManager::Log(nullptr, ELogLevel::Error, "gID = %d, currentID = %d", static_cast<int>(gHRSIThread.load()),
                     static_cast<int>(pthread_self()));
    // The new context is adopted first, so that the buffers made next belong to it.
    RSIAdoptNewContext();
    MLogManager::Log(kEngineLog, ELogLevel::Info, "MRenderer::OnResetDevice \n");

    mPipeline->InitBatchVB();
    if (mParticles) mParticles->OnResetDevice();
    RSIRestartDevice();
    return true;
}

void MRenderer::BuildCamera(int width, int height) {
    // From this distance, the field of view spans the screen's height in the plane z = 0.
    constexpr float kFieldOfView = 1.0471976f;
    // Half the height over the tangent of half the field of view: for a height of 600, 300 /
    // 0.57735 is about 519.6, as is 600 * 0.8660258.
    constexpr double kDistancePerHeight = 0.8660258075690656;
    constexpr float kNearPlane = 0.1f;

    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    const auto distance = static_cast<float>(h * kDistancePerHeight);

    MMatrix projection;
    MMatrix view;
    MatrixPerspectiveFovLH(projection, kFieldOfView, w / h, kNearPlane, 2 * distance);
    // Looking from positive z with an up vector of -y makes x grow rightwards and y downwards, so
    // that one unit in the plane z = 0 is one pixel of the logical screen.
    MatrixLookAtLH(view, {w / 2, h / 2, distance}, {w / 2, h / 2, 0}, {0, -1, 0});
    MatrixMultiply(mViewProjection, view, projection);
}

void MRenderer::SetSourceRect(const CRECT* rect) {
    if (rect) BuildCamera(rect->Width(), rect->Height());
}

bool MRenderer::Begin(QVCOLOR clearColor) {
    if (mFrameBufferTarget && !MEngineSettings::GetInstance()->mDistortion.Get()) {
        PushRenderTarget(mFrameBufferTarget);
    } else {
        RSISetRenderTarget(nullptr);
    }
    // First, since a scissor rectangle left by the last frame would confine the clear.
    RSISetScissorRectEnable(false);
    RSIClear(true, clearColor, true, 1.0f, false, 0);
    return true;
}

bool MRenderer::End() {
    // The pop fails when nothing was pushed, as when distortion sent the frame straight to the
    // default target, and then no picture is drawn.
    if (mFrameBufferTarget && PopRenderTarget()) {
        const FRECT screen = CRECT(0, 0, mDisplayMode.width, mDisplayMode.height).ToFloat();
        const FRECT upsideDown(0, 1, 1, 0);
        DrawPicture({.handle = mFrameBufferTarget, .pRect = &screen, .pSrcrect = &upsideDown});
    }
    // Pictures may still be held back in the pipeline, the one just drawn among them; they must go
    // out within this frame.
    RSISubmitHeldWork();
    return true;
}

bool MRenderer::Clear(QVCOLOR color) {
    RSIClear(true, color, false, 1.0f, false, 0);
    return true;
}

bool MRenderer::ClearZ() {
    if (mPipeline) {
        mPipeline->ClearDepth();
    } else {
        RSIClear(false, 0, true, 1.0f, false, 0);
    }
    return true;
}

void MRenderer::SetDefaultFrameBufferScale(float scale) {
    if (IsSameScale(mFrameBufferScale, scale)) return;
    mFrameBufferScale = scale;
    RenewFrameBufferTarget();
}

void MRenderer::OnScreenResize(const XDisplayMode& mode) {
    mDisplayMode = mode;
    // The camera spans the logical screen, whose shape may have changed with it.
    BuildCamera(mode.width, mode.height);
    RenewFrameBufferTarget();
}

void MRenderer::RenewFrameBufferTarget() {
    // The handle is zeroed as the target is freed, so a return at scale 1 leaves none behind.
    // Freeing handle 0 does nothing.
    FreeRenderTarget(std::exchange(mFrameBufferTarget, 0));
    if (IsSameScale(mFrameBufferScale, 1)) return;
    mFrameBufferTarget =
        CreateRenderTarget(ScaledSize(gSDeviceCaps.mBackBufferWidth, mFrameBufferScale),
                           ScaledSize(gSDeviceCaps.mBackBufferHeight, mFrameBufferScale), QVTEXFMT_A8R8G8B8);
}

int MRenderer::CreateRenderTarget(int width, int height, QVTEXTURE_FORMAT format) {
    if (width < 0 || height < 0) return 0;
    MMRenderTarget target(width, height);
    // The picture and the target share one colour texture, so drawing the picture shows what was
    // rendered.
    const int handle = mPictures.Add({{width, height, OrDefault(format), {}}, target.GetColorTexture()});
    mRenderTargets.emplace(handle, std::move(target));
    return handle;
}

bool MRenderer::FreeRenderTarget(int handle) {
    if (mRenderTargets.erase(handle) == 0) return false;
    mPictures.Remove(handle);
    return true;
}

bool MRenderer::PushRenderTarget(int handle) {
    const auto target = mRenderTargets.find(handle);
    if (target == mRenderTargets.end())
        return RefusePush("PushRenderTarget Err, m_setRenderTargets can't find handle\n");
    const CPicInfo* const picture = mPictures.Find(handle);
    if (!picture) return RefusePush("PushRenderTarget Err, m_mapPictures can't find handle\n");
    if (!picture->parts.front().texture) return RefusePush("PushRenderTarget texture is NULL\n");

    // Binding also clears, so a target pushed again loses its earlier contents.
    target->second.begin();
    ++mPushedTargets;
    return true;
}

bool MRenderer::PopRenderTarget() {
    if (mPushedTargets == 0) return false;
    RSISetRenderTarget(nullptr);
    --mPushedTargets;
    return true;
}

}  // namespace Zandrel
