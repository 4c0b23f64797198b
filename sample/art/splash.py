"""The glow that follows a finger."""

import math

from paint import Canvas

SIZE = 128


def generate():
    def glow(x, y):
        distance = math.hypot(x - SIZE / 2, y - SIZE / 2) / (SIZE / 2)
        return 1, 1, 1, max(0, 1 - distance) ** 2

    canvas = Canvas(SIZE, SIZE, (1, 1, 1, 0))
    return {"/image/glow.png": canvas.fill(canvas.inset(), glow).png()}
