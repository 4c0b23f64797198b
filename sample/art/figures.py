"""The people: one sprite model, "person", in eight directions.

Its layer "body" is the whole figure. Its layer "cloth" is the clothes again, in white, for the scripts to dye.
"""

import math
from collections import namedtuple

from clay import Ball, Photo, lathe, limb, plus
from formats import animation, sprite
from formats.binary import write
from paint import pack, rgb

CLOTH = rgb("ffffff")
SKIN, BLUSH, EYE = (1.12, 0.88, 0.70, 1), (1.1, 0.66, 0.58, 1), rgb("2a2238")
LEATHER, GOLD, STRAW, STEEL, GEM = rgb("6b4632"), rgb("ffcf5a"), rgb("f0cd7c"), rgb("c9d3e0"), (0.7, 1.5, 1.6, 1)
ELEVATION = math.radians(22)  # Lower than for the map, so that faces show under hats.
BOUNDS = (-28, -100, 28, 8)
HEAD_RADIUS = 14.5

# `step` swings the legs and arms, from -1 to 1; `lift` raises the left foot or, negative, the right; `bob` raises the
# body; `reach` raises the arms, from 0 to 1.
Pose = namedtuple("Pose", "step lift bob reach", defaults=(0, 0, 0, 0))


def _walking(phase):
    swing, lift = math.sin(math.tau * phase), math.cos(math.tau * phase)
    return Pose(swing, lift, bob=2 * abs(lift))


# For each action its poses, and its time in milliseconds.
ACTIONS = {
    "stand": ([Pose(), Pose(bob=-0.9)], 1300),
    "walk": ([_walking(n / 8) for n in range(8)], 620),
    "cast": ([Pose(bob=2 * reach - 1, reach=reach) for reach in (0.3, 0.75, 1, 0.95, 0.5)], 800),
}


def _hand(pose, side):
    return side * (14 + 4 * pose.reach), 2 - 8 * side * pose.step + 7 * pose.reach, 25 + pose.bob + 24 * pose.reach


def _body(pose, hem, hair):
    """`hem` is the (radius, z) of the lower edge of the clothes."""
    up = (0, 0, pose.bob)
    head = (0, 1, 57 + pose.bob)
    parts = lathe([hem, (9, 29), (9.5, 38), (5, 45)], CLOTH, up) + lathe([(10.2, 27), (9.7, 31)], LEATHER, up)
    parts += [Ball(plus(up, (0, 9, 29)), 2.4, GOLD), Ball(head, HEAD_RADIUS, SKIN, lean=(0, 0.3, 0.5))]
    parts += [Ball(plus(head, (0, -3, 1.8)), HEAD_RADIUS + 0.3, hair)]
    parts += [Ball(plus(head, (x, 10.5 - x * x / 26, 8.5 - x * x / 34)), 4.4, hair) for x in (-12, -7, -2, 3, 8, 12)]
    for side in (-1, 1):
        foot = (side * 5, 9 * side * pose.step, 4 + 4 * max(0, side * pose.lift))
        parts += limb((side * 4.5, 0, 20), foot, 3.6, LEATHER) + [Ball(plus(foot, (0, 2.5, -0.5)), 4.2, LEATHER)]
        hand = _hand(pose, side)
        parts += limb(plus(up, (side * 9, 0, 39)), plus(hand, (-side, 0, 3 - 6 * pose.reach)), 4, CLOTH)
        parts += [Ball(hand, 3.5, SKIN), Ball(plus(head, (side * 8, 8.6, -5)), 2.7, BLUSH)]
        parts += [Ball(plus(head, (side * 5.2, 12.4, z)), 1.9, EYE) for z in (-1.6, 0.2)]
    return parts


def mage(pose):
    hat, hand = (0, -1, 66 + pose.bob), _hand(pose, -1)
    parts = _body(pose, (15, 10), rgb("f2b45c")) + lathe([(15.6, 9), (14.6, 12.5)], GOLD, (0, 0, pose.bob))
    parts += lathe([(22, 0), (13, 4), (8, 17, -2), (4, 27, -6), (0, 33, -14)], CLOTH, hat)
    parts += lathe([(13.8, 4), (12, 8.5, -0.6)], GOLD, hat)
    staff = plus(hand, (-2, 2, 0))
    parts += lathe([(1.5, -22), (1.7, 30), (4, 35)], LEATHER, staff, 6)
    return parts + [Ball(plus(staff, (0, 0, 39)), 4.8, GEM)]


def farmer(pose):
    hat = (0, -1, 66 + pose.bob)
    parts = _body(pose, (11, 18), rgb("7a4a2e")) + lathe([(23, 0), (13, 3), (11, 11), (0, 14)], STRAW, hat)
    return parts + lathe([(13.6, 3), (12.8, 6.5)], CLOTH, hat)


def maid(pose):
    hair, z = rgb("b5502f"), 57 + pose.bob
    parts = _body(pose, (16, 11), hair) + [Ball((0, -7, z + 16), 7, hair)]
    for side in (-1, 1):
        parts += limb((side * 13, -4, z - 3), (side * 14, -4 + 2 * pose.step, z - 14), 4, hair)
        parts.append(Ball((side * 6, -2, z + 16), 3.8, CLOTH))
    return parts


def guard(pose):
    helmet, spear = (0, -1, 63 + pose.bob), plus(_hand(pose, -1), (-2, 2, 0))
    parts = _body(pose, (11.5, 17), rgb("40343a"))
    parts += lathe([(17.5, 0), (15.5, 3), (13, 10), (7, 15), (0, 17)], STEEL, helmet)
    parts += limb(plus(helmet, (0, 2, 19)), plus(helmet, (0, -10, 17)), 4, CLOTH)
    parts += [Ball((side * 10, 0, 40 + pose.bob), 5.4, STEEL) for side in (-1, 1)]
    parts += lathe([(1.4, -22), (1.4, 48)], LEATHER, spear, 6)
    return parts + lathe([(1, 47), (4, 52), (0, 66)], STEEL, spear, 4)


FIGURES = {figure.__name__: figure for figure in (mage, farmer, maid, guard)}
ALL_ACTIONS = [(name, action) for action in ("walk", "stand") for name in FIGURES] + [("mage", "cast")]
LAYERS = {"body": None, "cloth": CLOTH}  # with the one colour that each shows, if only one

MODEL = sprite.Model(
    "person",
    [sprite.Layer(layer, list(FIGURES)) for layer in LAYERS],
    {name: sprite.Action.even(len(poses), time, len(LAYERS), box=BOUNDS) for name, (poses, time) in ACTIONS.items()},
    attributes={"titlepos": 100},
    # The body layer chooses: only the hero's figure makes a sound.
    sounds={"mage": {"walk": [("/sound/hero/step.wav", 110, 0), ("/sound/hero/step.wav", 110, 4)],
                     "cast": [("/sound/hero/spell.wav", 255, 1)]}},
    sound_key=0,
)


def write_model(root):
    sprite.write_models(root, [MODEL])


def write_action(root, figure, action):
    poses, time = ACTIONS[action]
    # The hero is seen most. The others' left sides mirror their right, light and all, which saves much painting.
    mode = animation.EIGHT if figure == "mage" else animation.EIGHT_FROM_FIVE
    stored = animation.STORED_DIRECTIONS[mode]
    models = [FIGURES[figure](pose) for pose in poses]
    photos = {
        (direction, frame): Photo(model, math.pi + direction * math.tau / 8, ELEVATION, shadows=False)
        for direction in stored
        for frame, model in enumerate(models)
    }
    for layer, only in LAYERS.items():
        pictures = {key: photo.picture(only) for key, photo in photos.items()}
        atlas, places = pack({key: picture.canvas for key, picture in pictures.items()}, 512)

        def piece(*key):
            (canvas, left, top), (x, y) = pictures[key], places[key]
            right, bottom = x + canvas.width, y + canvas.height
            area = x / atlas.width, y / atlas.height, right / atlas.width, bottom / atlas.height
            return animation.Piece(".png", (left, top, left + canvas.width, top + canvas.height), area)

        directions = [[[piece(direction, frame)] for frame in range(len(poses))] for direction in stored]
        path = MODEL.pack_path(layer, figure, action)
        write(root, path, animation.Pack(directions, mode, time).encode())
        write(root, path.removesuffix(".vum") + ".png", atlas.png())
