"""Byte helpers for the writers of the engine's data files: little-endian, without padding.

Each takes any number of values and answers their bytes, so a file reads as a sum:

    u32(version) + unit_string(name) + i32(*rect) + counted(points, lambda point: i32(*point))

The writers in this package share no code with the library's readers, which lets each check the other.
"""

import struct
import zlib
from pathlib import Path


def _packer(code):
    return lambda *values: struct.pack(f"<{len(values)}{code}", *values)


u8 = _packer("B")
i16 = _packer("h")
u16 = _packer("H")
i32 = _packer("i")
u32 = _packer("I")
f32 = _packer("f")


def unit_string(text):
    """A count, then each byte of the UTF-8 text widened to a 16-bit unit."""
    data = text.encode()
    return u32(len(data)) + u16(*data)


def byte_string(text):
    """A count, then the bytes of the UTF-8 text."""
    data = text.encode()
    return u32(len(data)) + data


def counted(items, encode):
    """A 32-bit count, then `encode(item)` for each item."""
    return u32(len(items)) + b"".join(map(encode, items))


def png(width, height, pixel):
    """An RGBA PNG file whose pixel at (x, y) is the four bytes `pixel(x, y)`."""

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    rows = (b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b"")


def write(root, path, data):
    """Writes bytes, or text as UTF-8, to a virtual path below the folder `root`, making the folders on the way."""
    target = Path(root) / str(path).lstrip("/")
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_bytes(data.encode() if isinstance(data, str) else data)
