"""Writes one small file of each kind that the image loaders read."""

import struct
import subprocess
import sys
from pathlib import Path

CONVERTED = {
    "rgba.png": "-define png:color-type=6",
    "palette.png": "-colors 4 -interlace PNG",
    "grey16.png": "-colorspace Gray -depth 16",
    "baseline.jpg": "-sampling-factor 2x2",
    "progressive.jpg": "-colorspace Gray -interlace JPEG",
    "plain.tga": "-alpha off -type TrueColor",
    "packed.tga": "-type TrueColorAlpha -compress RLE",
    "dxt1.dds": "-alpha off -define dds:compression=dxt1",
    "dxt5.dds": "-define dds:compression=dxt5",
    "plain.dds": "-define dds:compression=none",
}

folder = Path(sys.argv[1])
for name, options in CONVERTED.items():
    source = ["-size", "8x8", "gradient:rgba(255,0,0,0.2)-blue", "-strip"]
    subprocess.run(["convert", *source, *options.split(), folder / name], check=True)

(folder / "etc1.pkm").write_bytes(b"PKM 10" + struct.pack(">5H", 0, 8, 8, 6, 7) + bytes(range(32)))
(folder / "pvrtc.pvr").write_bytes(b"PVR\3" + struct.pack("<IQ9I", 0, 3, 0, 0, 8, 8, 1, 1, 1, 1, 4) + bytes(range(36)))
