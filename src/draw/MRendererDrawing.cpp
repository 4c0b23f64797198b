/*
 * Turns pictures, batches, particles and plain shapes into vertices and hands them to the
 * pipeline. A picture may consist of several parts, each with its own texture; PartView works out
 * which piece of a part the source rectangle shows, and where in the destination that piece
 * belongs. Flat shapes are gathered in one scratch vector, which each call refills before drawing.
 * Positions are in pixels and go through the camera, in some draws after the extra transform.
 */
#include "draw/MRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Zandrel {

using namespace Fennibar;

namespace {

// This is the order of a triangle strip, which the pipeline expects of a picture's corners. The
// values also index the colours of a picture.
enum Corner { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kCornerCount };
using Quad = std::array<VERTEX_PCT, kCornerCount>;

/// What a source rectangle shows of one part of a picture.
class PartView {
public:
    /// `source` may be null, for the whole picture.
    PartView(const CPicInfo& picture, const CTextureInfo& part, const FRECT* source) {
        // Works in fractions of the whole picture. Say the picture is 200 wide, the part covers
        // 100 to 200, and the source runs from 0.25 to 0.75. The part then holds 0.5 to 1 and
        // shows 0.5 to 0.75. That is the right half of the destination, 0.5 to 1, and the left
        // half of the part's texture, 0 to 0.5.
        const FRECT wanted = source ? *source : FRECT(0, 0, 1, 1);
        const FRECT held = Within(part.rect.ToFloat(), CRECT(0, 0, picture.width, picture.height).ToFloat());
        const FRECT shown(std::max(wanted.left, held.left), std::max(wanted.top, held.top),
                          std::min(wanted.right, held.right), std::min(wanted.bottom, held.bottom));
        // Dividing by the wanted size also handles mirroring: for a picture in one part, a source
        // from 1 to 0 still gives a place from 0 to 1, while the texture coordinates run from 1 to
        // 0.
        mPlace = Within(shown, wanted);
        mTexCoords = Within(shown, held);
        if (part.texture->IsEtcTexture()) {
            // Its lower half holds the alpha.
            mTexCoords.top /= 2;
            mTexCoords.bottom /= 2;
        }
    }

    /// True also for a source rectangle without an area, whose fractions are not numbers.
    bool IsEmpty() const { return !(mPlace.Width() > 0 && mPlace.Height() > 0); }

    // Only the texture coordinates swap; the place stays. As they are already halved for an ETC
    // texture, the flip keeps to its colour half.
    void FlipVertically() { std::swap(mTexCoords.top, mTexCoords.bottom); }

    /// The part's share of the destination rectangle. `matrix` may be null.
    Quad ToQuad(const FRECT& destination, const QVMATRIX3* matrix, QVCOLOR color) const {
        // With a destination from 100 to 300 and a place from 0.5 to 1, left is 100 + 200 * 0.5 =
        // 200 and right is 200 + 200 * 0.5 = 300.
        const float left = destination.left + destination.Width() * mPlace.left;
        const float top = destination.top + destination.Height() * mPlace.top;
        const float right = left + destination.Width() * mPlace.Width();
        const float bottom = top + destination.Height() * mPlace.Height();

        const auto vertex = [&](FPOINT at, float u, float v) {
            // The matrix is applied to the finished corners, so the parts of one picture turn
            // together and stay joined.
            if (matrix) QVVec3TransformCoord(&at, &at, matrix);
            return VERTEX_PCT{at.x, at.y, Renderer::Z, color, u, v};
        };
        return {vertex({left, top}, mTexCoords.left, mTexCoords.top),
                vertex({right, top}, mTexCoords.right, mTexCoords.top),
                vertex({left, bottom}, mTexCoords.left, mTexCoords.bottom),
                vertex({right, bottom}, mTexCoords.right, mTexCoords.bottom)};
    }

private:
    /// `inner` in fractions of `outer`.
    static FRECT Within(const FRECT& inner, const FRECT& outer) {
        // An outer rectangle without width or height divides by zero here; IsEmpty catches the
        // result, because its negated test is also true for values that are not numbers.
        return {(inner.left - outer.left) / outer.Width(), (inner.top - outer.top) / outer.Height(),
                (inner.right - outer.left) / outer.Width(), (inner.bottom - outer.top) / outer.Height()};
    }

    FRECT mPlace;  ///< In fractions of the destination.
    FRECT mTexCoords;
};

/// The colour of a corner, or of a batch's rectangle: fewer than four colours mean one for all.
QVCOLOR PickColor(const QVCOLOR* colors, int count, int index) {
    if (!colors) return kOpaqueWhite;
    // With 6 colours, rectangle 5 takes its own and rectangle 7 the first. A pointer that is not
    // null must lead to at least one colour, even when the count is 0.
    return colors[count >= kCornerCount && index < count ? index : 0];
}

/// Empty for null or a count below 1.
template <class T>
std::span<const T> SpanOf(const T* first, int count) {
    return {first, first && count > 0 ? static_cast<size_t>(count) : 0};
}

void AddTriangles(std::vector<VERTEX_PC>& vertices, QVCOLOR color, std::initializer_list<FPOINT> corners) {
    for (const FPOINT& corner : corners) vertices.push_back({corner.x, corner.y, 0, color});
}

void AddLine(std::vector<VERTEX_PC>& vertices, QVCOLOR color, FPOINT from, FPOINT to) {
    constexpr FPOINT kWidth(1, 1);
    // Sweeps the line by one pixel right and down and fills the area with two triangles: (0, 0) to
    // (10, 0) becomes the slanted strip (0, 0), (1, 1), (11, 1), (10, 0).
    AddTriangles(vertices, color, {from, from + kWidth, to, from + kWidth, to + kWidth, to});
}

void AddBox(std::vector<VERTEX_PC>& vertices, QVCOLOR color, const FRECT& box, QVFILLMODE fill) {
    const FPOINT topLeft(box.left, box.top);
    const FPOINT topRight(box.right, box.top);
    const FPOINT bottomLeft(box.left, box.bottom);
    const FPOINT bottomRight(box.right, box.bottom);
    if (fill == QVFM_SOLIDFILL) {
        AddTriangles(vertices, color, {topLeft, topRight, bottomLeft, bottomRight, topRight, bottomLeft});
    } else if (fill == QVFM_WIREFRAME) {
        // Four edges of two triangles each make 24 vertices, where a solid box takes 6. Any other
        // fill mode adds nothing.
        AddLine(vertices, color, topLeft, bottomLeft);
        AddLine(vertices, color, topLeft, topRight);
        AddLine(vertices, color, topRight, bottomRight);
        AddLine(vertices, color, bottomLeft, bottomRight);
    }
}

int EllipseSegments(float rx, float ry) {
    const float radius = std::max(std::fabs(rx), std::fabs(ry));
    // The larger radius decides: 9 gives 10 segments, 10 and 100 both give 30, and 101 gives 60.
    return radius > 100 ? 60 : radius < 10 ? 10 : 30;
}

}  // namespace

const MMatrix& MRenderer::PictureTransform() {
    if (!mExtraTransform) return mViewProjection;
    // The extra transform is applied first, then the camera. The result lies in a member, so the
    // returned reference holds its value only until the next call.
    MatrixMultiply(mTransformedViewProjection, *mExtraTransform, mViewProjection);
    return mTransformedViewProjection;
}

bool MRenderer::DrawPicture(const DrawPictureParam& param) {
    constexpr float kAllGrey = 255;
    const CPicInfo* const picture = mPictures.Find(param.handle);
    // Only an unknown handle or a missing rectangle answers false; a picture with nothing to show
    // still answers true.
    if (!picture || !param.pRect) return false;

    for (const CTextureInfo& part : picture->parts) {
        if (!part.IsDrawable()) continue;
        PartView view(*picture, part, param.pSrcrect);
        if (view.IsEmpty()) continue;
        if (param.bFlipV) view.FlipVertically();

        // ToQuad takes a single colour, so white stands in until the loop below sets each corner's
        // own.
        Quad quad = view.ToQuad(*param.pRect, param.pMatrix, kOpaqueWhite);
        for (int corner = 0; corner < kCornerCount; ++corner)
            quad[corner].color = PickColor(param.pColor, param.colorCount, corner);

        const DrawPipeline::Style style{PictureTransform(), part.texture, param.blend, part.texture->IsEtcTexture()};
        // Brings 0 to 255 into the range 0 to 1, so 51 becomes 0.2. The value counts only with
        // bUseHsv; otherwise a null pointer is passed, which keeps the picture off the HSV
        // material.
        const float grey = param.fGreyPercent / kAllGrey;
        mPipeline->DrawPicture(style, param.bUseHsv ? &grey : nullptr, quad);
    }
    return true;
}

bool MRenderer::DrawBatchPicture(const DrawBatchPictureParam& param) {
    const CPicInfo* const picture = mPictures.Find(param.handle);
    if (!picture) return false;
    const CTextureInfo& part = picture->parts.front();
    const auto rects = SpanOf(param.pRect, param.rectCount);
    if (!part.IsDrawable() || rects.empty()) return true;
    // One view serves the whole batch, since all its rectangles show the same source area.
    const PartView view(*picture, part, param.pSrcrect);
    if (view.IsEmpty()) return true;

    constexpr Corner kCorners[] = {kTopLeft, kTopRight, kBottomLeft, kBottomRight};
    const size_t vertexCount = rects.size() * std::size(kCorners);
    // The buffer grows but never shrinks, so the draw must be given this batch's count: 3
    // rectangles after 10 use 12 of its 40 vertices.
    if (mBatchVertices.size() < vertexCount) mBatchVertices.resize(vertexCount);

    VERTEX_PCT* next = mBatchVertices.data();
    for (int i = 0; i < param.rectCount; ++i) {
        const Quad quad = view.ToQuad(rects[i], param.pMatrix, PickColor(param.pColor, param.colorCount, i));
        for (const Corner corner : kCorners) *next++ = quad[corner];
    }
    mPipeline->DrawTexturedQuads({PictureTransform(), part.texture, param.blend, part.texture->IsEtcTexture()},
                                 {mBatchVertices.data(), vertexCount});
    return true;
}

bool MRenderer::DrawTriangleFan(int handle, const VERTEX_PCT* vertices, int count) {
    const CPicInfo* const picture = mPictures.Find(handle);
    if (!picture) return false;
    const CTextureInfo& part = picture->parts.front();
    if (part.IsDrawable()) {
        mPipeline->DrawTextured({mViewProjection, part.texture, DrawPipeline::kMaterialBlend, false}, PT_TriangleFan,
                                SpanOf(vertices, count));
    }
    return true;
}

bool MRenderer::DrawTexturedTriangles(int handle, const MMatrix& transform, const VERTEX_PCT* vertices, int count) {
    const CPicInfo* const picture = mPictures.Find(handle);
    // The caller's texture coordinates refer to one texture, so a picture cut into several parts
    // is refused.
    if (!picture || picture->parts.size() != 1 || count < 3) return false;
    const CTextureInfo& part = picture->parts.front();
    if (!part.IsDrawable()) return false;
    // Drops an unfinished triangle at the end: of 8 vertices, 6 are drawn.
    mPipeline->DrawTextured({transform, part.texture, QVTEXBM_DEFAULT, part.texture->IsEtcTexture()}, PT_TriangleList,
                            SpanOf(vertices, count - count % 3));
    return true;
}

bool MRenderer::DrawParticles(int handle, const VERTEX_PCT* vertices, int count, QVTEXTURE_BLENDMODE blend) {
    const CPicInfo* const picture = mPictures.Find(handle);
    const auto quads = SpanOf(vertices, count);
    // SpanOf makes a null pointer or a negative count an empty span, so this size test refuses
    // them too.
    if (!picture || picture->parts.size() != 1 || quads.size() < kVerticesPerQuad) return false;
    const CTextureInfo& part = picture->parts.front();
    if (!part.IsDrawable()) return false;

    mPipeline->DrawQuads({PictureTransform(), part.texture, blend, part.texture->IsEtcTexture()}, mParticleCombine,
                         quads);
    return true;
}

bool MRenderer::DrawTriangle(float x0, float y0, float x1, float y1, float x2, float y2, QVCOLOR color) {
    const VERTEX_PC corners[] = {{x0, y0, 0, color}, {x1, y1, 0, color}, {x2, y2, 0, color}};
    mPipeline->DrawFlat(mViewProjection, PT_TriangleList, corners);
    return true;
}

bool MRenderer::DrawLine(const FRECT* lines, int count, QVCOLOR color) {
    // Clearing keeps the capacity, so later draws can reuse the memory.
    mFlatVertices.clear();
    for (const FRECT& line : SpanOf(lines, count))
        AddLine(mFlatVertices, color, {line.left, line.top}, {line.right, line.bottom});
    mPipeline->DrawFlat(mViewProjection, PT_TriangleList, mFlatVertices);
    return true;
}

bool MRenderer::DrawBox(const FRECT* boxes, int count, QVCOLOR color, QVFILLMODE fill, const QVMATRIX3*) {
    mFlatVertices.clear();
    for (const FRECT& box : SpanOf(boxes, count)) AddBox(mFlatVertices, color, box, fill);
    mPipeline->DrawFlat(mViewProjection, PT_TriangleList, mFlatVertices);
    return true;
}

bool MRenderer::DrawEllipse(float x, float y, float rx, float ry, QVCOLOR color, QVFILLMODE, float degrees) {
    constexpr float kFullTurn = 6.2831855f;
    constexpr float kRadiansPerDegree = 0.01745f;
    const float cosine = std::cos(degrees * kRadiansPerDegree);
    const float sine = std::sin(degrees * kRadiansPerDegree);
    const int segments = EllipseSegments(rx, ry);

    // The centre comes first, as the hub that all triangles of the fan share.
    mFlatVertices.assign(1, {x, y, 0, color});
    // Runs one step past the segments, so that the last rim point falls on the first and closes
    // the outline. With 30 segments, the points go from 12 to 372 degrees: 31 on the rim, 32
    // vertices with the centre.
    for (int i = 1; i <= segments + 1; ++i) {
        const float angle = kFullTurn / static_cast<float>(segments) * static_cast<float>(i);
        const FPOINT rim(rx * std::cos(angle), ry * std::sin(angle));
        // Turns the rim point about the centre after the radii have been applied, so the axes tilt
        // with it. As y grows downwards, positive degrees turn clockwise: at 90, the point (20, 0)
        // moves to about (0, 20), below the centre.
        mFlatVertices.push_back({x + rim.x * cosine - rim.y * sine, y + rim.y * cosine + rim.x * sine, 0, color});
    }
    mPipeline->DrawFlat(mViewProjection, PT_TriangleFan, mFlatVertices);
    return true;
}

}  // namespace Zandrel
