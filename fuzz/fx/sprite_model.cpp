// Any bytes as an asset file of the character kinds: sprite models with their combine actions, skin meshes, model
// groups and effect sprites. What reads must write a file that reads again and then writes the same bytes.

#include "fx/sprite/SpriteAssetKinds.h"
#include "support/fx/SpriteFiles.h"
#include "support/mesh/FuzzRoundTrip.h"

using namespace Fennibar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool kinds = (RegisterSpriteAssetKinds(), true);
    (void)kinds;
    return FuzzRoundTrip(data, size, ReadAsset, WriteAsset,
                         [](const Bytes& first, const Bytes& second) { return second == first; });
}
