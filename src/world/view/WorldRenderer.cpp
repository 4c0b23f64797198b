/*
 * Draws the world in passes, back to front, from lists prepared before the frame. UpdateViewLists
 * refreshes the map's share in mLists when the camera is dirty, SortMid merges it with the scene's
 * sprites and effects into mGroups, and Render walks both, so that order matters. Outside battle
 * the map's lower layers come first, then the two middle groups, then the top layers; in battle
 * the battle group stands over the war backgrounds. Undrawn attacks, top effects and overlays
 * close the frame.
 */
#include "world/view/WorldRenderer.h"

#include "engine/EngineBase.h"
#include "engine/settings/ConfigManager.h"
#include "framework/sprite/GSprite.h"
#include "fx/attack/MAttackEvent.h"
#include "scene/frame/MRenderFrame2D.h"
#include "world/Scene.h"
#include "world/map/Coordinates.h"
#include "world/map/Distort.h"
#include "world/map/ImmovableObj.h"
#include "world/map/LkoTree.h"
#include "world/map/Map.h"
#include "world/particles/ParticleManager.h"
#include "world/sprites/Sprite.h"

// Drawing may run scripts, which may unload the map or remove what is being drawn. So the lists are walked by index.
namespace Zandrel {
namespace {

/// The map's layers from this one on lie over the sprites.
constexpr int kFirstTopLayer = Region::kFirstSortedLayer + Region::kSortedLayerCount;

bool IsOneColor(const ViewPic& picture) {
    return std::all_of(picture.colors.begin(), picture.colors.end(), [&](QVCOLOR c) { return c == picture.colors[0]; });
}

bool CanShareBatch(const ViewPic& a, const ViewPic& b) {
    return a.handle == b.handle && a.texture == b.texture && a.colors == b.colors;
}

/// The 3D engine's current render frame when it is the 2D one, which carries the distortion pass.
Fennibar::MRenderFrame2D* Current2DFrame() {
    return dynamic_cast<Fennibar::MRenderFrame2D*>(
        Fennibar::MRenderFrameManager::GetInstance()->GetCurrentFrame().Get());
}

}  // namespace

// The engine must not be null, but its renderer may be: UpdateViewLists and Render test for that.
// The class declares mRenderer before the pictures, so it is set by the time they are built from
// it.
WorldRenderer::WorldRenderer(EngineBase* engine, Scene& scene)
    : mEngine(engine),
      mRenderer(engine->GetRenderer()),
      mScene(scene),
      mWarBackgrounds(mRenderer),
      mShadow(mRenderer),
      mMask(mRenderer) {}

// ---- Lists

void WorldRenderer::UpdateViewLists() {
    Camera& camera = mScene.camera;
    if (!camera.IsDirty()) return;
    if (ParticleManager* particles = mRenderer ? mRenderer->GetParticleManager() : nullptr) {
        particles->OnViewportUpdate(camera.GetViewport());
    }
    mScene.map->UpdateWaterRenderArea(camera.GetViewport(), camera.GetScale());
    // The flag falls only when Rebuild answers true. Otherwise it stays up, and the next call
    // rebuilds again even if the camera has not moved.
    camera.SetDirty(!mLists.Rebuild(*mScene.map, camera.GetViewport(), camera.GetScale()));
}

void WorldRenderer::SortMid() {
    if (!mScene.IsInBattle()) {
        Sort(kFirstMiddle, QVSL_MIDDLE1, QVEL_SPRITE);
        Sort(kSecondMiddle, QVSL_MIDDLE2, QVEL_NORMAL_SPRITE_2);
    }
    Sort(kBattle, QVSL_BATTLE, QVEL_BATTLE_MID);
}

void WorldRenderer::Sort(Group group, QVSPRITE_LAYER sprites, QVEFFECT_LAYER effects) {
    auto& [members, order, sorter] = mGroups[group];
    members.clear();
    // The battle group takes no map objects, so there a member without a drawable can only be one
    // that Forget has blanked.
    if (group != kBattle) members = mLists.sorted[group];
    for (Sprite* sprite : mScene.sprites[sprites]) {
        if (!sprite->TestViewport(mScene.camera.GetViewport())) continue;
        members.push_back({.id = sprite->GetGUID(), .base = {}, .drawable = sprite, .sprite = sprite});
        sprite->GetBase(members.back().base);
    }
    for (IEffect* effect : mScene.effects[effects]) {
        if (const auto base = SortBaseOf(*effect, effect->GetLocation()))
            members.push_back({effect->GetGUID(), *base, effect});
    }

    // The entries hold the addresses of members, so they are made only after the last push_back,
    // which could still have moved the vector. With sorting switched off in the settings the order
    // stays as filled: map objects, then sprites, then effects.
    order.clear();
    for (VPic& member : members) order.push_back({member.id, &member, member.base});
    if (mEngine->GetConfigManager()->IsSortMapObjects()) sorter.Dump(order, true);
}

template <class Visit>
void WorldRenderer::ForEachSorted(Group group, Visit visit) {
    // The size is read on each round, so ClearSorted called from a visit ends the walk. It leaves
    // the members themselves in place, and the reference held by that visit stays valid.
    const auto& order = mGroups[group].order;
    for (size_t i = 0; i < order.size(); ++i) visit(*static_cast<const VPic*>(order[i].data));
}

void WorldRenderer::Forget(const Renderable* drawable) {
    for (SortGroup& group : mGroups) {
        for (VPic& member : group.members) {
            // Order entries point at members by address. Erasing one would shift those behind it
            // under a running walk, so it is emptied where it stands.
            if (member.drawable == drawable) member = {};
        }
    }
    std::erase_if(mCanvas.elements, [&](const Canvas::Element& element) { return element.drawable == drawable; });
    std::erase(mTopEffects, drawable);
}

void WorldRenderer::ClearSorted() {
    for (SortGroup& group : mGroups) group.order.clear();
}

void WorldRenderer::ClearMap() {
    mLists.ClearCache();
    ClearSorted();
    mCanvas.elements.clear();
    // Without this, UpdateViewLists would return at once under a still camera, and the emptied
    // lists would not be filled for the next map.
    mScene.camera.SetDirty(true);
}

void WorldRenderer::FreePictures() {
    mWarBackgrounds.FreeAll();
    mMask.Free();
}

// ---- The frame

void WorldRenderer::Render(int frame, bool withCanvas) {
    mTopEffects.clear();
    // Each caster that the world pass draws marks what it cast; what is left unmarked is drawn after the pass.
    Fennibar::MAttackEventManager::GetInstance()->ClearDrawnMarks();
    if (!mRenderer) return;
    // This copy of the pointer keeps the map alive to the end of the frame, even if a script drops
    // the scene's own.
    const std::shared_ptr<Map> map = mScene.map;
    // Two Renders in a row never get the same number: after another frame, Render(7) three times
    // gives 7, 6, 7. EnterFrame relies on the number to tell whether an object was already met in
    // this Render. The step down is done unsigned, as it would overflow for the smallest int.
    mFrame = frame == mFrame ? static_cast<int>(static_cast<unsigned>(frame) - 1) : frame;
    Fennibar::MRenderFrame2D* const frame2D = map ? Current2DFrame() : nullptr;
    // Distortion is prepared before anything is drawn and rendered after the last overlay. In
    // map-only mode both halves are skipped, since the return below comes before RenderDistort.
    if (frame2D && !mDrawMapOnly) frame2D->PrepareDistort();

    SetNightEffect(mScene.IsInBattle());
    if (map && !mScene.IsInBattle()) RenderMap();
    if (mDrawMapOnly) return;

    // Emptied here too, as frames go on being drawn while game time stands still.
    if (withCanvas) mCanvas.elements.clear();
    Canvas* const canvas = withCanvas ? &mCanvas : nullptr;
    if (mScene.IsInBattle()) {
        RenderBattle(canvas);
    } else {
        RenderNormalWorld(canvas);
    }
    RenderUndrawnAttacks();

    for (size_t i = 0; i < mTopEffects.size(); ++i) mTopEffects[i]->Render(nullptr);
    mRenderer->ClearZ();
    mTopEffects.clear();

    RenderNightEffectByShader();
    RenderMaskPicture();
    RenderMaze();
    if (frame2D) frame2D->RenderDistort();
}

/// The flights and hits whose casters the pass did not draw (gone, out of view, hidden) show over the world.
void WorldRenderer::RenderUndrawnAttacks() {
    if (Fennibar::GSprite::ZandrelRenderUndrawnAttacks()) mRenderer->ResumeFrom3DRender();
}

void WorldRenderer::RenderGround() {
    for (int list = 0; list < Region::ListOfLayer(Region::kFirstUpperLayer); ++list) Draw(mLists.pictures[list]);
}

void WorldRenderer::RenderMap() {
    RenderMovingBackground();
    RenderGround();
    for (VumBatch& water : mScene.map->GetWater()) water.Render();
    // The map's layers are split between three places: those from kFirstUpperLayer up to, but not
    // including, kFirstSortedLayer here; the sorted ones in the middle groups; and those from
    // kFirstTopLayer on at the end of RenderNormalWorld.
    for (int layer = Region::kFirstUpperLayer; layer < Region::kFirstSortedLayer; ++layer) RenderStaticLayer(layer);
    Flush();
}

void WorldRenderer::RenderNormalWorld(Canvas* canvas) {
    for (const auto& object : mScene.immovables) object->Render(canvas);
    RenderDynamicEffect(QVEL_UNDER_SPRITE);
    // Shadows of both groups go down before either group is drawn, so that a sprite of the second
    // casts none over a sprite of the first.
    RenderShadow({kFirstMiddle, kSecondMiddle});
    RenderSortedLayerWithoutAlpha(kFirstMiddle, canvas);
    Flush();
    RenderDynamicEffect(QVEL_ABOVE_SPRITE);
    RenderSortedLayerWithoutAlpha(kSecondMiddle, canvas);
    for (int layer = kFirstTopLayer; layer < SubMap::kObjectLayerCount; ++layer) RenderStaticLayer(layer);
    RenderDynamicEffect(QVEL_TOP);
}

/// A simple battle is a world battle without the map's layers, shadows and depth.
void WorldRenderer::RenderBattle(Canvas* canvas) {
    const bool inWorld = mScene.mode == QVWM_WORLD_BATTLE;
    const auto clearDepth = [&] {
        if (inWorld) mRenderer->ClearZ();
    };

    // Begins at the last sorted layer, one below kFirstTopLayer. The middle groups are not drawn
    // in battle, so this loop is that layer's only way onto the screen.
    for (int layer = kFirstTopLayer - 1; inWorld && layer < SubMap::kObjectLayerCount; ++layer)
        RenderStaticLayer(layer);
    mWarBackgrounds.Render(mScene.camera.GetScreenSize(), mScene.camera.GetViewport());
    RenderDynamicEffect(QVEL_BATTLE_LOW);
    clearDepth();
    if (inWorld) RenderShadow({kBattle});
    ForEachSorted(kBattle, [](const VPic& member) {
        if (member.drawable) member.drawable->RenderBeforeMid();
    });
    ForEachSorted(kBattle, [&](const VPic& member) {
        if (member.drawable) member.drawable->RenderMid(canvas);
    });
    clearDepth();
    RenderDynamicEffect(QVEL_BATTLE_HEIGHT);
    clearDepth();
}

// ---- Passes

void WorldRenderer::RenderMovingBackground() {
    const CRECT& view = mScene.camera.GetViewport();
    for (const Region::BackGoundInfo& background : mScene.map->GetBackgrounds()) {
        background.ForEachCell(view, view, [&](const PicResrc* picture, const CRECT& cell) {
            mRenderer->DrawPicture(picture->handle, ToScreen(cell.ToFloat()), kOpaqueWhite);
        });
    }
}

void WorldRenderer::RenderStaticLayer(int layer) {
    Draw(mLists.pictures[Region::ListOfLayer(layer)]);
    const auto renderOnce = [&](const auto& objects) {
        for (MapObject* object : objects) {
            // EnterFrame gets the same number for every region and layer of one Render, so an
            // object met a second time can be turned away.
            if (object->EnterFrame(mFrame)) object->Render(nullptr);
        }
    };
    for (size_t i = 0; i < mLists.regions.size(); ++i) {
        const RegionInfo& region = *mLists.regions[i];
        for (const Region::EffectInfo& record : region.effects[layer]) {
            if (record.rect.IsCross(mScene.camera.GetViewport())) record.effect->Render(nullptr);
        }
        renderOnce(region.trees[layer]);
        renderOnce(region.distorts[layer]);
    }
    // Depth left by this layer's objects would otherwise hide parts of what is drawn after it.
    mRenderer->ClearZ();
}

void WorldRenderer::RenderSortedLayerWithoutAlpha(Group group, Canvas* canvas) {
    ForEachSorted(group, [](const VPic& member) {
        if (member.drawable) member.drawable->RenderBeforeMid();
    });
    ForEachSorted(group, [&](const VPic& member) {
        // A member without a drawable is a plain map picture, kept in the VPic itself. One blanked
        // by Forget also comes here, with a default picture.
        if (!member.drawable) return Draw({&member.picture, 1});
        member.drawable->Render(canvas);
        // With depth cleared after each drawable, list order alone decides what covers what.
        mRenderer->ClearZ();
    });
}

void WorldRenderer::RenderDynamicEffect(QVEFFECT_LAYER layer) {
    const std::vector<IEffect*>& effects = mScene.effects[layer];
    for (size_t i = 0; i < effects.size(); ++i) effects[i]->Render(nullptr);
}

void WorldRenderer::RenderShadow(std::initializer_list<Group> groups) {
    if (mShadow.GetHandle() == 0) return;
    mBatch.clear();
    for (const Group group : groups) {
        ForEachSorted(group, [&](const VPic& member) {
            const ISprite* const sprite = member.sprite;
            if (!sprite || !sprite->IsVisible() || !sprite->IsModelValid()) return;
            // The rectangle is centred on the sprite's location. A shadow of 40 by 20 for a sprite
            // at (100, 50) gives half (20, 10) and the world rectangle from (80, 40) to (120, 60).
            const FPOINT half = sprite->GetShadowSize().ToFloat() / 2;
            const bool castsOne = sprite->GetType() == kComponentSpriteType || sprite->GetType() == k3DSpriteType;
            if (!castsOne || half.x <= 0 || half.y <= 0) return;
            mBatch.push_back(ToScreen(FRECT(-half.x, -half.y, half.x, half.y) + sprite->GetLocation().ToFloat()));
        });
    }
    mRenderer->DrawBatchPicture(
        {.handle = mShadow.GetHandle(), .pRect = mBatch.data(), .rectCount = static_cast<int>(mBatch.size())});
}

/// Neighbours in the list that differ only in their place share a draw call.
void WorldRenderer::Draw(std::span<const ViewPic> pictures) {
    // Only direct neighbours are joined, since reordering would change what covers what. Pictures
    // A, A, B, A, where equal letters can share a batch, make three calls with 2, 1 and 1
    // rectangles.
    for (auto next = pictures.begin(); next != pictures.end();) {
        const ViewPic& first = *next++;
        if (!IsOneColor(first)) {
            mRenderer->DrawPicture({.handle = first.handle,
                                    .pRect = &first.screen,
                                    .pColor = first.colors.data(),
                                    .colorCount = static_cast<int>(first.colors.size()),
                                    .pSrcrect = &first.texture});
            continue;
        }
        mBatch.assign(1, first.screen);
        // A batch carries a single colour. The first picture has passed IsOneColor and
        // CanShareBatch demands equal colours, so every picture joined is one-coloured too.
        for (; next != pictures.end() && CanShareBatch(first, *next); ++next) mBatch.push_back(next->screen);
        mRenderer->DrawBatchPicture({.handle = first.handle,
                                     .pRect = mBatch.data(),
                                     .rectCount = static_cast<int>(mBatch.size()),
                                     .pColor = first.colors.data(),
                                     .colorCount = 1,
                                     .pSrcrect = &first.texture});
    }
}

void WorldRenderer::Flush() {
    mRenderer->JustEnd();
    mRenderer->JustBegin();
}

FRECT WorldRenderer::ToScreen(const FRECT& world) const {
    // The viewport's corner becomes the origin, then the camera's scale is applied. With the
    // corner at (30, 10), the world point (80, 40) lies at (50, 30) before scaling.
    return Scaled(world - mScene.camera.GetViewport().LeftTop().ToFloat(), mScene.camera.GetScale());
}

}  // namespace Zandrel
