/*
 * Runs the 2D world: it holds the scene, moves it on and carries out requests for the map, camera,
 * sprites and effects. OnTick empties the canvas, settles pending removals and ticks the sprites;
 * UpdateBeforeRender advances the clock, water and effects; Render leaves the drawing to the view.
 * SelectObjs later reads the canvas to find what lies under a touch. The map may be absent at any
 * time, so the functions that use it test for it first.
 */
#include "world/World.h"

#include "engine/EngineBase.h"
#include "engine/settings/ConfigManager.h"
#include "world/effects/EffectManager.h"
#include "world/effects/ListEffect.h"
#include "world/map/ImmovableObj.h"
#include "world/particles/ParticleEffect.h"
#include "world/path/AFinder.h"
#include "world/sprites/C3DSprite.h"
#include "world/sprites/ComponentSprite.h"
#include "world/sprites/SpriteManager.h"

namespace Zandrel {
namespace {

/// After a stall, effects and the time of day go on from nearly where they were.
constexpr int kLongestStep = 200;
// World milliseconds for each real one: a frame of 16 ms moves the time of day on by 160 ms.
constexpr int kTimeOfDaySpeed = 10;

// How near a touch must come to how solid a pixel of a sprite.
constexpr int kSelectTolerance = 2;
constexpr float kSelectAlpha = 0.6f;

// Only 3D sprites take part in attaching, as parent or as child. Null and every other kind give
// null, which the callers treat as a refusal.
Sprite* AsCarrier(ISprite* sprite) {
    return sprite && sprite->GetType() == k3DSpriteType ? dynamic_cast<Sprite*>(sprite) : nullptr;
}

}  // namespace

// The view and the scene depend on each other: the view reads the scene, and the scene tells the
// view to forget each sprite or effect that leaves.
World::World(EngineBase* engine, int width, int height)
    : mEngine(engine),
      mTiles(engine->GetFileIOManager()),
      mResources(engine),
      mWaterMask(engine->GetRenderer()),
      mView(engine, mScene),
      mScene([this](Renderable* leaving) { mView.Forget(leaving); }) {
    SetViewSize(width, height);
    mEngine->GetSpriteManager()->SetWorld(this);
    live2d::Live2D::init();
    live2d::framework::Live2DFramework::setPlatformManager(&mLive2dPlatform);
}

World::~World() {
    live2d::Live2D::dispose();
    mLive2dSprites.clear();
    // The platform manager is a global pointer. It is cleared only while it still points into this
    // object, so one that somebody else has set since stays in place.
    if (live2d::framework::Live2DFramework::getPlatformManager() == &mLive2dPlatform)
        live2d::framework::Live2DFramework::setPlatformManager(nullptr);
    CancelPrefetch();
    UnloadMap();
    mEngine->GetSpriteManager()->SetWorld(nullptr);
}

// ---- The frame

void World::OnTick(int now, int delta) {
    // The canvas holds plain pointers, so it is emptied before the lines below may delete what
    // they point to.
    mView.GetCanvas().elements.clear();
    mScene.effects.DeleteRemoved();
    mScene.sprites.ApplyChanges();
    mScene.sprites.ReleaseDeleted();

    mScene.camera.Update(now, delta, false);
    mScene.sprites.ForEach(
        [&](Sprite& sprite) { sprite.tick(static_cast<unsigned>(now), static_cast<unsigned>(delta)); });
    if (!mLoadAll) AssureView();
}

void World::AssureView(bool allowAsync) {
    if (mScene.map) mScene.map->AssureRegionResource(GetViewport(), allowAsync, false, false, 0);
}

void World::UpdateSpriteAction(unsigned delta) {
    mScene.sprites.ForEach([&](Sprite& sprite) {
        // Sprites out of view skip their action update unless they ask to be updated always.
        if (sprite.TestViewport(GetViewport()) || sprite.IsAlwaysUpdate()) sprite.UpdateAction(delta);
    });
}

void World::UpdateBeforeRender(int delta) {
    if (!mMapReady) return;
    // A delta of 5000 counts as 200 and a negative one as 0.
    delta = std::clamp(delta, 0, kLongestStep);
    // At 500 ms before the day's end, a full step of 200 adds 2000 and leaves 1500. Since delta is
    // not negative here, neither is the remainder. The clock runs on even without a map or in
    // battle.
    mScene.timeOfDay = (mScene.timeOfDay + delta * kTimeOfDaySpeed) % kDayLength;

    if (mScene.map && mScene.IsInBattle()) mScene.effects.Update(QVEL_BATTLE_LOW, QVEL_BATTLE_HEIGHT, delta);
    // A simple battle stops here with only its battle layers updated, while a world battle goes on
    // to the map as well.
    if (!mScene.map || mScene.mode == QVWM_SIMPLE_BATTLE) return;
    // Has to come before UpdateEffects, which walks the visible regions that the view holds.
    mView.UpdateViewLists();
    for (VumBatch& water : mScene.map->GetWater()) water.Update(delta);
    UpdateEffects(delta);
    mScene.effects.Update(QVEL_UNDER_SPRITE, QVEL_TOP, delta);
}

void World::Render(int frame, bool withCanvas) {
    if (mMapReady) mView.Render(frame, withCanvas);
}

void World::RenderCaptureWorld() {
    if (mMapReady && mScene.map) mView.RenderGround();
}

void World::OnTimer(int) {
    if (mEngine->GetConfigManager()->IsDynamicMapLoading()) AssureView();
}

void World::OnRendererRestore() {
    if (!mScene.map) return;
    mResources.UnloadPictures();
    // Asks for the regions in view without asynchronous loading, since their pictures have just
    // been dropped.
    AssureView(false);
    mScene.camera.SetDirty(true);
}

// ---- The map and its maze

bool World::GetMapSize(CPOINT& size) const {
    // Without a map, `size` keeps what the caller put in, so it counts only when the result is
    // true.
    if (mScene.map) size = mScene.map->GetSize();
    return IsMapLoaded();
}

void World::SetMapExtraRegion(int pixels) {
    if (mScene.map) mScene.map->SetExtraRegion(pixels);
}

bool World::SetSoundAreas(XMLIO::CINode& areas, PStepSoundMap* sounds) {
    if (!mScene.map) return false;
    // The old areas go before the new ones are read, so a failed load does not bring them back.
    mScene.map->FreeSoundMap();
    return mScene.map->LoadSoundAreas(areas, sounds);
}

int World::GetMazeMask(int x, int y) const {
    // Negative positions must be caught before the division, which rounds towards zero: -1 would
    // otherwise land in cell 0.
    if (!mScene.map || x < 0 || y < 0) return -1;
    return mScene.map->GetMaze().getMask(x / MapMaze::kCellSize, y / MapMaze::kCellSize);
}

// `cells` counts maze cells, whereas GetMazeMask takes pixels.
bool World::SetMazeMask(const unsigned char* block, const CRECT& cells) {
    return mScene.map && mScene.map->GetMaze().setMask(block, cells);
}

bool World::SetMapMaze(const void* data, unsigned size) {
    return mScene.map && mScene.map->SetMapMaze(data, size);
}

bool World::GetAStartPath(astar::Path& path, const CPOINT& from, const CPOINT& to) {
    const astar::Point start{from.ToFloat().x, from.ToFloat().y};
    const int window = mEngine->GetConfigManager()->GetSpriteMoveSmoothLimit();
    // The finder needs this list, but its content is dropped here.
    astar::GridList rest;
    if (mEngine->GetPathFinder()->find(start, to.x, to.y, window, rest, path, 0) == astar::kNoPath) return false;
    // The start goes in front of the points found, so a successful path begins at `from`. A failed
    // search leaves before this.
    path.push_front(start);
    return true;
}

// ---- The view

void World::SetViewport(const CPOINT& centre, bool loadRegions) {
    CPOINT size;
    if (!GetMapSize(size)) return;
    const CPOINT leftTop = GetCamera().GetLTPosFromCenterPos(centre.x, centre.y, size.x, size.y);
    GetCamera().SetPosition(leftTop.x, leftTop.y);
    mView.ClearSorted();
    if (loadRegions) AssureView();
    // Moves the followed sprite along, so that it and the camera agree on the centre.
    if (ISprite* followed = GetCamera().GetAttached()) followed->SetLocation(centre);
}

void World::SetViewportLT(int left, int top) {
    CPOINT size;
    if (!GetMapSize(size)) return;
    // On a map 2000 wide with a view of 800, a left of 1500 becomes 1200 and -50 becomes 0. If the
    // map is narrower than the view, the upper bound wins: 600 gives -200. std::clamp would not do
    // here, as it requires the lower bound not to exceed the upper.
    GetCamera().SetPosition(std::min(std::max(left, 0), size.x - GetViewport().Width()),
                            std::min(std::max(top, 0), size.y - GetViewport().Height()));
    AssureView();
}

void World::AttachCameraTo(ISprite* sprite) {
    // Null detaches the camera. A sprite that is not in the scene's layers is ignored, and the
    // camera keeps what it had.
    if (!sprite || mScene.sprites.Contains(sprite)) GetCamera().Attach(sprite);
}

int64_t World::GetSurfaceCacheCountByView(const CRECT& view) {
    // A span of n pixels touches at most (n - 1) / kSize + 2 regions, as it may begin inside one;
    // the 4 leaves two more. A span of exactly kSize gives 4, one pixel more gives 5. The 64-bit
    // type keeps the product from overflowing.
    const auto across = [](int64_t pixels) { return (pixels - 1) / Region::kSize + 4; };
    return across(view.Width()) * across(view.Height());
}

void World::SetWorldMode(QVWorldMode mode) {
    // Any other value is ignored, and the current mode stays.
    if (mode != QVWM_NORMAL && mode != QVWM_SIMPLE_BATTLE && mode != QVWM_WORLD_BATTLE) return;
    mScene.mode = mode;
    mScene.effects.SetInBattle(mScene.IsInBattle());
    // Sprites of the two middle layers rest during both kinds of battle and become active again
    // with the normal mode.
    for (const QVSPRITE_LAYER layer : {QVSL_MIDDLE1, QVSL_MIDDLE2}) {
        for (Sprite* sprite : mScene.sprites[layer]) sprite->SetActive(mode == QVWM_NORMAL);
    }
}

// ---- Sprites

ISprite* World::NewSprite(QVSPRITE_LAYER layer, const std::string& model, bool async) {
    if (!SpriteLayers::IsLayer(layer)) return nullptr;
    // A model name that starts with '3' names a 3D character.
    Sprite* const sprite = model.starts_with('3') ? static_cast<Sprite*>(new C3DSprite(mEngine, model, async))
                                                  : new ComponentSprite(mEngine, model, async);
    if (layer == QVSL_UI) sprite->SetScreenCoord(true);
    mScene.sprites.Add(layer, sprite);
    return sprite;
}

Live2dSprite* World::NewLive2dSprite(const std::string& name, bool async) {
    // The list owns the sprite, and the caller's pointer holds until DeleteLive2dSprite or the end
    // of the world. Growth of the list moves only the unique_ptrs, not the sprites.
    return mLive2dSprites.emplace_back(std::make_unique<Live2dSprite>(mEngine, name, async)).get();
}

void World::DeleteLive2dSprite(Live2dSprite* sprite) {
    // A null or unknown pointer matches nothing, so nothing is deleted.
    std::erase_if(mLive2dSprites, [sprite](const auto& held) { return held.get() == sprite; });
}

void World::OnReloadAllTexture() {
    for (const auto& sprite : mLive2dSprites) sprite->ResetTextures();
}

void World::DeleteAllSprite(QVSPRITE_LAYER layer, bool keepFollowed) {
    mScene.sprites.DeleteAll(layer, keepFollowed ? GetCamera().GetAttached() : nullptr);
}

bool World::AttachSprite(ISprite* parent, ISprite* child, const std::string& socket, const std::string& childSocket,
                         const QVVECTOR3& offset, unsigned flags) {
    Sprite* const carried = AsCarrier(child);
    if (!AsCarrier(parent) || !carried) return false;
    // The parent has to accept the child before the layers hand it over; after a refusal the
    // layers are unchanged.
    if (!parent->AttachSprite(socket, childSocket, carried, offset, static_cast<int>(flags))) return false;
    mScene.sprites.HandOver(carried);
    carried->SetActive(true);
    return true;
}

bool World::DetachSprite(QVSPRITE_LAYER layer, ISprite* parent, ISprite* child) {
    Sprite* const carried = AsCarrier(child);
    // The order matters: DetachSprite runs only after all other tests have passed, so a child is
    // never detached without a valid layer to return to.
    if (!SpriteLayers::IsLayer(layer) || !AsCarrier(parent) || !carried || !parent->DetachSprite(carried)) return false;
    mScene.sprites.TakeBack(layer, carried);
    return true;
}

bool World::SelectObjs(int x, int y, Fennibar::CVector<ISprite*>& sprites) {
    sprites.clear();
    const CPOINT point{x, y};
    std::vector<ISprite*> asked;
    const auto& drawn = mView.GetCanvas().elements;
    // The canvas is in drawing order, so walking it backwards puts the topmost sprite first in the
    // result.
    for (auto element = drawn.rbegin(); element != drawn.rend(); ++element) {
        auto* const sprite =
            element->rect.PtInRect(point.ToFloat()) ? dynamic_cast<ISprite*>(element->drawable) : nullptr;
        // One sprite may have several elements on the canvas. It is tested once at most, even if
        // that test fails. Effects are skipped, as the cast gives null for them.
        if (!sprite || std::find(asked.begin(), asked.end(), sprite) != asked.end()) continue;
        asked.push_back(sprite);
        // The rectangle was only the coarse test; this one looks at the sprite itself.
        if (sprite->TestPoint(point, kSelectTolerance, kSelectAlpha)) sprites.push_back(sprite);
    }
    return !sprites.empty();
}

void World::GetAllSpriteDetail(Fennibar::CMap<std::string, int>& counts) const {
    // Adds to the counts already in the map, so a caller who wants fresh numbers passes an empty
    // one.
    mScene.sprites.ForEach([&](const Sprite& sprite) { ++counts[sprite.GetModelName()]; });
}

void World::AddImmovableObj(std::unique_ptr<ImmovableObj> object) {
    mScene.immovables.push_back(std::move(object));
}

// ---- Effects

IEffect* World::AddEffect(IEffect* effect, QVEFFECT_LAYER layer, int loadResult) {
    // Null means that the layers did not take the effect; the callers then return without touching
    // it again.
    if (!mScene.effects.Add(effect, layer, loadResult)) return nullptr;
    effect->SetScaleType(QVEST_ALLSCALE);
    return effect;
}

IEffect* World::AddLastingEffect(IEffect* effect, QVEFFECT_LAYER layer, int loadResult, const CPOINT& location) {
    if (!AddEffect(effect, layer, loadResult)) return nullptr;
    effect->SetLocation(location);
    // Applies to particle effects only, as the conversion gives null for the others.
    if (IParticleEffect* particles = effect->TryConvertToParticle()) particles->SetCycleMode(QVPCM_PULSE_EMISSION);
    return effect;
}

IEffect* World::SetEffect(const std::string& name, QVEFFECT_LAYER layer, int x, int y, bool async) {
    IEffect* const effect = mEngine->GetEffectManager()->CreateEffect(name, true);
    return effect ? AddLastingEffect(effect, layer, effect->AssureResource(async), {x, y}) : nullptr;
}

IEffect* World::SetLinkedEffect(const std::string& name, QVEFFECT_LAYER layer, const CPOINT& from, const CPOINT& to,
                                float life, bool async) {
    IEffect* const effect = mEngine->GetEffectManager()->CreateLinkedEffect(name, from, to, life);
    return effect ? AddEffect(effect, layer, effect->AssureResource(async)) : nullptr;
}

IEffect* World::SetContinueEffect(const std::string& start, const std::string& middle, const std::string& end,
                                  int totalTime, QVEFFECT_LAYER layer, int x, int y, bool async) {
    IEffect* const effect =
        mEngine->GetEffectManager()->CreateListEffect(start, middle, end, totalTime, false, async, false);
    if (!effect) return nullptr;
    // The list effect has already been told about `async` when it was created, so its load state
    // is read from the play state: an empty one is still loading.
    return AddLastingEffect(effect, layer, effect->GetPlayState() == QVES_EMPTY ? QVEARR_LOADING : QVEARR_RESREADY,
                            {x, y});
}

IEffect* World::PlayEffect(const std::string& name, QVEFFECT_LAYER layer, int x, int y, int loops, bool async,
                           uint8_t soundType) {
    return PlayEffect(mEngine->GetEffectManager()->CreateEffect(name, false), layer, x, y, loops, async, soundType);
}

IEffect* World::PlayEffect(IEffect* effect, QVEFFECT_LAYER layer, int x, int y, int loops, bool async,
                           uint8_t soundType) {
    if (!effect) return nullptr;
    effect->SetSoundType(soundType);
    // Loops and location are set only once the layers have taken the effect.
    if (!AddEffect(effect, layer, effect->AssureResource(async))) return nullptr;
    effect->SetLoopNum(loops);
    effect->SetLocation({x, y});
    return effect;
}

void World::PushSpriteTopEffect(IEffect* effect) {
    if (effect) mView.PushTopEffect(effect);
}

// Covers the effects that belong to map regions. Those of regions out of view stand still.
void World::UpdateEffects(int delta) {
    for (const RegionInfo* region : mView.GetVisibleRegions()) {
        for (const auto& layer : region->effects) {
            for (const Region::EffectInfo& record : layer) record.effect->Update(delta);
        }
    }
}

// Visits three sources in turn: the scene's effect layers, the effects that sprites carry, and the
// visible map regions. The totals below therefore change as the view moves.
void World::ForEachEffect(const std::function<void(const IEffect&)>& visit) const {
    for (int layer = 0; layer < QVEL_COUNT; ++layer) {
        for (const IEffect* effect : mScene.effects[QVEFFECT_LAYER(layer)]) visit(*effect);
    }
    mScene.sprites.ForEach([&](const Sprite& sprite) {
        for (const IEffect* effect : sprite.GetEffects()) visit(*effect);
    });
    for (const RegionInfo* region : mView.GetVisibleRegions()) {
        for (const auto& layer : region->effects) {
            for (const Region::EffectInfo& record : layer) visit(*record.effect);
        }
    }
}

int World::GetAllEffectCount() const {
    int count = 0;
    ForEachEffect([&](const IEffect&) { ++count; });
    return count;
}

void World::GetAllEffectDetail(Fennibar::CMap<std::string, int>& counts) const {
    // Two effects named "fire" and one named "smoke" add 2 and 1 to their entries.
    ForEachEffect([&](const IEffect& effect) { ++counts[effect.GetName()]; });
}

}  // namespace Zandrel
