#pragma once

#include <cstdint>

#include "base/containers/MVector.h"
#include "base/memory/MResBuffer.h"
#include "render/ImageInfo.h"
#include "render/RenderResource.h"
#include "render/RenderState.h"
#include "render/ShaderTypes.h"
#include "render/VertexElement.h"

namespace Fennibar {

class MColor;
class MMatrix;
class MPlane;
struct SLightData;
// Arguments of operations that no driver of ours supports.
struct SDisplayMode;
struct SFogData;
struct SMaterialData;
struct SPointSpriteState;
struct STextureStageState;

/// A rectangle of pixels; right and bottom lie just outside it.
struct SPixelRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

enum EPrimitiveType : uint32_t {
    PT_TriangleList = 0,
    PT_TriangleStrip = 1,
    PT_LineList = 2,
    PT_PointList = 4,
    PT_LineStrip = 5,
    PT_TriangleFan = 6,
};

enum ECubeFace : uint32_t { CUBE_PosX, CUBE_NegX, CUBE_PosY, CUBE_NegY, CUBE_PosZ, CUBE_NegZ };

/// What GetOcclusionQueryResult answers while the GPU is still counting.
inline constexpr uint32_t kOcclusionResultNotReady = 0xFFFFFFFF;

/// The one interface through which everything is drawn. Callers reach it through the wrappers of RSI.h, on the render
/// thread only. Misuse raises the engine assertion; a creating operation that fails answers an empty handle. Binding
/// what is already bound costs one comparison.
class IMRenderSystem {
public:
    using BufferPtr = MSafeRefCountPtr<IMResBuffer>;

    virtual ~IMRenderSystem() = default;

    // ---- Lifetime and device

    /// Both answer 0, and are called only by RSIInit and RSIExit.
    virtual int Initialize() = 0;
    virtual int Release() = 0;
    /// Forgets what is bound (except stencil state and targets), for use around code that calls GL by itself.
    virtual void ResetAllState() = 0;
    virtual MCString GetDeviceName() = 0;
    virtual void HeartBeat(float seconds) = 0;

    // ---- State objects. Take them from MRenderStatePool, so that equal descriptions are one object.

    virtual RSISamplerStatePtr CreateSamplerState(const SSamplerStateData& data) = 0;
    virtual RSIRasterizerStatePtr CreateRasterizerState(const SRasterizerStateData& data) = 0;
    virtual RSIDepthStatePtr CreateDepthState(const SDepthStateData& data) = 0;
    virtual RSIStencilStatePtr CreateStencilState(const SStencilStateData& data) = 0;
    virtual RSIBlendStatePtr CreateBlendState(const SBlendStateData& data) = 0;
    virtual void SetRasterizerState(const RSIRasterizerStatePtr& state) = 0;
    virtual RSIRasterizerStatePtr GetRasterizerState() = 0;
    virtual void SetDepthState(const RSIDepthStatePtr& state) = 0;
    virtual RSIDepthStatePtr GetDepthState() = 0;
    virtual void SetStencilState(const RSIStencilStatePtr& state) = 0;
    virtual RSIStencilStatePtr GetStencilState() = 0;
    virtual void SetBlendState(const RSIBlendStatePtr& state) = 0;
    virtual RSIBlendStatePtr GetBlendState() = 0;
    virtual void SetColorWriteEnable(bool enable) = 0;

    // ---- Texture stages. A sampler takes effect when a different texture is next bound on its stage.

    virtual void SetSamplerState(uint32_t stage, const RSISamplerStatePtr& sampler) = 0;
    virtual void SetTexture(uint32_t stage, const RSITexturePtr& texture) = 0;
    virtual void SetSamplerState(const RSISamplerStatePtr& sampler, uint32_t stage, const RSITexturePtr& texture) = 0;
    /// Binds both on the stage that a sampler uniform reads.
    virtual void SetTexture(const SShaderParameter& parameter, const RSISamplerStatePtr& sampler,
                            const RSITexturePtr& texture) = 0;

    // ---- Vertex and index data. Sizes, offsets and strides are in bytes; initial data is empty or exactly `size`
    // long.

    virtual RSIVertexDeclarationPtr CreateVertexDeclaration(const MVertexElementList& elements) = 0;
    virtual RSIIndexBufferPtr CreateIndexBuffer(uint32_t indexSize, uint32_t size, const BufferPtr& data,
                                                bool dynamic) = 0;
    /// A vertex buffer of size 0 takes the size of each lock.
    virtual RSIVertexBufferPtr CreateVertexBuffer(uint32_t size, const BufferPtr& data, bool dynamic) = 0;
    /// A lock answers `size` bytes to write, not to read; unlocking uploads them.
    virtual void* LockIndexBuffer(const RSIIndexBufferPtr& buffer, uint32_t offset, uint32_t size, bool discard) = 0;
    virtual void UnlockIndexBuffer(const RSIIndexBufferPtr& buffer) = 0;
    virtual void* LockVertexBuffer(const RSIVertexBufferPtr& buffer, uint32_t offset, uint32_t size, bool discard) = 0;
    virtual void UnlockVertexBuffer(const RSIVertexBufferPtr& buffer) = 0;
    virtual void SetStreamSource(uint32_t stream, const RSIVertexBufferPtr& buffer, uint32_t offset,
                                 uint32_t stride) = 0;
    virtual void SetVertexDeclaration(const RSIVertexDeclarationPtr& declaration) = 0;
    virtual bool SetIndexBuffer(const RSIIndexBufferPtr& buffer) = 0;

    // ---- Textures and surfaces

    /// Empty for a format that is no depth format; one that the device lacks falls back to 16 bits.
    virtual RSISurfacePtr CreateDepthStencilBuffer(uint32_t width, uint32_t height, EFormat format) = 0;
    /// A texture without content. Empty when it is larger than the device allows.
    virtual RSITexture2DPtr CreateTexture2D(uint32_t width, uint32_t height, uint32_t levelCount, uint32_t usage,
                                            EFormat format) = 0;
    /// The buffer is a pre-decoded image, or an image file (when info has no format yet), or the raw pixels that info
    /// describes; info is completed. Empty when the image is damaged, too large or compressed in a way the device
    /// lacks. Mipmaps are built only for uncompressed squares of 16 to 4096 pixels, a power of two.
    virtual RSITexture2DPtr CreateTexture2DFromMem(const IMResBuffer& buffer, SImageInfo& info, bool buildMipmaps) = 0;
    virtual bool GetImageInfoFromFile(const MString& path, SImageInfo* info) = 0;
    virtual bool GetImageInfoFromFileInMem(const BufferPtr& file, SImageInfo* info) = 0;
    virtual bool GetTexture2DInfo(const RSITexture2DPtr& texture, uint32_t level, SImageInfo* info) = 0;
    /// Level 0 as a render target. The surface does not keep the texture alive.
    virtual RSISurfacePtr CreateTargetableSurface(const RSITexture2DPtr& texture) = 0;
    virtual RSISurfacePtr CreateTargetableSurface(const RSITextureCubePtr& texture, ECubeFace face) = 0;
    /// A level's pixels, `pitch` bytes to a row; null when there is no such level. Level 0 of an RGBA8 texture holds
    /// the texture's content; any other level holds only what was written to it from its first lock on.
    virtual void* LockTexture2D(const RSITexture2DPtr& texture, uint32_t level, bool readOnly, int& pitch) = 0;
    /// Uploads the level unless the lock was read-only; false when that level is not locked.
    virtual bool UnLockTexture2D(const RSITexture2DPtr& texture, uint32_t level) = 0;
    /// Replaces a rectangle of level 0 by tightly packed pixels; one that leaves the texture is ignored.
    virtual void UpdateTexture2D(const RSITexture2DPtr& texture, uint32_t left, uint32_t top, uint32_t right,
                                 uint32_t bottom, const void* pixels) = 0;
    /// Reads RGBA bytes in GL's row order, from the bound target when the handle is empty. False when the destination
    /// is too small or the texture cannot be a colour target.
    virtual bool ReadTexture2DToBuffer(const MSafeRefCountPtr<MBlockResBuffer>& destination,
                                       const RSITexturePtr& texture, int width, int height) = 0;

    // ---- Shaders. Sources are GLSL ES 1.00 without a #version line; failures are logged.

    virtual RSIVertexShaderPtr CreateVertexShader(const MCString& source, const SShaderCompileEnv& env) = 0;
    virtual RSIPixelShaderPtr CreatePixelShader(const MCString& source, const SShaderCompileEnv& env) = 0;
    /// The new program is left current.
    virtual RSIShaderProgramPtr LinkProgram(const RSIVertexShaderPtr& vertex, const RSIPixelShaderPtr& pixel) = 0;
    virtual void UseProgram(const RSIShaderProgramPtr& program) = 0;
    /// Uploads to the current program, whichever is named. An int uniform reads `values` as ints.
    virtual void SetShaderParameter(const RSIShaderProgramPtr& program, const SShaderParameter& parameter,
                                    const float* values) = 0;
    /// Leaves `out` alone when there is no such uniform.
    virtual void GetShaderParameter(const RSIShaderProgramPtr& program, const char* name, SShaderParameter& out) = 0;
    /// Appends every uniform, in the order of their names.
    virtual void GetAllShaderParameter(const RSIShaderProgramPtr& program, MVector<SShaderParameter>& out) = 0;

    // ---- Targets and drawing. A draw needs a program and a vertex declaration.

    /// An empty handle is the screen. The viewport follows, and the depth buffer has to be bound afresh.
    virtual void SetRenderTarget(const RSISurfacePtr& surface) = 0;
    virtual RSISurfacePtr GetRenderTarget() = 0;
    virtual void SetDepthStencilBuffer(const RSISurfacePtr& surface) = 0;
    virtual RSISurfacePtr GetDepthStencilBuffer() = 0;
    virtual void DrawPrimitive(EPrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    virtual void DrawIndexedPrimitive(EPrimitiveType type, int baseVertex, uint32_t minIndex, uint32_t vertexCount,
                                      uint32_t startIndex, uint32_t primitiveCount) = 0;
    /// The "UP" draws read the caller's memory, every element from the same vertices whatever its stream.
    virtual void DrawPrimitiveUP(EPrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                 uint32_t stride) = 0;
    virtual void DrawIndexedPrimitiveUp(EPrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                        uint32_t primitiveCount, const void* indices, uint32_t indexSize,
                                        const void* vertices, uint32_t stride) = 0;
    /// The same two for callers that also know the size of their data, which is not needed; minIndex must be 0.
    virtual void DrawPrimitiveUP(EPrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride,
                                 uint32_t vertexBytes) = 0;
    virtual void DrawIndexedPrimitiveUp(EPrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                        uint32_t primitiveCount, const void* indices, uint32_t indexSize,
                                        uint32_t indexBytes, const void* vertices, uint32_t stride,
                                        uint32_t vertexBytes) = 0;
    /// The colour is 0xAARRGGBB. The depth clear is skipped when nothing can have written depth since the last one.
    virtual void Clear(bool clearColor, uint32_t color, bool clearDepth, float depth, bool clearStencil,
                       uint32_t stencil) = 0;

    // ---- Viewports and scissor

    /// The primary viewport; empty while there already is one.
    virtual RSIViewportPtr CreateViewport(uint32_t id, uint32_t width, uint32_t height, bool flag) = 0;
    /// With an empty handle, resizes the area drawn to; with the primary viewport, only records its new size.
    virtual bool UpdateViewport(const RSIViewportPtr& viewport, uint32_t width, uint32_t height, bool flag) = 0;
    /// Fills x, y, width and height of the area drawn to.
    virtual void GetCurViewport(int* rect) = 0;
    virtual bool ReleaseViewport(const RSIViewportPtr& viewport) = 0;
    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    /// An empty handle stands for the primary viewport, and answers false.
    virtual bool BeginDrawViewport2(const RSIViewportPtr& viewport) = 0;
    virtual void EndDrawViewport2(const RSIViewportPtr& viewport) = 0;
    virtual RSISurfacePtr CreateViewportDepthBuffer(EFormat format) = 0;
    /// The size of the bound render target, else the primary viewport's first size, else the screen's.
    virtual bool GetBackbufferSize(int& width, int& height) = 0;
    /// The screen has a new size, such as a resized surface: screen targets and the draw area take it from now on,
    /// and a later start of the driver keeps it.
    virtual void ResizeBackbuffer(uint32_t width, uint32_t height) = 0;
    virtual bool SetScissorRectEnable(bool enable) = 0;
    /// In pixels from the top left of the area drawn to.
    virtual bool SetScissorRect(int left, int top, int right, int bottom) = 0;

    // ---- For richer devices; OpenGL ES 2 does nothing here and answers empty or false.

    virtual void SetClipPlaneState(uint32_t mask) = 0;
    virtual bool SetClipPlane(uint32_t index, const MPlane& plane) = 0;
    virtual RSIVertexShaderPtr CreateVertexShader(const uint32_t* code) = 0;
    virtual RSIPixelShaderPtr CreatePixelShader(const uint32_t* code) = 0;
    virtual void SetVertexShader(const RSIVertexShaderPtr& shader) = 0;
    virtual void SetPixelShader(const RSIPixelShaderPtr& shader) = 0;
    virtual void SetVertexShaderParameterB(uint32_t firstRegister, const bool* values, uint32_t count) = 0;
    virtual void SetVertexShaderParameter(uint32_t firstRegister, const float* values, uint32_t count) = 0;
    virtual void SetPixelShaderParameterB(uint32_t firstRegister, const bool* values, uint32_t count) = 0;
    virtual void SetPixelShaderParameter(uint32_t firstRegister, const float* values, uint32_t count) = 0;
    virtual RSIOcclusionQueryPtr CreateOcclusionQuery() = 0;
    /// Whether SetTransform, SetLight, SetMaterial and SetGlobalAmbientLight work; without it they assert, so that
    /// what game data switches on must ask first.
    virtual bool HasFixedPipeline() = 0;
    virtual void LightEnable(uint32_t index, bool enable) = 0;
    virtual RSITextureStageStatePtr CreateTextureStageState(const MVector<STextureStageState>& stages) = 0;
    virtual void SetTextureStageState(const RSITextureStageStatePtr& state) = 0;

    // ---- For richer devices; OpenGL ES 2 asserts.

    virtual void SetPointSpriteState(const SPointSpriteState& state) = 0;
    virtual void SetSharableIndexStreamSourceFreq(uint32_t stream, uint32_t frequency) = 0;
    virtual void SetInstanceStreamSourceFreq(uint32_t stream, uint32_t frequency) = 0;
    virtual void CopyBackBuffer(const RSISurfacePtr& destination) = 0;
    virtual void CopyTargetableSurface(const RSISurfacePtr& destination, const RSISurfacePtr& source) = 0;
    virtual void CopyTargetableSurfaceFromMem(const RSISurfacePtr& destination, EFormat format, const BufferPtr& pixels,
                                              uint32_t pitch, const SPixelRect& area) = 0;
    virtual RSITextureCubePtr CreateTextureCube(uint32_t edge, uint32_t levelCount, uint32_t usage, EFormat format) = 0;
    virtual RSITextureCubePtr CreateTextureCubeFromMem(const IMResBuffer& buffer, uint32_t edge, uint32_t levelCount,
                                                       uint32_t usage, EFormat format) = 0;
    virtual RSITextureCubePtr CreateTextureCubeFromFile(const MString& path, uint32_t edge, uint32_t levelCount,
                                                        uint32_t usage, EFormat format, SImageInfo* info) = 0;
    virtual void SaveTexture2DToFile(const MString& path, const RSITexturePtr& texture, bool, bool) = 0;
    virtual RSITexture2DPtr CopyRenderTarget(const RSITexture2DPtr& target) = 0;
    virtual void BeginOcclusionQuery(const RSIOcclusionQueryPtr& query) = 0;
    virtual void EndOcclusionQuery(const RSIOcclusionQueryPtr& query) = 0;
    virtual uint32_t GetOcclusionQueryResult(const RSIOcclusionQueryPtr& query) = 0;
    virtual void GetSupportedDisplayResolutions(MVector<SDisplayMode>& out, bool) = 0;
    virtual void CheckFullScreenResolution(uint32_t width, uint32_t height) = 0;
    virtual void SetTransform(uint32_t index, const MMatrix& matrix) = 0;
    virtual void SetLight(uint32_t index, const SLightData& light) = 0;
    virtual void SetMaterial(const SMaterialData& material) = 0;
    virtual void SetGlobalAmbientLight(uint32_t color) = 0;
    virtual void SpecularEnable(bool enable) = 0;
    virtual void SetTextureFactor(const MColor& factor) = 0;
    virtual void SetVertexBlend(int weights) = 0;
    virtual void SetFogData(const SFogData& fog) = 0;
    virtual RSIFontPtr CreateFont(const char* face, int height) = 0;
    virtual void DrawText(const RSIFontPtr& font, const char* text, const SPixelRect* area, uint32_t flags) = 0;
    virtual int GetCharWidth(const RSIFontPtr& font, char character) = 0;
    virtual int GetTextWidth(const RSIFontPtr& font, const char* text) = 0;
    virtual bool SetCursorProperty(uint32_t hotX, uint32_t hotY, const RSISurfacePtr& image) = 0;
    virtual void SetCursorPosition(uint32_t x, uint32_t y, bool immediate) = 0;
    virtual void ShowCursor(bool show) = 0;
};

}  // namespace Fennibar
