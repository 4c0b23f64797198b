"""Generates the sample game's art, the same bytes every time.

usage: generate.py OUT_DIR, with tools/ and tools/art/ in PYTHONPATH

Files are written below OUT_DIR by their virtual paths. Each picture is painted by a job of its own, side by side.
"""

import shutil
import sys
from concurrent.futures import ProcessPoolExecutor

import character
import effects
import figures
import ground
import interface
import missile
import portrait
import props
import sounds
import spell
import village


def main(root):
    shutil.rmtree(root, ignore_errors=True)
    with ProcessPoolExecutor() as pool:
        jobs = [pool.submit(interface.write_backdrop, root)]
        tiles = [pool.submit(ground.write_tile, root, *tile) for tile in ground.TILES]
        jobs += [pool.submit(figures.write_action, root, *action) for action in figures.ALL_ACTIONS]
        elements = {name: pool.submit(props.write_pictures, root, name) for name in props.PROPS}
        jobs += [pool.submit(effects.write_all, root), pool.submit(figures.write_model, root)]
        jobs.append(pool.submit(sounds.write_all, root))
        jobs.append(pool.submit(portrait.write_all, root))
        jobs.append(pool.submit(character.write_all, root))
        jobs.append(pool.submit(spell.write_all, root))
        jobs.append(pool.submit(missile.write_all, root))

        interface.write_icons(root, [job.result() for job in tiles])
        village.write_map(root, {name: job.result() for name, job in elements.items()})
        for job in jobs:
            job.result()  # Raises what the job has raised.


if __name__ == "__main__":
    main(*sys.argv[1:])
