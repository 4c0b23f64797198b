/*
 * Checks the vertex and index data that meshes hand to the renderer, from a combined level of
 * detail down to pixels drawn from pooled memory. Skinned meshes are generated and read back,
 * while simple meshes are built in place. The last test follows one vertex block from the mesh's
 * own memory through an allocation quest into a shared pool, and then proves by drawing that the
 * pool's offset was used.
 */
#include <cstring>

#include "mesh/data/IMVertexRenderData.h"
#include "mesh/simple/MSimpleGeometryMesh.h"
#include "mesh/simple/MSimpleMeshFactory.h"
#include "mesh/simple/MSimpleMeshMatlData.h"
#include "mesh/simple/MSimpleVertexFormats.h"
#include "mesh/skinned/MSkinnedMesh.h"
#include "render/AppSettings.h"
#include "render/materials/Material.h"
#include "support/imaging/ImageFiles.h"
#include "support/mesh/MeshFiles.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/RenderTest.h"

using namespace Fennibar;

namespace {

class RenderData : public RenderTest {
protected:
    const MountedRoot mFiles{MountedRoot::kWithData};
};

}  // namespace

TEST_F(RenderData, ALodIsCombinedOnceSharedAndCountedInIndexBytes) {
    const MBaseMeshPtr mesh = ReadMesh(RunMeshFormats(std::string(kBoneColumn) + R"(
mesh, _ = column(4)
emit("mesh", mesh.encode())
)")
                                           .at("mesh"));
    // The counter is global and the index bytes are added by the first request for the data, so
    // the starting value is taken after loading and before that request. The second request must
    // add nothing: the total grows by 18 indices of 2 bytes, 36 in all.
    const uint32_t before = gSAppStats.mIndexBufferBytes;
    {
        const auto data = mesh->GetSharableVertexRenderData(0);
        ASSERT_TRUE(data);
        EXPECT_EQ(mesh->GetSharableVertexRenderData(0), data);
        EXPECT_FALSE(mesh->GetSharableVertexRenderData(1));
        EXPECT_FALSE(mesh->GetSharableVertexRenderData(-1));
        // Positions, skinning, then normal and texture coordinates, in one stream.
        EXPECT_EQ(data->GetVertexData()->GetStride(), 12u + 20u + 20u);
        EXPECT_EQ(data->GetUsageOffset(VEU_BlendWeight, 0), 12);
        // The normal's 12 bytes lie between the skinning data and the texture coordinates, which
        // puts the latter at byte 44 of 52.
        EXPECT_EQ(data->GetUsageOffset(VEU_TextureCoordinate, 0), 12 + 20 + 12);
        EXPECT_EQ(gSAppStats.mIndexBufferBytes, before + 18 * 2);

        // The software copy has vertex bytes of its own to overwrite and restore, but shares the
        // index data with its source. The write goes through a raw pointer, so the test sets
        // mModified itself before asking for the reset.
        const auto copy = data->CreateSoftwareVertexRenderData();
        unsigned char* bytes = copy->GetVertexData()->GetBuffer()->GetData();
        const Bytes original(bytes, bytes + 12);
        std::memset(bytes, 0x55, 12);
        copy->mModified = true;
        copy->ResetToOriginData();
        EXPECT_EQ(Bytes(bytes, bytes + 12), original);
        EXPECT_EQ(copy->GetIndexData(), data->GetIndexData());
    }
    MSimpleGeometryMesh box(MakeSafeRefCounted<MBoxMeshData>(MVector3(1, 1, 1), 0xffffffff), true);
    EXPECT_EQ(box.GetSharableVertexRenderData(0)->mPrimitiveType, PT_LineList);
    // A simple mesh asserts on a level it lacks, where the skinned mesh above answers null.
    EXPECT_THROW(box.GetSharableVertexRenderData(1), MAssertException);
}

TEST_F(RenderData, GpuIndexBuffersTakeOnlySixteenBitIndices) {
    EXPECT_THROW(MIndexBuffer(4, 3, {}), MAssertException);
}

TEST_F(RenderData, ASimpleMeshMaterialHoldsItsTextureAndFixedStates) {
    // The picture must be in the mounted root before the material is built from its path.
    mFiles.Write("/debug/dot.png", PngFile(2, 2, GradientPixels(2, 2)));
    MSimpleMeshMatlData material("/debug/dot.png");
    EXPECT_TRUE(material.HasDiffsueTexture());
    EXPECT_TRUE(material.GetDiffuseMapRenderData().mSamplerState);
    EXPECT_FALSE(material.HasAlphaClip());
    EXPECT_EQ(material.GetDepthStateData()->mCompareFunction, CF_LessEqual);
    EXPECT_EQ(material.GetDepthStateData()->mDepthWrite, 1u);
    EXPECT_EQ(material.GetRasterizerStateData()->mCullMode, CM_CCW);
    EXPECT_EQ(material.GetShaderMacro(nullptr, nullptr), "");
    EXPECT_EQ(material.GetTextureLayerCount(), 0);
}

TEST_F(RenderData, VerticesDrawnFromMemoryAreBoundFromWhereTheSharedPoolCopiedThem) {
    // Two triangles covering the left half of the screen, behind 64 bytes of something else in the pool's buffer.
    auto bytes = MakeSafeRefCounted<MVectorResBuffer<PositionColor>>();
    for (const auto& [x, y] : {std::pair{-1.f, -1.f}, {0.f, -1.f}, {0.f, 1.f}, {-1.f, -1.f}, {0.f, 1.f}, {-1.f, 1.f}})
        bytes->push_back({{x, y, 0.5f}, 0xffffffff});
    const auto vertices = MakeSafeRefCounted<MVertexData>(bytes, PositionColor::GetDeclaration(), true);
    const MSimpleMeshData mesh(vertices, {}, PT_TriangleList, 0, false);
    MSimpleGeometryMeshVertexRenderData data(mesh);
    EXPECT_FALSE(data.GetVertexBuffer()) << "nothing of its own on the GPU";
    SVertexAllocateQuest& quest = data.GetVertexAllocateQuest();
    // The quest points straight at the mesh's bytes, so these must stay alive until the pool has
    // copied them.
    EXPECT_EQ(quest.mData, bytes->GetData());
    EXPECT_EQ(quest.mLength, 6 * sizeof(PositionColor));

    const uint32_t frame = 1;  // quests stamped with the pool's frame count as served
    MVertexBufferPool::SetFrameCounter(&frame);
    MVertexBufferPool pool;
    pool.InitializePool(true, 4096, 1, 30);
    // The zero-filled block takes the start of the pool. A draw that ignored the quest's offset
    // would read zeros there and miss the expected area.
    const unsigned char filler[64] = {};
    SVertexAllocateQuest before;
    before.mData = filler, before.mLength = sizeof filler;
    ASSERT_TRUE(pool.AllocateBuffer(before));
    ASSERT_TRUE(pool.AllocateBuffer(quest));
    EXPECT_EQ(quest.mOffset, 64u);

    const MRefCountPtr<Material> flat =
        MaterialManager::GetInstance()->GetMaterial("/shader/matl/simple_mesh.xml", "#define DeclareColor\n");
    RenderPass& pass = *flat->GetRenderPass(0);
    pass.Apply();
    // With an identity matrix the positions are already in clip space: x from -1 to 0 becomes
    // columns 0 to 8 of 16.
    pass.SetNumParameter(0, MMatrix::Identity.Data());
    data.SetRenderData(true);
    data.DrawSubMesh(&mesh.GetSubMesh());
    EXPECT_EQ(Screen().BoundsOf(kWhite), (PixelBox{0, 0, 8, 16}));
    // The pool class holds the address of a local variable, so it is cleared before that variable
    // goes away.
    MVertexBufferPool::SetFrameCounter(nullptr);
}
