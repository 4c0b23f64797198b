"""Writers of sound files: WAV (PCM) and the sound banks of docs/formats/sound-bank.md.

    wav(tone(1.0, 440, peak=0.8))                      one second of a mono 16-bit sine at 44.1 kHz
    bank([("event:/ui/click", 120, False, wav(...))])  one event: its path, length in ms, loop flag and sound file
"""

import math
import struct


def tone(seconds, frequency, peak=0.5, rate=44100, channels=1):
    """Interleaved samples in [-1, 1] of a sine, the same on every channel."""
    frames = round(seconds * rate)
    samples = []
    for i in range(frames):
        value = peak * math.sin(2 * math.pi * frequency * i / rate)
        samples.extend([value] * channels)
    return samples


def quantize(value, bits):
    """A sample in [-1, 1] as the integer that a PCM file of that width stores."""
    value = max(-1.0, min(1.0, value))
    if bits == 8:
        return round(value * 127) + 128
    return round(value * 32767)


def wav(samples, rate=44100, channels=1, bits=16, extra_chunks=b""):
    """A RIFF WAVE file of PCM samples (interleaved, in [-1, 1]); `extra_chunks` go between "fmt " and "data"."""
    if bits == 8:
        data = bytes(quantize(s, 8) for s in samples)
    else:
        data = struct.pack(f"<{len(samples)}h", *(quantize(s, 16) for s in samples))
    frame_bytes = channels * bits // 8
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * frame_bytes, frame_bytes, bits)
    body = b"WAVE" + chunk(b"fmt ", fmt) + extra_chunks + chunk(b"data", data)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def chunk(tag, data):
    """A RIFF chunk, padded to an even size."""
    return tag + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


BANK_MAGIC = b"SBNK"
BANK_VERSION = 1
LOOP_FLAG = 0x1


def bank(events, version=BANK_VERSION):
    """A sound bank: each event is (path, length in milliseconds, loops, bytes of a WAV or Ogg Vorbis file).

    `loops` may also be the flags byte itself, as an int.
    """
    out = BANK_MAGIC + struct.pack("<II", version, len(events))
    for path, length_ms, loops, sound in events:
        encoded = path.encode()
        out += struct.pack("<H", len(encoded)) + encoded
        flags = loops if type(loops) is int else (LOOP_FLAG if loops else 0)
        out += struct.pack("<IB", length_ms, flags)
        out += struct.pack("<I", len(sound)) + sound
    return out


def sound_asset(audio_file, play_mode=0):
    """The body of a sound asset ("MM.AMD" type 68): the audio file, then the play mode (1 loops)."""
    from .asset import text
    return text(audio_file) + struct.pack("<I", play_mode)


def effect_audio_body(audio_file, three_d=1, min_distance=1.0, max_distance=4.0, volume=1.0):
    """What a sound element (asset type 14) adds after the fields common to effect elements: the audio file, the 3D
    flag, the minimum and maximum distance and the volume."""
    from .asset import text
    return text(audio_file) + struct.pack("<Ifff", three_d, min_distance, max_distance, volume)
