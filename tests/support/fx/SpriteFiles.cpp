/*
 * Prepares the process-wide state that character assets need and the Python that writes their
 * files. A script runs behind a prelude of format imports, its output comes back as named bytes,
 * and WriteAll puts those into the mounted root under the same names. SpriteWorld registers the
 * kinds and hooks on the way in and takes them out on the way out, emptying the shared caches both
 * times.
 */
#include "support/fx/SpriteFiles.h"

#include "fx/attack/MAttackEffectResManager.h"
#include "fx/collision/MCollisionSpriteWrapper.h"
#include "fx/sprite/SpriteAssetKinds.h"
#include "mesh/IMBaseMesh.h"
#include "mesh/skeleton/MSkeletonTmpl.h"
#include "scene/manager/MDefaultSceneManager.h"
#include "scene/material/MStandardMatlResManager.h"
#include "scene/resources/MAssetResManager.h"
#include "scene/resources/MCollisionResManager.h"
#include "support/scene/StreamedFiles.h"

using namespace Fennibar;

// The script is appended to the prelude, so it sees these imports. sample_files replaces each art
// module's `write` with one that emits; that replacement ignores its root, which is why write_all
// can be given None.
NamedBytes RunSpriteFormats(const std::string& script, const NamedBytes& inputs) {
    return RunFormats(R"(
sys.path.insert(0, sys.argv[1] + "/../sample/art")
import character
from formats.skeleton import *
from formats.mesh import *
from formats.sprite_model import *
def sample_files(*modules):
    for module in modules:
        module.write = lambda root, path, data: emit(path, data)
        module.write_all(None)
)" + script,
                      inputs);
}

MAssetDataPtr ReadAsset(const Bytes& file) {
    return ReadStreamed<MAssetDataPtr>(file);
}

Bytes WriteAsset(MAssetDataPtr asset) {
    return WriteStreamed(asset);
}

// The material's slot 0 names "/model/hero/skin.png", so walker_files emits that picture too, as 2
// x 2 pixels of one colour. A caller's own skeleton takes the place of rig(), and then "swing" and
// "kick" exist only if that skeleton has them.
const char* const kWalkerRig = R"(
def rig(extra_actions=()):
    skeleton = character.walker_skeleton()
    skeleton.actions += [character.action("swing", 0.75, character.run_pose),
                         character.action("kick", 0.5, character.stand_pose), *extra_actions]
    return skeleton

def walker_files(emit, skeleton=None):
    emit("/model/hero/hero.skel", (skeleton or rig()).encode())
    emit("/model/hero/hero.mdl", character.walker_mesh().encode())
    from formats.material import DIFFUSE_MAP, Level, Material, Pass, Slot
    diffuse = Pass(flags=DIFFUSE_MAP, slots={0: Slot("/model/hero/skin.png", uv=0)})
    emit("/model/hero/hero.mat", Material([Level(0.0, {0: diffuse})], textures_in_dir=0).encode())
    emit("/model/hero/skin.png", png(2, 2, lambda x, y: (200, 160, 90, 255)))

def hero_files(emit, actions=()):
    walker_files(emit)
    model = SpriteModel("/model/hero/hero.skel", mesh_dir="/model/hero", actions=list(actions))
    emit("/model/hero/hero.amd", Asset(SPRITE_MODEL, body=model.encode()).encode())
    return model
)";

namespace {

/// What a test's files leave behind by name, which the next test's files of the same names must not meet.
void EmptyCaches() {
    MAssetResManager::GetInstance()->RemoveAll();
    MSkeletonTmplResManager::GetInstance()->RemoveAll();
    MMeshResManager::GetInstance()->RemoveAll();
    MStandardMatlResManager::GetInstance()->RemoveAll();
    MCollisionResManager::GetInstance()->RemoveAll();
    MAttackEffectResManager::GetInstance()->RemoveAll();
}

}  // namespace

// mRoot is declared before mScene, so the files are mounted before a scene manager is made and
// stay mounted until after it is gone.
SpriteWorld::SpriteWorld(bool ownScene) : mScene(ownScene ? std::make_unique<MDefaultSceneManager>() : nullptr) {
    RegisterSpriteAssetKinds();
    RegisterSpriteCollisionWrapper();
    RegisterBoneLink();
    EmptyCaches();
}

// The body runs before the members are destroyed, so the caches let go of their contents while the
// kinds are still registered and the scene manager and the root still exist. The bone link becomes
// empty instead of returning to a former one, so two of these worlds must not overlap.
SpriteWorld::~SpriteWorld() {
    EmptyCaches();
    UnregisterSpriteAssetKinds();
    UnregisterSpriteCollisionWrapper();
    MSceneNode::SetBoneLink({});
}

void SpriteWorld::WriteAll(const NamedBytes& files) const {
    for (const auto& [name, bytes] : files) mRoot.Write(name, std::string(bytes.begin(), bytes.end()));
}
