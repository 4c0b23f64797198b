#pragma once

#include <atomic>
#include <utility>

#include "base/log/MAssert.h"
#include "render/AppSettings.h"
#include "render/IMRenderSystem.h"

// Starting and ending the render system, and the free functions that forward to it: RSIClear(...) is
// IMRenderSystem::Clear(...), which documents it. Each raises the engine assertion when there is no render system.

namespace Fennibar {

/// The running render system; null before RSIInit and after RSIExit.
inline constinit IMRenderSystem* gRenderSystem = nullptr;

/// Starts the render system that gSAppSettings names, on the current GL context, and makes the caller the render
/// thread. False when one is running already or the type is unknown.
bool RSIInit();
/// Ends the render system, if there is one.
void RSIExit();

/// The first step after the GL context was re-created: the caller becomes the render thread, and every GL object made
/// so far is known to be gone, so that dropping its handle cannot delete a new object that was given the same name.
/// Buffers created between this and RSIRestartDevice stay valid.
void RSIAdoptNewContext();
/// The second step: releases every registered resource, restarts the render system and has them all rebuilt.
void RSIRestartDevice();

/// Draws that a caller holds back to merge them with more of their kind. Whatever reaches the render system next
/// comes after them: RequireRenderSystem, and so every RSI function, submits them first.
class RSIHeldWork {
public:
    /// Hands the draws to the render system. It is no longer held while it runs.
    virtual void Submit() = 0;
    /// Forgets the draws, whose GL context is gone.
    virtual void Discard() = 0;

protected:
    ~RSIHeldWork() = default;
};

/// What is held back now; at most one caller holds draws at a time. Only the render thread holds or submits them.
inline constinit std::atomic<RSIHeldWork*> gHeldWork{nullptr};

/// Submits what is held back, if anything is and the caller is the render thread: before reading the screen, or at the
/// end of a frame.
void RSISubmitHeldWork();
/// Holds `work` back, after submitting what another caller held.
void RSIHold(RSIHeldWork& work);
/// Lets go of `work` without submitting it, if it is held.
void RSIRelease(const RSIHeldWork& work);

inline IMRenderSystem& RequireRenderSystem() {
    MAssert(gRenderSystem != nullptr);
    if (gHeldWork.load(std::memory_order_relaxed)) [[unlikely]]
        RSISubmitHeldWork();
    return *gRenderSystem;
}

/// A free function with the signature of one operation.
template <auto kOperation>
struct RSICall;

template <class Result, class... Args, Result (IMRenderSystem::*kOperation)(Args...)>
struct RSICall<kOperation> {
    Result operator()(Args... args) const { return (RequireRenderSystem().*kOperation)(std::forward<Args>(args)...); }
};

inline constexpr RSICall<&IMRenderSystem::ResetAllState> RSIResetAllState;
inline constexpr RSICall<&IMRenderSystem::GetDeviceName> RSIGetDeviceName;
inline constexpr RSICall<&IMRenderSystem::HeartBeat> RSIHeartBeat;

inline constexpr RSICall<&IMRenderSystem::CreateSamplerState> RSICreateSamplerState;
inline constexpr RSICall<&IMRenderSystem::CreateRasterizerState> RSICreateRasterizerState;
inline constexpr RSICall<&IMRenderSystem::CreateDepthState> RSICreateDepthState;
inline constexpr RSICall<&IMRenderSystem::CreateStencilState> RSICreateStencilState;
inline constexpr RSICall<&IMRenderSystem::CreateBlendState> RSICreateBlendState;
inline constexpr RSICall<&IMRenderSystem::SetRasterizerState> RSISetRasterizerState;
inline constexpr RSICall<&IMRenderSystem::SetDepthState> RSISetDepthState;
inline constexpr RSICall<&IMRenderSystem::SetBlendState> RSISetBlendState;

inline constexpr RSICall<&IMRenderSystem::CreateVertexDeclaration> RSICreateVertexDeclaration;
inline constexpr RSICall<&IMRenderSystem::CreateIndexBuffer> RSICreateIndexBuffer;
inline constexpr RSICall<&IMRenderSystem::CreateVertexBuffer> RSICreateVertexBuffer;
inline constexpr RSICall<&IMRenderSystem::LockVertexBuffer> RSILockVertexBuffer;
inline constexpr RSICall<&IMRenderSystem::UnlockVertexBuffer> RSIUnlockVertexBuffer;
inline constexpr RSICall<&IMRenderSystem::SetStreamSource> RSISetStreamSource;
inline constexpr RSICall<&IMRenderSystem::SetVertexDeclaration> RSISetVertexDeclaration;
inline constexpr RSICall<&IMRenderSystem::SetIndexBuffer> RSISetIndexBuffer;

inline constexpr RSICall<&IMRenderSystem::CreateDepthStencilBuffer> RSICreateDepthStencilBuffer;
inline constexpr RSICall<&IMRenderSystem::CreateTexture2D> RSICreateTexture2D;
inline constexpr RSICall<&IMRenderSystem::CreateTexture2DFromMem> RSICreateTexture2DFromMem;
inline constexpr RSICall<&IMRenderSystem::GetImageInfoFromFile> RSIGetImageInfoFromFile;
inline constexpr RSICall<&IMRenderSystem::GetTexture2DInfo> RSIGetTexture2DInfo;
inline constexpr RSICall<&IMRenderSystem::CopyTargetableSurfaceFromMem> RSICopyTargetableSurfaceFromMem;
inline constexpr RSICall<&IMRenderSystem::LockTexture2D> RSILockTexture2D;
inline constexpr RSICall<&IMRenderSystem::UnLockTexture2D> RSIUnLockTexture2D;
inline constexpr RSICall<&IMRenderSystem::UpdateTexture2D> RSIUpdateTexture2D;
inline constexpr RSICall<&IMRenderSystem::CreateTextureCube> RSICreateTextureCube;
inline constexpr RSICall<&IMRenderSystem::SaveTexture2DToFile> RSISaveTexture2DToFile;
inline constexpr RSICall<&IMRenderSystem::ReadTexture2DToBuffer> RSIReadTexture2DToBuffer;
inline constexpr RSICall<&IMRenderSystem::CopyRenderTarget> RSICopyRenderTarget;

inline constexpr RSICall<&IMRenderSystem::LinkProgram> RSILinkProgram;
inline constexpr RSICall<&IMRenderSystem::UseProgram> RSIUseProgram;
inline constexpr RSICall<&IMRenderSystem::SetShaderParameter> RSISetShaderParameter;
inline constexpr RSICall<&IMRenderSystem::GetAllShaderParameter> RSIGetAllShaderParameter;
inline constexpr RSICall<&IMRenderSystem::SetVertexShader> RSISetVertexShader;
inline constexpr RSICall<&IMRenderSystem::SetPixelShader> RSISetPixelShader;
inline constexpr RSICall<&IMRenderSystem::SetVertexShaderParameterB> RSISetVertexShaderParameterB;
inline constexpr RSICall<&IMRenderSystem::SetVertexShaderParameter> RSISetVertexShaderParameter;
inline constexpr RSICall<&IMRenderSystem::SetPixelShaderParameterB> RSISetPixelShaderParameterB;
inline constexpr RSICall<&IMRenderSystem::SetPixelShaderParameter> RSISetPixelShaderParameter;

inline constexpr RSICall<&IMRenderSystem::SetRenderTarget> RSISetRenderTarget;
inline constexpr RSICall<&IMRenderSystem::SetDepthStencilBuffer> RSISetDepthStencilBuffer;
inline constexpr RSICall<&IMRenderSystem::DrawPrimitive> RSIDrawPrimitive;
inline constexpr RSICall<&IMRenderSystem::DrawIndexedPrimitive> RSIDrawIndexedPrimitive;
inline constexpr RSICall<&IMRenderSystem::Clear> RSIClear;

inline constexpr RSICall<&IMRenderSystem::CreateOcclusionQuery> RSICreateOcclusionQuery;
inline constexpr RSICall<&IMRenderSystem::BeginOcclusionQuery> RSIBeginOcclusionQuery;
inline constexpr RSICall<&IMRenderSystem::EndOcclusionQuery> RSIEndOcclusionQuery;
inline constexpr RSICall<&IMRenderSystem::GetOcclusionQueryResult> RSIGetOcclusionQueryResult;

inline constexpr RSICall<&IMRenderSystem::CreateViewport> RSICreateViewport;
inline constexpr RSICall<&IMRenderSystem::UpdateViewport> RSIUpdateViewport;
inline constexpr RSICall<&IMRenderSystem::GetCurViewport> RSIGetCurViewport;
inline constexpr RSICall<&IMRenderSystem::ReleaseViewport> RSIReleaseViewport;
inline constexpr RSICall<&IMRenderSystem::BeginDrawViewport2> RSIBeginDrawViewport2;
inline constexpr RSICall<&IMRenderSystem::EndDrawViewport2> RSIEndDrawViewport2;
inline constexpr RSICall<&IMRenderSystem::GetBackbufferSize> RSIGetBackbufferSize;
inline constexpr RSICall<&IMRenderSystem::ResizeBackbuffer> RSIResizeBackbuffer;
inline constexpr RSICall<&IMRenderSystem::SetScissorRectEnable> RSISetScissorRectEnable;
inline constexpr RSICall<&IMRenderSystem::SetScissorRect> RSISetScissorRect;

inline constexpr RSICall<&IMRenderSystem::HasFixedPipeline> RSIHasFixedPipeline;
inline constexpr RSICall<&IMRenderSystem::SetTransform> RSISetTransform;
inline constexpr RSICall<&IMRenderSystem::SetLight> RSISetLight;
inline constexpr RSICall<&IMRenderSystem::LightEnable> RSILightEnable;
inline constexpr RSICall<&IMRenderSystem::SetGlobalAmbientLight> RSISetGlobalAmbientLight;
inline constexpr RSICall<&IMRenderSystem::SetFogData> RSISetFogData;
inline constexpr RSICall<&IMRenderSystem::SetCursorProperty> RSISetCursorProperty;
inline constexpr RSICall<&IMRenderSystem::SetCursorPosition> RSISetCursorPosition;
inline constexpr RSICall<&IMRenderSystem::ShowCursor> RSIShowCursor;

// Overloaded operations cannot be named by address.
inline void RSISetSamplerState(uint32_t stage, const RSISamplerStatePtr& sampler) {
    RequireRenderSystem().SetSamplerState(stage, sampler);
}
inline void RSISetSamplerState(const RSISamplerStatePtr& sampler, uint32_t stage, const RSITexturePtr& texture) {
    RequireRenderSystem().SetSamplerState(sampler, stage, texture);
}
inline void RSISetTexture(uint32_t stage, const RSITexturePtr& texture) {
    RequireRenderSystem().SetTexture(stage, texture);
}
inline void RSISetTexture(const SShaderParameter& parameter, const RSISamplerStatePtr& sampler,
                          const RSITexturePtr& texture) {
    RequireRenderSystem().SetTexture(parameter, sampler, texture);
}
inline RSISurfacePtr RSICreateTargetableSurface(const RSITexture2DPtr& texture) {
    return RequireRenderSystem().CreateTargetableSurface(texture);
}
inline RSISurfacePtr RSICreateTargetableSurface(const RSITextureCubePtr& texture, ECubeFace face) {
    return RequireRenderSystem().CreateTargetableSurface(texture, face);
}
inline RSIVertexShaderPtr RSICreateVertexShader(const MCString& source, const SShaderCompileEnv& env) {
    return RequireRenderSystem().CreateVertexShader(source, env);
}
inline RSIPixelShaderPtr RSICreatePixelShader(const MCString& source, const SShaderCompileEnv& env) {
    return RequireRenderSystem().CreatePixelShader(source, env);
}
inline void RSIDrawPrimitiveUP(EPrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
    RequireRenderSystem().DrawPrimitiveUP(type, primitiveCount, vertices, stride);
}
inline void RSIDrawPrimitiveUP(EPrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride,
                               uint32_t vertexBytes) {
    RequireRenderSystem().DrawPrimitiveUP(type, primitiveCount, vertices, stride, vertexBytes);
}
inline void RSIDrawIndexedPrimitiveUp(EPrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                      uint32_t primitiveCount, const void* indices, uint32_t indexSize,
                                      const void* vertices, uint32_t stride) {
    RequireRenderSystem().DrawIndexedPrimitiveUp(type, minIndex, vertexCount, primitiveCount, indices, indexSize,
                                                 vertices, stride);
}
inline void RSIDrawIndexedPrimitiveUp(EPrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                      uint32_t primitiveCount, const void* indices, uint32_t indexSize,
                                      uint32_t indexBytes, const void* vertices, uint32_t stride,
                                      uint32_t vertexBytes) {
    RequireRenderSystem().DrawIndexedPrimitiveUp(type, minIndex, vertexCount, primitiveCount, indices, indexSize,
                                                 indexBytes, vertices, stride, vertexBytes);
}

}  // namespace Fennibar
