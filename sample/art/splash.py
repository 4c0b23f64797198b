"""The glow that follows a finger."""

import math
import struct
import zlib

SIZE = 128


def png(width, height, rgba_rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    pixels = zlib.compress(b"".join(b"\0" + row for row in rgba_rows))
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b"")


def generate():
    def pixel(x, y):
        distance = math.hypot(x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2) / (SIZE / 2)
        return bytes((255, 255, 255, round(255 * max(0, 1 - distance) ** 2)))

    rows = [b"".join(pixel(x, y) for x in range(SIZE)) for y in range(SIZE)]
    return {"/image/glow.png": png(SIZE, SIZE, rows)}
