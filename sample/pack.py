"""Builds the sample game's directory.

usage: pack.py GAME_DIR ENGINE_DATA_DIR ART_DIR

The sample is a game like any other: scripts/ and layouts/ beside this file, and the art that art/generate.py paints.
"""

import pathlib
import sys

SAMPLE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(SAMPLE.parent / "tools"))

import pack  # noqa: E402

if __name__ == "__main__":
    game_dir, engine, art = sys.argv[1:]
    pack.main([str(SAMPLE), game_dir, "--engine", engine, "--with", art])
