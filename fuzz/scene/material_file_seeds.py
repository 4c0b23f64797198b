"""Writes material files: a plain one, one with every field and animations, and one of two levels."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from formats.binary import write
from formats.material import (ALPHA_CLIP, COLOR_MASK, DIFFUSE_MAP, LIGHT_MAP, Level, Material, Pass, Slot, uv_row_column,
                              uv_speed)

plain = Pass(flags=DIFFUSE_MAP, slots={0: Slot("stone.png", uv=0)})
rich = Pass(flags=DIFFUSE_MAP | COLOR_MASK | LIGHT_MAP | ALPHA_CLIP, blend=(0, 1, 1, 0, 1, 1, 7, 0),
            slots={0: Slot("石头.png", 1, (0, 2, 1), 0, 0), 1: Slot("mask.png", uv=1), 4: Slot("light.png", uv=1)},
            animations=[uv_speed(1.5, -0.5), uv_row_column(2, 3, frame_time=100)], table=bytes(range(256)))
write(sys.argv[1], "plain", Material([Level(0.0, {0: plain})]).encode())
write(sys.argv[1], "rich", Material([Level(0.0, {3: rich})], textures_in_dir=0).encode())
write(sys.argv[1], "levels", Material([Level(0.0, {0: plain, 1: rich}), Level(50.0, {0: plain})]).encode())
