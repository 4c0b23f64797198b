"""Writes the files and packages that the package tests read, into the folder OUT.

usage: packed_files.py TOOLS OUT

OUT/files/ holds the contents; OUT/packed.zip holds mask.tga, flat.dds and zeros.bin as tools/pack.py packs a game's
files; OUT/densest.deflate is the densest deflate stream there is; OUT/bzip2.zip and OUT/lzma.zip hold one entry "a"
compressed with those methods, which a package cannot hold.
"""

import io
import math
import pathlib
import struct
import sys
import zipfile

sys.path.insert(0, sys.argv[1])
import pack  # noqa: E402

SIDE = 1024


def disc_mask():
    """A 32-bit TGA, top row first: a white disc half as wide as the picture, on a clear ground."""
    head = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, SIDE, SIDE, 32, 8 | 0x20)
    radius = SIDE / 4
    rows = []
    for y in range(SIDE):
        dy = y + 0.5 - SIDE / 2
        half = math.sqrt(max(radius * radius - dy * dy, 0))
        left, right = round(SIDE / 2 - half), round(SIDE / 2 + half)
        rows.append(bytes(4 * left) + b"\xff" * (4 * (right - left)) + bytes(4 * (SIDE - right)))
    return head + b"".join(rows)


def flat_dds():
    """An uncompressed A8R8G8B8 DDS of one colour."""
    flags = 0x1 | 0x2 | 0x4 | 0x8 | 0x1000  # caps, height, width, pitch, pixel format
    pixel_format = struct.pack("<II4sIIIII", 32, 0x41, bytes(4), 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)
    head = b"DDS " + struct.pack("<7I", 124, flags, SIDE, SIDE, 4 * SIDE, 0, 0) + bytes(44) + pixel_format
    head += struct.pack("<5I", 0x1000, 0, 0, 0, 0)
    return head + bytes([0x40, 0x80, 0xC0, 0xFF]) * (SIDE * SIDE)


def densest(matches):
    """A raw deflate stream of one zero and `matches` copies of the 258 zeros before, each copy a 1-bit length code
    and a 1-bit distance code: no stream says more with fewer bits."""
    bits = []

    def put(value, count):  # fields go least significant bit first
        bits.extend((value >> i) & 1 for i in range(count))

    def code(value, count):  # Huffman codes go most significant bit first
        bits.extend((value >> i) & 1 for i in reversed(range(count)))

    put(1, 1)  # the last block
    put(2, 2)  # with codes of its own
    put(286 - 257, 5)  # literal and length codes
    put(1 - 1, 5)  # distance codes
    put(18 - 4, 4)  # code length codes
    # The code length code: 18 (a run of zeros) is 0, 1 is 10, 2 is 11.
    lengths = {18: 1, 1: 2, 2: 2}
    for symbol in (16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1):
        put(lengths.get(symbol, 0), 3)

    def zeros(count):
        while count:
            run = min(count, 138)
            code(0, 1)
            put(run - 11, 7)
            count -= run

    # Literal 0 and the end (256) take 2 bits, length 258 (285) takes 1, and the one distance code 1.
    code(3, 2)
    zeros(255)
    code(3, 2)
    zeros(285 - 257)
    code(2, 2)
    code(2, 2)
    # Canonical codes: 285 is 0, literal 0 is 10, the end is 11; distance 1 is 0.
    code(2, 2)
    for _ in range(matches):
        code(0, 1)
        code(0, 1)
    code(3, 2)
    bits.extend([0] * (-len(bits) % 8))
    return bytes(sum(bits[i + j] << j for j in range(8)) for i in range(0, len(bits), 8))


def zipped(method, name, data):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as archive:
        archive.writestr(zipfile.ZipInfo(name), data, method)
    return out.getvalue()


def main(out):
    out = pathlib.Path(out)
    (out / "files").mkdir(parents=True, exist_ok=True)
    contents = {"mask.tga": disc_mask(), "flat.dds": flat_dds(), "zeros.bin": bytes(5 << 20)}
    for name, data in contents.items():
        (out / "files" / name).write_bytes(data)
    packed = pack.package(contents)
    with zipfile.ZipFile(io.BytesIO(packed)) as archive:
        for entry in archive.infolist():
            # Pictures of one colour and blank ones deflate some hundred to a thousand times.
            assert entry.file_size > 500 * entry.compress_size, entry.filename
    (out / "packed.zip").write_bytes(packed)
    (out / "densest.deflate").write_bytes(densest(65025))

    text = b"".join(b"line %d of a text that a package cannot hold\n" % i for i in range(3000))
    (out / "files" / "a").write_bytes(text)
    (out / "bzip2.zip").write_bytes(zipped(zipfile.ZIP_BZIP2, "a", text))
    (out / "lzma.zip").write_bytes(zipped(zipfile.ZIP_LZMA, "a", text))


if __name__ == "__main__":
    main(sys.argv[2])
