/*
 * Loads, writes and queries skinned meshes, and divides any sub-mesh whose bone list is too long
 * for the shader's palette. Reading runs in a fixed order: stream the fields, check each LOD, then
 * split. Splitting rebuilds the LOD array, so pointers and references into it, and the material
 * list cached on first request, should be taken only after loading is done. The query methods
 * answer from that array, some of them from LOD 0 alone.
 */
#include "mesh/skinned/MSkinnedMesh.h"

#include <cstring>
#include <vector>

#include "base/log/MAssert.h"
#include "base/stream/MStream.h"
#include "mesh/data/IMVertexRenderData.h"

namespace Fennibar {

// The palette comes from LOD 0 whatever LOD is drawn, and the reference points into the mesh's own
// data.
const MVector<int>& MSkinnedMesh::GetSubMeshWorldMatrixPalette(int subMesh) {
    MAssert(!mLods.empty());
    return mLods[0].GetSubMesh(subMesh).mBones;
}

IMBaseMesh::RenderDataPtr MSkinnedMesh::GetSharableVertexRenderData(int lod) {
    RenderDataPtr* slot = RenderDataSlot(lod);
    if (!slot) return {};
    // The slot is filled only when SetMesh succeeds. After a failure it stays empty, so the caller
    // gets an empty pointer and the next call tries again.
    if (!*slot) {
        auto made = MakeRefCounted<MSkinnedMeshVertexRenderData>();
        if (made->SetMesh(&mLods[lod])) *slot = std::move(made);
    }
    return *slot;
}

const MVector<int>& MSkinnedMesh::GetSubMeshMaterialIDs() const {
    // A flag marks the list as made, because an empty list is also a valid result. Later changes
    // to the sub-meshes do not reach it.
    if (!mMaterialIDsMade) {
        if (!mLods.empty()) {
            for (const MSkinSubMesh& subMesh : mLods[0].mSubMeshes) mMaterialIDs.push_back(subMesh.mMaterialID);
        }
        mMaterialIDsMade = true;
    }
    return mMaterialIDs;
}

int MSkinnedMesh::GetSubMeshNum(int lod) const {
    return lod >= 0 && lod < GetLODNum() ? static_cast<int>(mLods[lod].mSubMeshes.size()) : 0;
}

// A bad LOD gives null, but a bad sub-mesh index in a valid LOD asserts; GetMatID answers -1 for
// both.
const IMMeshFragment* MSkinnedMesh::GetSubMesh(int subMesh, int lod) const {
    if (lod < 0 || lod >= GetLODNum()) return nullptr;
    return &mLods[lod].GetSubMesh(subMesh);
}

int MSkinnedMesh::GetMatID(int subMesh, int lod) const {
    if (lod < 0 || lod >= GetLODNum() || subMesh < 0 || subMesh >= GetSubMeshNum(lod)) return -1;
    return mLods[lod].mSubMeshes[subMesh].mMaterialID;
}

void MSkinnedMesh::Serialize(MStream& stream) {
    if (!stream.IsReading() && !mLods.empty() && mLods[0].mSubMeshes.size() <= 1) {
        for (MSkinLODMesh& lod : mLods) lod.OptimiseData();
        ReorganizeSubmesh();
    }
    int reserved = 0;
    // The same chain reads and writes, so its order is the file layout. The reserved word is
    // written as 0, and its value is dropped on reading.
    stream << mLods << mBoneOffsets;
    SerializePlacement(stream);
    stream << mNumTexcoords << mBoundingBox << reserved;
    if (!stream.IsReading()) return;
    // This must come before the split, which follows vertex and bone indices from the file without
    // checking them itself.
    for (const MSkinLODMesh& lod : mLods) lod.CheckConsistent();
    ReorganizeSubmesh();
}

void MSkinnedMesh::GetMaxInfluenceNum(int& influences, int& bones) const {
    influences = bones = 0;
    for (const MSkinLODMesh& lod : mLods) {
        for (const MSkinSubMesh& subMesh : lod.mSubMeshes) {
            influences = std::max(influences, subMesh.mInfluenceNum);
            bones = std::max(bones, static_cast<int>(subMesh.mBones.size()));
        }
    }
}

bool MSkinnedMesh::NeedSplitSubMesh() const {
    // Whatever the influence count claims, a palette longer than the shader's would be read past its end.
    int influences = 0, bones = 0;
    GetMaxInfluenceNum(influences, bones);
    return bones > kMaxPaletteBones;
}

bool MSkinnedMesh::ReorganizeSubmesh() {
    if (NeedSplitSubMesh()) SplitSubMesh(kMaxPaletteBones);
    return true;
}

namespace {

/// Vertices of one stream being copied into a new one.
class StreamBuilder {
public:
    explicit StreamBuilder(const MVertexDataPtr& source) : mSource(source) {}

    // The returned pointer holds only until the next Append, which may move the buffer. It is null
    // when the LOD lacks this stream.
    unsigned char* Append(int vertex) {
        if (!mSource) return nullptr;
        const uint32_t stride = mSource->GetStride();
        const size_t at = mBytes.size();
        mBytes.resize(at + stride);
        std::memcpy(mBytes.data() + at, mSource->GetOriginVertexAt(vertex), stride);
        return mBytes.data() + at;
    }

    MVertexDataPtr Build() const {
        if (!mSource || mBytes.empty()) return {};
        auto buffer = MakeSafeRefCounted<MVectorResBuffer<unsigned char>>(mBytes.begin(), mBytes.end());
        return mSource->WithVertices(std::move(buffer));
    }

private:
    MVertexDataPtr mSource;
    std::vector<unsigned char> mBytes;
};

/// The sub-mesh being filled while a LOD is split.
struct OpenSubMesh {
    MTreeMap<int, uint8_t> palette;  ///< Bone id to palette index.
    // The reverse of the palette: the bone id at each palette index. Both grow together.
    MVector<int> bones;
    MTreeMap<int64_t, uint32_t> vertices;  ///< Old vertex to new.
    int vertexBase = 0;
    int indexBase = 0;
};

/// Adds the triangle's bones to the palette, up to `limit` of them; false when one does not fit. The bones added
/// before that stay.
bool IsFaceAcceptableToSubMesh(OpenSubMesh& open, const MSkinSubMesh& old, const SVertexSkinInfo* const skins[3],
                               int limit) {
    for (int corner = 0; corner < 3; ++corner) {
        // All four indices count, whatever their weights, so one triangle can ask for up to 12
        // bones.
        for (const uint8_t index : skins[corner]->mBones) {
            const int bone = old.mBones[index];
            if (open.palette.contains(bone)) continue;
            // With a limit of 36 and 34 bones held, a triangle bringing three new ones adds two
            // and fails on the third.
            if (static_cast<int>(open.palette.size()) >= limit) return false;
            open.palette.emplace(bone, static_cast<uint8_t>(open.bones.size()));
            open.bones.push_back(bone);
        }
    }
    return true;
}

}  // namespace

// Fills sub-meshes greedily in triangle order, starting a new one when a triangle's bones no
// longer fit. Vertices are copied once per new sub-mesh, since their bone indices depend on its
// palette; those that no triangle uses are dropped.
void MSkinnedMesh::SplitSubMesh(int boneLimit) {
    // At least 12, so that any triangle fits an empty palette; at most 256, so that a palette
    // index fits a byte.
    MAssert(boneLimit >= 12 && boneLimit <= 256, "bone limit %d", boneLimit);
    MVector<MSkinLODMesh> split;
    for (const MSkinLODMesh& lod : mLods) {
        StreamBuilder positions(lod.mPositions), attributes(lod.mAttributes), skins(lod.mSkin);
        // A LOD without triangles may come without indices; what it gets instead is an empty 16-bit list.
        const int indexSize = lod.mIndices && lod.mIndices->GetIndexSize() == 4 ? 4 : 2;
        const uint64_t mostVertices = indexSize == 2 ? uint64_t{1} << 16 : uint64_t{1} << 32;
        std::vector<uint32_t> indices;
        if (lod.mIndices) indices.reserve(lod.mIndices->GetIndexCount() / 3 * 3);
        uint32_t vertexCount = 0;

        MSkinLODMesh rebuilt;
        for (const MSkinSubMesh& old : lod.mSubMeshes) {
            OpenSubMesh open;
            // Records the range filled since the last close, then starts an empty one at the
            // current ends. If indices began at 300 and now number 360, the sub-mesh gets 20
            // triangles.
            auto close = [&] {
                MSkinSubMesh made;
                made.mMaterialID = old.mMaterialID;
                made.mVertexBase = open.vertexBase;
                made.mVertexNum = static_cast<int>(vertexCount) - open.vertexBase;
                made.mIndexBase = open.indexBase;
                made.mNumPrimitives = (static_cast<int>(indices.size()) - open.indexBase) / 3;
                made.mBones = std::move(open.bones);
                made.mInfluenceNum = old.mInfluenceNum;
                made.mSecondCount = old.mSecondCount;
                rebuilt.mSubMeshes.push_back(std::move(made));
                open = OpenSubMesh{};
                open.vertexBase = static_cast<int>(vertexCount);
                open.indexBase = static_cast<int>(indices.size());
            };
            open.vertexBase = static_cast<int>(vertexCount);
            open.indexBase = static_cast<int>(indices.size());
            for (int face = 0; face < old.mNumPrimitives; ++face) {
                int64_t corners[3];
                const SVertexSkinInfo* faceSkins[3];
                for (int c = 0; c < 3; ++c) {
                    corners[c] = lod.mIndices->GetIndexAt(old.mIndexBase + 3 * face + c);
                    faceSkins[c] = reinterpret_cast<const SVertexSkinInfo*>(
                        lod.mSkin->GetOriginVertexAt(static_cast<int>(corners[c])));
                }
                if (!IsFaceAcceptableToSubMesh(open, old, faceSkins, boneLimit)) {
                    close();
                    // The palette is empty now, so the second try succeeds for any permitted
                    // limit.
                    const bool fits = IsFaceAcceptableToSubMesh(open, old, faceSkins, boneLimit);
                    MAssert(fits);
                }
                for (int c = 0; c < 3; ++c) {
                    // A new vertex takes the running count as its index. The count spans the whole
                    // LOD, so indices are not relative to the sub-mesh.
                    auto [entry, isNew] = open.vertices.try_emplace(corners[c], vertexCount);
                    if (isNew) {
                        // With 16-bit indices the last vertex allowed is number 65535.
                        MAssert(vertexCount < mostVertices, "split past %d-bit indices", indexSize * 8);
                        positions.Append(static_cast<int>(corners[c]));
                        attributes.Append(static_cast<int>(corners[c]));
                        auto* skin = reinterpret_cast<SVertexSkinInfo*>(skins.Append(static_cast<int>(corners[c])));
                        // Goes from old palette index to bone id to new index: if old entry 40 is
                        // bone 57, and 57 was the sixth bone added, 40 becomes 5.
                        for (uint8_t& bone : skin->mBones) bone = open.palette.at(old.mBones[bone]);
                        ++vertexCount;
                    }
                    indices.push_back(entry->second);
                }
            }
            // Runs even for a sub-mesh without triangles, so each old sub-mesh leaves at least one
            // behind and its material is kept.
            close();
        }

        rebuilt.mPositions = positions.Build();
        rebuilt.mAttributes = attributes.Build();
        rebuilt.mSkin = skins.Build();
        auto indexBytes = MakeSafeRefCounted<MBlockResBuffer>(static_cast<unsigned>(indices.size() * indexSize));
        rebuilt.mIndices = MakeSafeRefCounted<MIndexData>(std::move(indexBytes), indexSize, 0);
        for (size_t i = 0; i < indices.size(); ++i) rebuilt.mIndices->SetIndexAt(static_cast<int>(i), indices[i]);
        split.push_back(std::move(rebuilt));
    }
    mLods = std::move(split);
}

}  // namespace Fennibar
