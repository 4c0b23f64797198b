#pragma once

#include <span>
#include <vector>

#include "base/containers/MArray.h"
#include "base/math/MMatrix.h"
#include "draw/DrawTypes.h"
#include "render/IMRenderSystem.h"
#include "render/RSI.h"
#include "render/materials/Material.h"
#include "render/textures/IMTexture.h"
#include "render/vertex/StreamedVertexBuffer.h"

namespace Zandrel {

inline constexpr size_t kVerticesPerQuad = 4;

/// The GPU state of the 2D renderer (vertex layouts, blend states, materials and vertex buffers) and
/// the draw calls made with it. It needs a running render system, and belongs to the render thread.
class DrawPipeline final : private Fennibar::RSIHeldWork {
public:
    /// What a textured draw is made with.
    struct Style {
        const Fennibar::MMatrix& transform;
        const Fennibar::MTexturePtr& texture;
        /// A mode without a blend state leaves the material's own in force.
        QVTEXTURE_BLENDMODE blend;
        /// Whether the texture holds its colour in its upper half and its alpha in its lower.
        bool etcAlpha;
    };

    static constexpr QVTEXTURE_BLENDMODE kMaterialBlend = QVTEXBM_COUNT;

    DrawPipeline();
    ~DrawPipeline();
    DrawPipeline(const DrawPipeline&) = delete;
    DrawPipeline& operator=(const DrawPipeline&) = delete;

    /// Replaces the vertex and index buffers, which are lost with the GL context, and forgets held pictures.
    void InitBatchVB();

    /// Asserts that the mode has a blend state.
    void SetFlatBlendMode(QVTEXTURE_BLENDMODE mode);

    void DrawFlat(const Fennibar::MMatrix& transform, Fennibar::EPrimitiveType type,
                  std::span<const VERTEX_PC> vertices);
    void DrawTextured(const Style& style, Fennibar::EPrimitiveType type, std::span<const VERTEX_PCT> vertices);
    /// Four corners to a quad (top-left, top-right, bottom-left, bottom-right), each drawn as the triangles
    /// top-left, top-right, bottom-left and bottom-right, top-right, bottom-left, from a streamed vertex buffer.
    void DrawTexturedQuads(const Style& style, std::span<const VERTEX_PCT> corners);
    /// `grey` is from 0 to 1.
    void DrawHsv(const Style& style, float grey, Fennibar::EPrimitiveType type, std::span<const VERTEX_PCT> vertices);
    /// Four vertices to a quad. Asserts that `combine` is one of its values.
    void DrawQuads(const Style& style, QVTEXCOLORBLEND_TYPE combine, std::span<const VERTEX_PCT> vertices);

    /// One picture as a strip of its corners: top-left, top-right, bottom-left, bottom-right. With `grey`, from 0 to
    /// 1, it goes through the HSV material. Pictures in a row of one style are held back and drawn as one list of
    /// the same triangles, once anything else reaches the render system.
    void DrawPicture(const Style& style, const float* grey, std::span<const VERTEX_PCT, kVerticesPerQuad> corners);

    /// Clears the depth buffer. Held pictures that neither test nor write depth stay held, as they draw the same
    /// whether they come before the clear or after it.
    void ClearDepth();

private:
    using MaterialPtr = Fennibar::MRefCountPtr<Fennibar::Material>;

    /// Null for a mode that has none.
    const Fennibar::RSIBlendStatePtr* FindBlendState(QVTEXTURE_BLENDMODE mode) const;

    /// Sets each pass of the material up in the style, and hands it to `draw`.
    template <class Draw>
    void ForEachPass(const Fennibar::Material& material, const Style& style, Draw draw);

    Fennibar::RSIVertexDeclarationPtr mFlatLayout;
    Fennibar::RSIVertexDeclarationPtr mTexturedLayout;
    Fennibar::RSISamplerStatePtr mSampler;
    Fennibar::MArray<Fennibar::RSIBlendStatePtr, QVTEXBM_COUNT> mBlendStates;

    MaterialPtr mPictureMaterial;
    MaterialPtr mFlatMaterial;
    MaterialPtr mHsvMaterial;
    Fennibar::MArray<MaterialPtr, QVTOP_COUNT> mParticleMaterials;

    /// What the held pictures are drawn with.
    struct HeldStyle {
        const Fennibar::Material* material = nullptr;
        Fennibar::MTexturePtr texture;
        QVTEXTURE_BLENDMODE blend = kMaterialBlend;
        bool etcAlpha = false;
        Fennibar::MMatrix transform;
        float grey = 0;
        bool besideDepth = false;  ///< Neither tests nor writes depth.
    };

    bool Continues(const Fennibar::Material& material, const Style& style, float grey) const;
    void Submit() override;
    void Discard() override;

    Fennibar::RSIIndexBufferPtr mQuadIndices;
    Fennibar::StreamedVertexBuffer mQuadVertices;

    Fennibar::RSIIndexBufferPtr mStripIndices;  ///< Each quad as the two triangles of its strip.
    Fennibar::RSIIndexBufferPtr mBatchIndices;  ///< Each quad as DrawTexturedQuads gives its triangles.
    std::vector<VERTEX_PCT> mExpanded;          ///< Six corners to a quad, where a batch cannot use the indices.
    Fennibar::StreamedVertexBuffer mPictureVertices;
    HeldStyle mHeldStyle;
    std::vector<VERTEX_PCT> mHeld;  ///< Four corners to a picture, while held.
};

}  // namespace Zandrel
