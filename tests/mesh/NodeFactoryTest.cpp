/*
 * Checks how MMeshNodeFactory turns a folder into file names and builds mesh nodes from what it
 * finds there. The first test works on strings alone, with no fixture. The second generates a
 * skinned and a static mesh, writes them into a mounted root and asks for nodes by folder, so each
 * file must be written before the call that loads it.
 */
#include "base/log/MAssert.h"
#include "mesh/nodes/MMeshNodeFactory.h"
#include "mesh/nodes/MSkinMeshNode.h"
#include "scene/nodes/MSceneNodeFactory.h"
#include "support/imaging/ImageFiles.h"
#include "support/mesh/MeshFiles.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/RenderTest.h"

using namespace Fennibar;

namespace {

class NodeFactory : public RenderTest {
protected:
    void Write(const std::string& path, const Bytes& bytes) {
        mFiles.Write(path, std::string(bytes.begin(), bytes.end()));
    }

    const MountedRoot mFiles{MountedRoot::kWithData};
};

}  // namespace

TEST(NodeFactoryFiles, AFolderNamesItsFilesAfterItsLastPart) {
    // Trailing slashes, backslashes and spaces are skipped only when looking for the last part;
    // the folder itself stays as given and gets a backslash and the name appended. So
    // "models/hero/" yields "hero" but keeps its slash in front of the added backslash, and an
    // empty folder leaves just the extension.
    const struct {
        const char* folder;
        const char* model;
    } cases[] = {
        {"models/hero/", "models/hero/\\hero.mdl"},
        {"models/hero", "models/hero\\hero.mdl"},
        {"models\\hero \\ ", "models\\hero \\ \\hero.mdl"},
        {"hero  ", "hero  \\hero.mdl"},
        {"", "\\.mdl"},
    };
    for (const auto& c : cases) EXPECT_EQ(MMeshNodeFactory::ModelFileOf(c.folder), MString(c.model)) << c.folder;
    EXPECT_EQ(MMeshNodeFactory::MaterialFileOf("a/b/c"), MString("a/b/c\\c.mat"));
}

TEST_F(NodeFactory, MakesSkinnedMeshNodesFromAModelFolderAndRefusesOtherMeshes) {
    const NamedBytes files = RunMeshFormats(std::string(kBoneColumn) + R"(
mesh, expected = column(12)
emit("skinned", mesh.encode())
quad = [(0.0, 0.0, 0.0), (1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (1.0, 1.0, 0.0)]
from formats.material import DIFFUSE_MAP, Level, Material, Pass, Slot
diffuse = Pass(flags=DIFFUSE_MAP, slots={0: Slot("/model/skin.png", uv=0)})
emit("material", Material([Level(0.0, {0: diffuse})], textures_in_dir=0).encode())
emit("static", Mesh(STATIC, [Lod([SubMesh(0, 0, 4, 0, 1)], positions(quad), indices=Indices([0, 1, 2, 2, 1, 3]))]).encode())
)");
    Write("/model/column/column.mdl", files.at("skinned"));
    mFiles.Write("/model/skin.png", PngFile(2, 2, GradientPixels(2, 2)));
    Write("/model/column/column.mat", files.at("material"));
    Write("/model/quad/quad.mdl", files.at("static"));
    // The quad gets a material as well, so the refusal below cannot come from a missing .mat file.
    Write("/model/quad/quad.mat", files.at("material"));

    // The two flags show up in the render policy: the node receives shadows but casts none.
    const MRefCountPtr<MSkinMeshNode> node = MMeshNodeFactory::CreateSkinMeshNode("hero", "/model/column", true, false);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetName(), MString("hero"));
    EXPECT_EQ(node->GetNodeType(), SNT_SkinMesh);
    EXPECT_TRUE(node->GetRenderPolicy().Has(SRenderPolicy::kShadowReceiver));
    EXPECT_FALSE(node->GetRenderPolicy().Has(SRenderPolicy::kShadowCaster));
    EXPECT_TRUE(node->GetModel()->GetMesh());
    EXPECT_GT(node->GetShaderPaletteNum(), 0);

    EXPECT_ANY_THROW(MMeshNodeFactory::CreateSkinMeshNode("none", "/model/missing", false, false))
        << "the mesh cache reports the missing file";
    // The trailing slash still leads to column.mdl, as in the name cases above.
    EXPECT_TRUE(MMeshNodeFactory::CreateMeshNode("again", "/model/column/", false, true));
    EXPECT_THROW(MMeshNodeFactory::CreateMeshNode("quad", "/model/quad", false, false), MAssertException);

    SLightData light;
    const MRefCountPtr<MLightNode> lamp = MSceneNodeFactory::CreateLightNode("lamp", light);
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->GetName(), MString("lamp"));
}
