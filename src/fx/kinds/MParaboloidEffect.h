#pragma once

#include "base/containers/MVector.h"
#include "fx/effect/MEffectNode.h"
#include "render/vertex/SVertexEffect.h"

namespace Fennibar {

/// A bowl opening along +Z, z = r^2 / focus up to the rim at z = depth, textured from above as if a square picture
/// were laid over it (asset type 8): domes, funnels and energy cups. The mesh is built once, by the first node, and
/// shared by every node of the element.
class MAssetParaboloidData : public MAssetEffectCommonData {
public:
    MAssetParaboloidData();
    /// The common fields, then rings, slices, focus and depth. Reading raises the engine assertion for a bowl that
    /// cannot be built and drawn: rings or slices not above 0, or 65,536 vertices or more.
    void Serialize(MStream& stream) override;
    /// The shape, without the built mesh.
    MAssetEffectDataPtr Clone() const override;
    MModelNodePtr OnCreateModelNode(const MString& name) override;

    /// Builds the mesh the first time. Asserts for a bowl that cannot be built.
    void InitVertex() const;
    /// From (-R, -R, 0) to (R, R, depth), R = sqrt(|depth x focus|).
    MBox GetLocalBoundingBox() const;
    /// Each asserts until the mesh is built.
    int GetVertexCount() const;
    int GetIndexCount() const;
    const SVertexEffect* GetVertexDataPoint() const;
    const uint16_t* GetIndexDataPoint() const;
    static constexpr int GetVertexStride() { return sizeof(SVertexEffect); }

    int mRings = 10;
    int mSlices = 36;
    float mFocus = 1;
    float mDepth = 5;

private:
    mutable bool mBuilt = false;
    mutable MVector<SVertexEffect> mVertices;
    mutable MVector<uint16_t> mIndices;
};

/// The node of a paraboloid: draws the element's indexed triangle list.
class MParaboloidNode : public MEffectCommonNode {
public:
    /// Asserts without an element.
    MParaboloidNode(const MString& name, MAssetParaboloidData* element);

    void InitNode() override;
    void DrawMesh() override;

private:
    MAssetParaboloidData* mElement;
};

}  // namespace Fennibar
