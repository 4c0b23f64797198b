/*
 * Brings a map into the world either at once, where ReplaceMap unloads the old one and loads the
 * new one before it returns, or by prefetch, where two file reads and then the map's resources
 * arrive in the background. Both ways meet in LoadMap, which takes over a prefetched map of the
 * same name instead of reading it again. Since progress reports can re-enter this code, each stage
 * compares something that it kept from before: a load the unload count, the reads their files
 * object, counted items their round.
 */
#include "base/log/MLogManager.h"
#include "engine/EngineBase.h"
#include "engine/IApp.h"
#include "engine/tasks/FileIOManager.h"
#include "world/World.h"
#include "world/map/ImmovableObj.h"
#include "world/path/AFinder.h"

// Every progress report runs a script, which may load, unload or cancel. So the code below holds the map that it works
// on, and asks after each report whether that is still wanted.
namespace Zandrel {
namespace {

constexpr char kMapFolder[] = "/map/";
constexpr char kWaterMaskPath[] = "/map/tiles/tilemask.png";

// The stages of a prefetch, in percent.
constexpr int kFirstFileRead = 3;
constexpr int kBothFilesRead = 12;
// Counted items of a new map report from here on; a prefetch of a map that is already in memory
// starts them at 0.
constexpr int kRegionsBuilt = 33;

void LogInfo(const char* format, const std::string& name) {
    Fennibar::MLogManager::Log(Fennibar::kEngineLog, Fennibar::ELogLevel::Info, format, name.c_str());
}

}  // namespace

// ---- Loading at once

bool World::LoadMap(const std::string& name, const std::string& mazeFile, const CPOINT& centre, int progressStart,
                    bool async, bool loadAll) {
    LogInfo(" 开始加载地图: %s\n", name);
    // A prefetch that already has its map is taken over even with `async`. One for another name,
    // or still reading its files, is dropped.
    if (name != mPrefetch.name || !mPrefetch.map) {
        CancelPrefetch();
        if (async && !loadAll) {
            LogInfo(" 异步加载地图: %s\n", name);
            mLoadAll = false;
            return PrefetchMapRes(name, mazeFile, centre, true);
        }
    }
    mLoadAll = loadAll;
    // A LoadMap nested in a progress report puts back false, so only the outermost one makes the
    // map ready again.
    const bool wasReady = std::exchange(mMapReady, false);
    // Copies, as the arguments may be the world's own.
    const bool loaded = ReplaceMap(std::string(name), mazeFile, CPOINT(centre), progressStart);
    mMapReady = wasReady;
    return loaded;
}

bool World::ReplaceMap(const std::string& name, const std::string& mazeFile, const CPOINT& centre, int progressStart) {
    // Squeezes 0 to 100 into what is left above `progressStart`: from 40, share(21) is 40 + 60 *
    // 21 / 100 = 52.
    const auto share = [&](int percent) { return progressStart + (100 - progressStart) * percent / 100; };
    const bool takeOver = mPrefetch.map && name == mPrefetch.name;
    NotifyLoadmapProgress(share(1));
    UnloadMap();
    // Taken after this load's own unload, so only a later one, made during a callback, counts.
    const auto overtaken = [this, unloads = mUnloadCount] { return mUnloadCount != unloads; };
    NotifyLoadmapProgress(share(5));
    // If a callback dropped the prefetch, a take-over fails instead of reading the files, since
    // FinishPrefetch passes no maze name.
    if (overtaken() || (takeOver && (!mPrefetch.map || name != mPrefetch.name))) return false;

    const std::shared_ptr<Map> map = takeOver ? mPrefetch.map : NewMap();
    if (takeOver) {
        CancelPrefetch();
        mMapName = name;
    } else {
        if (!map->Load(name, kMapFolder + mazeFile, mTiles) || overtaken()) return false;
        LogInfo(" 加载地图成功: %s\n", name);
    }
    mScene.map = map;
    map->UseMapMaze();
    mWaterMask.Load(map->HasWaterAnimation() ? kWaterMaskPath : "");
    if (!NotifyLoadmapProgress(share(21)) || overtaken()) return false;

    // In other modes the camera stays where it is, and `centre` is not used.
    if (mScene.mode == QVWM_NORMAL) mScene.camera.Reset(centre, map->GetSize().x, map->GetSize().y);
    LoadFirstView(*map, progressStart, share(22));
    if (overtaken()) return false;
    // The margin is back in place by now, so this fetches the surroundings that LoadFirstView left
    // out.
    if (progressStart == 0 && !mLoadAll) AssureView();
    NotifyLoadmapProgress(share(99));
    if (overtaken()) return false;

    mMapName = name;
    LogInfo(" 加载地图成功: %s\n", name);
    NotifyLoadmapProgress(100);
    return true;
}

/// A load that begins from nothing waits only for the view itself, and leaves its surroundings to the background.
void World::LoadFirstView(Map& map, int progressStart, int progressBase) {
    const int margin = map.GetExtraRegion();
    // The longer side reaches everything from any view inside the map: 4000 pixels for one of 4000
    // by 3000.
    if (progressStart == 0) map.SetExtraRegion(mLoadAll ? std::max(map.GetSize().x, map.GetSize().y) : 0);
    map.AssureRegionResource(GetViewport(), false, true, false, progressBase);
    map.SetExtraRegion(margin);
}

std::shared_ptr<Map> World::NewMap() {
    // MapOwner is a private base, so the conversion must happen here; make_shared could not do it.
    return std::make_shared<Map>(static_cast<MapOwner&>(*this), mEngine, mResources);
}

bool World::UnloadMap() {
    // Counts even without a map, as a load under way must notice it.
    ++mUnloadCount;
    mMapName.clear();
    mScene.sprites.ApplyChanges();
    mScene.effects.Clear();
    mView.ClearMap();
    mScene.immovables.clear();

    // Without a prefetched map, the set can only belong to a prefetch within the current map,
    // which is now leaving. Otherwise KeepOnly spares what the next map needs.
    if (!mPrefetch.map) mResources.ForgetPrefetched();
    mResources.KeepOnly(mResources.GetPrefetched());
    if (PathFinder* finder = mEngine->GetPathFinder(); finder && mScene.map) finder->GetMap().SetMaze(0, 0, nullptr);
    mScene.map.reset();
    return true;
}

void World::FreeAllPicReses() {
    UnloadMap();
    mView.FreePictures();
    mWaterMask.Free();
}

bool World::CheckMapGUID(unsigned id) const {
    return (mScene.map && mScene.map->GetGUID() == id) || (mPrefetch.map && mPrefetch.map->GetGUID() == id);
}

bool World::NotifyLoadmapProgress(int percent) {
    IApp* const app = mEngine->GetApp();
    return !app || app->LoadingMapNotify(percent);
}

// ---- Prefetching

/// Reads one of the two files of a prefetch. While the files are wanted, the world lives.
class World::ReadMapTask final : public FileIOManager::AsyncReadTask {
public:
    static void Start(World& world, const std::string& path, XBuffer PrefetchFiles::*file) {
        // The task owns itself: OnReady and OnDiscard both delete it. A refused submit also ends
        // in OnReady, as a read without data.
        auto* const task = new ReadMapTask(world, path, file);
        if (!task->Submit()) task->OnReady();
    }

    void OnReady() override {
        const std::unique_ptr<ReadMapTask> self(this);
        const std::shared_ptr<PrefetchFiles> files = mFiles.lock();
        // Must precede any use of mWorld, which may be gone once the files have expired.
        if (!files) return;
        if (GetData().empty()) {
            LogLoadFailure("load map failed!, path is %s\n", GetPath().c_str());
        } else {
            GetOwner()->AddBytesRead(GetData().size());
        }
        (*files).*mFile = GetData();
        // A failed read counts too, or the prefetch would wait forever for its second file.
        ++files->doneCount;
        mWorld.PrefetchMapNotify(files);
    }

    void OnDiscard() override { delete this; }

private:
    static constexpr int kPriority = 3;

    ReadMapTask(World& world, const std::string& path, XBuffer PrefetchFiles::*file)
        : AsyncReadTask(world.mEngine->GetFileIOManager(), path, kPriority),
          mWorld(world),
          mFiles(world.mPrefetch.files),
          mFile(file) {}

    World& mWorld;
    std::weak_ptr<PrefetchFiles> mFiles;
    XBuffer PrefetchFiles::*mFile;
};

bool World::PrefetchMapRes(const std::string& name, const std::string& mazeFile, const CPOINT& centre,
                           bool switchWhenDone) {
    const bool isCurrent = name.empty() || name == mMapName;
    const bool isNew = !isCurrent && name != mPrefetch.name;
    // Held before CancelPrefetch can drop it. For a prefetch still reading its files this is null,
    // and the call returns false, leaving the old centre.
    const std::shared_ptr<Map> map = isCurrent ? mScene.map : mPrefetch.map;
    if (isCurrent || isNew) CancelPrefetch();
    if (!isNew && !map) return false;

    mPrefetch.centre = centre;
    mPrefetch.switchWhenDone = switchWhenDone;
    if (isNew) {
        mPrefetch.name = name;
        mPrefetch.files = std::make_shared<PrefetchFiles>();
        ReadMapTask::Start(*this, Map::PathOf(name), &PrefetchFiles::map);
        ReadMapTask::Start(*this, kMapFolder + mazeFile, &PrefetchFiles::maze);
    } else {
        PrefetchView(map, 0);
    }
    return true;
}

void World::PrefetchMapNotify(const std::shared_ptr<PrefetchFiles>& files) {
    if (files->doneCount == 1) {
        NotifyLoadmapProgress(kFirstFileRead);
        return;
    }
    const std::shared_ptr<Map> map = NewMap();
    const bool loaded = map->Load(files->map, files->maze, mTiles, kBothFilesRead);
    // Load can report progress, so a callback may have cancelled this prefetch or begun another.
    if (mPrefetch.files != files) return;
    if (!loaded) {
        // Cancelling comes first, so that a prefetch started by the application's callback
        // survives.
        CancelPrefetch();
        if (IApp* app = mEngine->GetApp()) app->LoadingMapFaildNotify();
        return;
    }
    // While this is set, NotifyALoadItemFin will not finish the prefetch.
    mPrefetch.files.reset();
    mPrefetch.map = map;
    PrefetchView(map, kRegionsBuilt);
}

void World::PrefetchView(const std::shared_ptr<Map>& map, int progressBase) {
    ResetLoadItems();
    const unsigned round = mLoadItems.round;
    const CPOINT leftTop =
        GetCamera().GetLTPosFromCenterPos(mPrefetch.centre.x, mPrefetch.centre.y, map->GetSize().x, map->GetSize().y);
    // Moves the view's rectangle without resizing it: (100, 200, 900, 800) with `leftTop` (1000,
    // 500) becomes (1000, 500, 1800, 1100).
    map->AssureRegionResource(GetViewport() - GetViewport().LeftTop() + leftTop, true, true, true, progressBase);

    // With nothing to wait for, no item would ever end the prefetch.
    if (mLoadItems.round == round && mLoadItems.total == 0) AwaitLoadItem(map->GetGUID(), progressBase)();
}

std::function<void()> World::AwaitLoadItem(unsigned mapId, int progressBase) {
    ++mLoadItems.total;
    // The round is captured when the item is registered, so one that finishes after a reset
    // changes no newer count.
    return [this, mapId, progressBase, round = mLoadItems.round] {
        if (round != mLoadItems.round || !CheckMapGUID(mapId)) return;
        NotifyALoadItemFin(static_cast<uint8_t>(progressBase), Map::kResourcesLoaded);
    };
}

void World::NotifyALoadItemFin(uint8_t from, uint8_t to) {
    if (mLoadItems.total == 0) return;
    const unsigned round = mLoadItems.round;
    // With `from` 33, `to` 93 and four items, the first one reports 33 + 1 * 60 / 4 = 48.
    NotifyLoadmapProgress(static_cast<int>(from + ++mLoadItems.finished * (to - from) / mLoadItems.total));
    // The report may have started a new round, whose counts say nothing about this one.
    const bool finished = round == mLoadItems.round && mLoadItems.finished >= mLoadItems.total;
    if (finished && mPrefetch.switchWhenDone && !mPrefetch.files) FinishPrefetch(to);
}

void World::FinishPrefetch(int progress) {
    // Cleared first, so that items finishing during the switch cannot start it again.
    mPrefetch.switchWhenDone = false;
    if (mPrefetch.map) {
        // The names match, so LoadMap takes the map over and the empty maze name is not read.
        LoadMap(mPrefetch.name, "", mPrefetch.centre, progress, false, false);
        return;
    }
    SetViewport(CPOINT(mPrefetch.centre), false);
    CancelPrefetch();
    NotifyLoadmapProgress(100);
}

void World::CancelPrefetch() {
    // Outstanding item callbacks go stale here, and the reads do when mPrefetch is emptied below.
    ResetLoadItems();
    mResources.ForgetPrefetched();
    if (mPrefetch.map) mScene.camera.SetDirty(true);
    mPrefetch = {};
}

}  // namespace Zandrel
