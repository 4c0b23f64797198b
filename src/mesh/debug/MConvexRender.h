#pragma once

#include <cstdint>

#include "base/memory/MResBuffer.h"
#include "collision/shapes/MConvexShape.h"
#include "collision/shapes/MTrianglesShape.h"
#include "mesh/nodes/MSimpleMeshNode2.h"
#include "mesh/simple/MSimpleVertexFormats.h"

namespace Fennibar {

/// Draws one convex collision shape in place, for debugging: a wire model of its kind in one colour, seen by each
/// camera of the frame. The vertices are placed in world space and drawn with the simple-mesh material through one
/// hidden simple mesh node of the current scene manager, which has a render for each target of the frame. One
/// instance, on the render thread; it keeps one vertex and one index buffer that only grow.
class MConvexRender {
public:
    /// A position and a 0xAARRGGBB colour: 16 bytes.
    using PosColorVert = PositionColor;

    static MConvexRender& GetInstance();

    /// Colour 0 is the kind's own. Builds the node on first use (asserts without a scene manager); draws nothing for
    /// a kind it does not know.
    void Render(const MConvexShape& shape, uint32_t color);
    /// Takes the node, with its render-system objects, out of the scene manager, if there still is one; the next draw
    /// makes them again. The game calls it when it is destroyed.
    void Release();

    /// What the last draw drew: piece 0 holds its world-space vertices, indices and primitive type.
    const MSimpleMeshNode2Ptr& GetNode() const { return mNode; }

    int GetVertexCapacity() const { return mVertexCapacity; }
    int GetIndexCapacity() const { return mIndexCapacity; }

private:
    MConvexRender() = default;

    /// Room for `count` vertices (indices), replacing a smaller buffer by one of exactly that size.
    PosColorVert* Vertices(int count);
    uint16_t* Indices(int count);
    /// Moves the vertices into world space and draws them through the node's renders.
    void Submit(EPrimitiveType type, const MMatrix& world, bool indexed);
    void BuildNode();

    void DrawBox(const MBoxShape& box, uint32_t color, const MMatrix& world);
    void DrawSphere(float radius, uint32_t color, const MMatrix& world);
    void DrawCapsule(const MCapsuleShape& capsule, uint32_t color, const MMatrix& world);
    void DrawTriangle(const MTriangleShape& triangle, uint32_t color, const MMatrix& world);
    void DrawLine(const MLineSegShape& line, uint32_t color, const MMatrix& world);
    void DrawHull(const MHullShape& hull, uint32_t color, const MMatrix& world);
    void DrawSupportLattice(const MConvexShape& shape, uint32_t color);

    MSimpleMeshNode2Ptr mNode;
    MSafeRefCountPtr<MVectorResBuffer<PosColorVert>> mVertices;
    MSafeRefCountPtr<MVectorResBuffer<uint16_t>> mIndices;
    int mVertexCapacity = 0;
    int mIndexCapacity = 0;
};

/// Draws a triangle soup for debugging, triangle by triangle, through the convex renderer.
class MTrianglesRender {
public:
    static void Render(const MTrianglesShape& soup, uint32_t color);
};

/// Draws any collision shape for debugging by its type: convex shapes in their kind's colour, soups in purple, each
/// element of a combination as a collision object of its own. RegisterShapeDrawer hands it to the collision objects.
class MShapeRender {
public:
    static constexpr uint32_t kSoupColor = 0xff7f007f;

    static void Render(const IMShape& shape);
};

/// Lets collision objects draw themselves through MShapeRender; called at start-up.
void RegisterShapeDrawer();

}  // namespace Fennibar
