#include "support/world/SpriteStage.h"

using namespace Zandrel;

const char kHeroFiles[] = R"(
from formats.sprite import *
RED, GREEN, BLUE, YELLOW, WHITE = (255,0,0,255), (0,255,0,255), (0,0,255,255), (255,255,0,255), (255,255,255,255)

def picture(pack, colors):
    put(pack[:-4] + ".png", png(32 * len(colors), 8, lambda x, y: colors[x // 32]))

def pack(path, rect, colors, frames=1, mode=ONE_FOR_ALL, **settings):
    picture(path, colors)
    put(path, Pack([strip(".png", frames, rect)] * len(STORED_DIRECTIONS[mode]), mode, **settings).encode())

box = (-10, -40, 20, 0)
hero = Model("hero",
    [Layer("horse", ["pony"], mount=True), Layer("body", ["plain", ("twin", "plain")]), Layer("hat", ["cap"]),
     Layer("glow", ["right"], effect=True), Layer("aura", ["left"], effect=True)],
    {"stand": Action.even(1, 1000, 5, orders={0: [2, 9, 1, 3, 4]}, box=box),  # from behind: no horse, hat first
     "attack": Action.even(4, 400, 5, box=box, equip=2),
     "hit": "attack",
     "bow": Action.even(1, 100, 5, directions=1 << 4),
     "combo": Action.even(2, 200, 5, equip=2, links=[("attack", 3), ("attack", 2)])},
    mounts={"pony": 30}, attributes={"titlepos": 60, "blx": -20, "bly": -4, "brx": 20, "bry": 8})
write_models(root, [hero], {1: ["stand"], 3: ["attack"]})

pack(hero.pack_path("body", "plain", "stand"), box, [RED, GREEN], mode=EIGHT_FROM_FIVE)
pack(hero.pack_path("body", "plain", "attack"), box, [RED, GREEN, BLUE, YELLOW], frames=4)
pack(hero.pack_path("body", "plain", "bow"), box, [RED])
pack(hero.pack_path("hat", "cap", "stand"), (-10, -50, 10, -30), [WHITE])
pack(hero.pack_path("horse", "pony", "stand"), (-30, -40, 30, 0), [BLUE])
pack(hero.pack_path("glow", "right", "stand"), (20, -10, 25, -5), [WHITE])
pack(hero.pack_path("aura", "left", "stand"), (-25, -10, -20, -5), [WHITE])

pack("/effect/ani/spark.vum", (-4, -14, 4, -6), [WHITE] * 4, frames=4, time=400)
pack("/effect/ani/halo.vum", (-4, -4, 4, 4), [WHITE], bind_type=1)
put("/sprite/hero/blade.xml", binding({
    4: [keyed("attack", pos=[(0, 40, 0), (3, 70, 0)]), keyed("attack", pos=[(0, -90, 0)])],
    8: [keyed("stand", pos=[(0, 1, 1)])]}))
)";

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

int SpriteGround::GetMazeMask(int x, int y) const {
    const astar::Grid cell{x / astar::kCellSize, y / astar::kCellSize};
    return x >= 0 && y >= 0 && maze.Contains(cell.x, cell.y) ? !maze.IsFree(cell.x, cell.y) : -1;
}

void SpriteGround::OnUpdateSpriteAction(ISprite* sprite, QVUSA_TYPE type) {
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
