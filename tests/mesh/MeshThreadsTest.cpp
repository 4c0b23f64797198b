/*
 * Loads four identical mesh files from four threads through the one mesh manager. The threads only
 * load and store pointers; the main thread joins them and then checks each mesh.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "mesh/skinned/MSkinnedMesh.h"
#include "support/mesh/MeshFiles.h"
#include "support/pfs/MountedRoot.h"

using namespace Fennibar;

// Loading threads and the main thread read meshes at once; each split builds only the mesh being read, and the cache
// hands every thread a whole mesh.
TEST(Threads, MeshesReadOnSeveralThreadsAtOnceComeOutWhole) {
    const MountedRoot root;
    const Bytes file = RunMeshFormats(std::string(kBoneColumn) + R"(
mesh, _ = column(40)
emit("mesh", mesh.encode())
)")
                           .at("mesh");
    constexpr int kFiles = 4, kThreads = 4;
    for (int i = 0; i < kFiles; ++i)
        root.Write("/model/m" + std::to_string(i) + ".mdl", std::string(file.begin(), file.end()));
    // Sized before any thread starts, so each thread appends to its own inner vector and no lock
    // is needed.
    std::vector<std::vector<MBaseMeshPtr>> loaded(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kFiles; ++i) {
                MBaseMeshPtr mesh;
                // Each thread starts one file further on: thread 0 asks for m0, m1, m2, m3 and
                // thread 1 for m1, m2, m3, m0. Different files are thus read at once, and the same
                // file is wanted by several threads.
                MMeshResManager::GetInstance()->CreateOrRetrieve("/model/m" + std::to_string((i + t) % kFiles) + ".mdl",
                                                                 mesh);
                loaded[t].push_back(mesh);
            }
        });
    }
    // The results may be looked at only after all the joins, which order the threads' writes
    // before the reads below.
    for (std::thread& thread : threads) thread.join();
    for (const auto& meshes : loaded) {
        for (const MBaseMeshPtr& mesh : meshes) {
            ASSERT_TRUE(mesh);
            EXPECT_EQ(mesh->GetSubMeshNum(0), 2);
            for (int i = 0; i < 2; ++i) EXPECT_LE(mesh->GetSubMeshWorldMatrixPalette(i).size(), 36u);
        }
    }
    MMeshResManager::GetInstance()->RemoveAll();
}
