"""Writes a pre-decoded 16 x 16 image in each format."""
import pathlib
import struct
import sys

for pixel_format in range(36):
    header = b"KVRX" + struct.pack("<8I", 16, 16, 1, 1, 0, pixel_format, 3, 0)
    (pathlib.Path(sys.argv[1]) / f"format{pixel_format}").write_bytes(header + bytes(1024))
