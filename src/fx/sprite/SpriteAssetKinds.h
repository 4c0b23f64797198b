#pragma once

namespace Fennibar {

/// Enters the character asset kinds (sprite models, skin meshes, model groups and effect sprites) into the asset-data
/// factory. Called once at start-up, before any asset file is read.
void RegisterSpriteAssetKinds();
/// Takes them out again.
void UnregisterSpriteAssetKinds();

}  // namespace Fennibar
