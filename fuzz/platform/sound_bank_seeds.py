"""Writes banks of one and of three events, from tools/formats/sound.py."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from formats.sound import bank, tone, wav  # noqa: E402

if __name__ == "__main__":
    out = pathlib.Path(sys.argv[1])
    (out / "one.bank").write_bytes(bank([("event:/a", 10, False, wav([0.5, -0.5]))]))
    (out / "three.bank").write_bytes(bank([("event:/ui/click", 40, False, wav(tone(0.005, 1800), bits=8)),
                                           ("event:/music", 1000, True, wav([0.25] * 30, channels=2)),
                                           ("event:/b", 0, 0, wav([0.1]))]))
