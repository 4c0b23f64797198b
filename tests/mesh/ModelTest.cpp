/*
 * Joins meshes with materials and hangs the result on scene nodes. WriteBox puts one mesh, one
 * texture and two materials under the mounted root, and the tests load them by path, so it has to
 * run before a model is made. The first test looks at the model alone; the second attaches models
 * to nodes and checks what the node takes over, above all which material levels blend and which
 * draw group follows from that.
 */
#include "base/log/MAssert.h"
#include "mesh/nodes/IMMeshNode.h"
#include "mesh/nodes/MModel.h"
#include "support/imaging/ImageFiles.h"
#include "support/mesh/MeshFiles.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/RenderTest.h"

using namespace Fennibar;

namespace {

class Model : public RenderTest {
protected:
    /// A quad of two sub-meshes whose material 0 blends at level 1 of three, in /model/box/.
    void WriteBox() {
        // The keys 2 and 0 inside a level are material numbers, matching the first argument of
        // each SubMesh. In box.mat the blended pass belongs to material 0 at the middle level; in
        // front.mat it belongs to material 2, which sub-mesh 0 uses, at the only level.
        const NamedBytes files = RunMeshFormats(R"(
from formats.material import ALPHA_BLEND, DIFFUSE_MAP, Level, Material, Pass, Slot
def textured(**more):
    return Pass(flags=DIFFUSE_MAP | more.pop("flags", 0), slots={0: Slot("/model/box/box.png", uv=0)}, **more)
quad = [(0.0, 0.0, 0.0), (1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (1.0, 1.0, 0.0)]
lod = Lod([SubMesh(2, 0, 4, 0, 1), SubMesh(0, 0, 4, 3, 1)], positions(quad), indices=Indices([0, 1, 2, 2, 1, 3]))
emit("mesh", Mesh(STATIC, [lod], box=((0.0, 0.0, 0.0), (1.0, 1.0, 0.0))).encode())
blended = textured(flags=ALPHA_BLEND, blend=(0, 4, 1, 0, 1, 1, 7, 0))
levels = [Level(0.0, {2: textured(), 0: textured()}), Level(10.0, {2: textured(), 0: blended}),
          Level(20.0, {2: textured(), 0: textured()})]
emit("material", Material(levels, textures_in_dir=0).encode())
emit("front", Material([Level(0.0, {2: blended, 0: textured()})], textures_in_dir=0).encode())
)");
        mFiles.Write("/model/box/box.mdl", std::string(files.at("mesh").begin(), files.at("mesh").end()));
        mFiles.Write("/model/box/box.png", PngFile(2, 2, GradientPixels(2, 2)));
        mFiles.Write("/model/box/box.mat", std::string(files.at("material").begin(), files.at("material").end()));
        mFiles.Write("/model/box/front.mat", std::string(files.at("front").begin(), files.at("front").end()));
    }

    // Belongs to the fixture because the models load by path after WriteBox has returned, so the
    // root has to stay mounted for the whole test.
    const MountedRoot mFiles{MountedRoot::kWithData};
};

}  // namespace

TEST_F(Model, JoinsASharedMeshWithItsOwnInstanceOfTheMaterial) {
    WriteBox();

    MModel model("/model/box/box.mdl", "/model/box/box.mat");
    ASSERT_TRUE(model.GetMesh());
    // The same path gives the same mesh object, even to a model without a material.
    EXPECT_EQ(MModel("/model/box/box.mdl", nullptr).GetMesh(), model.GetMesh());
    ASSERT_EQ(model.GetMatLodCount(), 3);
    EXPECT_EQ(model.GetMaterialLodMetric(1), 10.0f);
    // Sub-mesh 1 draws material 0, which blends only at level 1.
    EXPECT_TRUE(model.GetPassData(1, 1)->HasAlphaBlend());
    EXPECT_FALSE(model.GetPassData(1, 0)->HasAlphaBlend());
    EXPECT_FALSE(model.GetPassData(0, 1)->HasAlphaBlend());

    const MModel bare("/model/box/box.mdl", nullptr);
    // A null material path is allowed: the mesh still loads, there are no material levels, and
    // asking for a reflection map gives nothing.
    EXPECT_EQ(bare.GetMatLodCount(), 0);
    EXPECT_FALSE(bare.GetReflectMap());
}

TEST_F(Model, AMeshNodeTakesTheBoxOfItsMeshAndNotesWhichMaterialLevelsBlend) {
    WriteBox();
    IMMeshNode node("box", SNT_SkinMesh);
    // A node accepts neither an empty pointer nor a model without a mesh, even when that model has
    // a material.
    EXPECT_THROW(node.AttachModel({}), MAssertException);
    EXPECT_THROW(node.AttachModel(MakeRefCounted<MModel>(nullptr, "/model/box/box.mat")), MAssertException);

    const auto model = MakeRefCounted<MModel>("/model/box/box.mdl", "/model/box/box.mat");
    EXPECT_TRUE(node.AttachModel(model));
    EXPECT_EQ(node.GetModel(), model);
    EXPECT_EQ(node.GetLocalBoundingBox().mMax, (MVector3{1, 1, 0}));
    // One entry for each level from -1 to 3, hence the offset of one below. Only level 1 blends;
    // -1 and 3 lie outside the three levels and answer false.
    const bool expected[] = {false, false, true, false, false};
    for (int level = -1; level < 4; ++level)
        EXPECT_EQ(node.IsContainTransparentMaterial(level), expected[level + 1]) << level;
    EXPECT_EQ(node.GetDPG(), MModelNode::DPG_Default) << "level 0 draws opaque";
    // The node passes on the model's own pass data, the same pointer, and the third argument of 7
    // makes no difference to it here.
    EXPECT_EQ(node.GetMaterialPassData2(1, 1, 7), model->GetPassData(1, 1));
    EXPECT_EQ(node.GetHardwareVertexRenderData(0), model->GetMesh()->GetSharableVertexRenderData(0));

    IMMeshNode front("front", SNT_SkinMesh);
    // The mesh is the same as before, so the changed draw group comes from the material alone.
    front.AttachModel(MakeRefCounted<MModel>("/model/box/box.mdl", "/model/box/front.mat"));
    EXPECT_EQ(front.GetDPG(), MModelNode::DPG_Translucent) << "sub-mesh 0 blends at level 0";

    IMMeshNode bare("bare", SNT_SkinMesh);
    bare.AttachModel(MakeRefCounted<MModel>("/model/box/box.mdl", nullptr));
    EXPECT_FALSE(bare.IsContainTransparentMaterial(0));
    // Without a material nothing can blend, so the node stays in the default group.
    EXPECT_EQ(bare.GetDPG(), MModelNode::DPG_Default);
}
