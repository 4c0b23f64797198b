#pragma once

#include <string>
#include <utility>

#include "base/containers/CVector.h"
#include "base/memory/MResBuffer.h"
#include "draw/IBaseRenderer.h"
#include "draw/IRendererParticles.h"
#include "engine/geometry/Shapes.h"
#include "engine/util/TimerOB.h"

namespace Fennibar {
class MMatrix;
struct SImageInfo;
}  // namespace Fennibar

namespace Zandrel {

class IRunnable;
class XBuffer;

/// The 2D renderer: pictures, shapes and off-screen targets. Coordinates are pixels of the camera's
/// screen, from its top left. Every draw happens at once, between Begin and End. The engine owns the
/// renderer, and only the render thread uses it.
class Renderer : public FreqCountable, public IBaseRenderer, public IShapeRenderer {
public:
    /// The depth at which pictures are drawn.
    static constexpr float Z = 0.5f;

    Renderer() { AttachTimer(); }

    // ---- Life

    /// Builds the GPU state and the particle manager; the render system must be running. A QVCRR_ code.
    virtual int Create(const XDisplayMode& mode, unsigned flags, QVMULTISAMPLE_TYPE multiSample) = 0;
    /// Deletes the particle manager.
    virtual void Destroy() = 0;
    /// Rebuilds everything in a new GL context, on the calling thread. Render targets lose their contents.
    virtual bool OnResetDevice() = 0;
    /// Null when the renderer was made without a factory for it.
    virtual ParticleManager* GetParticleManager() = 0;

    // ---- The frame and the camera

    /// Binds and clears the frame buffer, and switches the scissor test off.
    virtual bool Begin(QVCOLOR clearColor) = 0;
    virtual bool End();
    virtual bool Clear(QVCOLOR color) = 0;
    virtual bool ClearZ() = 0;

    /// Draws frames at `scale` times the back buffer's size, for End to scale back. It has no effect
    /// while the engine settings' distortion switch is on.
    virtual void SetDefaultFrameBufferScale(float /*scale*/) {}
    virtual float GetDefaultFrameBufferScale() { return 1; }
    /// The screen has a new size: `mode` is the new logical size, and the frame buffer follows the back buffer's.
    virtual void OnScreenResize(const XDisplayMode& /*mode*/) {}

    /// Makes the camera span (0, 0) to the rectangle's size. Ignores null.
    virtual void SetSourceRect(const CRECT*) {}
    virtual const Fennibar::MMatrix& GetViewProjection() const = 0;
    /// Applied before the camera to pictures, batches and particles; not owned, and null for none.
    virtual void SetExtraTransform(const Fennibar::MMatrix* transform) = 0;
    virtual const Fennibar::MMatrix* GetExtraTransform() const = 0;

    // ---- Pictures; see IBaseRenderer for more

    /// By virtual path. With an `info`, the bytes are registered under its name rather than the path.
    virtual int LoadPicture(const std::string& path, PictureInfo* info = nullptr) = 0;
    virtual int LoadPictureFromNativePath(const std::string& path);
    /// From an image that was decoded beforehand.
    virtual int LoadImageFromBuffer(const std::string& name,
                                    const Fennibar::MSafeRefCountPtr<Fennibar::IMResBuffer>& buffer,
                                    const Fennibar::SImageInfo& info) = 0;
    /// The texture chooses the encoding, whatever `format` says. False for a picture without exactly one texture.
    virtual bool SaveTextureToFile(int handle, QVIMAGE_FILEFORMAT format, const std::string& path) = 0;
    /// The GL name of the texture of a picture's first part, for code that draws with GL itself; -1 when there is
    /// none.
    virtual int GetPictureRenderName(int /*handle*/) const { return -1; }

    // ---- Drawing. A textured draw whose blend mode has no blend state uses its material's.

    virtual bool DrawPicture(const DrawPictureParam& param) = 0;
    virtual bool DrawPicture(int handle, const FRECT& rect, QVCOLOR color);
    /// One draw call, however many rectangles.
    virtual bool DrawBatchPicture(const DrawBatchPictureParam& param) = 0;

    virtual bool DrawTriangle(float x0, float y0, float x1, float y1, float x2, float y2, QVCOLOR color) = 0;
    /// A triangle list of one picture's texture, whose positions `transform` takes to clip space, with ordinary alpha
    /// blending; false for a picture of other than one part.
    virtual bool DrawTexturedTriangles(int /*handle*/, const Fennibar::MMatrix& /*transform*/,
                                       const VERTEX_PCT* /*vertices*/, int /*count*/) {
        return false;
    }
    /// A band one pixel wide from (left, top) to (right, bottom).
    virtual bool DrawLine(const FRECT& line, QVCOLOR color) { return DrawLine(&line, 1, color); }
    virtual bool DrawLine(const FRECT* lines, int count, QVCOLOR color) = 0;
    /// The matrix is not applied.
    bool DrawBox(const FRECT& box, QVCOLOR color, QVFILLMODE fill, const QVMATRIX3* matrix = nullptr) override {
        return DrawBox(&box, 1, color, fill, matrix);
    }
    virtual bool DrawBox(const FRECT* boxes, int count, QVCOLOR color, QVFILLMODE fill,
                         const QVMATRIX3* matrix = nullptr) = 0;
    /// Always filled. `degrees` turns it clockwise.
    virtual bool DrawEllipse(float x, float y, float rx, float ry, QVCOLOR color, QVFILLMODE fill, float degrees) = 0;
    bool DrawCircle(float x, float y, float radius, QVCOLOR color, QVFILLMODE fill) override {
        return DrawEllipse(x, y, radius, radius, color, fill, 0);
    }

    // ---- Render targets. A target is also a picture, whose image is upside down (see bFlipV).

    virtual int CreateRenderTarget(int width, int height, QVTEXTURE_FORMAT format = QVTEXFMT_DEFAULT) = 0;
    virtual bool FreeRenderTarget(int handle) = 0;
    /// Binds the target and clears it to transparent white. The camera's screen is stretched over it.
    virtual bool PushRenderTarget(int handle) = 0;
    /// Returns to the default frame buffer, never to a target pushed earlier. False when none is pushed.
    virtual bool PopRenderTarget() = 0;

    // ---- Frame rate, in frames per tick of the TimerOB source

    virtual void ResetFPSCounter();
    virtual float GetFPS() const;
    virtual float GetLatestFPS() const { return static_cast<float>(GetFrequency()); }

    // ---- Kept, but without effect

    virtual bool IsAutoTestDevice() { return mAutoTestDevice; }
    virtual void SetAutoTestDevice(bool on) { mAutoTestDevice = on; }

    // ---- These do nothing on this platform and always give the same answer.

    virtual void SetDestRect(const CRECT*) {}
    virtual void SetScissorRect(const CRECT*) {}
    virtual void SetViewportScale(float) {}
    virtual bool JustBegin() { return true; }
    virtual bool JustEnd() { return true; }
    virtual void ResumeFrom3DRender() {}
    virtual void SetRestoreTask(IRunnable*) {}
    virtual void SetLostTask(IRunnable*) {}

    virtual int TestDevice() { return QVDS_OK; }
    virtual std::string GetAdapterDescription() { return {}; }
    virtual PerformanceCounters GetPerformance() { return {}; }
    virtual int GetAvailableTextureMem() { return 0; }
    virtual bool IsTextureCapsNoPow2() { return false; }
    virtual void GetAvailableMultiSampleType(bool, bool, Fennibar::CVector<QVMULTISAMPLE_TYPE>&) {}
    virtual QVMULTISAMPLE_TYPE GetCurrentMultiSampleType() const { return QVMULTISAMPLE_NONE; }

    virtual void SetAlphaBlendEnable(bool) {}
    virtual bool GetAlphaBlendEnable() const { return false; }
    virtual void SetSeparateAlphaBlend(bool) {}
    virtual bool GetSeparateAlphaBlend() const { return false; }
    virtual bool SelectRenderEffect(QVRENDER_EFFECT) { return true; }
    virtual void SetRenderEffect(QVRENDER_EFFECT) {}
    virtual QVRENDER_EFFECT GetRenderEffect() const { return QVRE_NULL; }
    virtual bool SetShaderParam(QVRENDER_EFFECT, const void*) { return false; }

    virtual bool DrawFan(float, float, float, float, QVCOLOR, QVFILLMODE, const QVMATRIX3* = nullptr) { return true; }
    virtual bool DrawEllipseFan(float, float, float, float, QVCOLOR, QVFILLMODE, float, float,
                                const QVMATRIX3* = nullptr) {
        return true;
    }
    bool DrawPolygon(const Fennibar::CVector<CPOINT>&, QVCOLOR, QVFILLMODE) override { return true; }
    virtual bool DrawTriangles(const Fennibar::CVector<TRIANGLE>&, QVCOLOR, QVFILLMODE) { return true; }
    virtual bool DrawTriangleList(const VERTEX_PC*, int) { return true; }
    virtual bool DrawEllipsePicture(int, float, float, float, float, float, float, QVCOLOR) { return true; }
    virtual bool DrawEllipsePicture(const DrawEllipsePictureParam&) { return true; }
    virtual bool DrawIndexVerticeBuffer(int, const VERTEX_PCT*, const unsigned short*, int, int) { return true; }
    virtual bool DrawText(const char*, int, RECT*, QVCOLOR) { return true; }
    virtual bool DrawTmpText(const char*, int, RECT*, QVCOLOR) { return true; }

    virtual int ClonePicture(int) { return -1; }
    virtual void CachePicture(int, const std::string&) {}
    virtual bool CacheInMemory() { return true; }
    virtual void DumpAllPicture(const std::string&) {}
    virtual bool PrintScreen(void**, int*, QVIMAGE_FILEFORMAT, const CRECT*) { return true; }
    virtual bool GetBackBufferData(void**, int*, int*, CRECT*, QVPIXEL_FORMAT) { return true; }
    virtual void* GetBackBuffer() { return nullptr; }
    virtual bool SaveTextureToFile(int, QVTEXTURE_FORMAT, QVIMAGE_FILEFORMAT, XBuffer&) { return false; }
    virtual bool SaveTextureToDXSurface(const void*, int, XBuffer&, QVTEXTURE_FORMAT, QVIMAGE_FILEFORMAT, CRECT&, int,
                                        bool) {
        return true;
    }
    virtual bool SplitTexture(int, QVIMAGE_FILEFORMAT, CRECT&, Fennibar::CVector<std::pair<CRECT, XBuffer>>&, int&,
                              int&, int, int) {
        return true;
    }
    virtual bool GetPicOutLine(const void*, int, FRECT, Fennibar::CVector<CPOINT>&, bool) { return true; }
    virtual bool GetPicOutLine(const void* data, int size, Fennibar::CVector<CPOINT>& outline, bool flag) {
        return GetPicOutLine(data, size, FRECT(0, 0, 1, 1), outline, flag);
    }

private:
    bool mAutoTestDevice = true;
};

/// Makes a renderer, which the caller hands back to DestroyRenderer. QVCRR_OK, or QVCRR_NULL_POINTER for a
/// null `out` or an unknown version.
int CreateRenderer(Renderer** out, const XDisplayMode& mode, FileIOManager* io, unsigned flags,
                   QVRENDERER_VERSION version, QVMULTISAMPLE_TYPE multiSample,
                   const ParticleManagerFactory& makeParticleManager = {});
/// Ignores null.
void DestroyRenderer(Renderer* renderer);

}  // namespace Zandrel
