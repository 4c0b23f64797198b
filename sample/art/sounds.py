"""The sample game's sounds: a quiet looped tune, the hero's footsteps and spell, and a bank with the click of the
buttons. All are made from sines and a seeded noise, the same bytes every time."""

import math
import random

from formats.binary import write
from formats.sound import bank, wav

RATE = 22050

# A pentatonic tune of eight bars, two notes a bar, as semitones above A3.
TUNE = [0, 7, 3, 5, 7, 10, 12, 10, 7, 5, 3, 5, 0, 3, -2, 0]
NOTE_SECONDS = 0.5


def _note(semitones, seconds, peak):
    """A soft bell: a sine and its octave under a falling envelope."""
    frequency = 220 * 2 ** (semitones / 12)
    frames = round(seconds * RATE)
    out = []
    for i in range(frames):
        t = i / RATE
        envelope = min(1, t / 0.02) * math.exp(-3 * t / seconds)
        tone = math.sin(math.tau * frequency * t) + 0.3 * math.sin(math.tau * 2 * frequency * t)
        out.append(peak * envelope * tone / 1.3)
    return out


def music():
    samples = []
    for semitones in TUNE:
        samples += _note(semitones, NOTE_SECONDS, 0.22)
    return wav(samples, rate=RATE)


def step():
    noise = random.Random(7)
    frames = round(0.07 * RATE)
    return wav([0.3 * (noise.random() * 2 - 1) * math.exp(-60 * i / RATE) for i in range(frames)], rate=RATE)


def spell():
    frames = round(0.7 * RATE)
    out = []
    for i in range(frames):
        t = i / RATE
        frequency = 600 + 900 * t  # rising
        out.append(0.35 * math.sin(math.tau * frequency * t) * math.exp(-3 * t) * min(1, t / 0.01))
    return wav(out, rate=RATE)


def click():
    frames = round(0.04 * RATE)
    return wav([0.4 * math.sin(math.tau * 1800 * i / RATE) * math.exp(-120 * i / RATE) for i in range(frames)],
               rate=RATE)


def write_all(root):
    write(root, "/sound/music/village.wav", music())
    write(root, "/sound/hero/step.wav", step())
    write(root, "/sound/hero/spell.wav", spell())
    write(root, "/sound/ui.bank", bank([("event:/ui/click", 40, False, click())]))
