/*
 * Draws flat and textured 2D triangles and quads, and gathers consecutive pictures of equal style
 * into one draw. The textured paths run through ForEachPass, which binds a style for each material
 * pass and calls back to issue the draw. DrawPicture appends to mHeld and puts the pipeline on
 * hold with RSIHold; a change of style or a full batch calls RSISubmitHeldWork, and Submit draws
 * what is held and clears it. mHeldStyle describes the vertices in mHeld, so the two are reset
 * together.
 */
#include "draw/DrawPipeline.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "base/memory/MResBuffer.h"
#include "render/RenderStatePool.h"

namespace Zandrel {

using namespace Fennibar;

namespace {

/// The uniforms of every 2D material, which the render system orders by name.
enum ShaderParameter { kTransformParameter, kTextureParameter, kGreyParameter };

// At four vertices to a quad the highest index is 6000 x 4 - 1 = 23999, which fits the 16-bit
// index buffers.
constexpr size_t kMaxQuadsPerDraw = 6000;

constexpr SBlendStateData Blend(EBlendFactor source, EBlendFactor destination, EBlendFactor sourceAlpha,
                                EBlendFactor destinationAlpha) {
    return {BO_Add, source, destination, BO_Add, sourceAlpha, destinationAlpha, CF_Always, 0};
}

// FindBlendState answers null for modes not listed here. In the alpha overwrite row the colour
// factors Zero and One keep the target's colour while One and Zero replace its alpha; the colour
// overwrite row does the reverse.
constexpr struct {
    QVTEXTURE_BLENDMODE mode;
    SBlendStateData state;
} kBlendModes[] = {
    {QVTEXBM_MODULATE, sBlendAlpha},
    {QVTEXBM_ADDITIVE, sBlendAdditive},
    {QVTEXBM_COPY, sBlendOpaque},
    {QVTEXBM_ADDITIVE_ALPHA, sBlendAlphaAdditive},
    {QVTEXBM_MUTIPLY, sBlendModulate},
    {QVTEXBM_ALPHA_OVERWRITE, Blend(BF_Zero, BF_One, BF_One, BF_Zero)},
    {QVTEXBM_DESTALPHA_MASK, Blend(BF_DestAlpha, BF_InverseDestAlpha, BF_One, BF_One)},
    {QVTEXBM_COLOR_OVERWRITE, Blend(BF_One, BF_Zero, BF_Zero, BF_One)},
};

constexpr const char* kParticleDefines[QVTOP_COUNT] = {
    "#define QVTOP_MODULATE", "#define QVTOP_SELECTARG1", "#define QVTOP_SELECTARG2", "#define QVTOP_ADD",
    "#define QVTOP_SUBTRACT", "#define QVTOP_ADDSMOOTH",  "#define QVTOP_ADDSIGNED",  "#define QVTOP_MODULATE2X",
};

constexpr SSamplerStateData kLinearClamped{TF_Linear, TA_Clamp, TA_Clamp, TA_Clamp, MIPBIAS_None};

// The flat layout reuses kPosition and kColor, whose offsets are measured on VERTEX_PCT, for
// vertices of type VERTEX_PC.
static_assert(offsetof(VERTEX_PC, color) == offsetof(VERTEX_PCT, color), "the layouts share their first elements");
constexpr SVertexElement kPosition{0, offsetof(VERTEX_PCT, x), VET_Float3, VEU_Position, 0, 3 * sizeof(float)};
constexpr SVertexElement kColor{0, offsetof(VERTEX_PCT, color), VET_Color, VEU_Color, 0, sizeof(QVCOLOR)};
constexpr SVertexElement kTexCoord{0, offsetof(VERTEX_PCT, u), VET_Float2, VEU_TextureCoordinate, 0, 2 * sizeof(float)};

MRefCountPtr<Material> LoadMaterial(const char* path, const char* defines = "") {
    return MaterialManager::GetInstance()->GetMaterial(path, defines);
}

/// The corners of a particle go round it; a picture's go as a strip does, and keep its two triangles and their order.
constexpr std::array<size_t, 6> kFanCorners{0, 1, 2, 2, 3, 0};
constexpr std::array<size_t, 6> kStripCorners{0, 1, 2, 2, 1, 3};
/// A batch's quads keep the triangles that a list of six vertices to a quad gives them, corner for corner.
constexpr std::array<size_t, 6> kBatchCorners{0, 1, 2, 3, 1, 2};

// Repeats the corner pattern for each quad, moved on by four vertices: with the strip pattern,
// quad 1 gets 4, 5, 6, 6, 5, 7.
RSIIndexBufferPtr MakeQuadIndices(const std::array<size_t, 6>& corners) {
    const auto indices = MakeSafeRefCounted<MVectorResBuffer<uint16_t>>();
    for (size_t quad = 0; quad < kMaxQuadsPerDraw; ++quad) {
        for (const size_t corner : corners) indices->push_back(static_cast<uint16_t>(quad * kVerticesPerQuad + corner));
    }
    return RSICreateIndexBuffer(sizeof(uint16_t), indices->GetNumBytes(), indices, false);
}

/// Puts the quads into `buffer` and binds it with the indices, for a draw of `quads` * 2 triangles.
void StreamQuads(StreamedVertexBuffer& buffer, const RSIIndexBufferPtr& indices, std::span<const VERTEX_PCT> vertices) {
    buffer.Stream(vertices);
    RSISetIndexBuffer(indices);
}

template <class Vertex>
void SubmitFromMemory(EPrimitiveType type, std::span<const Vertex> vertices) {
    if (vertices.size() < 3) return;
    // A list takes three vertices a triangle. Other types are counted as strips, so 4 vertices
    // make 2 triangles.
    const size_t triangles = type == PT_TriangleList ? vertices.size() / 3 : vertices.size() - 2;
    RSIDrawPrimitiveUP(type, static_cast<uint32_t>(triangles), vertices.data(), sizeof(Vertex));
}

}  // namespace

DrawPipeline::DrawPipeline()
    : mFlatLayout(RSICreateVertexDeclaration(MakeVertexElementList({kPosition, kColor}))),
      mTexturedLayout(RSICreateVertexDeclaration(MakeVertexElementList({kPosition, kColor, kTexCoord}))),
      mSampler(GetPooledState(kLinearClamped)),
      mPictureMaterial(LoadMaterial("/shader/matl/2dcommon.xml")),
      mFlatMaterial(LoadMaterial("/shader/matl/pos_color.xml")),
      mHsvMaterial(LoadMaterial("/shader/matl/2dhsv.xml")) {
    for (const auto& [mode, state] : kBlendModes) mBlendStates[mode] = GetPooledState(state);
    for (int type = 0; type < QVTOP_COUNT; ++type) {
        mParticleMaterials[type] = LoadMaterial("/shader/matl/2deffect.xml", kParticleDefines[type]);
    }
    InitBatchVB();
}

DrawPipeline::~DrawPipeline() {
    // Takes this object off hold before it goes; pictures still held are not drawn.
    RSIRelease(*this);
}

void DrawPipeline::InitBatchVB() {
    Discard();
    mQuadIndices = MakeQuadIndices(kFanCorners);
    mQuadVertices.Rebuild();
    mStripIndices = MakeQuadIndices(kStripCorners);
    mBatchIndices = MakeQuadIndices(kBatchCorners);
    mPictureVertices.Rebuild();
}

// Null for a mode that is out of range or has no state. ForEachPass then leaves the pass its own
// blend state, while SetFlatBlendMode asserts.
const RSIBlendStatePtr* DrawPipeline::FindBlendState(QVTEXTURE_BLENDMODE mode) const {
    return mode >= 0 && mode < QVTEXBM_COUNT && mBlendStates[mode] ? &mBlendStates[mode] : nullptr;
}

void DrawPipeline::SetFlatBlendMode(QVTEXTURE_BLENDMODE mode) {
    const RSIBlendStatePtr* const state = FindBlendState(mode);
    MAssert(state);
    // Only the first pass is changed, and DrawFlat does not restore it, so the mode carries over
    // to later flat draws.
    if (mFlatMaterial->GetPassNum() > 0) mFlatMaterial->GetRenderPass(0)->SetRuntimeBlendState(*state);
}

void DrawPipeline::DrawFlat(const MMatrix& transform, EPrimitiveType type, std::span<const VERTEX_PC> vertices) {
    RSISetVertexDeclaration(mFlatLayout);
    for (int i = 0; i < mFlatMaterial->GetPassNum(); ++i) {
        RenderPass& pass = *mFlatMaterial->GetRenderPass(i);
        pass.Apply();
        pass.SetNumParameter(kTransformParameter, transform.Data());
        SubmitFromMemory(type, vertices);
    }
}

// Calls `draw` once per pass with the style bound. The program choice and blend state go in before
// Apply and the parameters after it; `draw` may set further parameters before it submits.
template <class Draw>
void DrawPipeline::ForEachPass(const Material& material, const Style& style, Draw draw) {
    RSISetVertexDeclaration(mTexturedLayout);
    const RSIBlendStatePtr* const blendState = FindBlendState(style.blend);
    for (int i = 0; i < material.GetPassNum(); ++i) {
        RenderPass& pass = *material.GetRenderPass(i);
        pass.UseEtcAtlasAlphaProgram(style.etcAlpha);
        if (blendState) pass.SetRuntimeBlendState(*blendState);
        pass.Apply();
        pass.SetNumParameter(kTransformParameter, style.transform.Data());
        pass.SetTexParameter(kTextureParameter, style.texture, mSampler);
        draw(pass);
        // The materials are shared between styles, so a runtime blend state must not leak into a
        // later draw whose mode has none.
        pass.RestoreBlendState();
    }
}

void DrawPipeline::DrawTextured(const Style& style, EPrimitiveType type, std::span<const VERTEX_PCT> vertices) {
    ForEachPass(*mPictureMaterial, style, [&](RenderPass&) { SubmitFromMemory(type, vertices); });
}

void DrawPipeline::DrawTexturedQuads(const Style& style, std::span<const VERTEX_PCT> corners) {
    const size_t quads = corners.size() / kVerticesPerQuad;
    if (quads == 0) return;
    // 3 quads take 12 vertices here but 18 on the fallback path, which repeats shared corners. The
    // fallback also serves runs longer than the index buffer.
    if (mPictureMaterial->GetPassNum() == 1 && quads <= kMaxQuadsPerDraw) {
        const auto count = static_cast<uint32_t>(quads * kVerticesPerQuad);
        StreamQuads(mQuadVertices, mBatchIndices, corners.first(count));
        ForEachPass(*mPictureMaterial, style, [&](RenderPass&) {
            RSIDrawIndexedPrimitive(PT_TriangleList, 0, 0, count, 0, static_cast<uint32_t>(2 * quads));
        });
        return;
    }
    // Each pass draws every quad before the next pass begins, which one draw from the index buffer cannot promise.
    mExpanded.clear();
    for (size_t quad = 0; quad < quads; ++quad) {
        for (const size_t corner : kBatchCorners) mExpanded.push_back(corners[quad * kVerticesPerQuad + corner]);
    }
    DrawTextured(style, PT_TriangleList, mExpanded);
}

void DrawPipeline::DrawHsv(const Style& style, float grey, EPrimitiveType type, std::span<const VERTEX_PCT> vertices) {
    ForEachPass(*mHsvMaterial, style, [&](RenderPass& pass) {
        pass.SetNumParameter(kGreyParameter, &grey);
        SubmitFromMemory(type, vertices);
    });
}

// The combine type indexes the materials unchecked, so it must be below QVTOP_COUNT. Long runs are
// split: 14000 quads go out as 6000, 6000 and 2000, each batch through all passes before the next.
// Vertices short of a full quad are ignored.
void DrawPipeline::DrawQuads(const Style& style, QVTEXCOLORBLEND_TYPE combine, std::span<const VERTEX_PCT> vertices) {
    const Material& material = *mParticleMaterials[combine];
    while (vertices.size() >= kVerticesPerQuad) {
        // One draw reaches only as far as the index buffer does.
        const auto quads = static_cast<uint32_t>(std::min(vertices.size() / kVerticesPerQuad, kMaxQuadsPerDraw));
        const auto count = static_cast<uint32_t>(quads * kVerticesPerQuad);
        StreamQuads(mQuadVertices, mQuadIndices, vertices.first(count));
        ForEachPass(material, style,
                    [&](RenderPass&) { RSIDrawIndexedPrimitive(PT_TriangleList, 0, 0, count, 0, 2 * quads); });
        vertices = vertices.subspan(count);
    }
}

// Holds the picture for a shared draw when the material has a single pass, since the quads then
// still come out in call order. A null `grey` selects the picture material, a value the HSV one.
void DrawPipeline::DrawPicture(const Style& style, const float* grey,
                               std::span<const VERTEX_PCT, kVerticesPerQuad> corners) {
    const Material& material = grey ? *mHsvMaterial : *mPictureMaterial;
    if (material.GetPassNum() != 1) {
        // Each picture goes through all passes before the next does.
        if (grey) return DrawHsv(style, *grey, PT_TriangleStrip, corners);
        return DrawTextured(style, PT_TriangleStrip, corners);
    }
    // A different style ends the batch. This has to come before mHeldStyle is replaced, and the
    // next check counts on mHeld being empty afterwards, as Submit leaves it.
    if (!mHeld.empty() && !Continues(material, style, grey ? *grey : 0)) RSISubmitHeldWork();
    if (mHeld.empty()) {
        // States come from a pool, so comparing the pointers tells whether the pass uses the
        // depth-off state. ClearDepth relies on the answer.
        const bool besideDepth = material.GetRenderPass(0)->GetDepthState() == GetPooledState(sDepthOff);
        mHeldStyle = {&material,       style.texture,    style.blend, style.etcAlpha,
                      style.transform, grey ? *grey : 0, besideDepth};
        RSIHold(*this);
    }
    mHeld.insert(mHeld.end(), corners.begin(), corners.end());
    // The index buffer reaches no further than these 24000 vertices. Each picture adds four, so
    // the count meets the limit exactly.
    if (mHeld.size() == kMaxQuadsPerDraw * kVerticesPerQuad) RSISubmitHeldWork();
}

// Matrices are compared bit for bit, so 0 against -0 counts as a change, which costs an extra draw
// but does not alter the picture.
bool DrawPipeline::Continues(const Material& material, const Style& style, float grey) const {
    const HeldStyle& held = mHeldStyle;
    return held.material == &material && held.texture == style.texture && held.blend == style.blend &&
           held.etcAlpha == style.etcAlpha && held.grey == grey &&
           std::memcmp(held.transform.Data(), style.transform.Data(), sizeof(float) * 16) == 0;
}

// Draws the held pictures in the order they came. Call it only while mHeld has vertices, since
// mHeldStyle names no material otherwise.
void DrawPipeline::Submit() {
    const auto quads = static_cast<uint32_t>(mHeld.size() / kVerticesPerQuad);
    StreamQuads(mPictureVertices, mStripIndices, mHeld);
    const HeldStyle& held = mHeldStyle;
    ForEachPass(*held.material, {held.transform, held.texture, held.blend, held.etcAlpha}, [&](RenderPass& pass) {
        if (held.material == mHsvMaterial.Get()) pass.SetNumParameter(kGreyParameter, &held.grey);
        RSIDrawIndexedPrimitive(PT_TriangleList, 0, 0, quads * kVerticesPerQuad, 0, 2 * quads);
    });
    // Has to come last, because `held` refers to the style that this resets.
    Discard();
}

// Pictures drawn with depth off look the same before or after the clear. Releasing them around
// RSIClear lets their batch grow across it; for others the hold stays in place during the clear.
void DrawPipeline::ClearDepth() {
    const bool keepHolding = !mHeld.empty() && mHeldStyle.besideDepth;
    if (keepHolding) RSIRelease(*this);
    RSIClear(false, 0, true, 1.0f, false, 0);
    if (keepHolding) RSIHold(*this);
}

// Forgets the held pictures without drawing them.
void DrawPipeline::Discard() {
    RSIRelease(*this);
    mHeld.clear();
    mHeldStyle = {};
}

}  // namespace Zandrel
