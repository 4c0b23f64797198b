/*
 * Cuts the input into five files, checks that those which load survive saving and loading, and
 * then builds a map from the same pieces. The object files reach the map through the mounted root,
 * while the map file and the maze are handed over in memory. One stage serves all runs; the map is
 * made anew in each.
 */
#include <cstdlib>

#include "support/engine/LightEngine.h"
#include "support/pfs/MountedRoot.h"
#include "world/anim/AniManager.h"
#include "world/effects/EffectManager.h"
#include "world/map/Map.h"
#include "world/map/format/ObjectFiles.h"
#include "world/map/format/PMap.h"
#include "world/view/ViewLists.h"

using namespace Zandrel;

namespace {

/// Enough of a world to build regions in; nothing is drawn.
struct Stage : MapOwner {
    Stage() {
        // The engine learns of its managers here, as they are built after it and from its address.
        engine.effectManager = &effects;
        engine.aniManager = &animations;
        tiles.Insert(TILE_SIZE_SMALL, 1, "small");
        tiles.Insert(TILE_SIZE_MIDDLE, 1, "middle");
    }
    bool NotifyLoadmapProgress(int) override { return true; }
    std::function<void()> AwaitLoadItem(unsigned, int) override { return {}; }

    MountedRoot files;
    LightEngine engine;
    AniManager animations{&engine};
    EffectManager effects{&engine};
    MapResources resources{&engine};
    SubMap::PPathMap tiles{nullptr};
};

/// What loads must save to bytes that load and save the same again.
template <class File>
void CheckRoundTrip(const XBuffer& bytes) {
    File file;
    XBuffer saved, savedAgain;
    if (!file.LoadFromMem(bytes)) return;
    if (!file.SaveToMem(saved) || !file.LoadFromMem(saved) || !file.SaveToMem(savedAgain) || saved != savedAgain)
        std::abort();
}

}  // namespace

/// The input is up to five files between separators: a map, its maze, and the three object files that it may name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Stage stage;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const auto next = [&] {
        constexpr std::string_view kSeparator = "<cut>";
        const std::string_view file = rest.substr(0, rest.find(kSeparator));
        // For "ab<cut>c" the first call returns "ab" and drops 7 characters. The second finds no
        // separator, returns "c" and drops 1, as min keeps the count within what is left. Later
        // calls return empty files.
        rest.remove_prefix(std::min(rest.size(), file.size() + kSeparator.size()));
        return XBuffer(file.data(), static_cast<unsigned>(file.size()));
    };
    // Declarators are initialised from left to right, so the pieces keep their order in the input.
    const XBuffer mapFile = next(), maze = next(), img = next(), linked = next(), distortion = next();

    CheckRoundTrip<PMap>(mapFile);
    CheckRoundTrip<PStepSoundMap>(maze);
    CheckRoundTrip<PImg>(img);
    CheckRoundTrip<PLinkedObject>(linked);
    CheckRoundTrip<PDistortionObject>(distortion);
    // These must be in place before Load, since the map may name them.
    stage.files.Write("/map/ele/a.img", img.view());
    stage.files.Write("/map/a.lko", linked.view());
    stage.files.Write("/map/a.dis", distortion.view());

    Map map(stage, &stage.engine, stage.resources);
    if (!map.Load(mapFile, maze, stage.tiles, 0)) return 0;
    const CRECT view{100, 50, 420, 290};
    map.AssureRegionResource(view, false, true, false, 0);
    map.UpdateWaterRenderArea(view, 1);
    map.GetTimeEffects().At(1000);
    map.GetMasks().At(1000);
    ViewLists().Rebuild(map, view, 1);
    return 0;
}
