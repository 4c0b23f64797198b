#pragma once

#include "render/postprocess/IMPostProcess.h"
#include "scene/frame/IMRenderFrame.h"

namespace Fennibar {

class MViewport;

/// Draws straight into the default back buffer, which the 2D renderer draws into too, with the depth buffer of
/// global slot 7 and blending off.
class MRT2DRender final : public IMRenderTarget {
public:
    static constexpr int kUsage = 10;

    int GetUsage() override { return kUsage; }
    uint32_t GetVertexDelcarationInfo() override { return 255; }
    /// Binds the default back buffer.
    void SetBackBuffer2RSI() override;
    RSISurfacePtr GetRSIBackBuffer() override { return {}; }
    MString GetShaderFrameworkName() override { return "2DRender"; }
    void Init() override;

    using IMRenderTarget::Render;
    /// Each visible, non-distorting node whose kind the flags let through (effects, effect sprites among them, or
    /// the others) draws its render for this target.
    void Render(const MVector<MModelNodePtr>& nodes, bool effects, bool others);
};

/// The frame "Shader2D": 3D models inside the 2D world's picture. An orthographic projection and a camera pitched
/// by the tilt angle, placed from the 2D view rectangle, make the models line up with the 2D view and move with it.
/// It also carries the screen distortion that the 2D world brackets around its frame. Main thread only.
class MRenderFrame2D final : public IMRenderFrame {
public:
    static constexpr const char* kName = "Shader2D";

    /// The 2D renderer's extra screen-space transform of the moment (a GUI window's), or null; the host engine
    /// installs it.
    using ExtraTransformSource = const MMatrix* (*)();
    static void SetExtraTransformSource(ExtraTransformSource source);

    MRenderFrame2D() : IMRenderFrame(kName) {}
    ~MRenderFrame2D() override;

    /// The 2D target, the camera "MainCamera", the screen matrices and the distortion stage "DISTORT". Once, before
    /// the frame is registered.
    void BuildRenderFrame() override;
    /// The 3D application's current viewport, with every visible node of the current scene; nothing without one.
    void Render() override;

    /// The logical screen size of the 2D engine, which the screen matrix maps to; the back buffer's until set.
    void SetLogicSize(float width, float height);
    /// An orthographic projection of width x height from depth 0 to `far`; asserts unless far > 0.
    void UpdateRenderParameter(float width, float height, float far);
    /// Places the camera over the 2D view rectangle (world pixels, y down).
    void SetCameraPos(int left, int top, int right, int bottom);
    /// (0, 0, 0): the frame view matrix it reads is never written.
    MVector3 GetCameraPos() const;
    void SetDefaultRenderState();
    /// Draws the nodes now into whatever is bound, through the frame camera and the 2D renderer's extra transform;
    /// queues the distorting ones.
    void RenderModel(const MVector<MModelNodePtr>& nodes, int viewportId, bool effects, bool others);
    /// While distortion is on, sends the frame's drawing into global target 33.
    void PrepareDistort();
    /// Draws the queued distorting nodes into the map and composes the screen; switches distortion on or off.
    void RenderDistort();

    MRT2DRender& GetTarget() { return mTarget; }
    const MCameraNodePtr& GetCamera() const { return mCamera; }
    const MMatrix& GetProjection() const { return mProjection; }
    const MMatrix& GetScreenMatrix() const { return mScreenMatrix; }
    const MMatrix& GetInvScreenMatrix() const { return mInvScreenMatrix; }
    float GetFar() const { return mFar; }
    float GetTiltAngle() const { return mTiltAngle; }
    const MPostProcessPtr& GetDistortion() const { return mDistortion; }
    const MVector<MModelNodePtr>& GetDistortionList() const { return mDistortionList; }

private:
    MRT2DRender mTarget;
    MCameraNodePtr mCamera;
    MMatrix mProjection;
    MMatrix mFrameView;
    MMatrix mScreenMatrix;
    MMatrix mInvScreenMatrix;
    float mFar = 100000.0f;
    float mTiltAngle = 0.5235988f;
    MPostProcessPtr mDistortion;
    MVector<MModelNodePtr> mDistortionList;
    float mLogicWidth = 0;
    float mLogicHeight = 0;
};

}  // namespace Fennibar
