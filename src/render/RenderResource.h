#pragma once

#include "base/memory/MRefCountPtr.h"

namespace Fennibar {

/// The kinds of object a render system creates.
enum ERenderResType {
    RRT_Base = 0,
    RRT_SamplerState = 1,
    RRT_RasterizerState = 2,
    RRT_DepthState = 3,
    RRT_StencilState = 4,
    RRT_BlendState = 5,
    RRT_VertexDeclaration = 6,
    RRT_VertexShader = 7,
    RRT_PixelShader = 8,
    RRT_ShaderProgram = 9,
    RRT_IndexBuffer = 11,
    RRT_VertexBuffer = 12,
    RRT_Surface = 13,
    RRT_Texture = 14,
    RRT_Texture2D = 16,
    RRT_TextureCube = 17,
    RRT_Viewport = 20,
    RRT_TextureStageState = 21,
    RRT_Font = 22,
    RRT_OcclusionQuery = 23,
};

/// An object of the render system, opaque to everyone but the driver that made it.
template <ERenderResType kKind>
class MRenderResourceBase;

template <>
class MRenderResourceBase<RRT_Base> {
public:
    MRenderResourceBase() = default;
    MRenderResourceBase(const MRenderResourceBase&) = delete;
    MRenderResourceBase& operator=(const MRenderResourceBase&) = delete;
    virtual ~MRenderResourceBase() = default;
};

template <ERenderResType kKind>
class MRenderResourceBase : public MRenderResourceBase<RRT_Base> {};

template <>
class MRenderResourceBase<RRT_Texture> : public MRenderResourceBase<RRT_Base> {
public:
    /// The graphics library's own name of the texture, for code that draws by itself; 0 when there is none.
    virtual unsigned GetNativeName() const { return 0; }
};

// A 2D or cube handle converts to a plain texture handle.
template <>
class MRenderResourceBase<RRT_Texture2D> : public MRenderResourceBase<RRT_Texture> {};
template <>
class MRenderResourceBase<RRT_TextureCube> : public MRenderResourceBase<RRT_Texture> {};

/// Shares a render resource. Handles are copied and dropped on the render thread only; an empty one is how a
/// creating operation reports failure.
template <ERenderResType kKind>
using RSIHandle = MRefCountPtr<MRenderResourceBase<kKind>>;

using RSISamplerStatePtr = RSIHandle<RRT_SamplerState>;
using RSIRasterizerStatePtr = RSIHandle<RRT_RasterizerState>;
using RSIDepthStatePtr = RSIHandle<RRT_DepthState>;
using RSIStencilStatePtr = RSIHandle<RRT_StencilState>;
using RSIBlendStatePtr = RSIHandle<RRT_BlendState>;
using RSIVertexDeclarationPtr = RSIHandle<RRT_VertexDeclaration>;
using RSIVertexShaderPtr = RSIHandle<RRT_VertexShader>;
using RSIPixelShaderPtr = RSIHandle<RRT_PixelShader>;
using RSIShaderProgramPtr = RSIHandle<RRT_ShaderProgram>;
using RSIIndexBufferPtr = RSIHandle<RRT_IndexBuffer>;
using RSIVertexBufferPtr = RSIHandle<RRT_VertexBuffer>;
using RSISurfacePtr = RSIHandle<RRT_Surface>;
using RSITexturePtr = RSIHandle<RRT_Texture>;
using RSITexture2DPtr = RSIHandle<RRT_Texture2D>;
using RSITextureCubePtr = RSIHandle<RRT_TextureCube>;
using RSIViewportPtr = RSIHandle<RRT_Viewport>;
using RSITextureStageStatePtr = RSIHandle<RRT_TextureStageState>;
using RSIFontPtr = RSIHandle<RRT_Font>;
using RSIOcclusionQueryPtr = RSIHandle<RRT_OcclusionQuery>;

}  // namespace Fennibar
