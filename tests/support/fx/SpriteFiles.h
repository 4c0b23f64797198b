#pragma once

#include <memory>
#include <string>

#include "fx/sprite/MSpriteNode.h"
#include "scene/manager/IMSceneManager.h"
#include "support/pfs/MountedRoot.h"
#include "support/scene/FormatFiles.h"

/// Runs a script over the Python writers of skeletons, meshes and sprite models (formats.skeleton, formats.mesh and
/// formats.sprite_model imported whole, and the sample's `character` module) and answers what it emitted. The script
/// may call `sample_files(module, ...)`, which emits the files that those art modules of the sample write, under
/// their paths in the pack.
NamedBytes RunSpriteFormats(const std::string& script, const NamedBytes& inputs = {});

/// The asset in the bytes of an asset file, read as the library reads files; and the bytes of its file as the library
/// writes it.
Fennibar::MAssetDataPtr ReadAsset(const Bytes& file);
Bytes WriteAsset(Fennibar::MAssetDataPtr asset);

/// Python that defines, over the sample walker: `rig(extra_actions)`, the walker's skeleton with the further actions
/// "swing" (0.75 s) and "kick" (0.5 s) (the walker has a host socket "hand" on its right hand); `walker_files(emit)`,
/// which emits the skeleton as "/model/hero/hero.skel" and the walker's mesh and material into "/model/hero"; and
/// `hero_files(emit, actions=())`, which emits those and the character "/model/hero/hero.amd", a sprite model over
/// them with the given combined actions, and answers that model.
extern const char* const kWalkerRig;

/// Enters the character asset kinds, their collision wrapper and the bone link for as long as it lives, mounts an empty
/// root with the engine's data, makes the current scene manager unless the test has its own (`ownScene` false), and
/// empties the asset, skeleton, mesh, material and collision-file caches on the way in and out.
class SpriteWorld {
public:
    explicit SpriteWorld(bool ownScene = true);
    ~SpriteWorld();
    SpriteWorld(const SpriteWorld&) = delete;
    SpriteWorld& operator=(const SpriteWorld&) = delete;

    /// Writes every emitted file under its name.
    void WriteAll(const NamedBytes& files) const;

    const MountedRoot mRoot{MountedRoot::kWithData};
    std::unique_ptr<Fennibar::IMSceneManager> mScene;
};
