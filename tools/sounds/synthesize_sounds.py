#!/usr/bin/env python3
"""Synthesises the game's short sound clips into content/sounds/ as 16-bit PCM WAV files.

The output is committed, so the game never needs this tool to run; re-run it after changing a
sound here:  python3 tools/sounds/synthesize_sounds.py [output_folder]
Everything is deterministic (fixed random seed), so re-running gives identical files.
"""
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 44100
MUSIC_RATE = 22050


def envelope(t, attack, decay):
    """A fast linear attack then an exponential decay with time constant `decay` seconds."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def write_wav(path, channels, rate, frames):
    """frames: a list of floats (mono) or of (left, right) pairs, each -1..1."""
    with wave.open(str(path), "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        data = bytearray()
        for f in frames:
            values = f if channels == 2 else (f,)
            for v in values:
                data += struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767)))
        w.writeframes(bytes(data))


def normalise(samples, peak=0.85):
    top = max(max(abs(x) for x in (s if isinstance(s, tuple) else (s,))) for s in samples) or 1.0
    k = peak / top
    return [tuple(x * k for x in s) if isinstance(s, tuple) else s * k for s in samples]


def crunch(rng):
    """A crushing hit: a falling low thump under a burst of filtered noise with crackles."""
    n = int(RATE * 0.32)
    out = []
    low = 0.0
    phase = 0.0
    for i in range(n):
        t = i / RATE
        freq = 140.0 * math.exp(-t * 9.0) + 45.0
        phase += 2 * math.pi * freq / RATE
        thump = math.sin(phase) * envelope(t, 0.002, 0.07)
        noise = rng.uniform(-1, 1)
        low += (noise - low) * 0.35  # one-pole low-pass: a duller, meatier noise
        crackle = rng.uniform(-1, 1) if rng.random() < 0.08 * math.exp(-t * 12) else 0.0
        out.append(0.9 * thump + 0.7 * low * envelope(t, 0.001, 0.05) + 0.5 * crackle)
    return normalise(out)


def coin(_rng):
    """A pickup chime: two bright bell tones a fourth apart, the second starting a moment later."""
    n = int(RATE * 0.38)
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for start, f in ((0.0, 1318.5), (0.07, 1760.0)):
            if t >= start:
                u = t - start
                e = envelope(u, 0.002, 0.09)
                v += e * (math.sin(2 * math.pi * f * u) + 0.3 * math.sin(2 * math.pi * 2 * f * u))
        out.append(v)
    return normalise(out, 0.8)


def sale(_rng):
    """A sale: a rising major arpeggio panned left to right, ending on a held chord (stereo)."""
    n = int(RATE * 0.7)
    notes = ((0.00, 523.25, -0.6), (0.08, 659.25, -0.2), (0.16, 783.99, 0.2), (0.24, 1046.5, 0.6))
    out = []
    for i in range(n):
        t = i / RATE
        left = right = 0.0
        for start, f, pan in notes:
            if t >= start:
                u = t - start
                e = envelope(u, 0.004, 0.18)
                x = e * (math.sin(2 * math.pi * f * u) + 0.25 * math.sin(2 * math.pi * 3 * f * u))
                left += x * (1 - pan) * 0.5
                right += x * (1 + pan) * 0.5
        out.append((left, right))
    return normalise(out, 0.8)


def click(rng):
    """A button click: a very short, high, damped tick."""
    n = int(RATE * 0.045)
    out = []
    for i in range(n):
        t = i / RATE
        out.append(envelope(t, 0.0005, 0.006) * (math.sin(2 * math.pi * 2400 * t) + 0.3 * rng.uniform(-1, 1)))
    return normalise(out, 0.7)


def music_loop(_rng):
    """A four-second loop at 120 bpm: bass line, square-ish lead and a soft hi-hat. Note tails that run
    past the end wrap to the start, so the loop repeats without a seam."""
    bpm = 120.0
    beat = 60.0 / bpm
    length = int(MUSIC_RATE * beat * 8)
    buf = [0.0] * length
    bass = [110.0, 110.0, 130.81, 98.0, 110.0, 110.0, 146.83, 130.81]
    lead = [440.0, 523.25, 659.25, 587.33, 523.25, 440.0, 493.88, 523.25,
            440.0, 523.25, 659.25, 783.99, 659.25, 587.33, 523.25, 493.88]

    def add_note(start_s, dur_s, f, gain, shape):
        start = int(start_s * MUSIC_RATE)
        for k in range(int((dur_s + 0.25) * MUSIC_RATE)):
            u = k / MUSIC_RATE
            e = (min(1.0, u / 0.005)) * (1.0 if u < dur_s else math.exp(-(u - dur_s) / 0.05))
            e *= math.exp(-u / (dur_s * 3))
            ph = 2 * math.pi * f * u
            if shape == "square":
                x = math.sin(ph) + math.sin(3 * ph) / 3 + math.sin(5 * ph) / 5
            else:
                x = math.sin(ph) + 0.4 * math.sin(2 * ph)
            buf[(start + k) % length] += gain * e * x

    for i, f in enumerate(bass):
        add_note(i * beat, beat * 0.9, f, 0.5, "sine")
    for i, f in enumerate(lead):
        add_note(i * beat / 2, beat * 0.4, f, 0.22, "square")
    rng = random.Random(7)
    for i in range(16):
        start = int((i * beat / 2 + beat / 4) * MUSIC_RATE)
        for k in range(int(0.03 * MUSIC_RATE)):
            buf[(start + k) % length] += 0.08 * math.exp(-k / (0.006 * MUSIC_RATE)) * rng.uniform(-1, 1)
    return normalise(buf, 0.7)


def main():
    out_dir = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "content" / "sounds"
    out_dir.mkdir(parents=True, exist_ok=True)
    rng = random.Random(20261223)
    clips = [
        ("crunch.wav", 1, RATE, crunch(rng)),
        ("coin.wav", 1, RATE, coin(rng)),
        ("sale.wav", 2, RATE, sale(rng)),
        ("click.wav", 1, RATE, click(rng)),
        ("music_loop.wav", 1, MUSIC_RATE, music_loop(rng)),
    ]
    for name, channels, rate, frames in clips:
        write_wav(out_dir / name, channels, rate, frames)
        print(f"{name}: {len(frames) / rate:.3f} s, {channels} channel(s), {rate} Hz")


if __name__ == "__main__":
    main()
