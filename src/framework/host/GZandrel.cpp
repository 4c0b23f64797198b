/*
 * Passes a host's calls on to engine singletons: the render system goes into the global settings,
 * the resource calls go to the resource manager, and the two frame calls go to the current render
 * frame.
 */
#include "framework/host/GZandrel.h"

#include "render/IMResource.h"
#include "scene/frame/MRenderFrame2D.h"

namespace Fennibar {
namespace {

// Null when no frame is current or it is of another class; both callers then do nothing.
MRenderFrame2D* Current2DFrame() {
    return dynamic_cast<MRenderFrame2D*>(MRenderFrameManager::GetInstance()->GetCurrentFrame().Get());
}

}  // namespace

void GZandrel::SetRenderSystem(void* renderSystem) {
    gSAppSettings.mRenderSystemType = RST_External;
    gSAppSettings.mExternalRenderSystem = static_cast<IMRenderSystem*>(renderSystem);
}

void GZandrel::InitAllResource(bool onlyDynamic) {
    MResourceManager::GetInstance()->InitAllResource(onlyDynamic);
}

void GZandrel::ReleaseAllResource(bool onlyDynamic) {
    MResourceManager::GetInstance()->ReleaseAllResource(onlyDynamic);
}

void GZandrel::SetDefaultRenderState() {
    if (MRenderFrame2D* frame = Current2DFrame()) frame->SetDefaultRenderState();
}

void GZandrel::UpdateRenderParameters(float width, float height, float far) {
    if (MRenderFrame2D* frame = Current2DFrame()) frame->UpdateRenderParameter(width, height, far);
}

}  // namespace Fennibar
