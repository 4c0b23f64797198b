#pragma once

#include <cstdint>

#include "base/memory/MResBuffer.h"
#include "collision/shapes/MConvexShape.h"
#include "collision/shapes/MTrianglesShape.h"
#include "render/RenderResource.h"
#include "render/VertexElement.h"

namespace Fennibar {

/// Draws one convex collision shape in place, for debugging: a wire model of its kind in one colour, in the frame of
/// the viewport that the 3D application is drawing. The draws go through the render system's fixed-function
/// transforms, so they need a render system that has them; the ES 2 driver refuses them with its assertion. One
/// instance, on the render thread; it keeps one vertex and one index buffer that only grow.
class MConvexRender {
public:
    /// A position and a 0xAARRGGBB colour: 16 bytes.
    struct PosColorVert {
        MVector3 mPosition;
        uint32_t mColor = 0;

        static const MVertexElementList& GetDeclaration();
    };

    static MConvexRender& GetInstance();

    /// Colour 0 is the kind's own. Asserts without a render system; draws nothing for a kind it does not know, or
    /// while the application draws no viewport.
    void Render(const MConvexShape& shape, uint32_t color);
    /// Drops the render system's objects; the next draw makes them again.
    void Release();

    int GetVertexCapacity() const { return mVertexCapacity; }
    int GetIndexCapacity() const { return mIndexCapacity; }

private:
    MConvexRender() = default;

    /// Room for `count` vertices (indices), replacing a smaller buffer by one of exactly that size.
    PosColorVert* Vertices(int count);
    uint16_t* Indices(int count);

    void DrawBox(const MBoxShape& box, uint32_t color);
    void DrawSphere(float radius, uint32_t color);
    void DrawCapsule(const MCapsuleShape& capsule, uint32_t color);
    void DrawTriangle(const MTriangleShape& triangle, uint32_t color);
    void DrawLine(const MLineSegShape& line, uint32_t color);
    void DrawHull(const MHullShape& hull, uint32_t color);
    void DrawSupportLattice(const MConvexShape& shape, uint32_t color);

    RSIVertexDeclarationPtr mDeclaration;
    RSIRasterizerStatePtr mRasterizer;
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
/// element of a combination as a collision object of its own. The 3D application hands it to the collision objects.
class MShapeRender {
public:
    static constexpr uint32_t kSoupColor = 0xff7f007f;

    static void Render(const IMShape& shape);
};

}  // namespace Fennibar
