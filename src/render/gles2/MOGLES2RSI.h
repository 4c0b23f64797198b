/*
 * Carries out the engine's render calls on one OpenGL ES 2 context. Callers create buffers,
 * textures, programs and states as handles, set them, and then draw. What is set is remembered in
 * mBound and the fields beside it, and the private Draw templates serve draws from bound streams
 * as well as from plain memory. GL acts on the context current in the calling thread, so calls
 * that reach it belong on the thread that holds this one. Font and cursor calls assert, as do most
 * fixed-pipeline calls.
 */
#pragma once

#include <array>
#include <optional>

#include "base/thread/RenderThread.h"
#include "render/AppSettings.h"
#include "render/IMRenderSystem.h"
#include "render/gles2/MOGLES2Resources.h"

namespace Fennibar {

/// The render system on OpenGL ES 2; IMRenderSystem documents its operations. One driver serves one GL context.
/// It never asks GL what is bound: it holds the handles it has bound and compares them.
class MOGLES2RSI : public IMRenderSystem {
public:
    int Initialize() override;
    int Release() override;
    // Forgets mBound as a whole, so the next comparison with a bound handle finds none. The
    // stencil state, render target and depth surface are kept outside it.
    void ResetAllState() override;
    MCString GetDeviceName() override;
    void HeartBeat(float seconds) override;

    // OpenGL ES 2 has no state objects: GL knows blending, depth and the rest as separate
    // settings, so a state made here is a description that takes effect when it is set.
    RSISamplerStatePtr CreateSamplerState(const SSamplerStateData& data) override;
    RSIRasterizerStatePtr CreateRasterizerState(const SRasterizerStateData& data) override;
    RSIDepthStatePtr CreateDepthState(const SDepthStateData& data) override;
    RSIStencilStatePtr CreateStencilState(const SStencilStateData& data) override;
    RSIBlendStatePtr CreateBlendState(const SBlendStateData& data) override;
    void SetRasterizerState(const RSIRasterizerStatePtr& state) override;
    RSIRasterizerStatePtr GetRasterizerState() override;
    void SetDepthState(const RSIDepthStatePtr& state) override;
    RSIDepthStatePtr GetDepthState() override;
    void SetStencilState(const RSIStencilStatePtr& state) override;
    RSIStencilStatePtr GetStencilState() override;
    void SetBlendState(const RSIBlendStatePtr& state) override;
    RSIBlendStatePtr GetBlendState() override;
    void SetColorWriteEnable(bool enable) override;

    void SetSamplerState(uint32_t stage, const RSISamplerStatePtr& sampler) override;
    void SetTexture(uint32_t stage, const RSITexturePtr& texture) override;
    // OpenGL ES 2 has no sampler objects. Filter and wrap modes belong to the texture itself, so a
    // sampler can only take effect together with a texture, and one texture used with two samplers
    // needs its modes changed in between.
    void SetSamplerState(const RSISamplerStatePtr& sampler, uint32_t stage, const RSITexturePtr& texture) override;
    void SetTexture(const SShaderParameter& parameter, const RSISamplerStatePtr& sampler,
                    const RSITexturePtr& texture) override;

    // The list ends at gVE_END or after 16 elements; a full list has no marker.
    RSIVertexDeclarationPtr CreateVertexDeclaration(const MVertexElementList& elements) override;
    // 32-bit indices need GL_OES_element_index_uint, which InspectDeviceFormats records under
    // EF_Index32.
    RSIIndexBufferPtr CreateIndexBuffer(uint32_t indexSize, uint32_t size, const BufferPtr& data,
                                        bool dynamic) override;
    RSIVertexBufferPtr CreateVertexBuffer(uint32_t size, const BufferPtr& data, bool dynamic) override;
    void* LockIndexBuffer(const RSIIndexBufferPtr& buffer, uint32_t offset, uint32_t size, bool discard) override;
    void UnlockIndexBuffer(const RSIIndexBufferPtr& buffer) override;
    void* LockVertexBuffer(const RSIVertexBufferPtr& buffer, uint32_t offset, uint32_t size, bool discard) override;
    void UnlockVertexBuffer(const RSIVertexBufferPtr& buffer) override;
    void SetStreamSource(uint32_t stream, const RSIVertexBufferPtr& buffer, uint32_t offset, uint32_t stride) override;
    void SetVertexDeclaration(const RSIVertexDeclarationPtr& declaration) override;
    bool SetIndexBuffer(const RSIIndexBufferPtr& buffer) override;

    RSISurfacePtr CreateDepthStencilBuffer(uint32_t width, uint32_t height, EFormat format) override;
    RSITexture2DPtr CreateTexture2D(uint32_t width, uint32_t height, uint32_t levelCount, uint32_t usage,
                                    EFormat format) override;
    RSITexture2DPtr CreateTexture2DFromMem(const IMResBuffer& buffer, SImageInfo& info, bool buildMipmaps) override;
    bool GetImageInfoFromFile(const MString& path, SImageInfo* info) override;
    bool GetImageInfoFromFileInMem(const BufferPtr& file, SImageInfo* info) override;
    bool GetTexture2DInfo(const RSITexture2DPtr& texture, uint32_t level, SImageInfo* info) override;
    RSISurfacePtr CreateTargetableSurface(const RSITexture2DPtr& texture) override;
    RSISurfacePtr CreateTargetableSurface(const RSITextureCubePtr& texture, ECubeFace face) override;
    void* LockTexture2D(const RSITexture2DPtr& texture, uint32_t level, bool readOnly, int& pitch) override;
    bool UnLockTexture2D(const RSITexture2DPtr& texture, uint32_t level) override;
    void UpdateTexture2D(const RSITexture2DPtr& texture, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom,
                         const void* pixels) override;
    // OpenGL ES 2 has no glGetTexImage. Texels can be read back only with glReadPixels, from a
    // framebuffer that the texture is attached to.
    bool ReadTexture2DToBuffer(const MSafeRefCountPtr<MBlockResBuffer>& destination, const RSITexturePtr& texture,
                               int width, int height) override;

    RSIVertexShaderPtr CreateVertexShader(const MCString& source, const SShaderCompileEnv& env) override;
    RSIPixelShaderPtr CreatePixelShader(const MCString& source, const SShaderCompileEnv& env) override;
    RSIShaderProgramPtr LinkProgram(const RSIVertexShaderPtr& vertex, const RSIPixelShaderPtr& pixel) override;
    void UseProgram(const RSIShaderProgramPtr& program) override;
    // In OpenGL ES 2 glUniform writes to the program in use, and each program keeps its own
    // uniform values: setting one in a first program leaves a second as it was.
    void SetShaderParameter(const RSIShaderProgramPtr& program, const SShaderParameter& parameter,
                            const float* values) override;
    void GetShaderParameter(const RSIShaderProgramPtr& program, const char* name, SShaderParameter& out) override;
    void GetAllShaderParameter(const RSIShaderProgramPtr& program, MVector<SShaderParameter>& out) override;

    void SetRenderTarget(const RSISurfacePtr& surface) override;
    RSISurfacePtr GetRenderTarget() override;
    void SetDepthStencilBuffer(const RSISurfacePtr& surface) override;
    RSISurfacePtr GetDepthStencilBuffer() override;
    void DrawPrimitive(EPrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) override;
    // glDrawElements in OpenGL ES 2 takes no base vertex, so the base has to be folded into where
    // the attributes start: base 100 with a stride of 32 moves them by 3200 bytes.
    void DrawIndexedPrimitive(EPrimitiveType type, int baseVertex, uint32_t minIndex, uint32_t vertexCount,
                              uint32_t startIndex, uint32_t primitiveCount) override;
    void DrawPrimitiveUP(EPrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) override;
    void DrawIndexedPrimitiveUp(EPrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t primitiveCount,
                                const void* indices, uint32_t indexSize, const void* vertices,
                                uint32_t stride) override;
    void DrawPrimitiveUP(EPrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride,
                         uint32_t vertexBytes) override;
    void DrawIndexedPrimitiveUp(EPrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t primitiveCount,
                                const void* indices, uint32_t indexSize, uint32_t indexBytes, const void* vertices,
                                uint32_t stride, uint32_t vertexBytes) override;
    void Clear(bool clearColor, uint32_t color, bool clearDepth, float depth, bool clearStencil,
               uint32_t stencil) override;

    RSIViewportPtr CreateViewport(uint32_t id, uint32_t width, uint32_t height, bool flag) override;
    bool UpdateViewport(const RSIViewportPtr& viewport, uint32_t width, uint32_t height, bool flag) override;
    void GetCurViewport(int* rect) override;
    bool ReleaseViewport(const RSIViewportPtr& viewport) override;
    void BeginScene() override;
    void EndScene() override;
    bool BeginDrawViewport2(const RSIViewportPtr& viewport) override;
    void EndDrawViewport2(const RSIViewportPtr& viewport) override;
    RSISurfacePtr CreateViewportDepthBuffer(EFormat format) override;
    bool GetBackbufferSize(int& width, int& height) override;
    void ResizeBackbuffer(uint32_t width, uint32_t height) override;
    bool SetScissorRectEnable(bool enable) override;
    bool SetScissorRect(int left, int top, int right, int bottom) override;

    void SetClipPlaneState(uint32_t mask) override;
    bool SetClipPlane(uint32_t index, const MPlane& plane) override;
    RSIVertexShaderPtr CreateVertexShader(const uint32_t* code) override;
    RSIPixelShaderPtr CreatePixelShader(const uint32_t* code) override;
    void SetVertexShader(const RSIVertexShaderPtr& shader) override;
    void SetPixelShader(const RSIPixelShaderPtr& shader) override;
    // GL addresses uniforms by location, not by register, so setting by number has no direct GL
    // counterpart. SShaderParameter carries the location for SetShaderParameter.
    void SetVertexShaderParameterB(uint32_t firstRegister, const bool* values, uint32_t count) override;
    void SetVertexShaderParameter(uint32_t firstRegister, const float* values, uint32_t count) override;
    void SetPixelShaderParameterB(uint32_t firstRegister, const bool* values, uint32_t count) override;
    void SetPixelShaderParameter(uint32_t firstRegister, const float* values, uint32_t count) override;
    RSIOcclusionQueryPtr CreateOcclusionQuery() override;
    // Worth asking before the calls for transforms, lights, materials and fog below, which assert
    // on this driver. LightEnable and the two texture stage calls return without effect instead.
    bool HasFixedPipeline() override { return false; }
    void LightEnable(uint32_t index, bool enable) override;
    // Returns an empty handle, which SetTextureStageState accepts and ignores.
    RSITextureStageStatePtr CreateTextureStageState(const MVector<STextureStageState>& stages) override;
    void SetTextureStageState(const RSITextureStageStatePtr& state) override;

    void SetPointSpriteState(const SPointSpriteState& state) override;
    void SetSharableIndexStreamSourceFreq(uint32_t stream, uint32_t frequency) override;
    void SetInstanceStreamSourceFreq(uint32_t stream, uint32_t frequency) override;
    void CopyBackBuffer(const RSISurfacePtr& destination) override;
    void CopyTargetableSurface(const RSISurfacePtr& destination, const RSISurfacePtr& source) override;
    void CopyTargetableSurfaceFromMem(const RSISurfacePtr& destination, EFormat format, const BufferPtr& pixels,
                                      uint32_t pitch, const SPixelRect& area) override;
    RSITextureCubePtr CreateTextureCube(uint32_t edge, uint32_t levelCount, uint32_t usage, EFormat format) override;
    RSITextureCubePtr CreateTextureCubeFromMem(const IMResBuffer& buffer, uint32_t edge, uint32_t levelCount,
                                               uint32_t usage, EFormat format) override;
    RSITextureCubePtr CreateTextureCubeFromFile(const MString& path, uint32_t edge, uint32_t levelCount, uint32_t usage,
                                                EFormat format, SImageInfo* info) override;
    void SaveTexture2DToFile(const MString& path, const RSITexturePtr& texture, bool, bool) override;
    RSITexture2DPtr CopyRenderTarget(const RSITexture2DPtr& target) override;
    void BeginOcclusionQuery(const RSIOcclusionQueryPtr& query) override;
    void EndOcclusionQuery(const RSIOcclusionQueryPtr& query) override;
    uint32_t GetOcclusionQueryResult(const RSIOcclusionQueryPtr& query) override;
    void GetSupportedDisplayResolutions(MVector<SDisplayMode>& out, bool) override;
    void CheckFullScreenResolution(uint32_t width, uint32_t height) override;
    // Each call from here to ShowCursor asserts, those with a return value included.
    void SetTransform(uint32_t index, const MMatrix& matrix) override;
    void SetLight(uint32_t index, const SLightData& light) override;
    void SetMaterial(const SMaterialData& material) override;
    void SetGlobalAmbientLight(uint32_t color) override;
    void SpecularEnable(bool enable) override;
    void SetTextureFactor(const MColor& factor) override;
    void SetVertexBlend(int weights) override;
    void SetFogData(const SFogData& fog) override;
    RSIFontPtr CreateFont(const char* face, int height) override;
    void DrawText(const RSIFontPtr& font, const char* text, const SPixelRect* area, uint32_t flags) override;
    int GetCharWidth(const RSIFontPtr& font, char character) override;
    int GetTextWidth(const RSIFontPtr& font, const char* text) override;
    bool SetCursorProperty(uint32_t hotX, uint32_t hotY, const RSISurfacePtr& image) override;
    void SetCursorPosition(uint32_t x, uint32_t y, bool immediate) override;
    void ShowCursor(bool show) override;

private:
    // Valid stream numbers are 0 to 7. The end marker of an element list has stream 0xFF, so a
    // walk over the list must stop at it before using the stream as an index.
    static constexpr uint32_t kStreamCount = 8;
    // OpenGL ES 2 guarantees pixel shaders at least 8 texture units, so stages 0 to 7 exist on
    // every conforming device.
    static constexpr uint32_t kMaxTextureStages = 8;

    struct StreamSource {
        RSIVertexBufferPtr buffer;
        uint32_t offset = 0;
        uint32_t stride = 0;
    };

    /// What ResetAllState forgets.
    struct Bindings {
        std::array<StreamSource, kStreamCount> streams;
        RSIVertexDeclarationPtr declaration;
        RSIIndexBufferPtr indexBuffer;
        RSIShaderProgramPtr program;
        RSIBlendStatePtr blend;
        RSIDepthStatePtr depth;
        RSIRasterizerStatePtr rasterizer;
        std::array<RSISamplerStatePtr, kMaxTextureStages> samplers;
        std::array<RSITexturePtr, kMaxTextureStages> textures;
    };

    void ResetRSI();
    void InspectDevice();
    void SetDrawArea(uint32_t width, uint32_t height);
    // glClear leaves depth alone while glDepthMask is off, so the mask has to be opened before
    // depth can be cleared.
    void UnmaskDepth();

    /// Enables the inputs that the program reads, each at `locate(element)`, calls `submit(mode, count)` and tidies up.
    template <class Locate, class Submit>
    void Draw(EPrimitiveType type, uint32_t primitiveCount, Locate locate, Submit submit);
    template <class Submit>
    void DrawFromStreams(EPrimitiveType type, uint32_t primitiveCount, intptr_t baseVertex, Submit submit);
    // With no buffer bound, GL takes an attribute pointer as an address in memory. A vertex buffer
    // still bound to GL_ARRAY_BUFFER would turn that address into an offset, so it has to be
    // unbound first; the same holds for indices and GL_ELEMENT_ARRAY_BUFFER.
    template <class Submit>
    void DrawFromMemory(EPrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride,
                        Submit submit);

    // An upload reaches the texture bound at the active unit, so binding for it changes GL state
    // that mBound.textures describes. The two must agree again afterwards, since GL is not asked
    // what is bound.
    void BindForUpload(const MOGLES2Texture2DRSI& texture);
    // In core OpenGL ES 2 glGenerateMipmap fails on compressed textures and on sizes that are not
    // powers of two, so `buildMipmaps` cannot be met for every `info`.
    RSITexture2DPtr CreateTextureFromPixels(const SImageInfo& info, const uint8_t* pixels, size_t size,
                                            bool buildMipmaps);
    bool ReadTexturePixels(const MOGLES2Texture2DRSI& texture, int width, int height, void* out) const;

    // Must change together with GL: a handle noted here but not bound there would make a later set
    // look redundant.
    Bindings mBound;
    RSIStencilStatePtr mStencil;
    RSISurfacePtr mRenderTarget;
    RSISurfacePtr mDepthStencil;

    // Not necessarily 0: iOS, for one, shows its picture through an ordinary framebuffer object.
    // This and mCurrentFramebuffer are plain names without GLObject's generation check, so they
    // need setting again after the context is lost.
    GLuint mDefaultFramebuffer = 0;
    GLuint mCurrentFramebuffer = 0;
    // GLObject makes its GL name in the constructor, which needs a current context, so this stays
    // empty until there is one. It cannot be copied or moved and has to be built in place.
    std::optional<GLObject> mOwnFramebuffer;  ///< Every render target is attached to this one.

    // While this is false a depth clear can be skipped, so a draw made with mDepthWrite set has to
    // turn it on, or the next clear could leave old depths in place.
    bool mDepthDirty = false;  ///< The depth buffer may hold something that a clear would change.
    bool mDepthWrite = false;  ///< A draw may write depth.

    // It keeps no reference, so the viewport may already be gone and must not be reached through
    // it.
    const MRenderResourceBase<RRT_Viewport>* mCurrentViewport = nullptr;  ///< Only ever compared.
    std::array<GLint, 4> mDrawArea{};                                     ///< x, y, width, height
};

}  // namespace Fennibar
