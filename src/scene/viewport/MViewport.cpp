/*
 * Ties a render-system viewport to a camera and a projection. Size and description come in through
 * the constructor, SetProjInfo or Resize, and each of these ends in CalcProjParams, which derives
 * the matrices and frustum values again. The view is taken from the selected camera at the moment
 * it is asked for, while the view-projection product stays as SaveViewprojMatrix last left it.
 */
#include "scene/viewport/MViewport.h"

#include "base/log/MAssert.h"
#include "render/RSI.h"
#include "scene/camera/MCameraNode.h"
#include "scene/clip/MFrustum.h"
#include "scene/manager/IMSceneManager.h"

namespace Fennibar {

MViewportPtr MViewport::CreateViewport(uint32_t width, uint32_t height, uint32_t id, bool flag,
                                       const SProjectInfo& info) {
    RSIViewportPtr viewport = RSICreateViewport(id, width, height, flag);
    // The constructor accepts an empty viewport, so a refusal has to be caught here.
    if (!viewport) return {};
    return MViewportPtr(new MViewport(width, height, id, flag, info, std::move(viewport)));
}

MViewportPtr MViewport::CreateViewport(uint32_t width, uint32_t height, uint32_t id, bool flag, float zNear, float zFar,
                                       float fovY) {
    SProjectInfo info;
    info.mNear = zNear;
    info.mFar = zFar;
    info.mFovY = fovY;
    // Avoids a division by zero for a height of 0. CalcProjParams does not read this value: it
    // works out the aspect from the viewport's size.
    info.mAspect = height ? float(width) / float(height) : 1.0f;
    return CreateViewport(width, height, id, flag, info);
}

MViewport::MViewport(uint32_t width, uint32_t height, uint32_t id, bool flag, const SProjectInfo& info,
                     RSIViewportPtr viewport)
    : mWidth(width), mHeight(height), mId(id), mFlag(flag), mViewport(std::move(viewport)), mProjInfo(info) {
    MAssert(width != 0 && height != 0, "MViewport: no size");
    MAssert(info.mNear >= 0 && info.mNear < info.mFar && info.mFar > 0, "MViewport: bad depth range");
    CalcProjParams();
}

MViewport::~MViewport() {
    // A viewport can outlive the render system; it is then not handed back.
    if (mViewport && gRenderSystem) RSIReleaseViewport(mViewport);
}

void MViewport::SetProjInfo(const SProjectInfo& info) {
    MAssert(info.mWidth != 0 && info.mHeight != 0, "MViewport::SetProjInfo: no size");
    mProjInfo = info;
    CalcProjParams();
}

void MViewport::CalcProjParams() {
    // 800 x 600 gives 1.333. The aspect shapes only a perspective; an orthographic box keeps the
    // description's width and height, so Resize does not change it.
    mAspect = float(mWidth) / float(mHeight);
    if (mProjInfo.mKind != 0) {
        MatrixOrthoLH(mProjection, mProjInfo.mWidth, mProjInfo.mHeight, mProjInfo.mNear, mProjInfo.mFar);
        mPerspective = 0;
    } else {
        MatrixPerspectiveFovLH(mProjection, mProjInfo.mFovY, mAspect, mProjInfo.mNear, mProjInfo.mFar);
        mPerspective = 1;
    }
    mInvProjection = mProjection.InverseSafe();
    const MFrustum frustum(mProjection);
    mFrustumNearWidth = (frustum.GetCorner(1) - frustum.GetCorner(0)).Size();
    mFrustumNearHeight = (frustum.GetCorner(3) - frustum.GetCorner(0)).Size();
    mNear = mProjInfo.mNear;
}

bool MViewport::Resize(uint32_t width, uint32_t height, bool flag) {
    MAssert(width != 0 && height != 0, "MViewport::Resize: no size");
    // The render system goes first: when it refuses, size, flag and projection are all still the
    // old ones.
    if (!RSIUpdateViewport(mViewport, width, height, flag)) return false;
    mWidth = width;
    mHeight = height;
    mFlag = flag;
    CalcProjParams();
    return true;
}

bool MViewport::SelectCamera(const MRefCountPtr<MCameraNode>& camera) {
    MAssert(camera, "MViewport::SelectCamera: no camera");
    mCamera = camera;
    return true;
}

bool MViewport::SelectCamera(const MString& name) {
    if (!IMSceneManager::spSceneManager) return false;
    const MCameraNodePtr camera = IMSceneManager::spSceneManager->GetCameraNodeByName(name);
    if (!camera) return false;
    mCamera = camera;
    return true;
}

MMatrix MViewport::GetViewMatrix() const {
    return mCamera ? mCamera->GetViewMatrix() : MMatrix::Identity;
}

void MViewport::SaveViewprojMatrix() {
    // Row vectors meet the view first and the projection second, hence this order.
    MatrixMultiply(mViewProjection, GetViewMatrix(), mProjection);
}

void MViewport::BeginDrawViewport2() {
    if (mViewport) RSIBeginDrawViewport2(mViewport);
}

void MViewport::EndDrawViewport2() {
    if (mViewport) RSIEndDrawViewport2(mViewport);
}

}  // namespace Fennibar
