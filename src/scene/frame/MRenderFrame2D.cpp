/*
 * Draws 3D models into the 2D picture, either as a whole viewport through Render or in batches
 * through RenderModel. Within a frame PrepareDistort redirects drawing off screen, RenderModel
 * draws ordinary nodes and queues distorting ones, and RenderDistort draws the queue into the map
 * and composes the result. The distortion setting links these steps and is switched by whether the
 * queue holds nodes. Both drawing paths write view and projection into the one target before its
 * node renders read them.
 */
#include "scene/frame/MRenderFrame2D.h"

#include <cmath>

#include "scene/app/MGameApp.h"
#include "scene/frame/MDistortPP.h"
#include "scene/manager/IMSceneManager.h"
#include "scene/nodes/MSceneNodeFactory.h"
#include "scene/viewport/MViewport.h"

namespace Fennibar {
namespace {

using Table = MGlobalRenderTargetTextures;

constexpr float kCameraHeight = 10000.0f;
// Only a starting capacity; a larger visible set makes the vector grow.
constexpr size_t kVisibleReserve = 256;

MRenderFrame2D::ExtraTransformSource gExtraTransformSource = nullptr;

}  // namespace

void MRenderFrame2D::SetExtraTransformSource(ExtraTransformSource source) {
    gExtraTransformSource = source;
}

void MRT2DRender::SetBackBuffer2RSI() {
    RSISetRenderTarget(RSISurfacePtr());
}

void MRT2DRender::Init() {
    // One and Zero make the source replace the destination: 0.3 drawn over 0.8 gives 0.3 * 1 + 0.8
    // * 0 = 0.3. This has to come before the states are taken from the pools.
    mBlendData = {BO_Add, BF_One, BF_Zero, BO_Add, BF_One, BF_Zero, CF_Always, 0};
    TakeStatesFromPools();
    SelectDepthBuffer(Table::DSB_Scene);
}

void MRT2DRender::Render(const MVector<MModelNodePtr>& nodes, bool effects, bool others) {
    for (const MModelNodePtr& node : nodes) {
        const SRenderPolicy& policy = node->GetRenderPolicy();
        // Distorting nodes are left out here because RenderDistort draws them into the map
        // instead.
        if (!policy.Has(SRenderPolicy::kVisible) || policy.Has(SRenderPolicy::kSpaceDistort)) continue;
        const bool effect = (node->GetNodeType() == SNT_Sprite && node->IsEffectSpriteNode()) || node->IsEffectNode();
        // Each node answers to exactly one flag: with effects true and others false, only effects
        // are drawn.
        if (!(effect ? effects : others)) continue;
        if (const MNodeRenderPtr render = node->GetNodeRender(this)) render->Render();
    }
}

MRenderFrame2D::~MRenderFrame2D() {
    // The base class list points at mTarget, a member destroyed before the base, so the pointer is
    // dropped first.
    mRenderTargets.clear();
}

void MRenderFrame2D::SetLogicSize(float width, float height) {
    mLogicWidth = width;
    mLogicHeight = height;
    mScreenMatrix = MMatrix();
    // Flips y and moves the origin to the middle of the screen. With a logical size of 800 x 600,
    // the view point (10, 20) becomes (10 + 400, -20 + 300) = (410, 280).
    mScreenMatrix.m[1][1] = -1;
    mScreenMatrix.m[3][0] = mLogicWidth / 2;
    mScreenMatrix.m[3][1] = mLogicHeight / 2;
    mInvScreenMatrix = mScreenMatrix.InverseSafe();
}

void MRenderFrame2D::BuildRenderFrame() {
    mTarget.BuildRenderTarget();
    // A second build would list the same target twice, and each node would be asked for its
    // renders twice.
    mRenderTargets.push_back(&mTarget);

    mCamera = MSceneNodeFactory::CreateCameraNode("MainCamera");
    mCamera->Init(CT_Ground, {0, 0, 1}, {1, 0, 0}, {0, 0, kCameraHeight});
    mCamera->Move(CM_PitchUp, mTiltAngle);

    // A size set before the build is kept; zero in either dimension counts as not set.
    if (mLogicWidth == 0 || mLogicHeight == 0) {
        SetLogicSize(static_cast<float>(gSDeviceCaps.mBackBufferWidth),
                     static_cast<float>(gSDeviceCaps.mBackBufferHeight));
    }

    auto distortion = MakeRefCounted<MDistortPP>();
    distortion->SetName("DISTORT");
    // PrepareDistort fills this input and RenderDistort fills the map below, so these slots must
    // match the ones used there.
    distortion->SetInput(Table::RT_DistortScene);
    distortion->SetOutput(Table::RT_BackBuffer);
    distortion->SetDefaultOutput(Table::RT_DistortOutput);
    distortion->SetDepthBuffer(Table::DSB_Scene);
    distortion->SetSecondInput(Table::RT_DistortionMap);
    distortion->Init();
    mDistortion = std::move(distortion);
}

void MRenderFrame2D::UpdateRenderParameter(float width, float height, float far) {
    // The orthographic depth scale divides by far minus near, and near is 0 here.
    MAssert(far > 0);
    MatrixOrthoLH(mProjection, width, height, 0, far);
    mFar = far;
}

void MRenderFrame2D::SetCameraPos(int left, int top, int right, int bottom) {
    MAssert(mCamera);
    const float sine = std::sin(mTiltAngle);
    const float height = static_cast<float>(bottom - top);
    // With a tilt of 30 degrees and the rectangle (0, 0, 800, 600), x = 400, y = 300 * 0.866 =
    // 259.8 and z = (-600 + 300 * 0.25) / 0.5 = -1050. Scrolling down 100 pixels changes only z,
    // by -100 / 0.5 = -200. The division needs a tilt whose sine is not zero.
    const MVector3 position{static_cast<float>(left + right) * 0.5f, height * 0.5f * std::cos(mTiltAngle),
                            (static_cast<float>(-bottom) + height * 0.5f * sine * sine) / sine};
    mCamera->Init(mCamera->GetCameraType(), mCamera->GetLocalLook(), mCamera->GetLocalRight(), position);
    mCamera->SetLocalTrans(position);
    mCamera->SetLocalDirty();
    mCamera->UpdateTransformMatrix();
}

MVector3 MRenderFrame2D::GetCameraPos() const {
    return {-mFrameView.m[3][0], -mFrameView.m[3][1], -mFrameView.m[3][2]};
}

void MRenderFrame2D::SetDefaultRenderState() {
    mTarget.SetDefaultRenderState2RSI();
}

void MRenderFrame2D::Render() {
    MViewport* const current = MGameApp::pInstance ? MGameApp::pInstance->GetCurrentViewport() : nullptr;
    if (!current) return;
    MViewport& viewport = *current;
    MVector<MModelNodePtr> visible;
    visible.reserve(kVisibleReserve);
    const MMatrix view = viewport.GetViewMatrix();
    if (IMSceneManager* manager = IMSceneManager::spSceneManager) {
        // Without a scene manager the list stays empty, and the viewport is still cleared below.
        manager->GetVisibleSceneNode(view, viewport.GetProjMatrix(), visible);
    }
    viewport.BeginDrawViewport2();
    auto& parameters = *mTarget.GetRenderParameters();
    parameters.mView = view;
    parameters.mProjection = viewport.GetProjMatrix();
    mTarget.SetCamera(viewport.GetCamera());
    mTarget.SetBackBuffer2RSI();
    mTarget.SetDepthBuffer2RSI();
    mTarget.SetDefaultRenderState2RSI();
    RSIClear(true, gSAppSettings.mClearColor, true, 1.0f, true, 0);
    mTarget.Render(visible, true, true);
    viewport.EndDrawViewport2();
    viewport.SaveViewprojMatrix();
}

void MRenderFrame2D::RenderModel(const MVector<MModelNodePtr>& nodes, int, bool effects, bool others) {
    MAssert(mCamera);
    for (const MModelNodePtr& node : nodes) {
        // Queued whatever the two flags say; the target's own pass skips these nodes.
        if (node->GetRenderPolicy().Has(SRenderPolicy::kSpaceDistort)) mDistortionList.push_back(node);
    }
    auto& parameters = *mTarget.GetRenderParameters();
    parameters.mView = mCamera->GetViewMatrix();
    if (const MMatrix* extra = gExtraTransformSource ? gExtraTransformSource() : nullptr) {
        // Into screen pixels, through the transform, and back.
        MMatrix view;
        MatrixMultiply(view, parameters.mView, mScreenMatrix);
        // An identity transform cancels out and leaves the view as it was. A shift of 10 pixels
        // down becomes -10 in view y, because the screen matrix flips that axis. The output is
        // also an input here, so MatrixMultiply has to allow that.
        MatrixMultiply(view, view, *extra);
        MatrixMultiply(parameters.mView, view, mInvScreenMatrix);
    }
    parameters.mProjection = mProjection;
    mTarget.SetCamera(mCamera);
    mTarget.Render(nodes, effects, others);
    uint32_t& rendered = gSAppStats.mNodesRendered;
    // Clamped so that the unsigned counter cannot wrap: with 5 counted and 8 nodes it subtracts 5
    // and ends at 0.
    rendered -= std::min(rendered, static_cast<uint32_t>(nodes.size()));
}

void MRenderFrame2D::PrepareDistort() {
    if (!MEngineSettings::GetInstance()->mDistortion.Get()) return;
    Table& targets = *Table::GetInstance();
    // From here until RenderDistort, models and 2D drawing that use the bound target collect in
    // the texture that the distortion stage reads.
    RSISetRenderTarget(targets.GetRenderTargetByName(Table::RT_DistortScene)->GetSurfaceRSI());
    RSISetDepthStencilBuffer(targets.GetDepthStencilBufferByName(Table::DSB_Scene)->GetSurfaceRSI());
    RSIClear(true, 0, true, 1.0f, true, 0);
}

void MRenderFrame2D::RenderDistort() {
    MBoolObserver& distortion = MEngineSettings::GetInstance()->mDistortion;
    if (!distortion.Get()) {
        // PrepareDistort saw the setting off, so this frame went straight to the screen and there
        // is no scene texture to distort. Switching on now makes the next frame go off screen.
        if (!mDistortionList.empty()) distortion.Switch(true);
        return;
    }
    mTarget.SetDefaultRenderState2RSI();
    Table& targets = *Table::GetInstance();
    RSISetRenderTarget(targets.GetRenderTargetByName(Table::RT_DistortionMap)->GetSurfaceRSI());
    mTarget.SetDepthBuffer2RSI();
    // Only colour is cleared. The depth buffer is the one the scene was drawn with, so keeping it
    // lets nearer models hide distorting nodes.
    RSIClear(true, 0, false, 1.0f, false, 0);
    for (const MModelNodePtr& node : mDistortionList) {
        if (const MNodeRenderPtr render = node->GetNodeRender(&mTarget)) render->Render();
    }
    if (mDistortion) mDistortion->Process();
    // Tested after composing, because this frame's picture is still off screen and must reach the
    // back buffer even with no distorting nodes. It also has to precede the clear, which would
    // make every frame look empty and switch distortion off.
    if (mDistortionList.empty()) distortion.Switch(false);
    mDistortionList.clear();
}

}  // namespace Fennibar
