"""Writes one record of each shape into the folder given."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from test_server import compact, ints, octets, record

TEXT = octets(b"text")
BODIES = {
    100: ints(1),
    101: TEXT + ints(7, 0) + b"\3" + compact(2) + ints(1, 2, 3, 4),
    119: ints(1, 2) + b"k" + ints(3, 4) + TEXT,
    556: ints(1, 2, 3, 4) + compact(1) + ints(1, 9),
    8017: ints(0) + bytes(9) + TEXT * 6,
    70000: b"for the scripts",
}
for kind, body in BODIES.items():
    pathlib.Path(sys.argv[1], str(kind)).write_bytes(record(kind, body) * 2)
