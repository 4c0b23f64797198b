// Packing the shader bone palettes of 100 characters of 36 bones: three rows a bone of offset x to-world. The
// yardstick is a bare loop of the same matrix products into a scratch array; packing should cost at most 1.5 times it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "mesh/nodes/MSkinMeshNode.h"

using namespace Fennibar;

namespace {

constexpr int kCharacters = 100;
// The limit comes from the node itself, so each character brings as many bones as one palette may
// hold.
constexpr int kBones = MSkinMeshNode::kMaxPaletteBones;

// Input and output of both benchmarks, built before the timed loops. The lists hold pointers into
// offsets and poses, so these two vectors must not be resized after construction, and a copy of
// the struct would still point at the first one's matrices.
struct Characters {
    Characters() {
        for (int i = 0; i < kCharacters * kBones; ++i) {
            const float a = 0.01f * i;
            MMatrix& offset = offsets[i];
            offset.m[3][0] = std::sin(a), offset.m[3][1] = -0.5f * i, offset.m[3][2] = std::cos(a);
            MMatrix& pose = poses[i];
            // A turn by the angle a about z, so its upper rows stay orthonormal for every i.
            pose.m[0][0] = std::cos(a), pose.m[0][1] = std::sin(a), pose.m[1][0] = -std::sin(a),
            pose.m[1][1] = std::cos(a);
            pose.m[3][0] = 0.1f * i;
        }
        for (int c = 0; c < kCharacters; ++c) {
            MVector<const MMatrix*> o, w;
            // Character c owns a consecutive run of matrices: with 36 bones, bone 5 of character 2
            // is at 2 * 36 + 5 = 77.
            for (int b = 0; b < kBones; ++b) o.push_back(&offsets[c * kBones + b]), w.push_back(&poses[c * kBones + b]);
            offsetLists.push_back(std::move(o));
            poseLists.push_back(std::move(w));
            // Packing writes through a bare pointer, so all rows must exist beforehand.
            palettes.emplace_back(MSkinMeshNode::kPaletteRows, MVector4{0, 0, 0, 1});
        }
    }

    std::vector<MMatrix> offsets = std::vector<MMatrix>(kCharacters * kBones);
    std::vector<MMatrix> poses = std::vector<MMatrix>(kCharacters * kBones);
    std::vector<MVector<const MMatrix*>> offsetLists, poseLists;
    std::vector<MSkinMeshNode::ShaderPalette> palettes;
};

void PackPalettes(benchmark::State& state) {
    Characters characters;
    for (auto _ : state) {
        for (int c = 0; c < kCharacters; ++c)
            MSkinMeshNode::PackShaderBonePalette(characters.offsetLists[c], characters.poseLists[c],
                                                 characters.palettes[c].data());
        benchmark::DoNotOptimize(characters.palettes.back().back());
    }
    // An item is one bone, as in the yardstick, so the two rates can be compared directly.
    state.SetItemsProcessed(state.iterations() * kCharacters * kBones);
}

void BareMatrixProducts(benchmark::State& state) {
    Characters characters;
    std::vector<MMatrix> out(kCharacters * kBones);
    for (auto _ : state) {
        for (int i = 0; i < kCharacters * kBones; ++i)
            MatrixMultiply(out[i], characters.offsets[i], characters.poses[i]);
        benchmark::DoNotOptimize(out.back());
    }
    state.SetItemsProcessed(state.iterations() * kCharacters * kBones);
}

}  // namespace

BENCHMARK(PackPalettes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareMatrixProducts)->Unit(benchmark::kMicrosecond);
