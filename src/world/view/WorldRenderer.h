#pragma once

#include <span>

#include "world/Renderable.h"
#include "world/view/ViewLists.h"
#include "world/view/WarBackgrounds.h"

namespace Zandrel {

struct Scene;

/// Draws the world: keeps what the view shows of the map, sorts what stands on the ground, and runs the passes of each
/// world mode. Layers are drawn in the order given in docs/formats/maps.md.
class WorldRenderer {
public:
    WorldRenderer(EngineBase* engine, Scene& scene);

    /// Rebuilds the view lists if the view has changed, or pictures were missing from them. Needs a map.
    void UpdateViewLists();
    const std::vector<RegionInfo*>& GetVisibleRegions() const { return mLists.regions; }
    /// Puts the sprites, effects and map objects of the middle layers into drawing order.
    void SortMid();

    void Render(int frame, bool withCanvas);
    /// The ground and the objects that lie flat on it.
    void RenderGround();
    /// Starts the colour balance for the time of day, if the settings ask for it.
    void SetNightEffect(bool battle);

    /// Drops a drawable that is going from all lists; it may be called while they are drawn.
    void Forget(const Renderable* drawable);
    /// Nothing sorted is drawn until the next SortMid.
    void ClearSorted();
    /// For when the map goes.
    void ClearMap();
    /// Frees the mask and the battle backgrounds.
    void FreePictures();

    /// What the last frame drew where.
    Canvas& GetCanvas() { return mCanvas; }
    /// Has an effect drawn over the world, if this is called during Render.
    void PushTopEffect(IEffect* effect) { mTopEffects.push_back(effect); }
    WarBackgrounds& GetWarBackgrounds() { return mWarBackgrounds; }
    const WarBackgrounds& GetWarBackgrounds() const { return mWarBackgrounds; }
    void SetShadowPicture(const std::string& path) { mShadow.Load(path); }
    void SetDrawMapOnly(bool on) { mDrawMapOnly = on; }

private:
    /// One middle layer.
    struct SortGroup {
        std::vector<VPic> members;
        std::vector<TopologySortBase> order;  ///< Back to front; each carries its member.
        RectTopologyList sorter;
    };
    enum Group { kFirstMiddle, kSecondMiddle, kBattle, kGroupCount };

    // WorldRenderer.cpp: the passes.
    void Sort(Group group, QVSPRITE_LAYER sprites, QVEFFECT_LAYER effects);
    void RenderMap();
    void RenderNormalWorld(Canvas* canvas);
    void RenderBattle(Canvas* canvas);
    void RenderMovingBackground();
    void RenderStaticLayer(int layer);
    void RenderSortedLayerWithoutAlpha(Group group, Canvas* canvas);
    void RenderDynamicEffect(QVEFFECT_LAYER layer);
    void RenderUndrawnAttacks();
    void RenderShadow(std::initializer_list<Group> groups);
    void Draw(std::span<const ViewPic> pictures);
    void Flush();
    template <class Visit>
    void ForEachSorted(Group group, Visit visit);
    FRECT ToScreen(const FRECT& world) const;

    // WorldOverlays.cpp: what lies over the whole picture.
    QVRENDER_EFFECT GetNightEffect() const;
    void RenderNightEffectByShader();
    void RenderMaskPicture();
    void RenderMaze();

    EngineBase* mEngine;
    Renderer* mRenderer;
    Scene& mScene;

    ViewLists mLists;
    std::array<SortGroup, kGroupCount> mGroups;
    Canvas mCanvas;
    std::vector<IEffect*> mTopEffects;
    std::vector<FRECT> mBatch;  ///< Kept for its memory.
    int mFrame = 0;             ///< Differs from one Render to the next.
    bool mDrawMapOnly = false;

    WarBackgrounds mWarBackgrounds;
    OwnedPicture mShadow;
    OwnedPicture mMask;
};

}  // namespace Zandrel
