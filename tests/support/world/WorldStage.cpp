/*
 * Runs a whole world through load, update and draw without a game around it. The constructor
 * writes the files first, then fills in the engine's managers, and creates the world last. Each
 * frame is an Update followed by a Render, and the loader's and sprites' callbacks are passed on
 * to handlers that a test may set.
 */
#include "support/world/WorldStage.h"

using namespace Zandrel;

WorldStage::WorldStage(const std::string& moreFiles, int width, int height) : EffectStage(width, height) {
    Generate(std::string(kHeroFiles) + kGladeFiles + moreFiles);
    engine.spriteManager = &sprites;
    engine.pathFinder = &finder;
    engine.app = this;
    sprites.PreInit();
    sprites.Init(0, sprites.GetInitCount());
    sprites.PostInit();

    world = std::make_unique<World>(&engine, width, height);
    engine.world = world.get();
    world->Init();
}

bool WorldStage::Load(const std::string& map, CPOINT centre, bool async) {
    return world->LoadMap(map, "glade/maze.dat", centre, 0, async, false);
}

ISprite* WorldStage::AddHero(CPOINT location, QVSPRITE_LAYER layer) {
    ISprite* const hero = world->NewSprite(layer, "hero", false);
    hero->SetLocation(location);
    hero->SetComponent(kBodyLayer, "plain", kOpaqueWhite);
    hero->SetDefaultAction("stand", QVSALT_SYNC, 1, false);
    return hero;
}

void WorldStage::Update(int milliseconds) {
    engine.Step(milliseconds);
    effects.OnTick();
    world->OnTick(static_cast<int>(engine.GetTick()), milliseconds);
    // Copied after the world's tick, so that the steps below use the view and scale which the tick
    // left.
    engine.viewport = world->GetViewport();
    engine.worldScale = world->GetScale();
    world->UpdateSpriteAction(milliseconds);
    world->UpdateBeforeRender(milliseconds);
    world->SortMid();
}

void WorldStage::Render() {
    Renderer().Begin(kOpaqueBlack);
    world->Render(static_cast<int>(engine.GetTick()), true);
}

Frame WorldStage::Shot(int milliseconds) {
    Update(milliseconds);
    Render();
    return Screen();
}

int WorldStage::CountMapPictures() {
    // A throwaway picture yields the upper bound for the handles to ask about.
    const int newest = Renderer().NewPicture(1, 1);
    Renderer().FreePicture(newest);
    int count = 0;
    for (int handle = 1; handle < newest; ++handle) {
        PictureInfo info;
        count += Renderer().GetPictureInfo(handle, info) && info.name.starts_with("/map/");
    }
    return count;
}

bool WorldStage::LoadingMapNotify(int percent) {
    // Recorded before the handler runs, since a handler may start another load whose reports must
    // follow this one. Without a handler the load goes on.
    progress.push_back(percent);
    return !onProgress || onProgress(percent);
}

void WorldStage::OnUpdateSpriteMove(ISprite*, int, float, float) {
    if (onSpriteMove) onSpriteMove();
}
