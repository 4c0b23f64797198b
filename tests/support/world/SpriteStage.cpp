/*
 * Sets up an engine whose sprites walk in a bare maze and turns what they report into words that a
 * test can compare. The ground enters itself in the engine as world and application, so a step
 * that ticks the sprite comes back through the update callbacks. These gather words in one string,
 * which TakeReports empties.
 */
#include "support/world/SpriteStage.h"

using namespace Zandrel;

SpriteGround::SpriteGround(LightEngine& engine) : sprites(&engine), mEngine(engine) {
    engine.spriteManager = &sprites;
    engine.pathFinder = &finder;
    engine.app = this;
    sprites.SetWorld(this);
    SetMaze({40, 40});
}

void SpriteGround::SetMaze(TestMaze newMaze) {
    maze = std::move(newMaze);
    maze.ShowIn(finder.GetMap());
}

void SpriteGround::Step(Sprite& sprite, unsigned milliseconds) {
    mEngine.Step(milliseconds);
    sprite.tick(mEngine.GetTick(), milliseconds);
    sprite.UpdateAction(milliseconds);
}

// Takes pixels and gives 1 for a wall, 0 for free ground and -1 outside. The signs are tested
// before the cell because division rounds towards zero and would put x = -1 into column 0.
int SpriteGround::GetMazeMask(int x, int y) const {
    const astar::Grid cell{x / astar::kCellSize, y / astar::kCellSize};
    return x >= 0 && y >= 0 && maze.Contains(cell.x, cell.y) ? !maze.IsFree(cell.x, cell.y) : -1;
}

void SpriteGround::OnUpdateSpriteAction(ISprite* sprite, QVUSA_TYPE type) {
    // Indexed by the type, so the order must follow the values of QVUSA_TYPE.
    const char* const names[] = {sprite->IsMoving() ? "moving" : "stopped", "waypoint", "played", "looped",
                                 "teleported"};
    Note(names[type]);
}

void SpriteGround::OnUpdateSpriteMove(ISprite*, int type, float x, float y) {
    if (type == 0) ++steps;
    if (type == 1) Note("to(" + std::to_string(TruncateToInt(x)) + "," + std::to_string(TruncateToInt(y)) + ")");
    if (type == 3) Note("arrived");
}

void SpriteGround::Note(const std::string& report) {
    mReports += (mReports.empty() ? "" : " ") + report;
    if (onReport) onReport(report);
}

SpriteStage::SpriteStage() {
    Generate(kHeroFiles);
    ground.sprites.PreInit();
    ground.sprites.Init(0, 1);
    ground.sprites.PostInit();
    engine.viewport = {0, 0, 200, 200};

    hero = std::make_unique<ComponentSprite>(&engine, "hero", false);
    hero->SetLocation({100, 100});
    hero->SetComponent(kBodyLayer, "plain", kOpaqueWhite);
    hero->SetDefaultAction("stand", QVSALT_SYNC, 1, false);
    engine.FinishReads();
}

Frame SpriteStage::DrawHero(Canvas* canvas) {
    Renderer().Begin(kOpaqueBlack);
    hero->RenderBeforeMid();
    hero->RenderMid(canvas);
    return Screen();
}
