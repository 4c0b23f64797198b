#pragma once

#include "base/containers/MVector.h"
#include "base/math/MColor.h"
#include "base/memory/MRefCountPtr.h"

namespace Fennibar {

class MModelNode;
class MViewport;
using MModelNodePtr = MRefCountPtr<MModelNode>;

/// What the scene's fog looks like. The render system is handed it, though the GL ES 2 driver draws no fog.
struct SFogData {
    int32_t mMode = 0;
    int32_t mSetting2 = 3;
    MLinearColor mColor{1, 1, 1, 1};
    float mStart = 500;
    float mEnd = 1000;
    float mDensity = 1;
    int32_t mSetting3 = 1;
    int32_t mSetting4 = 1;
};

/// The counted fog of a scene.
class MGlobalFog {
public:
    MGlobalFog() = default;
    explicit MGlobalFog(const SFogData& data) : mData(data) {}
    /// Hands the description to the render system.
    void SetFogRenderState() const;
    SFogData mData;
};

using MGlobalFogPtr = MRefCountPtr<MGlobalFog>;

/// Receives what one view of the scene draws: the visible model nodes, in draw order.
class IMSceneDrawer {
public:
    virtual ~IMSceneDrawer() = default;
    virtual void Draw(const MVector<MModelNodePtr>& nodes) = 0;
};

/// Connects the scene graph with the render frames: it draws the current frame once per frame, has new model nodes
/// make their renders, and holds the scene's fog. One instance for the process; main thread only.
class MSceneRender {
public:
    /// Made at the first call, and kept for the whole process.
    static MSceneRender& instance();

    MSceneRender();
    virtual ~MSceneRender() = default;

    /// Draws the current frame of dt seconds while a scene exists, then starts the frame statistics from 0.
    void Render(float dt);
    /// Makes the renders of a newly registered model node for the current frame's targets.
    void CreateRendersForModelNode(MModelNode* node);

    /// The step of a frame that picks what it draws: the current scene manager's visible nodes for the viewport's
    /// camera and projection go to `drawer`, and the viewport keeps its view-projection. Nothing without a scene
    /// manager.
    void RenderViewport(MViewport& viewport, IMSceneDrawer& drawer);

    float GetElapsedTime() const { return mElapsedTime; }
    int GetRenderMode() const { return mRenderMode; }
    void SetRenderMode(int mode) { mRenderMode = mode; }
    const MGlobalFogPtr& GetFog() const { return mFog; }
    void SetFog(const MGlobalFogPtr& fog);

private:
    float mElapsedTime = 0;
    int mRenderMode = 0;
    MGlobalFogPtr mFog;
    /// Kept between frames so that a steady frame allocates nothing.
    MVector<MModelNodePtr> mVisible;
};

}  // namespace Fennibar
