"""Writes WAV files of every width and layout, with an extra chunk in one, from tools/formats/sound.py."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from formats.sound import chunk, tone, wav  # noqa: E402

if __name__ == "__main__":
    out = pathlib.Path(sys.argv[1])
    samples = tone(0.01, 440, peak=0.5, channels=2)
    (out / "mono16.wav").write_bytes(wav(tone(0.01, 440), rate=22050))
    (out / "stereo16.wav").write_bytes(wav(samples, channels=2))
    (out / "mono8.wav").write_bytes(wav(tone(0.01, 440), bits=8, extra_chunks=chunk(b"LIST", b"abc")))
    (out / "stereo8.wav").write_bytes(wav(samples, channels=2, bits=8, rate=8000))
