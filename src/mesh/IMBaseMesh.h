#pragma once

#include "base/containers/MVector.h"
#include "base/geometry/MBox.h"
#include "base/math/MMatrix.h"
#include "base/memory/MRefCountPtr.h"
#include "mesh/MSocketMaps.h"
#include "mesh/data/IMVertexRenderData.h"
#include "render/IMResManager.h"
#include "scene/animation/IMAnimationData.h"

namespace Fennibar {

class IMMeshFragment;
class IMMeshNode;
class MSphere;
class MStream;

/// Every drawable mesh: its levels of detail (LODs), their sub-meshes with material ids, its bounding box and the
/// animations it carries. Meshes are read from "MM.MDL" files, possibly on the loading thread, are read-only once
/// read, and are shared through MSafeRefCountPtr.
class IMBaseMesh {
public:
    enum TYPE : unsigned {
        kStaticMesh = 0,
        kSkinnedMesh = 1,
        kSimpleGeometryMesh = 2,  ///< Built in code; never in a file.
    };

    /// The signature of mesh files, "MM.MDL".
    static const MCString mSignature;

    explicit IMBaseMesh(TYPE type) : mType(type) {}
    virtual ~IMBaseMesh();
    IMBaseMesh(const IMBaseMesh&) = delete;
    IMBaseMesh& operator=(const IMBaseMesh&) = delete;

    /// How many LODs can have drawable data.
    static constexpr int kMaxLods = 8;
    using RenderDataPtr = MRefCountPtr<MHardwareVertexRenderData>;

    TYPE GetType() const { return mType; }

    /// The drawable form of a LOD, made on its first request and then shared by every node that shows the mesh. Empty
    /// for a LOD that does not exist; asserts for one past the eight slots. Render thread only.
    virtual RenderDataPtr GetSharableVertexRenderData(int lod) = 0;

    /// The bone ids of a sub-mesh of LOD 0, in palette order. A mesh without bones answers one shared list holding 0.
    virtual const MVector<int>& GetSubMeshWorldMatrixPalette(int subMesh);
    /// The material id of each sub-mesh of LOD 0, in order.
    virtual const MVector<int>& GetSubMeshMaterialIDs() const = 0;
    /// 0 for a LOD that does not exist.
    virtual int GetSubMeshNum(int lod) const = 0;
    /// Null for a LOD that does not exist; asserts for a sub-mesh outside the LOD.
    virtual const IMMeshFragment* GetSubMesh(int subMesh, int lod) const = 0;
    virtual int GetLODNum() const = 0;
    /// -1 when there is no such sub-mesh.
    virtual int GetMatID(int subMesh, int lod) const;
    /// Appends a controller for each of the mesh's animations to `out`, in order; asserts when one makes none.
    void CreateMeshAnimCtrls(MVector<MAnimationCtrlPtr>& out, MSceneNode* node);
    /// In mesh space.
    virtual const MBox& GetBoundingBox() const = 0;
    virtual int GetNumOfTexcoords() const = 0;
    /// Reads or writes the body of the kind's file. Reading asserts on what does not fit together (a sub-mesh that
    /// reaches past its vertices or indices, a vertex naming a bone outside its palette) and throws MIOException when
    /// the bytes run out.
    virtual void Serialize(MStream& stream) = 0;

    MAnimationDataList& GetAnimationData() { return mAnimationData; }
    MVector3 mTranslation{0, 0, 0};
    MVector3 mScale{1, 1, 1};
    MMatrix mRotation;
    /// Named placements for hanging other models on this one; only static mesh files carry them.
    MHostSocketMap mHostSockets;
    MClientSocketMap mClientSockets;

protected:
    /// The transform and animations, in file order: translation, rotation, scale, animation data.
    void SerializePlacement(MStream& stream);
    /// The LOD's slot after the checks of GetSharableVertexRenderData, or null for a LOD that does not exist.
    RenderDataPtr* RenderDataSlot(int lod);

    /// The host sockets, then the client sockets.
    void SerializeSockets(MStream& stream) { stream << mHostSockets << mClientSockets; }

private:
    TYPE mType;
    RenderDataPtr mRenderData[kMaxLods];
    MAnimationDataList mAnimationData;
};

using MBaseMeshPtr = MSafeRefCountPtr<IMBaseMesh>;

/// Makes the empty mesh of a type code read from a file.
class MBaseMeshFactory {
public:
    /// A static or skinned mesh; asserts for any other type.
    static MBaseMeshPtr CreateMesh(unsigned type);
};

/// A whole "MM.MDL" file in the stream's direction: header, type, body. Reading replaces the pointer; writing asserts
/// that it holds a mesh.
MStream& operator<<(MStream& stream, MBaseMeshPtr& mesh);

/// The process-wide cache of meshes by file name: all live ones, and the five last used kept alive.
class MMeshResManager final : public MSafeResManager<IMBaseMesh, 5> {
public:
    static MMeshResManager* GetInstance();
};

/// Whether two spheres overlap; touching counts.
bool BSCollisionDetection(const MSphere& a, const MSphere& b);
/// Whether the minimum-maximum boxes overlap on every axis; touching does not count.
bool AABBCollisionDetection(const MBox& a, const MBox& b);
/// Whether two oriented boxes overlap, each tested in the other's space.
bool OBBCollisionDetection(const MBox& a, const MBox& b);

}  // namespace Fennibar
