/*
 * Loads a map's structure first and its pictures later, as the view moves. Load parses the file
 * and lets Build fill the regions in steps, each of which the owner can cancel.
 * AssureRegionResource then surveys what a view needs, compares it with what is resident, settles
 * which resources to keep and loads the difference. Calls to the owner may lead back into the map,
 * so state is settled before they are made. The maze is handed to the path finder, and the water
 * codes become rectangles for one batch per kind of water.
 */
#include "world/map/Map.h"

#include "engine/EngineBase.h"
#include "engine/settings/ConfigManager.h"
#include "pfs/FileSystemManager.h"
#include "world/effects/IEffect.h"
#include "world/map/Coordinates.h"
#include "world/map/RegionBuilder.h"
#include "world/path/AFinder.h"

namespace Zandrel {
namespace {

/// The percentage points that loading pictures one by one is worth.
constexpr size_t kResourceProgressSpan = 64;
constexpr int kWaterVariantCount = 16;
/// Picture lists below this one lie under the water.
constexpr int kFirstUpperList = Region::ListOfLayer(Region::kFirstUpperLayer);

// The right and bottom edges are exclusive, and an empty or inverted rectangle visits nothing.
template <class Visit>
void ForEachCell(const CRECT& cells, Visit visit) {
    for (int y = cells.top; y < cells.bottom; ++y) {
        for (int x = cells.left; x < cells.right; ++x) visit(x, y);
    }
}

}  // namespace

Map::Map(MapOwner& owner, EngineBase* engine, MapResources& resources)
    : RegionMap(resources),
      GUObject(engine),
      mOwner(owner),
      mWater(SubMap::PGround::kWaterKindCount, VumBatch(engine)) {}

// ---- Loading

bool Map::Load(const std::string& name, const std::string& mazePath, const SubMap::PPathMap& tiles) {
    XBuffer mapBytes;
    XBuffer mazeBytes;
    if (!FileSystemManager::GetInstance().GetFileImage(PathOf(name), mapBytes)) return false;
    // The result is not checked, because the other Load replaces an unreadable maze with a blank
    // one.
    FileSystemManager::GetInstance().GetFileImage(mazePath, mazeBytes);
    return Load(mapBytes, mazeBytes, tiles, 0);
}

bool Map::Load(const XBuffer& mapBytes, const XBuffer& mazeBytes, const SubMap::PPathMap& tiles, int progressBase) {
    PMap file;
    if (!mOwner.NotifyLoadmapProgress(progressBase + 6) || !file.LoadFromMem(mapBytes)) return false;
    try {
        // Malformed data may surface only while the regions are built, so exceptions count as a
        // failed load too. Members filled up to then keep their values.
        if (!Build(file, tiles, progressBase)) return false;
    } catch (const XMarshal::Exception&) {
        return false;
    }
    if (!mMaze.Load(mazeBytes.constbegin(), mazeBytes.size())) {
        // The division drops a part cell: a map ten and a half cells wide gets ten columns.
        mMaze.Reset(GetSize().x / Maze::kCellSize, GetSize().y / Maze::kCellSize);
    }
    return true;
}

bool Map::Build(const PMap& file, const SubMap::PPathMap& tiles, int progressBase) {
    const auto reach = [&](int step) { return mOwner.NotifyLoadmapProgress(progressBase + step); };
    RegionBuilder builder(mEngine, file, *this);

    mFlags = file.flags;
    builder.LoadBaseInfo();
    builder.LoadGround(tiles);
    if (!reach(8)) return false;

    LoadWater(file.ground);
    if (!reach(10)) return false;

    // Without these files the later steps find no object to place.
    if (mLoadObjects) builder.LoadElementPicMap();
    if (!reach(14)) return false;

    builder.LoadElements();
    builder.LoadEffects();
    builder.LoadWaterArea();
    if (!reach(16)) return false;

    builder.LoadLinkedObjs();
    builder.LoadDistortObjs();
    builder.LoadBackGround();
    // Copied, as the parsed file is a local of Load and is gone once that returns.
    mTransObjs = file.transObjs;
    mTimeEffects = file.timeEffects;
    mMasks = file.masks;
    return reach(18);
}

void Map::LoadWater(const SubMap::PGround& ground) {
    mWaterCodes = ground.water;
    // Without objects the codes are still stored, but no batch gets an animation and
    // mHasWaterAnimation stays false.
    for (size_t kind = 0; mLoadObjects && kind < mWater.size(); ++kind) {
        if (ground.waterAnimations[kind].empty()) continue;
        mWater[kind].SetAni(ground.waterAnimations[kind]);
        mHasWaterAnimation = true;
    }
}

// ---- Keeping the surroundings of the view loaded

void Map::AssureRegionResource(const CRECT& view, bool allowAsync, bool progress, bool force, int progressBase) {
    // A script run by the owner during LoadMissing can call this again. Such a nested call is
    // dropped unless it is forced.
    if (mBusy && !force) return;
    Survey(view, mAsked);
    // The shortcut for a view that still needs the same things from unchanged resources. With
    // `progress` the work goes on regardless, since the owner expects its reports.
    if (!force && !progress && mAsked == mAssured) return;

    const ConfigManager* const config = mEngine->GetConfigManager();
    const bool async = allowAsync && mEngine->IsAsyncRead();
    const bool groundFirst = async && !force && config && (config->IsUseSurfaceCache() || config->IsSyncBeforeWater());

    const KeepSet<PicResrc> ground = FindGround(mAsked.regions);
    KeepSets needed{ground, {}};
    for (PicResrc* picture : mAsked.backgroundPictures) needed.pictures.Insert(picture);
    ForEachCell(mAsked.regions, [&](int x, int y) { AddObjects(GetRegions().At(x, y), needed); });
    // What is missing from `needed` is unloaded by an unforced call, so prefetched resources have
    // to be added to survive it.
    if (!force) {
        needed.pictures.Insert(mResources.GetPrefetched().pictures);
        needed.effects.Insert(mResources.GetPrefetched().effects);
    }

    Missing missing;
    // The comparison must come before the Keep calls below: they take over `needed`, and
    // afterwards its contents would no longer stand out as missing.
    const KeepSets& resident = mResources.GetResident();
    for (PicResrc* picture : needed.pictures) {
        // Ground goes in even when it counts as resident, since a picture may be kept while its
        // background read is still under way. Those that already have a handle are skipped when
        // loading.
        if (groundFirst && ground.Contains(picture)) {
            missing.atOnce.push_back(picture);
        } else if (!resident.pictures.Contains(picture)) {
            missing.pictures.push_back(picture);
        }
    }
    for (IEffect* effect : needed.effects) {
        if (!resident.effects.Contains(effect)) missing.effects.push_back(effect);
    }

    // The books are settled before anything is reported, as a script may then load or unload maps.
    if (force) {
        mResources.KeepAhead(std::move(needed));
    } else {
        mResources.KeepOnly(std::move(needed));
        mAssured = mAsked;
        // Read again because KeepOnly may change the revision; with the older number the next
        // identical call would miss the shortcut.
        mAssured.revision = mResources.GetRevision();
    }
    // The former value is restored, not false, so that a forced call nested in another leaves the
    // outer one marked as busy.
    const bool wasBusy = std::exchange(mBusy, true);
    LoadMissing(missing, async, progress, progressBase);
    mBusy = wasBusy;
}

void Map::Survey(const CRECT& view, Surroundings& around) {
    // Backgrounds are surveyed apart from the regions, as a view that moves within the same
    // regions can still reach other background pictures.
    around.regions = GetRegionsAround(view, mMargin / Region::kSize);
    around.revision = mResources.GetRevision();
    around.backgroundPictures.clear();
    for (const Region::BackGoundInfo& background : GetBackgrounds()) {
        background.ForEachCell(view, Grown(view, Region::kSize),
                               [&](PicResrc* picture, const CRECT&) { around.backgroundPictures.push_back(picture); });
    }
}

KeepSet<PicResrc> Map::FindGround(const CRECT& regions) {
    KeepSet<PicResrc> ground;
    ForEachCell(regions, [&](int x, int y) {
        for (int list = 0; list < kFirstUpperList; ++list) {
            for (const Region::PicEle& record : GetRegions().At(x, y).pictures[list]) ground.Insert(record.picture);
        }
    });
    return ground;
}

// Together with FindGround and the background pictures this must cover whatever a region can draw.
// A kind of record left out here would lose its pictures at the next unforced call.
void Map::AddObjects(const RegionInfo& region, KeepSets& needed) const {
    for (int layer = Region::kFirstUpperLayer; layer < SubMap::kObjectLayerCount; ++layer) {
        for (const auto& record : region.pictures[Region::ListOfLayer(layer)]) needed.pictures.Insert(record.picture);
        for (const Region::LkoEle* element : region.treePictures[layer]) needed.pictures.Insert(element->picture);
        for (const Region::EffectInfo& record : region.effects[layer]) needed.effects.Insert(record.effect);
    }
    for (const auto& list : region.sortedPictures) {
        for (const Region::PicEleWithBase& record : list) needed.pictures.Insert(record.picture);
    }
    for (PicResrc* picture : region.distortPictures) needed.pictures.Insert(picture);
}

void Map::LoadMissing(const Missing& missing, bool async, bool progress, int progressBase) {
    const size_t total = missing.atOnce.size() + missing.pictures.size() + missing.effects.size();
    size_t done = 0;
    int reported = -1;
    const auto report = [&](int percent) {
        // Repeated percentages are reported once. Background loads stay silent here, as their
        // pictures arrive later and are counted through AwaitLoadItem.
        if (progress && !async && std::exchange(reported, percent) != percent) mOwner.NotifyLoadmapProgress(percent);
    };
    const auto reportItem = [&] {
        // From a base of 32, item 64 of 128 reports 32 + 32 = 64; a base of 40 would end at 104
        // and is capped at 96. The total cannot be zero here, as this runs once per item.
        report(std::min(kResourcesLoaded, progressBase + static_cast<int>(++done * kResourceProgressSpan / total)));
    };
    const auto load = [&](PicResrc& picture, bool inBackground) {
        if (picture.handle == 0 && inBackground) {
            const auto finish = progress ? mOwner.AwaitLoadItem(GetGUID(), progressBase) : nullptr;
            // AwaitLoadItem has already counted the picture, so when LoadAsync declines, `finish`
            // is called here, or the owner would wait for it in vain.
            if (!mResources.LoadAsync(picture, finish) && finish) finish();
        } else if (picture.handle == 0) {
            mResources.Load(picture);
        }
        reportItem();
    };

    report(progressBase);
    for (PicResrc* picture : missing.atOnce) load(*picture, false);
    for (PicResrc* picture : missing.pictures) load(*picture, async);
    for (IEffect* effect : missing.effects) {
        effect->AssureResource(async);
        reportItem();
    }
    // Brings the progress to its end even when nothing was missing.
    report(kResourcesLoaded);
}

// ---- Maze and water

void Map::UseMapMaze() {
    if (PathFinder* finder = mEngine->GetPathFinder()) {
        finder->GetMap().SetMaze(mMaze.getWidth(), mMaze.getHeight(), mMaze.GetCells());
    }
}

bool Map::SetMapMaze(const void* data, unsigned size) {
    if (!mMaze.Load(data, size)) return false;
    // The path finder is given the size and cells afresh, since the replaced maze may differ in
    // both. After a failed load it is left alone.
    UseMapMaze();
    return true;
}

void Map::UpdateWaterRenderArea(const CRECT& view, float scale) {
    constexpr int kSide = SubMap::PGround::kWaterCellSize;
    for (VumBatch& batch : mWater) batch.ClearRects();
    // Rounds down at the left and top and up at the right and bottom, so cells that are only
    // partly in view are included, then limits the range to the map.
    const CRECT cells{std::max(0, view.left / kSide), std::max(0, view.top / kSide),
                      std::min(mWaterCodes.Columns(), CeilDiv(view.right, kSide)),
                      std::min(mWaterCodes.Rows(), CeilDiv(view.bottom, kSide))};
    ForEachCell(cells, [&](int x, int y) {
        const int code = mWaterCodes.At(x, y);
        // Code 35 means kind 1 and variant 3. Codes below 16 give kind -1, which is no water.
        const int kind = code / kWaterVariantCount - 1;
        if (kind < 0 || kind >= std::ssize(mWater)) return;
        const CRECT cell = CRECT(0, 0, kSide, kSide) + CPOINT(x * kSide, y * kSide) - view.LeftTop();
        mWater[kind].PushARect(Scaled(cell.ToFloat(), scale), code % kWaterVariantCount);
    });
}

}  // namespace Zandrel
