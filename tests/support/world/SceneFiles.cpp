/*
 * Holds two Python scripts as text, which write a small set of sprites, effects, sounds and a map
 * with colours that are easy to tell apart in a picture. They expect put and root to be defined
 * before them. The glade script also uses pack and colours from the hero script, so the hero
 * script must come first in the same run.
 */
#include "support/world/SceneFiles.h"

// The helper pack writes a picture beside each pack: "/effect/ani/spark.vum" gets
// "/effect/ani/spark.png", 8 pixels high with 32 across for each colour. Four colours make it 128
// wide, and x = 70 falls in column 70 // 32 = 2, which is blue for the attack. The pack holds one
// strip for each stored direction of its mode. Paths of the hero's packs come from hero.pack_path,
// so they follow the model's names. Only the body has packs for attack and bow; the other layers
// have stand alone, and "twin", "hit" and "combo" get no packs of their own.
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
    mounts={"pony": 30}, attributes={"titlepos": 60, "blx": -20, "bly": -4, "brx": 20, "bry": 8},
    sounds={"plain": {"attack": [("/sound/hero/swing.wav", 128, 2), ("/sound/hero/thud.wav", 255, 3)]}}, sound_key=1)
write_models(root, [hero], {1: ["stand"], 3: ["attack"]})
from formats.sound import wav, tone
put("/sound/hero/swing.wav", wav(tone(0.05, 441, peak=0.5)))
put("/sound/hero/thud.wav", wav(tone(0.05, 441, peak=0.25)))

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

// The tower's 16 x 32 image is placed on 64 x 128 units, four times its size, so its base at 30
// lands on 300 + 4 * 30 = 420. The maze marks 5 x 2 cells for its foot with literal numbers, so
// moving the tower means changing them too. Effects are named without folder root and ending:
// "ani/spark" is the hero script's "/effect/ani/spark.vum". Each call of glade() builds a new map
// of the given size, so script text added after this can vary it without touching the one written
// here.
const char kGladeFiles[] = R"(
import formats.map as m
GRASS, SAND, STONE, ROOF, WATER = (40,120,40,255), (200,180,120,255), (120,120,140,255), (160,60,20,255), (0,200,200,255)

put(m.TILE_TABLE_PATH, m.tile_table(small={1: "grass"}, middle={1: "patch"}, big={2: "sand"}))
put(m.small_tile_path("grass", 3, 4), png(4, 4, lambda x, y: GRASS))
put(m.large_tile_path("patch", 0), png(4, 4, lambda x, y: STONE))
put(m.large_tile_path("sand", 5, big=True), png(4, 4, lambda x, y: SAND))
pack("/effect/ani/water.vum", (0, 0, 128, 128), [WATER])

tower = m.Image(16, 32, base=((0, 30), (16, 30)), piece=16)  # two pieces
tower.write(root, "/map/ele/tower", lambda x, y: STONE)
for name, color in {"mat": YELLOW, "roof": ROOF, "far": BLUE, "flag": BLUE}.items():
    m.Image(20, 10).write(root, "/map/ele/" + name, lambda x, y: color)
put("/map/obj/tree.lko", m.linked_object(
    [m.Limb("/map/ele/mat.img", (20, 10), link_point=(0, -20)), m.Limb("/map/ele/roof.img", (20, 10))], root=1))
put("/map/obj/flag.dis", m.distortion_object("/map/ele/flag.img"))

def glade(width=2048, height=1024):
    g = m.Map(width, height)
    g.big.fill(lambda x, y: m.large_tile(2, 5))
    g.small[0].fill(lambda x, y: m.small_tile(1, 3, 4))
    g.small[0][0, 0] = 255  # empty: the sand shows
    g.water[1, 1], g.water_animations[0] = 16 + 5, "ani/water"
    g.place(m.ELEMENT, "/map/ele/mat", m.FLAT_LAYER, (140, 10, 180, 30))
    g.place(m.ELEMENT, "/map/ele/tower", m.SORTED_LAYER, (576, 300, 640, 428))  # it stands on y = 420
    g.place(m.ELEMENT, "/map/ele/roof", m.TOP_LAYER, (20, 100, 60, 120))
    g.place(m.ELEMENT, "/map/ele/far", 0, (1900, 900, 1940, 920))
    g.place(m.EFFECT, "ani/spark", m.SORTED_LAYER, (90, 180, 110, 200), anchor=(100, 200))
    g.place(m.LINKED, "/map/obj/tree.lko", 3, (250, 70, 270, 100), anchor=(250, 90))
    g.place(m.DISTORTION, "/map/obj/flag.dis", 3, (200, 40, 220, 50))
    g.water_areas = {3: (1, 2, [(0, 0, 300, 10)]), 7: (3, 4, [])}
    g.triggers = [m.Trigger("gate", [(500, 0, 520, 10)], [("ani/spark", 1)])]
    return g

put("/map/glade/map.rmp", glade().encode())
put("/map/glade/maze.dat", m.maze(86, 64, lambda x, y: 23 <= x <= 27 and 25 <= y <= 26))  # the tower's foot
)";
