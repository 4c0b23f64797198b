#include <cmath>
#include <cstring>
#include <map>
#include <memory_resource>

#include "base/log/MAssert.h"
#include "base/stream/MStream.h"
#include "mesh/data/MSerializePresent.h"
#include "mesh/skinned/MSkinnedMesh.h"

namespace Fennibar {

MStream& operator<<(MStream& stream, MSkinSubMesh& subMesh) {
    return stream << static_cast<MStaticSubMesh&>(subMesh) << subMesh.mBones << subMesh.mInfluenceNum
                  << subMesh.mSecondCount;
}

MStream& operator<<(MStream& stream, MSkinLODMesh& lod) {
    stream << lod.mLodValues[0] << lod.mLodValues[1] << lod.mSubMeshes;
    SerializePresent(stream, lod.mAttributes);
    SerializePresent(stream, lod.mPositions);
    SerializePresent(stream, lod.mSkin);
    SerializePresent(stream, lod.mIndices);
    return stream;
}

const MSkinSubMesh& MSkinLODMesh::GetSubMesh(int i) const {
    MAssert(i >= 0 && static_cast<size_t>(i) < mSubMeshes.size());
    return mSubMeshes[i];
}

namespace {

const SVertexSkinInfo& SkinAt(const MVertexData& skin, int64_t vertex) {
    return *reinterpret_cast<const SVertexSkinInfo*>(skin.GetOriginVertexAt(static_cast<int>(vertex)));
}

}  // namespace

void MSkinLODMesh::CheckConsistent() const {
    const int vertexCount = mPositions ? static_cast<int>(mPositions->GetVertexCount()) : 0;
    if (mPositions) MAssert(mPositions->GetStride() >= 3 * sizeof(float), "position stride");
    if (mSkin)
        MAssert(mSkin->GetVertexCount() == static_cast<uint32_t>(vertexCount) &&
                    mSkin->GetStride() == sizeof(SVertexSkinInfo),
                "skin stream");
    if (mAttributes) MAssert(mAttributes->GetVertexCount() == static_cast<uint32_t>(vertexCount), "attribute stream");
    for (const MSkinSubMesh& subMesh : mSubMeshes) {
        CheckSubMeshRanges(subMesh, vertexCount, mIndices.Get());
        if (subMesh.mNumPrimitives == 0) continue;
        // Skinning reads every vertex's bones through its sub-mesh's palette.
        MAssert(mSkin && mIndices && mIndices->GetData(), "a skinned sub-mesh without skin or indices");
        const int first = subMesh.mIndexBase, end = first + 3 * subMesh.mNumPrimitives;
        for (int i = first; i < end; ++i) {
            const SVertexSkinInfo& skin = SkinAt(*mSkin, mIndices->GetIndexAt(i));
            for (const uint8_t bone : skin.mBones)
                MAssert(bone < subMesh.mBones.size(), "bone index %d outside a palette of %zu", bone,
                        subMesh.mBones.size());
        }
    }
}

namespace {

constexpr float kSamePosition = 0.01f;
constexpr float kSameTexcoord = 0.001f;

/// Orders positions by x, then y, then z, taking coordinates within kSamePosition as equal.
struct NearPositionLess {
    bool operator()(const MVector3& a, const MVector3& b) const {
        for (int axis = 0; axis < 3; ++axis) {
            if (std::fabs(a[axis] - b[axis]) > kSamePosition) return a[axis] < b[axis];
        }
        return false;
    }
};

MVector3 FloatsAt(const unsigned char* vertex, int offset) {
    float xyz[3];
    std::memcpy(xyz, vertex + offset, sizeof xyz);
    return {xyz[0], xyz[1], xyz[2]};
}

bool SameTexcoords(const MVertexData& attributes, int offset, int a, int b) {
    if (offset < 0) return false;
    float ua[2], ub[2];
    std::memcpy(ua, attributes.GetOriginVertexAt(a) + offset, sizeof ua);
    std::memcpy(ub, attributes.GetOriginVertexAt(b) + offset, sizeof ub);
    return std::fabs(ua[0] - ub[0]) < kSameTexcoord && std::fabs(ua[1] - ub[1]) < kSameTexcoord;
}

/// Whether every vertex of `data` holds `count` floats at `offset`.
bool HoldsFloats(const MVertexData& data, int offset, int count) {
    return offset >= 0 && static_cast<uint64_t>(offset) + count * sizeof(float) <= data.GetStride();
}

/// The vertices of `data` whose `keep` entry is set, in order, in a stream of the same layout.
MVertexDataPtr Compacted(const MVertexData& data, const MVector<bool>& keep, uint32_t kept) {
    const uint32_t stride = data.GetStride();
    auto buffer = MakeSafeRefCounted<MBlockResBuffer>(kept * stride);
    unsigned char* out = buffer->GetData();
    for (size_t i = 0; i < keep.size(); ++i) {
        if (!keep[i]) continue;
        std::memcpy(out, data.GetOriginVertexAt(static_cast<int>(i)), stride);
        out += stride;
    }
    return data.WithVertices(std::move(buffer));
}

}  // namespace

void MSkinLODMesh::OptimiseData() {
    if (!mAttributes || !mSkin || !mIndices || !mPositions) return;
    mAttributes->OptimiseData();
    const int uv0 = mAttributes->GetUsageOffset(VEU_TextureCoordinate, 0);
    const int uv1 = mAttributes->GetUsageOffset(VEU_TextureCoordinate, 1);
    if (uv0 < 0 && uv1 < 0) return;
    const int positionOffset = std::max(mPositions->GetUsageOffset(VEU_Position, 0), 0);
    // A file's element may cover fewer bytes than the merge compares; a LOD whose vertices do not hold a whole position
    // or texture pair where the elements place them is written as it is.
    if (!HoldsFloats(*mPositions, positionOffset, 3) || (uv0 >= 0 && !HoldsFloats(*mAttributes, uv0, 2)) ||
        (uv1 >= 0 && !HoldsFloats(*mAttributes, uv1, 2)))
        return;

    const int vertexCount = static_cast<int>(mPositions->GetVertexCount());
    // Each vertex's survivor: itself, or the earlier vertex it merges into.
    MVector<int> survivor(vertexCount);
    // One block for all the tree's nodes: the walk inserts up to one node a vertex and frees none until the end.
    std::pmr::monotonic_buffer_resource nodes(size_t{64} * vertexCount);
    std::pmr::map<MVector3, int, NearPositionLess> claims(&nodes);
    for (int i = 0; i < vertexCount; ++i) {
        survivor[i] = i;
        const MVector3 position = FloatsAt(mPositions->GetOriginVertexAt(i), positionOffset);
        const auto [claim, isNew] = claims.try_emplace(position, i);
        if (isNew) continue;
        const int j = claim->second;
        const bool sameTexcoords = uv0 >= 0 ? SameTexcoords(*mAttributes, uv0, i, j) : false;
        const bool same =
            (sameTexcoords || (uv1 >= 0 && SameTexcoords(*mAttributes, uv1, i, j))) &&
            std::memcmp(mSkin->GetOriginVertexAt(i), mSkin->GetOriginVertexAt(j), sizeof(SVertexSkinInfo)) == 0;
        if (same) {
            survivor[i] = j;
        } else {
            claim->second = i;
        }
    }

    // Where each vertex lands once the merged ones are gone.
    MVector<bool> keep(vertexCount);
    MVector<int> removedBefore(vertexCount + 1, 0);
    MVector<int> landing(vertexCount);
    uint32_t kept = 0;
    for (int i = 0; i < vertexCount; ++i) {
        keep[i] = survivor[i] == i;
        removedBefore[i + 1] = removedBefore[i] + (keep[i] ? 0 : 1);
        landing[i] = keep[i] ? static_cast<int>(kept++) : landing[survivor[i]];
    }
    if (kept == static_cast<uint32_t>(vertexCount)) return;

    for (int i = 0; i < mIndices->GetIndexCount(); ++i) {
        const int64_t index = mIndices->GetIndexAt(i);
        if (index >= 0 && index < vertexCount) mIndices->SetIndexAt(i, static_cast<uint32_t>(landing[index]));
    }
    for (MSkinSubMesh& subMesh : mSubMeshes) {
        // The old range less what left it, widened to every vertex its triangles now name.
        int first = subMesh.mVertexBase - removedBefore[subMesh.mVertexBase];
        int end = subMesh.mVertexBase + subMesh.mVertexNum - removedBefore[subMesh.mVertexBase + subMesh.mVertexNum];
        for (int i = subMesh.mIndexBase; i < subMesh.mIndexBase + 3 * subMesh.mNumPrimitives; ++i) {
            const auto index = static_cast<int>(mIndices->GetIndexAt(i));
            first = std::min(first, index);
            end = std::max(end, index + 1);
        }
        subMesh.mVertexBase = first;
        subMesh.mVertexNum = end - first;
    }
    mAttributes = Compacted(*mAttributes, keep, kept);
    mPositions = Compacted(*mPositions, keep, kept);
    mSkin = Compacted(*mSkin, keep, kept);
}

}  // namespace Fennibar
