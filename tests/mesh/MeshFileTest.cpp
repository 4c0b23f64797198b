/*
 * Exercises mesh files from bytes to shared meshes. One Python description of a static and a
 * skinned mesh supplies the files; each test adds a few lines to it to encode, alter or compare
 * them. Reading is checked for the values it keeps, for the headers it refuses, and for cut and
 * damaged input. The overlap tests stand apart and use only shapes, while the cache test goes
 * through the mounted root and the mesh manager.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "base/stream/MIOException.h"
#include "mesh/skinned/MSkinnedMesh.h"
#include "mesh/static/MStaticMesh.h"
#include "support/base/AssertionOf.h"
#include "support/base/DamagedBytes.h"
#include "support/mesh/MeshFiles.h"
#include "support/pfs/MountedRoot.h"

using namespace Fennibar;

namespace {

// A static mesh of two LODs with sockets, and a skinned one, both with everything a file can hold.
const char* const kMeshes = R"(
quad = [(0.0, 0.0, 0.0), (2.0, 0.0, 0.0), (0.0, 3.0, 0.0), (2.0, 3.0, 1.0)]
attributes = normals_uvs([((0.0, 0.0, 1.0), (p[0] / 2, p[1] / 3)) for p in quad])
lod0 = Lod([SubMesh(2, 0, 4, 0, 1, reserved=7), SubMesh(0, 0, 4, 3, 1)], positions(quad), attributes,
           indices=Indices([0, 1, 2, 2, 1, 3]), values=(5, 6))
lod1 = Lod([SubMesh(2, 0, 3, 0, 1)], positions(quad[:3]), None, indices=Indices([0, 1, 2], 4))
rotated = (0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1)
static = Mesh(STATIC, [lod0, lod1], translation=(1.0, 2.0, 3.0), rotation=rotated, scale=(2.0, 2.0, 2.0),
              texcoord_sets=1, box=((0.0, 0.0, 0.0), (2.0, 3.0, 1.0)),
              host_sockets=[HostSocket("hand", rotated, "Bip01 R Hand"), HostSocket("head")],
              client_sockets=[ClientSocket("grip", rotated)])
skin = skins([((0.5, 0.5, 0.0, 0.0), (0, 1, 0, 0))] * 4)
skinned = Mesh(SKINNED, [Lod([SubMesh(1, 0, 4, 0, 2, bones=[3, 8], influences=2, second=1),
                              SubMesh(4, 0, 4, 0, 1, bones=[8, 3])],
                             positions(quad), attributes, skin, Indices([0, 1, 2, 2, 1, 3]), values=(1, 2))],
               bone_offsets={3: IDENTITY, 8: rotated}, texcoord_sets=1, box=((0.0, 0.0, 0.0), (2.0, 3.0, 1.0)))
)";

// Python runs the text from top to bottom, so the shared definitions go first and the script can
// use or change their objects.
std::string WithMeshes(const char* script) {
    std::string text = kMeshes;
    text.append(script);
    return text;
}

}  // namespace

TEST(MeshFile, MeshesWrittenHereReadBackEqualInPython) {
    const NamedBytes files = RunMeshFormats(WithMeshes(R"(
emit("static", static.encode())
emit("skinned", skinned.encode())
)"));
    NamedBytes ours;
    // Each file is read and written again here; the results become the inputs of the second
    // script, which compares them with meshes it builds afresh from the same definitions.
    for (const auto& [name, file] : files) ours[name] = WriteMesh(ReadMesh(file));
    const NamedBytes verdict = RunMeshFormats(WithMeshes(R"(
for name, mesh in (("static", static), ("skinned", skinned)):
    back = read_mesh(inputs[name])
    for m in (back, mesh):  # sockets are a map: their order in the file is not kept
        m.host_sockets.sort(key=lambda s: s.name)
        m.client_sockets.sort(key=lambda s: s.name)
    emit(name, "same" if back == mesh else f"{back}\n!=\n{mesh}")
)"),
                                              ours);
    EXPECT_EQ(std::string(verdict.at("static").begin(), verdict.at("static").end()), "same");
    EXPECT_EQ(std::string(verdict.at("skinned").begin(), verdict.at("skinned").end()), "same");
}

TEST(MeshFile, AStaticMeshKeepsItsLodsSubMeshesSocketsAndBox) {
    const MBaseMeshPtr mesh = ReadMesh(RunMeshFormats(WithMeshes(R"(emit("static", static.encode()))")).at("static"));
    ASSERT_EQ(mesh->GetType(), IMBaseMesh::kStaticMesh);
    EXPECT_EQ(mesh->GetLODNum(), 2);
    EXPECT_EQ(mesh->GetSubMeshNum(0), 2);
    // There are LODs 0 and 1 only. Asking for LOD 2 counts as zero sub-meshes and does not assert.
    EXPECT_EQ(mesh->GetSubMeshNum(2), 0);
    // The two sub-meshes of the first LOD use materials 2 and 0. The second LOD uses 2 again,
    // which adds no entry.
    EXPECT_EQ(mesh->GetSubMeshMaterialIDs(), (MVector<int>{2, 0}));
    // Equal addresses show that callers get a reference to one stored list, not a list built for
    // each call.
    EXPECT_EQ(&mesh->GetSubMeshMaterialIDs(), &mesh->GetSubMeshMaterialIDs());
    EXPECT_EQ(mesh->GetMatID(0, 0), 2);
    EXPECT_EQ(mesh->GetMatID(2, 0), -1);
    EXPECT_EQ(mesh->GetMatID(0, 5), -1);
    // The sub-mesh is the first argument and the LOD the second. LOD -1 gives null, but sub-mesh 2
    // of LOD 0, one past its last, asserts. GetMatID answers -1 for both kinds of miss.
    EXPECT_EQ(mesh->GetSubMesh(0, -1), nullptr);
    EXPECT_THROW(mesh->GetSubMesh(2, 0), MAssertException);
    EXPECT_EQ(mesh->GetSubMesh(1, 0)->GetIndexBase(), 3);
    // A static mesh has no bones, so its palette is the single entry 0, even for sub-mesh 5, which
    // does not exist.
    EXPECT_EQ(mesh->GetSubMeshWorldMatrixPalette(5), (MVector<int>{0}));
    EXPECT_EQ(mesh->GetBoundingBox().mMax, MVector3(2, 3, 1));
    EXPECT_EQ(mesh->GetNumOfTexcoords(), 1);
    EXPECT_EQ(mesh->mTranslation, MVector3(1, 2, 3));
    ASSERT_EQ(mesh->mHostSockets.size(), 2u);
    EXPECT_EQ(mesh->mHostSockets.at("hand").mBoneName, "Bip01 R Hand");
    // Translation sits in the fourth row: the last four numbers of the rotated matrix are 4, 5, 6,
    // 1, so [3][1] is 5.
    EXPECT_EQ(mesh->mHostSockets.at("hand").mMatrix.m[3][1], 5.0f);
    EXPECT_EQ(mesh->mClientSockets.at("grip").mName, "grip");
    // The cast relies on the type asserted at the top of the test. The second LOD was written with
    // four-byte indices and no attributes, unlike the first, so both settings are shown to belong
    // to a LOD and not to the mesh.
    const auto& lod = static_cast<const MStaticMesh&>(*mesh).mLods.at(1);
    EXPECT_EQ(lod.mIndices->GetIndexSize(), 4);
    EXPECT_FALSE(lod.mAttributes);
}

TEST(MeshFile, HeadersTypesAndReservedWordsAreChecked) {
    // The script changes the mesh objects as it goes, so the static files for the version and
    // signature cases are encoded before the reserved word is set.
    const NamedBytes files = RunMeshFormats(WithMeshes(R"(
emit("1.18", static.encode(version=(1, 18)))
emit("2.19", static.encode(version=(2, 19)))
emit("signature", static.encode(signature="MM.SKEL"))
odd = Mesh(STATIC, [])
odd.type = 2
emit("type 2", odd.encode())
static.reserved = 1
emit("static reserved", static.encode())
skinned.reserved = 1
emit("skinned reserved", skinned.encode())
)"));
    // Gives the text of the assertion that reading raised, or "loaded" if the file was read
    // without one.
    auto failure = [&](const char* name) { return AssertionOf([&] { ReadMesh(files.at(name)); }, "loaded"); };
    EXPECT_EQ(failure("1.18"), "版本(1.18)不匹配");
    EXPECT_EQ(failure("2.19"), "版本(2.19)不匹配");
    EXPECT_NE(failure("signature"), "loaded");
    EXPECT_NE(failure("type 2"), "loaded");
    EXPECT_NE(failure("static reserved"), "loaded");
    // The reserved word is checked in static meshes only; a skinned mesh with the same word set
    // still loads.
    EXPECT_EQ(failure("skinned reserved"), "loaded");
}

TEST(MeshFile, EveryCutOrDamagedStaticFileFailsCleanly) {
    const Bytes file = RunMeshFormats(WithMeshes(R"(emit("static", static.encode()))")).at("static");
    ASSERT_TRUE(ReadMesh(file));
    // Runs over each length from 0 to one byte short of the whole. A cut has to surface as a
    // stream exception, not as an assertion or a half-filled mesh.
    for (size_t size = 0; size < file.size(); ++size) {
        EXPECT_THROW(ReadMesh(Bytes(file.begin(), file.begin() + static_cast<long>(size))), MIOException) << size;
    }
    // A damaged byte may still read: it must then be a mesh that writes.
    TryEveryDamagedByte(file, {0x00, 0x7f, 0xff}, [](const Bytes& damaged) { WriteMesh(ReadMesh(damaged)); });
}

TEST(MeshFile, WritingAnEmptyPointerAsserts) {
    EXPECT_THROW(WriteMesh(MBaseMeshPtr()), MAssertException);
}

TEST(MeshOverlap, TouchingSpheresOverlapAndBoxesSharingAFaceDoNot) {
    // The radii 1 and 2 add up to 3, exactly the distance between the centres, and that counts as
    // overlap. At 3.01 the spheres are apart.
    EXPECT_TRUE(BSCollisionDetection(MSphere({0, 0, 0}, 1), MSphere({3, 0, 0}, 2)));
    EXPECT_FALSE(BSCollisionDetection(MSphere({0, 0, 0}, 1), MSphere({3.01f, 0, 0}, 2)));
    // Boxes a and b meet only in the plane x = 1, while c reaches half a unit into a along each
    // axis.
    const MBox a({0, 0, 0}, {1, 1, 1}), b({1, 0, 0}, {2, 1, 1}), c({0.5f, 0.5f, 0.5f}, {2, 2, 2});
    EXPECT_FALSE(AABBCollisionDetection(a, b));
    EXPECT_TRUE(AABBCollisionDetection(a, c));
    // A unit cube turned an eighth about z reaches 0.707 from its centre along x, whichever way it turns.
    MMatrix turn;
    MatrixRotationAxis(turn, {0, 0, 1}, 0.7853982f);
    const MBox cube({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    auto placed = [&](float x) {
        MMatrix m = turn;
        // The fourth row holds the translation, so this moves the turned cube without changing its
        // turn. Its centre is level with the centre of a in y and z, which leaves x to decide.
        m.m[3][0] = x, m.m[3][1] = 0.5f, m.m[3][2] = 0.5f;
        return cube.GetTransformedBox(m);
    };
    // At 1.5 the turned cube reaches back to 1.5 - 0.707 = 0.793, inside a, which ends at 1.
    // Unturned it would reach exactly 1, so the turn makes the overlap. At 1.9 it reaches only to
    // 1.193.
    EXPECT_TRUE(OBBCollisionDetection(a, placed(1.5f)));
    EXPECT_TRUE(OBBCollisionDetection(placed(1.5f), a));
    EXPECT_FALSE(OBBCollisionDetection(a, placed(1.9f)));
}

TEST(MeshCache, SharesMeshesByNameAndStoresNothingForACutFile) {
    const MountedRoot root;
    const Bytes file = RunMeshFormats(WithMeshes(R"(emit("skinned", skinned.encode()))")).at("skinned");
    root.Write("/model/a.mdl", std::string(file.begin(), file.end()));
    root.Write("/model/cut.mdl", std::string(file.begin(), file.begin() + file.size() / 2));
    MBaseMeshPtr first, second, cut;
    ASSERT_TRUE(MMeshResManager::GetInstance()->CreateOrRetrieve("/model/a.mdl", first));
    ASSERT_TRUE(MMeshResManager::GetInstance()->CreateOrRetrieve("/model/a.mdl", second));
    // The second request returns the same object, not an equal copy.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetType(), IMBaseMesh::kSkinnedMesh);
    // A file that exists but cannot be read through gives false and leaves the pointer empty,
    // whereas a path with no file asserts.
    EXPECT_FALSE(MMeshResManager::GetInstance()->CreateOrRetrieve("/model/cut.mdl", cut));
    EXPECT_FALSE(cut);
    EXPECT_THROW(MMeshResManager::GetInstance()->CreateOrRetrieve("/model/none.mdl", cut), MAssertException);
    // The manager is a singleton that outlives the test, so it is emptied here; otherwise later
    // tests could be handed these meshes.
    MMeshResManager::GetInstance()->RemoveAll();
}
