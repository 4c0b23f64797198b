#pragma once

#include "world/Renderable.h"
#include "world/effects/VumBatch.h"
#include "world/map/MapMaze.h"
#include "world/map/RegionMap.h"
#include "world/map/format/PPathMap.h"
#include "world/map/format/PStepSoundMap.h"
#include "world/map/format/TimeOfDay.h"

namespace XMLIO {
class CINode;
}

namespace Zandrel {

class PMap;

/// The world, as a map that is loading sees it. Both calls may run scripts, so the world keeps the map alive meanwhile.
class MapOwner {
public:
    /// False cancels a Load.
    virtual bool NotifyLoadmapProgress(int percent) = 0;
    /// Counts one more picture that the map awaits, and answers what to call when it has come.
    virtual std::function<void()> AwaitLoadItem(unsigned mapId, int progressBase) = 0;

protected:
    ~MapOwner() = default;
};

/// One loaded map: its regions, maze, water and look by time of day. It keeps loaded what lies near the view. The
/// world owns it; main thread only.
class Map : public RegionMap, public GUObject {
public:
    using Maze = MapMaze;

    /// The progress at which all pictures have been loaded.
    static constexpr int kResourcesLoaded = 96;

    Map(MapOwner& owner, EngineBase* engine, MapResources& resources);

    /// "/map/`name`/map.rmp".
    static std::string PathOf(const std::string& name) { return "/map/" + name + "/map.rmp"; }

    /// Once for each map; no pictures are loaded yet. Progress runs from `progressBase` + 6 to + 18. False for a map
    /// file that is missing or malformed, and when cancelled. Without a valid maze nothing blocks.
    bool Load(const std::string& name, const std::string& mazePath, const SubMap::PPathMap& tiles);
    bool Load(const XBuffer& mapBytes, const XBuffer& mazeBytes, const SubMap::PPathMap& tiles, int progressBase);
    /// Before Load: leaves out all but the ground, the effects and the maze.
    void SetLoadObjects(bool on) { mLoadObjects = on; }
    bool IsFull() const { return mLoadObjects; }

    /// Loads the pictures and starts the effects of the regions around a view, and unloads those of all others.
    /// With `force` nothing is unloaded, and the view's are kept as prefetched. With `progress` the owner hears of
    /// each picture, from `progressBase` to kResourcesLoaded. A call that would change nothing costs next to nothing.
    void AssureRegionResource(const CRECT& view, bool allowAsync, bool progress, bool force, int progressBase);
    /// How far around the view that reaches, in pixels.
    void SetExtraRegion(int margin) { mMargin = margin; }
    int GetExtraRegion() const { return mMargin; }

    Maze& GetMaze() { return mMaze; }
    /// Points the engine's path finder at the maze.
    void UseMapMaze();
    /// Replaces the maze and uses it; false for bytes that are no maze.
    bool SetMapMaze(const void* data, unsigned size);

    bool HasWaterAnimation() const { return mHasWaterAnimation; }
    /// Gives the water's animations the cells that a view shows at that scale.
    void UpdateWaterRenderArea(const CRECT& view, float scale);
    /// One for each kind of water.
    std::vector<VumBatch>& GetWater() { return mWater; }

    unsigned GetFlags() const { return mFlags; }
    const SubMap::PTransObjs& GetTransObjs() const { return mTransObjs; }
    const SubMap::PTimeEffect& GetTimeEffects() const { return mTimeEffects; }
    const SubMap::PMask& GetMasks() const { return mMasks; }

    // Step sounds, which no map has on this platform.
    void DeleteSoundMap() { mSoundMap.reset(); }
    void FreeSoundMap() { DeleteSoundMap(); }
    bool LoadSoundAreas(XMLIO::CINode&, PStepSoundMap*) { return true; }

private:
    /// All that decides what a view needs.
    struct Surroundings {
        CRECT regions;
        std::vector<PicResrc*> backgroundPictures;
        unsigned revision = 0;  ///< Of the resources.

        bool operator==(const Surroundings&) const = default;
    };
    /// What is needed and not resident yet.
    struct Missing {
        std::vector<PicResrc*> atOnce;  ///< Not to be read in the background.
        std::vector<PicResrc*> pictures;
        std::vector<IEffect*> effects;
    };

    bool Build(const PMap& file, const SubMap::PPathMap& tiles, int progressBase);
    void LoadWater(const SubMap::PGround& ground);

    void Survey(const CRECT& view, Surroundings& around);
    KeepSet<PicResrc> FindGround(const CRECT& regions);
    void AddObjects(const RegionInfo& region, KeepSets& needed) const;
    void LoadMissing(const Missing& missing, bool async, bool progress, int progressBase);

    MapOwner& mOwner;
    bool mLoadObjects = true;
    unsigned mFlags = 0;
    Maze mMaze;
    std::unique_ptr<PStepSoundMap> mSoundMap;
    SubMap::PTransObjs mTransObjs;
    SubMap::PTimeEffect mTimeEffects;
    SubMap::PMask mMasks;

    std::vector<VumBatch> mWater;
    Grid<uint8_t> mWaterCodes;
    bool mHasWaterAnimation = false;

    int mMargin = 2 * Region::kSize;
    bool mBusy = false;
    Surroundings mAssured;  ///< Of the last unforced call.
    Surroundings mAsked;    ///< Kept for its memory.
};

}  // namespace Zandrel
