"""Writes streams of the test server's compressor into the folder given."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from test_server import Compressor

for name, text in (("short", b"hello, hello"), ("far", bytes(range(256)) * 2 + b"\5\6\7"), ("wrapping", b"abc" * 6000)):
    pathlib.Path(sys.argv[1], name).write_bytes(Compressor().compress(text))
