/*
 * Holds the base behaviour that static and skinned meshes share, the entry point for reading and
 * writing a whole mesh file, and three overlap tests. A read goes from the header to the type
 * code, which picks the class to create, and then on to that object's own Serialize. The defaults
 * for palette and material id serve kinds that do not override them.
 */
#include "mesh/IMBaseMesh.h"

#include "base/geometry/Primitives.h"
#include "base/log/MAssert.h"
#include "mesh/data/IMVertexRenderData.h"
#include "mesh/skinned/MSkinnedMesh.h"
#include "mesh/static/MStaticMesh.h"
#include "scene/animation/IMAnimationController.h"
#include "scene/asset/MFileHeader.h"

namespace Fennibar {

const MCString IMBaseMesh::mSignature = "MM.MDL";

IMBaseMesh::~IMBaseMesh() = default;

IMBaseMesh::RenderDataPtr* IMBaseMesh::RenderDataSlot(int lod) {
    if (lod < 0 || lod >= GetLODNum()) return nullptr;
    // The order of the checks matters: with 3 LODs, LOD 9 is merely absent and gives null, while
    // with 12 LODs it exists but has no slot and asserts.
    MAssert(lod < kMaxLods, "LOD %d", lod);
    return &mRenderData[lod];
}

const MVector<int>& IMBaseMesh::GetSubMeshWorldMatrixPalette(int /*subMesh*/) {
    // Static, so the returned reference stays valid after the call and is shared by all callers.
    static const MVector<int> kRootOnly{0};
    return kRootOnly;
}

int IMBaseMesh::GetMatID(int /*subMesh*/, int /*lod*/) const {
    return -1;
}

void IMBaseMesh::CreateMeshAnimCtrls(MVector<MAnimationCtrlPtr>& out, MSceneNode* node) {
    for (const MAnimationDataPtr& data : mAnimationData) {
        MAnimationCtrlPtr controller = data->CreateAnimCtrl(node);
        MAssert(controller);
        out.push_back(std::move(controller));
    }
}

void IMBaseMesh::SerializePlacement(MStream& stream) {
    // The one chain serves both directions, so changing its order changes the file layout.
    stream << mTranslation << mRotation << mScale << mAnimationData;
}

MBaseMeshPtr MBaseMeshFactory::CreateMesh(unsigned type) {
    switch (type) {
        case IMBaseMesh::kStaticMesh: return MakeSafeRefCounted<MStaticMesh>();
        case IMBaseMesh::kSkinnedMesh: return MakeSafeRefCounted<MSkinnedMesh>();
        default: MAssertFail("mesh type %u", type);
    }
}

MStream& operator<<(MStream& stream, MBaseMeshPtr& mesh) {
    SerializeFileHeader(stream, IMBaseMesh::mSignature);
    unsigned type = 0;
    if (stream.IsReading()) {
        stream << type;
        // The body can only be read once an object of the right class exists, since Serialize is
        // virtual.
        mesh = MBaseMeshFactory::CreateMesh(type);
    } else {
        MAssert(mesh);
        type = mesh->GetType();
        stream << type;
    }
    mesh->Serialize(stream);
    return stream;
}

MMeshResManager* MMeshResManager::GetInstance() {
    // Never destroyed: a loading thread may still be at work while the process exits.
    static auto* const instance = new MMeshResManager;
    return instance;
}

bool BSCollisionDetection(const MSphere& a, const MSphere& b) {
    const MVector3 d = a.mCenter - b.mCenter;
    const float reach = a.mRadius + b.mRadius;
    // Comparing squares avoids a square root. Radii 1 and 2 with centres 3 apart give 9 <= 9, an
    // overlap.
    return d.x * d.x + d.y * d.y + d.z * d.z <= reach * reach;
}

bool AABBCollisionDetection(const MBox& a, const MBox& b) {
    // Spans 0 to 1 and 1 to 2 fail on 1 < 1, so a shared face is no overlap.
    return b.mMin.x < a.mMax.x && a.mMin.x < b.mMax.x && b.mMin.y < a.mMax.y && a.mMin.y < b.mMax.y &&
           b.mMin.z < a.mMax.z && a.mMin.z < b.mMax.z;
}

namespace {

/// `moved` carried into `frame`'s local space and made axis-aligned there.
MBox InSpaceOf(const MBox& frame, const MBox& moved) {
    MBox copy = moved;
    // The box is enclosed along the axes only after the move into the frame; the other way round,
    // it would be aligned to the wrong axes.
    copy.Transform(frame.mTransform.InverseSafe());
    copy.ConvertToAABB();
    return copy;
}

}  // namespace

bool OBBCollisionDetection(const MBox& a, const MBox& b) {
    // Only the corners are copied: in its own space a box needs no transform.
    MBox aLocal, bLocal;
    aLocal.mMin = a.mMin, aLocal.mMax = a.mMax;
    bLocal.mMin = b.mMin, bLocal.mMax = b.mMax;
    // Enclosing a turned box enlarges it, so one test may pass for boxes that are apart. The
    // second, from the other box's side, can still reject them.
    if (!AABBCollisionDetection(aLocal, InSpaceOf(a, b))) return false;
    return AABBCollisionDetection(bLocal, InSpaceOf(b, a));
}

}  // namespace Fennibar
