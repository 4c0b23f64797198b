#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "draw/DrawPipeline.h"
#include "draw/MMRenderTarget.h"
#include "draw/PictureTable.h"
#include "draw/Renderer.h"

namespace Zandrel {

/// The 2D renderer over the render system; Renderer documents its operations. Nothing may be drawn
/// before Create.
class MRenderer final : public Renderer {
public:
    /// `io` is only handed on to the particle manager.
    explicit MRenderer(FileIOManager* io, ParticleManagerFactory makeParticleManager = {});
    ~MRenderer() override;

    using Renderer::DrawBox;
    using Renderer::DrawLine;
    using Renderer::DrawPicture;
    using Renderer::SaveTextureToFile;

    int Create(const XDisplayMode& mode, unsigned flags, QVMULTISAMPLE_TYPE multiSample) override;
    void Destroy() override;
    bool OnResetDevice() override;
    ParticleManager* GetParticleManager() override;
    XDisplayMode GetDisplayMode() const override { return mDisplayMode; }

    bool Begin(QVCOLOR clearColor) override;
    /// Does not count the frame.
    bool End() override;
    bool Clear(QVCOLOR color) override;
    bool ClearZ() override;
    void SetDefaultFrameBufferScale(float scale) override;
    float GetDefaultFrameBufferScale() override { return mFrameBufferScale; }
    void OnScreenResize(const XDisplayMode& mode) override;
    void SetSourceRect(const CRECT* rect) override;
    const Fennibar::MMatrix& GetViewProjection() const override { return mViewProjection; }
    void SetExtraTransform(const Fennibar::MMatrix* transform) override { mExtraTransform = transform; }
    const Fennibar::MMatrix* GetExtraTransform() const override { return mExtraTransform; }

    int NewPicture(int width, int height, PictureInfo* info = nullptr,
                   QVTEXTURE_FORMAT format = QVTEXFMT_DEFAULT) override;
    int LoadPicture(const std::string& path, PictureInfo* info = nullptr) override;
    int LoadPictureFromMem(const void* data, int size, PictureInfo& info, QVTEXTURE_FORMAT format = QVTEXFMT_DEFAULT,
                           int handle = 0) override;
    int LoadImageFromBuffer(const std::string& name, const Fennibar::MSafeRefCountPtr<Fennibar::IMResBuffer>& buffer,
                            const Fennibar::SImageInfo& info) override;
    bool FreePicture(int handle) override;
    bool GetPictureInfo(int handle, PictureInfo& info) const override;
    bool GetPictureInfo(int handle, int& pitch, int& width, int& height) const override;
    bool SaveTextureToFile(int handle, QVIMAGE_FILEFORMAT format, const std::string& path) override;
    /// Null for an unknown handle.
    const PictureInfo* GetPicInfo(int handle) const { return mPictures.Find(handle); }
    /// The GL name of the picture's texture; -1 when it has none.
    int GetPictureRenderName(int handle) const override;
    /// Makes NewPicture cut its pictures into tiles that suit power-of-two textures. Off at first.
    void SetPowerOfTwoTiling(bool on) { mPowerOfTwoTiling = on; }

    void SetBlendMode(QVTEXTURE_BLENDMODE mode) override { mPipeline->SetFlatBlendMode(mode); }
    void SetTextureColorBlendType(QVTEXCOLORBLEND_TYPE type) override { mParticleCombine = type; }
    bool DrawPicture(const DrawPictureParam& param) override;
    bool DrawBatchPicture(const DrawBatchPictureParam& param) override;
    bool DrawTriangleFan(int handle, const VERTEX_PCT* vertices, int count) override;
    bool DrawTexturedTriangles(int handle, const Fennibar::MMatrix& transform, const VERTEX_PCT* vertices,
                               int count) override;
    bool DrawParticles(int handle, const VERTEX_PCT* vertices, int count, QVTEXTURE_BLENDMODE blend) override;
    bool DrawTriangle(float x0, float y0, float x1, float y1, float x2, float y2, QVCOLOR color) override;
    bool DrawLine(const FRECT* lines, int count, QVCOLOR color) override;
    bool DrawBox(const FRECT* boxes, int count, QVCOLOR color, QVFILLMODE fill,
                 const QVMATRIX3* matrix = nullptr) override;
    bool DrawEllipse(float x, float y, float rx, float ry, QVCOLOR color, QVFILLMODE fill, float degrees) override;

    int CreateRenderTarget(int width, int height, QVTEXTURE_FORMAT format = QVTEXFMT_DEFAULT) override;
    bool FreeRenderTarget(int handle) override;
    bool PushRenderTarget(int handle) override;
    bool PopRenderTarget() override;

private:
    void BuildCamera(int width, int height);
    /// The camera, after the extra transform when there is one.
    const Fennibar::MMatrix& PictureTransform();
    /// Frees the frame-buffer target, and makes one of the back buffer's scaled size unless the scale is 1.
    void RenewFrameBufferTarget();

    FileIOManager* mFileIO;
    ParticleManagerFactory mMakeParticleManager;
    std::unique_ptr<IRendererParticles> mParticles;
    std::optional<DrawPipeline> mPipeline;
    QVTEXCOLORBLEND_TYPE mParticleCombine = QVTOP_DEFAULT;

    XDisplayMode mDisplayMode{800, 600, 32, 0};
    Fennibar::MMatrix mViewProjection;
    const Fennibar::MMatrix* mExtraTransform = nullptr;

    PictureTable mPictures;
    bool mPowerOfTwoTiling = false;

    std::map<int, MMRenderTarget> mRenderTargets;
    int mPushedTargets = 0;
    float mFrameBufferScale = 1;
    int mFrameBufferTarget = 0;

    // Scratch, kept so that a draw allocates nothing.
    Fennibar::MMatrix mTransformedViewProjection;
    std::vector<VERTEX_PCT> mBatchVertices;
    std::vector<VERTEX_PC> mFlatVertices;
};

}  // namespace Zandrel
