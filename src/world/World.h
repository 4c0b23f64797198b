#pragma once

#include <string>

#include "base/containers/CMap.h"
#include "world/Scene.h"
#include "world/map/Map.h"
#include "world/path/Point.h"
#include "world/sprites/ISpriteWorld.h"
#include "world/sprites/Live2dSprite.h"
#include "world/view/WorldRenderer.h"

namespace Zandrel {

/// The 2D game world: a map and perhaps the next one, the sprites and effects on it, and the camera. The engine owns
/// the one world, and must have its settings and managers for as long as it lives. Points are world pixels and times
/// milliseconds. Main thread only; the application's callbacks may call back into it, even to change the map.
class World final : public ISpriteWorld, private MapOwner {
public:
    /// For a screen of that size.
    World(EngineBase* engine, int width, int height);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    /// False when the tile table cannot be read; maps then have no ground.
    bool Init() { return mTiles.Load(); }

    // ---- The frame; the engine calls these five in turn.

    /// Deletes what was removed, moves the camera and the sprites, and loads what has come near the view.
    void OnTick(int now, int delta);
    void UpdateSpriteAction(unsigned delta);
    /// Advances the time of day and the effects, by at most 200 ms.
    void UpdateBeforeRender(int delta);
    void SortMid() { mView.SortMid(); }
    /// Draws nothing while LoadMap runs. Only a frame drawn with the canvas can be asked by SelectObjs.
    void Render(int frame, bool withCanvas);

    /// Draws the ground alone.
    void RenderCaptureWorld();
    void OnTimer(int id);
    /// Loads the map's pictures anew.
    void OnRendererRestore();
    /// After the GL context was made anew: every Live2D sprite takes its textures' new names.
    void OnReloadAllTexture();

    // ---- Maps. A map lies in "/map/`name`/", its maze at "/map/`mazeFile`". The application hears the progress.

    /// Replaces the map, and puts the view and the followed sprite at `centre`. With `async` the old map stays until
    /// the new one is ready. With `loadAll` every picture is loaded at once, and stays. False when it cannot be read
    /// or the application cancels; the old map is gone then too.
    bool LoadMap(const std::string& name, const std::string& mazeFile, const CPOINT& centre, int progressStart,
                 bool async, bool loadAll);
    /// Loads in the background what a view at `centre` needs of another map, for LoadMap to take over; or of the
    /// current one, whose name may be left empty. With `switchWhenDone` the world then goes there by itself.
    bool PrefetchMapRes(const std::string& name, const std::string& mazeFile, const CPOINT& centre,
                        bool switchWhenDone);
    void CancelPrefetch();
    /// Also deletes the effects, but not the sprites. Always true.
    bool UnloadMap();
    /// UnloadMap, and frees the battle backgrounds and masks too.
    void FreeAllPicReses();

    bool IsMapLoaded() const override { return mScene.map != nullptr; }
    bool IsMapFull() const { return mScene.map && mScene.map->IsFull(); }
    /// Null without one.
    Map* GetMap() const { return mScene.map.get(); }
    const std::string& GetMapName() const { return mMapName; }
    bool GetMapSize(CPOINT& size) const;
    /// Whether that is the id of the current or the prefetched map.
    bool CheckMapGUID(unsigned id) const;
    const MapResources& GetMapResources() const { return mResources; }
    /// How far around the view the current map stays loaded.
    void SetMapExtraRegion(int pixels);
    int GetMapExtraRegion() const { return mScene.map ? mScene.map->GetExtraRegion() : 0; }
    bool SetSoundAreas(XMLIO::CINode& areas, PStepSoundMap* sounds);

    /// Answers the application's wish to go on.
    bool NotifyLoadmapProgress(int percent) override;
    /// Makes a prefetch wait for that many more calls of NotifyALoadItemFin.
    void AddTotalLoadingCount(int count) { mLoadItems.total += count; }
    /// Reports the share of finished items as progress between `from` and `to`.
    void NotifyALoadItemFin(uint8_t from, uint8_t to);
    /// Kept for the scripts.
    void EnableRenderDuringLoading(bool on) { mRenderDuringLoading = on; }
    bool IsRenderDuringLoading() const { return mRenderDuringLoading; }

    // ---- The maze, in logic coordinates

    int GetMazeMask(int x, int y) const override;
    /// See MapMaze::setMask.
    bool SetMazeMask(const unsigned char* block, const CRECT& cells);
    bool SetMapMaze(const void* data, unsigned size);
    /// The way from `from`, which it begins with, to `to`. False when there is none.
    bool GetAStartPath(astar::Path& path, const CPOINT& from, const CPOINT& to);

    // ---- The view

    Camera& GetCamera() { return mScene.camera; }
    const CRECT& GetViewport() const { return mScene.camera.GetViewport(); }
    /// Centres the view, and puts the followed sprite there. This and the next need a map.
    void SetViewport(const CPOINT& centre, bool loadRegions);
    void SetViewportLT(int left, int top);
    void SetViewSize(int width, int height) { GetCamera().SetSize(width, height); }
    /// Null lets go; a sprite that is not in the world is ignored.
    void AttachCameraTo(ISprite* sprite);
    void SetCameraBorder(int left, int top, int right, int bottom) { GetCamera().SetBorder(left, top, right, bottom); }
    void ResetCameraBorder() { GetCamera().ResetBorder(); }
    bool SetCameraUpdateType(QVCAMERA_UPDATE_TYPE type) { return GetCamera().SetCameraUpdateType(type); }
    QVCAMERA_UPDATE_TYPE GetCameraUpdateType() const { return mScene.camera.GetCameraUpdateType(); }
    float GetScale() const { return mScene.camera.GetScale(); }
    void SetScale(float scale) { GetCamera().SetScale(scale); }
    void SetScaleWithFocus(float scale, const CPOINT& onScreen) { GetCamera().SetScaleWithFocus(scale, onScreen); }
    void SetScaleWithPoint(float scale, const CPOINT& centre) { GetCamera().SetScaleWithPoint(scale, centre); }
    /// How far beyond each edge of the view sprites with 3D models count as visible.
    void SetViewportMargin(const CRECT& margin) { mViewportMargin = margin; }
    const CRECT& GetViewportMargin() const { return mViewportMargin; }
    /// How many regions a view of that size can have in and next to it.
    static int64_t GetSurfaceCacheCountByView(const CRECT& view);

    // ---- Sprites, which the world owns. Deleting and moving them takes effect at the next tick.

    /// Null for an unknown layer. Those of QVSL_UI stand in screen coordinates, and the world does not draw them.
    ISprite* NewSprite(QVSPRITE_LAYER layer, const std::string& model, bool async);
    /// A Live2D sprite of "/live/NAME/NAME.model.json", owned by the world; the caller places and draws it.
    Live2dSprite* NewLive2dSprite(const std::string& name, bool async);
    /// Destroys it at once; null and a sprite of no world are ignored.
    void DeleteLive2dSprite(Live2dSprite* sprite);
    size_t GetLive2dSpriteCount() const { return mLive2dSprites.size(); }
    void DeleteSprite(ISprite* sprite) { mScene.sprites.Delete(sprite); }
    void DeleteAllSprite(QVSPRITE_LAYER layer, bool keepFollowed);
    void MoveSpriteLayer(ISprite* sprite, QVSPRITE_LAYER from, QVSPRITE_LAYER to) {
        mScene.sprites.Move(sprite, from, to);
    }
    /// Only sprites with 3D models carry and are carried. A child leaves its layer, and returns to `layer`.
    bool AttachSprite(ISprite* parent, ISprite* child, const std::string& socket, const std::string& childSocket,
                      const QVVECTOR3& offset, unsigned flags);
    bool DetachSprite(QVSPRITE_LAYER layer, ISprite* parent, ISprite* child);
    /// The sprites that the last frame drew at a point, the foremost first; false for none.
    bool SelectObjs(int x, int y, Fennibar::CVector<ISprite*>& sprites);
    int GetAllSpriteCount() const { return mScene.sprites.Count(); }
    /// Adds to the count of each model's name.
    void GetAllSpriteDetail(Fennibar::CMap<std::string, int>& counts) const;
    /// Takes it over, until the map is unloaded.
    void AddImmovableObj(std::unique_ptr<ImmovableObj> object);

    /// Drawn under every sprite that has a shadow size.
    void SetSpriteShadowPicture(const std::string& path) { mView.SetShadowPicture(path); }
    void SetSpriteShadowParam(float first, float second) { mShadowParam = {first, second}; }
    void GetSpriteShadowParam(float& first, float& second) const { std::tie(first, second) = mShadowParam; }

    // ---- Effects, which the world owns and deletes once they finish. Null is one that could not be loaded.

    /// Loops until it is removed.
    IEffect* SetEffect(const std::string& name, QVEFFECT_LAYER layer, int x, int y, bool async);
    /// A particle effect between two points.
    IEffect* SetLinkedEffect(const std::string& name, QVEFFECT_LAYER layer, const CPOINT& from, const CPOINT& to,
                             float life, bool async);
    /// Plays `start`, repeats `middle` to fill the total time, and plays `end`.
    IEffect* SetContinueEffect(const std::string& start, const std::string& middle, const std::string& end,
                               int totalTime, QVEFFECT_LAYER layer, int x, int y, bool async);
    IEffect* PlayEffect(const std::string& name, QVEFFECT_LAYER layer, int x, int y, int loops, bool async,
                        uint8_t soundType);
    /// Takes the effect over, also when it fails to load.
    IEffect* PlayEffect(IEffect* effect, QVEFFECT_LAYER layer, int x, int y, int loops, bool async, uint8_t soundType);
    /// Stops it, for the next tick to delete.
    void RemoveEffect(IEffect* effect) { mScene.effects.Remove(effect); }
    void PushSpriteTopEffect(IEffect* effect) override;
    /// Advances the map's own effects in and next to the view.
    void UpdateEffects(int delta);
    /// Those and the effects of the world's layers and of its sprites.
    int GetAllEffectCount() const;
    /// Adds to the count of each one's name.
    void GetAllEffectDetail(Fennibar::CMap<std::string, int>& counts) const;

    // ---- Battles; WarBackgrounds says more.

    /// Returning to QVWM_NORMAL deletes the effects of the battle layers.
    void SetWorldMode(QVWorldMode mode);
    QVWorldMode GetWorldMode() const { return mScene.mode; }
    unsigned LoadWarBackgound(const std::string& path) { return mView.GetWarBackgrounds().Load(path); }
    bool SetWarBackground(unsigned id, QVWAR_BACKGROUND_TYPE type) {
        return mView.GetWarBackgrounds().Select(id, type, GetViewport());
    }
    void FreeWarBackgroundHandle(unsigned id) { mView.GetWarBackgrounds().Free(id); }
    void FreeAllWarBackground() { mView.GetWarBackgrounds().FreeAll(); }
    void SetWarBackgroundEdge(float pixels) { mView.GetWarBackgrounds().SetEdge(pixels); }
    float GetWarBackgroundEdge() const { return mView.GetWarBackgrounds().GetEdge(); }

    // ---- Drawing

    /// Runs ten times as fast as game time, through a day of kDayLength.
    int GetTimeOfDay() const { return mScene.timeOfDay; }
    void SetNightEffect(bool battle) { mView.SetNightEffect(battle); }
    /// Leaves out the sorted layers and all that lies over them.
    void SetDrawMapOnly(bool on) { mView.SetDrawMapOnly(on); }
    void DrawInfo() {}

private:
    class ReadMapTask;

    /// The map file and the maze of a prefetch, while they are read.
    struct PrefetchFiles {
        XBuffer map;
        XBuffer maze;
        int doneCount = 0;
    };
    struct Prefetch {
        std::string name;                      ///< Empty when the current map, or none, is prefetched.
        std::shared_ptr<PrefetchFiles> files;  ///< The reads hold it weakly, so dropping it cancels them.
        std::shared_ptr<Map> map;
        CPOINT centre;
        bool switchWhenDone = false;
    };
    struct LoadItems {
        int64_t total = 0;
        int64_t finished = 0;
        unsigned round = 0;  ///< Items of an earlier round no longer count.
    };

    // WorldLoading.cpp
    bool ReplaceMap(const std::string& name, const std::string& mazeFile, const CPOINT& centre, int progressStart);
    void LoadFirstView(Map& map, int progressStart, int progressBase);
    std::shared_ptr<Map> NewMap();
    void PrefetchMapNotify(const std::shared_ptr<PrefetchFiles>& files);
    void PrefetchView(const std::shared_ptr<Map>& map, int progressBase);
    void FinishPrefetch(int progress);
    void ResetLoadItems() { mLoadItems = {.round = mLoadItems.round + 1}; }
    std::function<void()> AwaitLoadItem(unsigned mapId, int progressBase) override;

    // World.cpp
    void AssureView(bool allowAsync = true);
    IEffect* AddEffect(IEffect* effect, QVEFFECT_LAYER layer, int loadResult);
    IEffect* AddLastingEffect(IEffect* effect, QVEFFECT_LAYER layer, int loadResult, const CPOINT& location);
    void ForEachEffect(const std::function<void(const IEffect&)>& visit) const;

    // Each member may use those above it until its own end.
    EngineBase* mEngine;
    SubMap::PPathMap mTiles;
    MapResources mResources;
    OwnedPicture mWaterMask;
    WorldRenderer mView;
    Scene mScene;
    Live2dPlatformManager mLive2dPlatform;
    std::vector<std::unique_ptr<Live2dSprite>> mLive2dSprites;

    std::string mMapName;
    Prefetch mPrefetch;
    LoadItems mLoadItems;
    unsigned mUnloadCount = 0;  ///< Tells a load that a callback has changed the map under it.
    bool mMapReady = true;
    bool mLoadAll = false;

    bool mRenderDuringLoading = true;
    CRECT mViewportMargin;
    std::pair<float, float> mShadowParam{0.7f, 0.7f};
};

}  // namespace Zandrel
