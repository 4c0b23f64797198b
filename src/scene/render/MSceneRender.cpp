/*
 * Drives the drawing of a scene and holds its fog. Render runs the current render frame;
 * RenderViewport serves one view, passing the scene manager's visible nodes to a drawer between
 * the viewport's begin and end calls. Both draw nothing while no scene manager is set.
 */
#include "scene/render/MSceneRender.h"

#include "render/AppSettings.h"
#include "render/RSI.h"
#include "scene/frame/IMRenderFrame.h"
#include "scene/manager/IMSceneManager.h"
#include "scene/nodes/MModelNode.h"
#include "scene/viewport/MViewport.h"

namespace Fennibar {

namespace {

constexpr int32_t kSceneFogMode = 2;
constexpr float kSceneFogStart = 100;
constexpr float kSceneFogEnd = 150;

// Alpha sits in the top byte but goes last: 0xFF336699 becomes red 0.2, green 0.4, blue 0.6, alpha
// 1.
MLinearColor FromARGB(uint32_t argb) {
    return {float((argb >> 16) & 0xFF) / 255, float((argb >> 8) & 0xFF) / 255, float(argb & 0xFF) / 255,
            float(argb >> 24) / 255};
}

}  // namespace

void MGlobalFog::SetFogRenderState() const {
    RSISetFogData(mData);
}

MSceneRender& MSceneRender::instance() {
    static MSceneRender render;
    return render;
}

MSceneRender::MSceneRender() {
    SFogData fog;
    fog.mMode = kSceneFogMode;
    // Read once, here: a clear colour set later does not reach this fog.
    fog.mColor = FromARGB(gSAppSettings.mClearColor);
    fog.mStart = kSceneFogStart;
    fog.mEnd = kSceneFogEnd;
    fog.mDensity = 1;
    fog.mSetting4 = 0;
    mFog = MakeRefCounted<MGlobalFog>(fog);
}

void MSceneRender::SetFog(const MGlobalFogPtr& fog) {
    if (fog != mFog) mFog = fog;
}

void MSceneRender::Render(float dt) {
    mElapsedTime = dt;
    const MRenderFramePtr& frame = MRenderFrameManager::GetInstance()->GetCurrentFrame();
    if (frame && IMSceneManager::spSceneManager) frame->Render();
    gSAppStats.ResetFrameCounts();
}

void MSceneRender::CreateRendersForModelNode(MModelNode* node) {
    if (const MRenderFramePtr& frame = MRenderFrameManager::GetInstance()->GetCurrentFrame()) {
        frame->CreateModelRender(node);
    }
}

void MSceneRender::RenderViewport(MViewport& viewport, IMSceneDrawer& drawer) {
    IMSceneManager* manager = IMSceneManager::spSceneManager;
    if (!manager) return;
    mVisible.clear();
    manager->GetVisibleSceneNode(viewport.GetViewMatrix(), viewport.GetProjMatrix(), mVisible);
    viewport.BeginDrawViewport2();
    // The drawer gets mVisible itself, so it must neither call RenderViewport again nor keep the
    // reference: the list is emptied below, which releases the nodes.
    drawer.Draw(mVisible);
    viewport.EndDrawViewport2();
    viewport.SaveViewprojMatrix();
    mVisible.clear();
}

}  // namespace Fennibar
