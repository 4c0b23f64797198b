"""Randomness that depends on a place alone, so that pictures painted apart still meet."""

import math


def speck(x, y=0):
    """A number from 0 to 1 for each unit square."""
    n = (math.floor(x) * 374761393 + math.floor(y) * 668265263) & 0xFFFFFFFF
    n = (n ^ n >> 13) * 1274126177 & 0xFFFFFFFF
    return ((n ^ n >> 16) & 0xFFFF) / 0xFFFF


def clouds(x, y, size):
    """Runs smoothly between -1 and 1, in patches about `size` across."""
    (column, across), (row, down) = divmod(x / size, 1), divmod(y / size, 1)
    across, down = (share * share * (3 - 2 * share) for share in (across, down))
    upper, lower = (speck(column, r) * (1 - across) + speck(column + 1, r) * across for r in (row, row + 1))
    return 2 * (upper * (1 - down) + lower * down) - 1
