"""Writes "/files.meta" in both versions. The bodies are not compressed, so that mutations reach the records."""
import pathlib
import struct
import sys
import zlib


def meta_file(version):
    records = [("/ui/icons/a.png", b"\0\0\0\0"), ("*\nb.png", b"ZIP "), ("/x", b"X2O ")]
    body = b""
    for name, translator in records:
        body += bytes([2 * len(name)]) + name.encode("utf-16-le") + struct.pack("<BQ4sIB", 0, 1, translator, 2, 3)
        if version == 0x101 and translator == b"ZIP ":
            body += struct.pack("<BQ", 4, 5)
    deflater = zlib.compressobj(0, wbits=-15)
    header = struct.pack("<2sHHBBII", b"MF", version, 16, 0, 1, len(records), 0)
    return header + deflater.compress(body) + deflater.flush()


if __name__ == "__main__":
    for version in (0x100, 0x101):
        pathlib.Path(sys.argv[1], f"{version:x}").write_bytes(meta_file(version))
