#pragma once

#include "base/geometry/MBox.h"
#include "fx/effect/MEffectNode.h"
#include "mesh/IMBaseMesh.h"
#include "mesh/data/IMMeshFragment.h"
#include "mesh/data/IMVertexRenderData.h"
#include "mesh/data/MIndexData.h"
#include "render/vertex/MVertexData.h"

namespace Fennibar {

/// Draws the first sub-mesh of a mesh file with the effect material (asset type 12). The mesh is looked up when the
/// first node is made, not when the file is read.
class MAsset3DGridData : public MAssetEffectCommonData {
public:
    MAsset3DGridData();
    /// The common fields, then the mesh file's name.
    void Serialize(MStream& stream) override;
    /// Looks its mesh up again when its node is made.
    MAssetEffectDataPtr Clone() const override;
    /// No node when the mesh cannot be loaded.
    MModelNodePtr OnCreateModelNode(const MString& name) override;

    /// Stores the name and loads the mesh now, synchronously if need be; asserts when it cannot be loaded.
    void SetMeshFile(const MString& name);
    const MString& GetMeshFile() const { return mMeshFile; }
    /// The mesh's shared render data of LOD 0, made the first time; empty without a mesh.
    const MRefCountPtr<IMVertexRenderData>& GetVertexRenderData();
    MBox GetMeshBoundingBox() const;
    /// LOD 0, sub-mesh 0.
    const IMMeshFragment* GetSubmesh() const;

private:
    bool LookUpMesh();

    MString mMeshFile;
    bool mRenderDataMade = false;
    MBaseMeshPtr mMesh;
    MRefCountPtr<IMVertexRenderData> mRenderData;
};

/// Carries its own triangles (asset type 13): an index list and one vertex stream with its declaration.
class MAssetGrid3DData : public MAssetEffectCommonData {
public:
    /// The one drawable range: all vertices and all triangles.
    class SMeshFragment : public IMMeshFragment {
    public:
        int GetVertexBase() const override { return 0; }
        int GetVertexNum() const override { return mVertexCount; }
        int GetIndexBase() const override { return 0; }
        int GetNumPrimitives() const override { return mPrimitiveCount; }
        int GetMaterialID() const override { return 0; }

        int mVertexCount = 0;
        int mPrimitiveCount = 0;
    };

    MAssetGrid3DData();
    /// Deep copies of the vertices and indices; the copy builds its render data anew.
    MAssetGrid3DData(const MAssetGrid3DData& other);
    /// The common fields, then the index list and the vertex data. Writing asserts that both exist.
    void Serialize(MStream& stream) override;
    /// Deep copies of both; the copy builds its render data anew.
    MAssetEffectDataPtr Clone() const override;
    MModelNodePtr OnCreateModelNode(const MString& name) override;

    /// Makes the render data, the box and the fragment once.
    void InitVertexData();
    /// Asserts without vertex data.
    MBox GetMeshBoundingBox();
    const IMMeshFragment* GetSubmesh();
    const MRefCountPtr<IMVertexRenderData>& GetVertexRenderData();
    const MVertexDataPtr& GetVertexData() const { return mVertexData; }
    const MIndexDataPtr& GetIndexData() const { return mIndexData; }

private:
    MVertexDataPtr mVertexData;
    MIndexDataPtr mIndexData;
    bool mBuilt = false;
    MBox mBox;
    MRefCountPtr<IMVertexRenderData> mRenderData;
    SMeshFragment mFragment;
};

/// The GPU form of an embedded grid's vertices and indices.
class MGrid3DVertexRenderData : public MHardwareVertexRenderData {};

/// The node of a mesh-file grid.
class M3DGridNode : public MEffectCommonNode {
public:
    /// Asserts without an element.
    M3DGridNode(const MString& name, MAsset3DGridData* element);
    void InitNode() override;
    void DrawMesh() override;

private:
    MAsset3DGridData* mElement;
};

/// The node of an embedded grid; its vertices keep their own declaration.
class MGrid3DNode : public MEffectCommonNode {
public:
    /// Asserts without an element.
    MGrid3DNode(const MString& name, MAssetGrid3DData* element);
    void InitNode() override;
    const MVertexElementList& GetVertexDeclarationData() const override;
    void DrawMesh() override;

private:
    MAssetGrid3DData* mElement;
};

}  // namespace Fennibar
