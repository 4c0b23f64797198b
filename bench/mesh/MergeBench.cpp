// Merging duplicate vertices, as writing a skinned mesh does, over meshes of growing size: the time per vertex should
// stay flat from 2,000 to 20,000 vertices. The yardstick is one copy of the mesh's streams, which any merge pays.

#include <benchmark/benchmark.h>

#include <cstring>

#include "mesh/skinned/MSkinnedMesh.h"

using namespace Fennibar;

namespace {

/// A grid of quads whose corners are written once per quad, so three in four vertices merge away.
MSkinLODMesh QuadSoup(int quads) {
    std::vector<float> positions, attributes;
    std::vector<SVertexSkinInfo> skins;
    std::vector<uint32_t> indices;
    // The extra one makes up for the truncated root: 500 quads give 22 + 1 = 23 columns, and the
    // last row stays partly filled. It also keeps side above zero, as it divides below.
    const int side = static_cast<int>(std::sqrt(quads)) + 1;
    for (int q = 0; q < quads; ++q) {
        const float x = static_cast<float>(q % side), y = static_cast<float>(q / side);
        // Taken before the corners are added, so it is the index of this quad's first one: for q =
        // 2, 24 floats / 3 = 8.
        const auto first = static_cast<uint32_t>(positions.size() / 3);
        for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
            positions.insert(positions.end(), {x + dx, y + dy, 0});
            attributes.insert(attributes.end(), {0, 0, 1, (x + dx) / side, (y + dy) / side});
            skins.push_back({{1, 0, 0, 0}, {static_cast<uint8_t>(q % 30), 0, 0, 0}});
        }
        // Both triangles share the diagonal from first + 1 to first + 2 and wind the same way.
        indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
    }
    // Wraps raw bytes as a vertex stream. The element list has to match the byte layout of the
    // source array, since nothing here derives one from the other.
    auto stream = [](const void* data, size_t bytes, std::initializer_list<SVertexElement> elements) {
        const auto* begin = static_cast<const unsigned char*>(data);
        auto buffer = MakeSafeRefCounted<MVectorResBuffer<unsigned char>>(begin, begin + bytes);
        return MakeSafeRefCounted<MVertexData>(std::move(buffer), MakeVertexElementList(elements), false);
    };
    MSkinLODMesh lod;
    lod.mPositions = stream(positions.data(), positions.size() * 4, {{0, 0, VET_Float3, VEU_Position, 0, 12}});
    // Five floats a vertex: the normal takes bytes 0 to 11 and the texture coordinate 12 to 19, in
    // the order the loop above appends them.
    lod.mAttributes = stream(attributes.data(), attributes.size() * 4,
                             {{0, 0, VET_Float3, VEU_Normal, 0, 12}, {0, 12, VET_Float2, VEU_TextureCoordinate, 0, 8}});
    lod.mSkin = stream(skins.data(), skins.size() * sizeof(SVertexSkinInfo),
                       {{0, 0, VET_Float4, VEU_BlendWeight, 0, 16}, {0, 16, VET_UByte4, VEU_BlendIndices, 0, 4}});
    auto indexBytes = MakeSafeRefCounted<MBlockResBuffer>(static_cast<unsigned>(indices.size() * 4));
    std::memcpy(indexBytes->GetData(), indices.data(), indices.size() * 4);
    lod.mIndices = MakeSafeRefCounted<MIndexData>(std::move(indexBytes), 4, 0);
    MSkinSubMesh all;
    all.mVertexNum = static_cast<int>(positions.size() / 3);
    all.mNumPrimitives = static_cast<int>(indices.size() / 3);
    // One submesh spans the whole mesh, and its 30 bones cover every blend index that q % 30 can
    // give.
    for (int bone = 0; bone < 30; ++bone) all.mBones.push_back(bone);
    lod.mSubMeshes.push_back(all);
    return lod;
}

// Copying the struct alone would leave both meshes pointing at the same streams, so each stream
// and the index buffer is replaced by a duplicate. The caller can then rework the copy and leave
// the source as it was.
MSkinLODMesh Copied(const MSkinLODMesh& lod) {
    MSkinLODMesh copy = lod;
    copy.mPositions = MakeSafeRefCounted<MVertexData>(*lod.mPositions->Clone(false));
    copy.mAttributes = MakeSafeRefCounted<MVertexData>(*lod.mAttributes->Clone(false));
    copy.mSkin = MakeSafeRefCounted<MVertexData>(*lod.mSkin->Clone(false));
    auto indexBytes = MakeSafeRefCounted<MBlockResBuffer>(lod.mIndices->GetBuffer()->GetNumBytes());
    std::memcpy(indexBytes->GetData(), lod.mIndices->GetData(), indexBytes->GetNumBytes());
    copy.mIndices = MakeSafeRefCounted<MIndexData>(std::move(indexBytes), 4, 0);
    return copy;
}

void MergeVertices(benchmark::State& state) {
    // Four vertices a quad: an argument of 2000 gives 500 quads, 2,000 vertices and 3,000 indices.
    // The argument should be a multiple of four, or the item count below would overstate the
    // vertices.
    const MSkinLODMesh source = QuadSoup(static_cast<int>(state.range(0) / 4));
    for (auto _ : state) {
        state.PauseTiming();
        // OptimiseData works in place, so every iteration needs an untouched mesh; it is copied
        // with the clock stopped. The copy's destruction at the end of the body is still timed.
        MSkinLODMesh lod = Copied(source);
        state.ResumeTiming();
        lod.OptimiseData();
        benchmark::DoNotOptimize(lod.mPositions->GetVertexCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Times the very copy that MergeVertices leaves out, along with its release, so the two can be set
// side by side for the same argument.
void CopyStreams(benchmark::State& state) {
    const MSkinLODMesh source = QuadSoup(static_cast<int>(state.range(0) / 4));
    for (auto _ : state) benchmark::DoNotOptimize(Copied(source).mPositions->GetVertexCount());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// Items are vertices, so linear growth shows as the same items per second at both sizes.
BENCHMARK(MergeVertices)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyStreams)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
