/*
 * Draws collision shapes as coloured wireframes through one hidden scene node.
 * MShapeRender::Render, installed by RegisterShapeDrawer, sorts shapes into convex ones, triangle
 * soups and combinations. For a convex shape, a Draw method fills the shared vertex array and,
 * where needed, the index array, then calls Submit, which moves the vertices to world space and
 * renders the node at once. Because these arrays are reused by the next shape, each fill has to be
 * followed by its own Submit before another begins. The node is built by the first Submit and
 * again by the first one after Release.
 */
#include "mesh/debug/MConvexRender.h"

#include <algorithm>
#include <cmath>

#include "base/log/MAssert.h"
#include "collision/objects/IMCollisionObject.h"
#include "collision/shapes/MCombinationShape.h"
#include "mesh/data/MIndexData.h"
#include "scene/manager/IMSceneManager.h"

namespace Fennibar {
namespace {

const char* const kNodeName = "__RENDER_COLLISION__";
constexpr int kShortIndices = 2;

// One winding is culled even in wireframe, so the order of the corners matters for everything
// drawn as a triangle list; line lists are not affected.
constexpr SRasterizerStateData kWireframe{FM_Wireframe, CM_CCW, 0, 0};

constexpr uint32_t kBoxColor = 0xffff0000;
constexpr uint32_t kSphereColor = 0xff00ff00;
constexpr uint32_t kHemisphereColor = 0xffffffff;
constexpr uint32_t kCapsuleColor = 0xffffff00;
constexpr uint32_t kTriangleColor = 0xff00ffff;
constexpr uint32_t kLineColor = 0xffff00ff;
constexpr uint32_t kPointColor = 0xffff0000;
constexpr uint32_t kHullColor = 0xff0000ff;
constexpr uint32_t kMinkowskiColor = 0xffffffff;

/// The arcs step a twentieth of a full turn.
constexpr float kArcStep = 0.31415927f;
constexpr int kSphereSteps = 20;
constexpr int kCapsuleSteps = 10;
constexpr float kPointRadius = 0.01f;

// Two triangles a face, all wound the same way seen from outside. For 0, 1, 2 on the top face, the
// cross product of the edges from corner 0 points up, out of the box. New entries must keep this
// order or their faces are culled from the wrong side.
constexpr uint16_t kBoxIndices[] = {0, 1, 2, 2, 3, 0, 4, 7, 6, 6, 5, 4, 1, 5, 6, 6, 2, 1,
                                    0, 3, 7, 7, 4, 0, 2, 6, 7, 7, 3, 2, 0, 4, 5, 5, 1, 0};
// Signs to be scaled by the half size. Corners 0 to 3 are the top, and corner i + 4 lies straight
// below corner i.
constexpr float kBoxCorners[8][3] = {{1, 1, 1},  {1, 1, -1},  {-1, 1, -1},  {-1, 1, 1},
                                     {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}, {-1, -1, 1}};

/// The 27 support points are numbered 9 (i + 1) + 3 (j + 1) + (k + 1) for directions (i, j, k) in {-1, 0, 1}^3.
constexpr int kLatticePoints = 27;
// 48 lines that link each point of the 3x3x3 grid to its direct neighbours, except point 13, the
// zero direction in the middle, which is computed but not drawn.
constexpr uint16_t kLatticeLines[] = {0,  1,  1,  2,  2,  5,  5,  8,  8,  7,  7,  6,  6,  3,  3,  0,  3,  4,  4,  5,
                                      1,  4,  4,  7,  18, 19, 19, 20, 20, 23, 23, 26, 26, 25, 25, 24, 24, 21, 21, 18,
                                      21, 22, 22, 23, 19, 22, 22, 25, 0,  9,  9,  18, 1,  10, 10, 19, 2,  11, 11, 20,
                                      5,  14, 14, 23, 8,  17, 17, 26, 7,  16, 16, 25, 6,  15, 15, 24, 3,  12, 12, 21,
                                      9,  10, 10, 11, 11, 14, 14, 17, 17, 16, 16, 15, 15, 12, 12, 9};

// Angle(20) is a full turn, so 20 steps close a circle and 10 steps make a half circle.
float Angle(int k) {
    return float(k) * kArcStep;
}

}  // namespace

MConvexRender& MConvexRender::GetInstance() {
    static MConvexRender instance;
    return instance;
}

void MConvexRender::Release() {
    if (!mNode) return;
    // Without a scene manager the node has left with its scene.
    if (IMSceneManager* manager = IMSceneManager::spSceneManager) manager->RmvSceneNode(mNode);
    // Cleared so that the next Submit builds a new node instead of rendering one that is out of
    // the scene. The vertex and index arrays stay for reuse.
    mNode = {};
}

void MConvexRender::BuildNode() {
    IMSceneManager* manager = IMSceneManager::spSceneManager;
    MAssert(manager != nullptr, "no scene manager for the collision drawing node");
    mNode = MakeRefCounted<MSimpleMeshNode2>(kNodeName);
    mNode->SetVisible(false);  // drawn only when a shape is, not by the scene
    const SBlendStateData blend{BO_Add, BF_SourceAlpha, BF_InverseSourceAlpha, BO_Add, BF_One, BF_One, 7, 0};
    const SDepthStateData depth{CF_LessEqual, 1, 0};
    const SSamplerStateData sampler{TF_AppDefault, TA_Clamp, TA_Clamp, TA_Clamp, 0};
    auto material =
        MakeSafeRefCounted<MSimpleMeshMatlData>(blend, depth, sampler, kWireframe, MLinearColor{1, 1, 1, 1});
    // A placeholder piece until the first shape: the render takes its layout from it.
    auto vertices = MakeSafeRefCounted<MVertexData>(MakeSafeRefCounted<MVectorResBuffer<PosColorVert>>(size_t(1)),
                                                    PosColorVert::GetDeclaration(), true);
    auto mesh = MakeSafeRefCounted<MSimpleMeshData>(vertices, MIndexDataPtr(), PT_PointList, 0, false);
    mNode->AddSubMesh({"SHAPE", mesh, material, true});
    manager->AddSceneNode(mNode, 0);
}

// Returns room for exactly `count` vertices, whose old contents must be overwritten. The capacity
// only grows: after a sphere's 120 vertices a box resizes the same array to 8, while a capsule's
// 168 need a new one. The exact size matters, because Submit transforms and draws the whole array.
MConvexRender::PosColorVert* MConvexRender::Vertices(int count) {
    if (!mVertices || count > mVertexCapacity) {
        mVertices = MakeSafeRefCounted<MVectorResBuffer<PosColorVert>>(size_t(count));
        mVertexCapacity = count;
    }
    mVertices->resize(size_t(count));  // within the capacity: no new memory
    return mVertices->data();
}

uint16_t* MConvexRender::Indices(int count) {
    if (!mIndices || count > mIndexCapacity) {
        mIndices = MakeSafeRefCounted<MVectorResBuffer<uint16_t>>(size_t(count));
        mIndexCapacity = count;
    }
    mIndices->resize(size_t(count));
    return mIndices->data();
}

void MConvexRender::Submit(EPrimitiveType type, const MMatrix& world, bool indexed) {
    // Done in place, so a second Submit without a refill would apply the world matrix twice.
    for (PosColorVert& v : *mVertices) Vec3TransformCoord(v.mPosition, v.mPosition, world);
    if (!mNode) BuildNode();
    auto vertices = MakeSafeRefCounted<MVertexData>(mVertices, PosColorVert::GetDeclaration(), true);
    MIndexDataPtr indices;
    // The final 1 marks the list dynamic; together with the 2-byte size this is what the render
    // data of simple meshes asserts.
    if (indexed) indices = MakeSafeRefCounted<MIndexData>(mIndices, kShortIndices, 1);
    mNode->GetSubMesh(0).mMeshData = MakeSafeRefCounted<MSimpleMeshData>(vertices, indices, type, 0, false);
    // Rendered immediately rather than left to the scene, since the next shape overwrites the
    // arrays.
    for (const MModelNode::SNodeRenderPair& pair : mNode->GetNodeRenders()) {
        if (pair.mRender) pair.mRender->Render();
    }
}

// Color 0 stands for the shape type's own colour. The static casts rely on GetConvexType naming
// the real class, so a new type needs its own case; without one it draws nothing.
void MConvexRender::Render(const MConvexShape& shape, uint32_t color) {
    const auto pick = [color](uint32_t own) { return color == 0 ? own : color; };
    const MMatrix& world = shape.GetTransform();
    switch (shape.GetConvexType()) {
        case IMShape::BOX: return DrawBox(static_cast<const MBoxShape&>(shape), pick(kBoxColor), world);
        case IMShape::SPHERE:
            return DrawSphere(static_cast<const MSphereShape&>(shape).GetRadius(), pick(kSphereColor), world);
        case IMShape::HEMISPHERE: return DrawSupportLattice(shape, pick(kHemisphereColor));
        case IMShape::CAPSULE: return DrawCapsule(static_cast<const MCapsuleShape&>(shape), pick(kCapsuleColor), world);
        case IMShape::TRIANGLE:
            return DrawTriangle(static_cast<const MTriangleShape&>(shape), pick(kTriangleColor), world);
        case IMShape::LINESEG: return DrawLine(static_cast<const MLineSegShape&>(shape), pick(kLineColor), world);
        case IMShape::POINT: {
            // A point has the same support point in every direction, so a zero vector will do. The
            // result is already in world space, hence the matrix with only a translation in place
            // of `world`.
            const MVector3 at = shape.GetSupportingVertex(MVector3());
            MMatrix place;
            MatrixTranslation(place, at.x, at.y, at.z);
            return DrawSphere(kPointRadius, pick(kPointColor), place);
        }
        case IMShape::HULL:
        case IMShape::STATIC_HULL: return DrawHull(static_cast<const MHullShape&>(shape), pick(kHullColor), world);
        case IMShape::MINKOWSKI: return DrawSupportLattice(shape, pick(kMinkowskiColor));
        default: return;
    }
}

void MConvexRender::DrawBox(const MBoxShape& box, uint32_t color, const MMatrix& world) {
    // The size is the full edge length: a box of (2, 4, 6) gets corner 0 at (1, 2, 3) and corner 6
    // at (-1, -2, -3).
    const MVector3 half = box.GetSize() * 0.5f;
    PosColorVert* v = Vertices(8);
    for (int i = 0; i < 8; ++i) {
        v[i] = {{kBoxCorners[i][0] * half.x, kBoxCorners[i][1] * half.y, kBoxCorners[i][2] * half.z}, color};
    }
    uint16_t* indices = Indices(int(std::size(kBoxIndices)));
    std::copy(std::begin(kBoxIndices), std::end(kBoxIndices), indices);
    Submit(PT_TriangleList, world, true);
}

// Three full circles, in the xy, yz and xz planes. Each step writes one line per circle, two
// vertices each, which makes the 6 vertices a step that the array is sized for.
void MConvexRender::DrawSphere(float r, uint32_t color, const MMatrix& world) {
    PosColorVert* v = Vertices(kSphereSteps * 6);
    PosColorVert* out = v;
    for (int k = 0; k < kSphereSteps; ++k) {
        for (const float t : {Angle(k), Angle(k + 1)}) *out++ = {{std::cos(t) * r, std::sin(t) * r, 0}, color};
        for (const float t : {Angle(k), Angle(k + 1)}) *out++ = {{0, std::sin(t) * r, std::cos(t) * r}, color};
        for (const float t : {Angle(k), Angle(k + 1)}) *out++ = {{std::sin(t) * r, 0, std::cos(t) * r}, color};
    }
    Submit(PT_LineList, world, false);
}

// The axis is y, and the height is the distance between the centres of the caps, not the total:
// radius 1 and height 2 give b = 1 and a top at y = 2.
void MConvexRender::DrawCapsule(const MCapsuleShape& capsule, uint32_t color, const MMatrix& world) {
    const float r = capsule.GetRadius(), b = capsule.GetHeight() * 0.5f;
    constexpr int kVerticals = 4;
    // Eight curves of two vertices a step, plus four straight sides: 10 * 16 + 4 * 2 = 168. This
    // must change with kCurves, as the writes through `out` are not checked.
    PosColorVert* v = Vertices(kCapsuleSteps * 16 + kVerticals * 2);
    PosColorVert* out = v;
    using Curve = MVector3 (*)(float t, float r, float b);
    // Each curve covers a half turn. The first four make two arches over the top cap and the two
    // halves of its rim at y = b; the last four do the same for the bottom at y = -b.
    static constexpr Curve kCurves[] = {
        [](float t, float r, float b) { return MVector3(std::cos(t) * r, std::sin(t) * r + b, 0); },
        [](float t, float r, float b) { return MVector3(0, std::sin(t) * r + b, std::cos(t) * r); },
        [](float t, float r, float b) { return MVector3(std::sin(t) * r, b, std::cos(t) * r); },
        [](float t, float r, float b) { return MVector3(-std::sin(t) * r, b, -std::cos(t) * r); },
        [](float t, float r, float b) { return MVector3(-std::cos(t) * r, -std::sin(t) * r - b, 0); },
        [](float t, float r, float b) { return MVector3(0, -std::sin(t) * r - b, -std::cos(t) * r); },
        [](float t, float r, float b) { return MVector3(std::sin(t) * r, -b, std::cos(t) * r); },
        [](float t, float r, float b) { return MVector3(-std::sin(t) * r, -b, -std::cos(t) * r); },
    };
    for (int k = 0; k < kCapsuleSteps; ++k) {
        for (const Curve curve : kCurves) {
            *out++ = {curve(Angle(k), r, b), color};
            *out++ = {curve(Angle(k + 1), r, b), color};
        }
    }
    // The straight sides join the two rims at the points where the arches meet them.
    for (const MVector3 side : {MVector3(r, 0, 0), MVector3(-r, 0, 0), MVector3(0, 0, r), MVector3(0, 0, -r)}) {
        *out++ = {side + MVector3(0, b, 0), color};
        *out++ = {side - MVector3(0, b, 0), color};
    }
    Submit(PT_LineList, world, false);
}

void MConvexRender::DrawTriangle(const MTriangleShape& triangle, uint32_t color, const MMatrix& world) {
    PosColorVert* v = Vertices(6);
    for (int i = 0; i < 3; ++i) {
        v[i] = {triangle.GetLocalCorner(i), color};
        v[5 - i] = {triangle.GetLocalCorner(i), color};  // the other winding: 2, 1, 0
    }
    Submit(PT_TriangleList, world, false);
}

void MConvexRender::DrawLine(const MLineSegShape& line, uint32_t color, const MMatrix& world) {
    PosColorVert* v = Vertices(2);
    v[0] = {line.GetLocalEnd(0), color};
    v[1] = {line.GetLocalEnd(1), color};
    Submit(PT_LineList, world, false);
}

// Draws nothing for a missing or empty hull. The smaller of the two triangle counts wins: with a
// stated count of 12 but 30 indices, 10 triangles are drawn.
void MConvexRender::DrawHull(const MHullShape& shape, uint32_t color, const MMatrix& world) {
    const MConvexHull* hull = shape.GetHull().Get();
    if (!hull || hull->mVertices.empty()) return;
    const int vertexCount = int(hull->mVertices.size());
    // Only whole triangles that the index list holds.
    const uint32_t triangles = std::min<uint32_t>(hull->mTriangleCount, uint32_t(hull->mIndices.size() / 3));
    PosColorVert* v = Vertices(vertexCount);
    for (int i = 0; i < vertexCount; ++i) v[i] = {hull->mVertices[i], color};
    uint16_t* indices = Indices(int(triangles * 3));
    for (uint32_t i = 0; i < triangles * 3; ++i) indices[i] = uint16_t(hull->mIndices[i]);
    Submit(PT_TriangleList, world, true);
}

// Outlines a shape that has no drawing of its own by asking for its farthest point in each grid
// direction. Direction (1, 0, -1) goes to slot 9 * 2 + 3 * 1 + 0 = 21, the numbering that
// kLatticeLines depends on. Directions that share a support point just give lines of zero length.
void MConvexRender::DrawSupportLattice(const MConvexShape& shape, uint32_t color) {
    PosColorVert* v = Vertices(kLatticePoints);
    for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; ++j) {
            for (int k = -1; k <= 1; ++k) {
                const MVector3 direction{float(i), float(j), float(k)};
                v[9 * (i + 1) + 3 * (j + 1) + (k + 1)] = {shape.GetSupportingVertex(direction), color};
            }
        }
    }
    uint16_t* indices = Indices(int(std::size(kLatticeLines)));
    std::copy(std::begin(kLatticeLines), std::end(kLatticeLines), indices);
    Submit(PT_LineList, MMatrix::Identity, true);  // support points are world points
}

void MTrianglesRender::Render(const MTrianglesShape& soup, uint32_t color) {
    // Each triangle is a separate Submit with its own transform, so the cost grows with one draw
    // per triangle.
    for (const MTriangleShape& triangle : soup.GetTriangles()) MConvexRender::GetInstance().Render(triangle, color);
}

void MShapeRender::Render(const IMShape& shape) {
    switch (shape.GetShapeType()) {
        // Passing 0 lets each convex type keep its own colour, while a soup is drawn in a single
        // one.
        case IMShape::CONVEX: return MConvexRender::GetInstance().Render(static_cast<const MConvexShape&>(shape), 0);
        case IMShape::TRIANGLES:
            return MTrianglesRender::Render(static_cast<const MTrianglesShape&>(shape), kSoupColor);
        case IMShape::COMBINATION: {
            const auto& combination = static_cast<const MCombinationShape&>(shape);
            for (int i = 0; i < combination.GetShapeCount(); ++i) {
                // A fresh object for each element carries the shape into Render, so no drawing
                // state passes from one element to the next.
                MCollisionObject element;  // switches 7, mask 1, no name: drawn
                element.SetShape(combination.GetShape(i));
                element.Render();
            }
            return;
        }
        default: return;
    }
}

void RegisterShapeDrawer() {
    // MShapeRender::Render needs no instance, so it can be handed over as a plain function
    // pointer.
    SetShapeDrawer(&MShapeRender::Render);
}

}  // namespace Fennibar
