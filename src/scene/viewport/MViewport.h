#pragma once

#include <cstdint>

#include "base/math/MMatrix.h"
#include "base/memory/MRefCountPtr.h"
#include "base/text/MString.h"
#include "render/RenderResource.h"

namespace Fennibar {

class MCameraNode;
class MViewport;
using MViewportPtr = MRefCountPtr<MViewport>;

/// How a viewport projects: kind 0 is a perspective of vertical field of view `mFovY` (radians), any other kind an
/// orthographic box of `mWidth` x `mHeight` world units. Depth runs from near to far.
struct SProjectInfo {
    uint32_t mKind = 0;
    float mNear = 1.0f;
    float mFar = 200.0f;
    float mFovY = 0.7853982f;
    float mAspect = 1.3333334f;
    float mWidth = 100.0f;
    float mHeight = 100.0f;
};

/// One drawing area of the 3D engine: a viewport of the render system, the camera it looks through and the
/// projection of its description. The 3D application keeps viewports by id and resizes them. Main thread only.
class MViewport {
public:
    /// Empty when the render system gives no viewport.
    static MViewportPtr CreateViewport(uint32_t width, uint32_t height, uint32_t id, bool flag,
                                       const SProjectInfo& info);
    /// A perspective of the viewport's own aspect.
    static MViewportPtr CreateViewport(uint32_t width, uint32_t height, uint32_t id, bool flag, float zNear, float zFar,
                                       float fovY);

    /// Asserts unless width and height are set and 0 <= near < far.
    MViewport(uint32_t width, uint32_t height, uint32_t id, bool flag, const SProjectInfo& info,
              RSIViewportPtr viewport = {});
    ~MViewport();
    MViewport(const MViewport&) = delete;
    MViewport& operator=(const MViewport&) = delete;

    /// Asserts unless the description's width and height are set.
    void SetProjInfo(const SProjectInfo& info);
    const SProjectInfo& GetProjInfo() const { return mProjInfo; }
    /// Rebuilds the projection, its inverse and the frustum values from the description and the size.
    void CalcProjParams();
    /// Asserts unless both are set; false, with nothing changed, when the render system refuses.
    bool Resize(uint32_t width, uint32_t height, bool flag);

    /// Asserts that the camera is alive.
    bool SelectCamera(const MRefCountPtr<MCameraNode>& camera);
    /// The current scene manager's camera of that name; false, keeping the camera, without one.
    bool SelectCamera(const MString& name);
    const MRefCountPtr<MCameraNode>& GetCamera() const { return mCamera; }

    /// The camera's view matrix, or the identity without a camera.
    MMatrix GetViewMatrix() const;
    const MMatrix& GetProjMatrix() const { return mProjection; }
    const MMatrix& GetInvProjMatrix() const { return mInvProjection; }
    /// Keeps view x projection for queries after drawing.
    void SaveViewprojMatrix();
    const MMatrix& GetViewprojMatrix() const { return mViewProjection; }

    void BeginDrawViewport2();
    void EndDrawViewport2();

    uint32_t GetWidth() const { return mWidth; }
    uint32_t GetHeight() const { return mHeight; }
    uint32_t GetId() const { return mId; }
    bool IsPerspective() const { return mPerspective != 0; }
    bool IsActive() const { return mActive; }
    void SetActive(bool active) { mActive = active; }

private:
    uint32_t mWidth;
    uint32_t mHeight;
    uint32_t mId;
    bool mFlag;
    RSIViewportPtr mViewport;
    SProjectInfo mProjInfo;
    float mAspect = 1;
    MMatrix mProjection;
    MMatrix mInvProjection;
    MMatrix mViewProjection;
    float mPerspective = 1;
    /// Taken from a frustum of the projection alone; nothing reads them yet.
    float mFrustumNearWidth = 0;
    float mFrustumNearHeight = 0;
    float mNear = 0;
    MRefCountPtr<MCameraNode> mCamera;
    bool mActive = true;
};

}  // namespace Fennibar
