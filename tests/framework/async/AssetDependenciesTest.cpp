/*
 * Loads assets as a background load would and compares the tree of files each one reports with the
 * expected rows. The fixture runs a Python script that writes a common set of effects and models;
 * two of the tests add files of their own, which build on that set. Each test then loads one root
 * asset synchronously and prints it with its children through ToString. Both the order and the
 * spelling of the paths count, because the whole tree is compared as one string.
 */
#include "framework/async/GAssetDependencies.h"

#include <gmock/gmock.h>

#include "framework/async/GAsyncResLoader.h"
#include "framework/game/GGlobal.h"
#include "fx/attack/MAttackEffectResManager.h"
#include "render/materials/Material.h"
#include "support/fx/SpriteFiles.h"
#include "support/render/HeadlessGL.h"

namespace Fennibar {
namespace {

/// The files that a background load reads for an asset, in the order it reads them.
class AssetDependencies : public testing::Test {
protected:
    // outer.amd holds a plane with a.png and a child element that names inner.amd, which in turn
    // leads to b.png. walker.amd is an animation mesh over the files in /model/hero. both.amd
    // groups the two, so a single root reaches them all.
    AssetDependencies() {
        GGlobal::RegisterKinds();
        // The ring's second layer has an empty name, which must add no row to the tree.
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
    // Runs before the members are destroyed, so the materials are released while mDevice still
    // exists.
    ~AssetDependencies() override { MaterialManager::GetInstance()->ReleaseAll(); }

    RenderDevice mDevice{64, 48};
    SpriteWorld mWorld;
};

/// The tree as ToString describes it, from (depth, file) rows.
std::string Tree(const std::vector<std::pair<int, std::string>>& rows) {
    std::string text;
    // Four spaces per level: a file at depth 2 has eight before its mark. No line break follows,
    // so the rows run on in one string.
    for (const auto& [depth, file] : rows) text += std::string(4 * depth, ' ') + "|- " + file;
    return text;
}

TEST_F(AssetDependencies, EffectsAnimationMeshesAndModelGroupsListTheFilesTheyName) {
    const auto root = MakeSafeRefCounted<MAResAMD>("/model/both.amd", nullptr, nullptr);
    // Paths appear as the loader builds them. One joined from a folder and a file name has a
    // backslash at the joint, as in hero.mdl's row; one stored whole in the asset keeps its
    // slashes, as in hero.skel's.
    ASSERT_TRUE(GSyncLoadRes(root));
    // Each element's textures in layer order, then its child elements; the animation mesh's model, material,
    // collision file, hanging objects and skeleton; the group's members in order.
    const std::string expected = Tree({{0, "/model/both.amd"},
                                       {1, "/fx/outer.amd"},
                                       {2, "/fx/a.png"},
                                       {2, "/fx/inner.amd"},
                                       {3, "/fx/b.png"},
                                       {1, "/model/walker.amd"},
                                       {2, "/model/hero\\hero.mdl"},
                                       {2, "/model/hero\\hero.mat"},
                                       {3, "/model/hero/skin.png"},
                                       {2, "/model/hero\\hero.col"},
                                       {2, "/model/hero/hero.skel"}});
    EXPECT_EQ(std::string(root->ToString(0)), expected);
}

TEST_F(AssetDependencies, EachEffectKindListsItsOwnFilesThenThoseOfItsChildElements) {
    // spark.amd and puppet.amd are empty groups and so end their branches. One particle names its
    // shape by path and the other carries it inline, which puts a.png directly under the root.
    // unread.png is never written: its grid has no mesh, so no row may name it.
    mWorld.WriteAll(RunSpriteFormats(R"(
from formats.asset import CAMERA_SHAKE, EFFECT_AUDIO, EFFECT_SPRITE, GRID_3D, PARTICLE, PLANE_2D
from formats.effect import Common, Element, Group, sub_effect
from formats.effect_kinds import CameraShake, MeshGrid, Plane2D
from formats.material import TextureLayer
from formats.particles3d import POINT_EMITTER, emitter, particle_element
from formats.sound import effect_audio_body
for name in ["spark", "puppet"]:
    emit("/fx/%s.amd" % name, Group([]).encode())
def layers(*files):
    return Common(layers=[TextureLayer(f) for f in files])
shape = Element(PLANE_2D, common=layers("/fx/a.png"), tail=Plane2D().encode())
elements = [
    Element(PARTICLE, tail=particle_element(b"", emitter(POINT_EMITTER), shape_path="/fx/spark.amd")),
    Element(PARTICLE, tail=particle_element(b"", emitter(POINT_EMITTER), shape_record=shape.encode())),
    Element(GRID_3D, common=layers("/fx/b.png"), tail=MeshGrid("/model/hero/hero.mdl").encode()),
    Element(GRID_3D, common=layers("/fx/unread.png"), tail=MeshGrid("").encode()),
    Element(EFFECT_AUDIO, tail=effect_audio_body("/sound/hum.wav")),
    Element(EFFECT_SPRITE, tail=effect_sprite("/fx/puppet.amd")),
    Element(CAMERA_SHAKE, tail=CameraShake().encode(), children=[sub_effect("/fx/inner.amd")]),
]
emit("/fx/table.amd", Group(elements).encode())
)"));
    // Equal files are not merged across the tree: b.png is listed under the root for the grid and
    // again below inner.amd for the fixture's ring.
    const auto root = MakeSafeRefCounted<MAResAMD>("/fx/table.amd", nullptr, nullptr);
    ASSERT_TRUE(GSyncLoadRes(root)) << "the sound may be missing";
    // A particle's shape file, or else its inline shape's files; a grid's mesh file and then its textures, and
    // nothing without a mesh file; the sound; the sprite's file; a camera shake names nothing, its child element
    // its effect file.
    EXPECT_EQ(std::string(root->ToString(0)), Tree({{0, "/fx/table.amd"},
                                                    {1, "/fx/spark.amd"},
                                                    {1, "/fx/a.png"},
                                                    {1, "/model/hero/hero.mdl"},
                                                    {1, "/fx/b.png"},
                                                    {1, "/sound/hum.wav"},
                                                    {1, "/fx/puppet.amd"},
                                                    {1, "/fx/inner.amd"},
                                                    {2, "/fx/b.png"}}));
    EXPECT_EQ(root->GetAssetCategory(), 5);
    // The indices count the rows at depth 1. The two particles take 0 and 1, the grid's mesh 2,
    // its texture 3 and the sound 4, so an element added before them shifts these checks.
    EXPECT_EQ(root->GetChildren()[2]->GetKind(), IMAsyncResource::kMDL);
    EXPECT_EQ(root->GetChildren()[4]->GetKind(), IMAsyncResource::kAudioFile);
}

TEST_F(AssetDependencies, ACharacterListsItsSkinsTheFilesOfItsActionsAndAttackEventsOnceEachThenItsCollision) {
    MAttackEffectResManager::GetInstance()->RemoveAll();  // a cached attack effect would not list its effects again
    // The effects are hung in the order outer, z, aura and outer again, and must come out as aura,
    // outer, z. The cape takes its model from /model/hero but its material and texture from
    // /model/knight, so mixing up the two folders would show.
    mWorld.WriteAll(RunSpriteFormats(R"(
from formats.attack import AccompaniedEffect, AttackEffect, AttackEffectDesc, AttackEvent, FlightHit
from formats.effect import Group
from formats.material import DIFFUSE_MAP, Level, Material, Pass, Slot
for name in ["z", "flash", "aura", "mark", "bolt", "hit"]:
    emit("/fx/%s.amd" % name, Group([]).encode())
emit("/skill/knight-bolt.ate",
     AttackEffect(FlightHit(flight_effect_file="/fx/bolt.amd", hit_effect_file="/fx/hit.amd")).encode())
emit("/model/knight/cape.amd", Asset(SKIN_MESH, body=skin_mesh("/model/hero")).encode())
cape = Pass(flags=DIFFUSE_MAP, slots={0: Slot("cape.png", uv=0)})
emit("/model/knight/cape.mat", Material([Level(0.0, {0: cape})], textures_in_dir=1).encode())
emit("/model/knight/cape.png", png(2, 2, lambda x, y: (0, 0, 255, 255)))
bolt = AttackEvent(AttackEffectDesc("/skill/knight-bolt.ate"), emit_point_effect=AccompaniedEffect("/fx/flash.amd"))
mark = AttackEvent(virtual_targets_point_effect=AccompaniedEffect("/fx/mark.amd"))
swing = Step("swing", step_objects=[HangingObject("/fx/outer.amd")], cycle_objects=[HangingObject("/fx/z.amd")],
             attack_events={0.5: [bolt.encode()]})
cast = CombineAction("cast", steps=[swing], attack_events={0.0: [mark.encode()]},
                     objects=[HangingObject("/sound/cast.ogg", is_sound=1), HangingObject("/fx/aura.amd")])
model = SpriteModel("/model/hero/hero.skel", mesh_dir="/model/hero", actions=[cast],
                    fixed_objects=[FixedObject("/fx/outer.amd", host_socket="hand")],
                    extra_skins=["/model/knight/cape.amd"])
emit("/model/knight/knight.amd", Asset(SPRITE_MODEL, body=model.encode()).encode())
)"));
    // Listing once does not reach into nested assets: hero.mdl stands under the root for the main
    // skin and again under cape.amd, which has a list of its own.
    const auto root = MakeSafeRefCounted<MAResAMD>("/model/knight/knight.amd", nullptr, nullptr);
    // Events go by owner and not by time: the step's event at 0.5 is listed before the action's at
    // 0.0. The flash belongs to the event itself, so it stands beside the attack effect, while the
    // flight and hit effects stand below it.
    ASSERT_TRUE(GSyncLoadRes(root)) << "the sound and the collision file may be missing";
    // The skeleton, the main skin, the further skins (a skin mesh: its folder's model, and the material beside its
    // asset, whose texture lies beside it); the step's attack event (its attack effect with its flight and hit
    // effects, then its emit-point effect); the action's sound; the action's attack event (its virtual-target
    // effect); then the hung effects once each, sorted; the collision file beside the asset.
    EXPECT_EQ(std::string(root->ToString(0)), Tree({{0, "/model/knight/knight.amd"},
                                                    {1, "/model/hero/hero.skel"},
                                                    {1, "/model/hero\\hero.mdl"},
                                                    {1, "/model/hero\\hero.mat"},
                                                    {2, "/model/hero/skin.png"},
                                                    {1, "/model/knight/cape.amd"},
                                                    {2, "/model/hero\\hero.mdl"},
                                                    {2, "/model/knight\\cape.mat"},
                                                    {3, "/model/knight\\cape.png"},
                                                    {1, "/skill/knight-bolt.ate"},
                                                    {2, "/fx/bolt.amd"},
                                                    {2, "/fx/hit.amd"},
                                                    {1, "/fx/flash.amd"},
                                                    {1, "/sound/cast.ogg"},
                                                    {1, "/fx/mark.amd"},
                                                    {1, "/fx/aura.amd"},
                                                    {1, "/fx/outer.amd"},
                                                    {2, "/fx/a.png"},
                                                    {2, "/fx/inner.amd"},
                                                    {3, "/fx/b.png"},
                                                    {1, "/fx/z.amd"},
                                                    {1, "/model/knight\\knight.col"}}));
    // Only rows at depth 1 count here: skeleton, model, material and cape take 0 to 3, the attack
    // effect 4, the flash 5 and the sound 6.
    EXPECT_EQ(root->GetChildren()[4]->GetKind(), IMAsyncResource::kAttackEffect);
    EXPECT_EQ(root->GetChildren()[6]->GetKind(), IMAsyncResource::kAudioFile);
    // A skipped sound still keeps its place among the children.
    EXPECT_TRUE(root->GetChildren()[6]->IsSkipped());
    // Leaves no attack effect of this test in the shared manager. The call at the start is needed
    // as well, since a failed ASSERT returns before this one.
    MAttackEffectResManager::GetInstance()->RemoveAll();
}

}  // namespace
}  // namespace Fennibar
