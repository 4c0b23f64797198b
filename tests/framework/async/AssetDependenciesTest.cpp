#include "framework/async/GAssetDependencies.h"

#include <gmock/gmock.h>

#include "framework/async/GAsyncResLoader.h"
#include "framework/game/GGlobal.h"
#include "render/materials/Material.h"
#include "support/fx/SpriteFiles.h"
#include "support/render/HeadlessGL.h"

namespace Fennibar {
namespace {

/// The files that a background load reads for an asset, in the order it reads them.
class AssetDependencies : public testing::Test {
protected:
    AssetDependencies() {
        GGlobal::RegisterKinds();
        mWorld.WriteAll(RunSpriteFormats(std::string(kWalkerRig) + R"(
from formats.effect import Common, Element, Group, sub_effect
from formats.effect_kinds import Plane2D, Ring
from formats.material import TextureLayer
walker_files(emit)
emit("/fx/a.png", png(2, 2, lambda x, y: (255, 0, 0, 255)))
emit("/fx/b.png", png(2, 2, lambda x, y: (0, 255, 0, 255)))
ring = Element(RING, common=Common(layers=[TextureLayer("/fx/b.png"), TextureLayer("")]), tail=Ring().encode())
emit("/fx/inner.amd", Group([ring]).encode())
plane = Element(PLANE_2D, common=Common(layers=[TextureLayer("/fx/a.png")]), tail=Plane2D().encode(),
                children=[sub_effect("/fx/inner.amd")])
emit("/fx/outer.amd", Group([plane]).encode())
emit("/model/walker.amd", Asset(ANIMATION_MESH, body=animation_mesh_asset("/model/hero/hero.skel", "/model/hero")).encode())
emit("/model/both.amd", Asset(MODEL_GROUP, body=model_group([GroupMember("/fx/outer.amd"), GroupMember("/model/walker.amd")])).encode())
)"));
    }
    ~AssetDependencies() override { MaterialManager::GetInstance()->ReleaseAll(); }

    RenderDevice mDevice{64, 48};
    SpriteWorld mWorld;
};

TEST_F(AssetDependencies, EffectsAnimationMeshesAndModelGroupsListTheFilesTheyName) {
    const auto root = MakeSafeRefCounted<MAResAMD>("/model/both.amd", nullptr, nullptr);
    ASSERT_TRUE(GSyncLoadRes(root));
    // Each element's textures in layer order, then its child elements; the animation mesh's model, material,
    // collision file, hanging objects and skeleton; the group's members in order.
    std::string expected;
    for (const auto& [depth, file] : std::vector<std::pair<int, std::string>>{{0, "/model/both.amd"},
                                                                              {1, "/fx/outer.amd"},
                                                                              {2, "/fx/a.png"},
                                                                              {2, "/fx/inner.amd"},
                                                                              {3, "/fx/b.png"},
                                                                              {1, "/model/walker.amd"},
                                                                              {2, "/model/hero\\hero.mdl"},
                                                                              {2, "/model/hero\\hero.mat"},
                                                                              {3, "/model/hero/skin.png"},
                                                                              {2, "/model/hero\\hero.col"},
                                                                              {2, "/model/hero/hero.skel"}}) {
        expected += std::string(4 * depth, ' ') + "|- " + file;
    }
    EXPECT_EQ(std::string(root->ToString(0)), expected);
}

}  // namespace
}  // namespace Fennibar
