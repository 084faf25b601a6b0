#!/usr/bin/env python3
"""Synthesises the game's short sound clips and music loops into content/sounds/ as 16-bit PCM WAV.

The output is committed, so the game never needs this tool to run; re-run it after changing a
sound here:  python3 tools/sounds/synthesize_sounds.py [output_folder]
Everything is deterministic (fixed random seeds), so re-running gives identical files.

Every one-shot clip starts from silence (a short attack) and ends on silence (a raised-cosine
fade over its last few milliseconds), so no clip clicks when it starts or stops. The music loops
keep every note inside the loop, so the last sample runs into the first without a seam.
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


def clean_edges(samples, rate, fade_in=0.002, fade_out=0.012):
    """Raised-cosine fades at both ends, so the clip starts and ends on exact silence."""
    n = len(samples)
    a = max(1, int(fade_in * rate))
    b = max(1, int(fade_out * rate))

    def gain(i):
        g = 1.0
        if i < a:
            g *= 0.5 - 0.5 * math.cos(math.pi * i / a)
        if i >= n - b:
            g *= 0.5 - 0.5 * math.cos(math.pi * (n - 1 - i) / b)
        return g

    out = []
    for i, s in enumerate(samples):
        g = gain(i)
        out.append(tuple(x * g for x in s) if isinstance(s, tuple) else s * g)
    return out


def one_shot(samples, peak=0.85, rate=RATE):
    return clean_edges(normalise(samples, peak), rate)


def tone(f, t):
    return math.sin(2 * math.pi * f * t)


def crunch(rng):
    """A zombie crushed: a falling low thump under a burst of dull noise with wet crackles."""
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
    return one_shot(out)


def loot_land(rng):
    """Loot dropping into the cargo: a short hollow knock with a little rattle."""
    n = int(RATE * 0.14)
    out = []
    for i in range(n):
        t = i / RATE
        knock = envelope(t, 0.001, 0.025) * (tone(620, t) + 0.5 * tone(910, t))
        rattle = 0.25 * rng.uniform(-1, 1) * envelope(t, 0.001, 0.012)
        out.append(knock + rattle)
    return one_shot(out, 0.6)


def sale_tick(_rng):
    """One pickup sold: a bright, very short blip that rises a little."""
    n = int(RATE * 0.09)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (1500 + 900 * t / 0.09) / RATE
        out.append(envelope(t, 0.002, 0.03) * (math.sin(phase) + 0.2 * math.sin(2 * phase)))
    return one_shot(out, 0.55)


def coin(_rng):
    """The money text: two bright bell tones a fourth apart, the second starting a moment later."""
    n = int(RATE * 0.38)
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for start, f in ((0.0, 1318.5), (0.07, 1760.0)):
            if t >= start:
                u = t - start
                e = envelope(u, 0.002, 0.09)
                v += e * (tone(f, u) + 0.3 * tone(2 * f, u))
        out.append(v)
    return one_shot(out, 0.8)


def purchase(_rng):
    """An upgrade bought: a rising fifth-and-octave chime over a soft chord (stereo)."""
    n = int(RATE * 0.6)
    notes = ((0.0, 783.99, -0.3), (0.06, 1174.7, 0.3), (0.12, 1568.0, 0.0))
    out = []
    for i in range(n):
        t = i / RATE
        left = right = 0.0
        pad = 0.3 * envelope(t, 0.01, 0.25) * (tone(392.0, t) + tone(493.88, t))
        left += pad
        right += pad
        for start, f, pan in notes:
            if t >= start:
                u = t - start
                x = envelope(u, 0.002, 0.14) * (tone(f, u) + 0.3 * tone(3 * f, u))
                left += x * (1 - pan) * 0.5
                right += x * (1 + pan) * 0.5
        out.append((left, right))
    return one_shot(out, 0.8)


def unaffordable(_rng):
    """Too expensive: two soft low buzzes stepping down."""
    n = int(RATE * 0.3)
    out = []
    for i in range(n):
        t = i / RATE
        f, u = (220.0, t) if t < 0.13 else (185.0, t - 0.13)
        e = envelope(u, 0.004, 0.05)
        ph = 2 * math.pi * f * u
        out.append(e * (math.sin(ph) + math.sin(3 * ph) / 3 + math.sin(5 * ph) / 5))
    return one_shot(out, 0.6)


def booster(_rng):
    """A booster taken: an upward sweep with a shimmer on top."""
    n = int(RATE * 0.45)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = 300 * math.exp(t * 4.0)
        phase += 2 * math.pi * f / RATE
        e = min(1.0, t / 0.02) * math.exp(-max(0.0, t - 0.25) / 0.06)
        out.append(e * (math.sin(phase) + 0.35 * math.sin(2 * phase) * tone(12, t)))
    return one_shot(out, 0.7)


def tnt(rng):
    """The TNT blast: a sharp crack, a deep falling boom and a long rumble of low noise."""
    n = int(RATE * 0.95)
    out = []
    low = 0.0
    lower = 0.0
    phase = 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (90.0 * math.exp(-t * 5.0) + 32.0) / RATE
        boom = math.sin(phase) * envelope(t, 0.003, 0.22)
        noise = rng.uniform(-1, 1)
        low += (noise - low) * 0.12
        lower += (low - lower) * 0.2
        crack = noise * envelope(t, 0.0005, 0.012)
        out.append(1.0 * boom + 2.2 * lower * envelope(t, 0.002, 0.3) + 0.6 * crack)
    return one_shot(out, 0.95)


def unlock(_rng):
    """The next level unlocked: a rising major arpeggio panned left to right, ending on a chord (stereo)."""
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
                x = e * (tone(f, u) + 0.25 * tone(3 * f, u))
                left += x * (1 - pan) * 0.5
                right += x * (1 + pan) * 0.5
        out.append((left, right))
    return one_shot(out, 0.8)


def click(rng):
    """A button click: a very short, high, damped tick."""
    n = int(RATE * 0.045)
    out = []
    for i in range(n):
        t = i / RATE
        out.append(envelope(t, 0.0005, 0.006) * (tone(2400, t) + 0.3 * rng.uniform(-1, 1)))
    return clean_edges(normalise(out, 0.7), RATE, 0.0005, 0.01)


def music(bpm, bass, lead, hat_gain, seed):
    """A loop of len(bass) beats: bass line, square-ish lead and a soft hi-hat. Every note (its
    release included) ends inside the loop, so the loop starts and ends on silence and repeats
    without a seam."""
    beat = 60.0 / bpm
    length = int(MUSIC_RATE * beat * len(bass))
    buf = [0.0] * length
    release = 0.05

    def add_note(start_s, dur_s, f, gain, shape):
        start = int(start_s * MUSIC_RATE)
        total = int((dur_s + 4 * release) * MUSIC_RATE)
        for k in range(min(total, length - start)):
            u = k / MUSIC_RATE
            e = min(1.0, u / 0.005) * (1.0 if u < dur_s else math.exp(-(u - dur_s) / release))
            e *= math.exp(-u / (dur_s * 3))
            e *= 0.5 + 0.5 * math.cos(math.pi * k / total)  # the tail closes to silence
            ph = 2 * math.pi * f * u
            if shape == "square":
                x = math.sin(ph) + math.sin(3 * ph) / 3 + math.sin(5 * ph) / 5
            else:
                x = math.sin(ph) + 0.4 * math.sin(2 * ph)
            buf[start + k] += gain * e * x

    for i, f in enumerate(bass):
        add_note(i * beat, beat * 0.7, f, 0.5, "sine")
    step = beat * len(bass) / len(lead)
    for i, f in enumerate(lead):
        if f:
            add_note(i * step, step * 0.7, f, 0.22, "square")
    rng = random.Random(seed)
    for i in range(len(bass) * 2):
        start = int((i * beat / 2 + beat / 4) * MUSIC_RATE)
        n = int(0.03 * MUSIC_RATE)
        for k in range(n):
            buf[start + k] += hat_gain * math.exp(-k / (0.006 * MUSIC_RATE)) * math.sin(math.pi * k / n) * rng.uniform(-1, 1)
    return normalise(buf, 0.7)


def music_start(_rng):
    """The start levels: a bright four-second loop at 120 bpm in A minor."""
    return music(120.0, [110.0, 110.0, 130.81, 98.0, 110.0, 110.0, 146.83, 130.81],
                 [440.0, 523.25, 659.25, 587.33, 523.25, 440.0, 493.88, 523.25,
                  440.0, 523.25, 659.25, 783.99, 659.25, 587.33, 523.25, 493.88], 0.08, 7)


def music_loop_levels(_rng):
    """The loop levels: a driving loop at 138 bpm in D minor, a busier lead and a harder hi-hat."""
    return music(138.0, [73.42, 73.42, 87.31, 73.42, 65.41, 65.41, 98.0, 87.31,
                         73.42, 73.42, 87.31, 110.0, 98.0, 87.31, 65.41, 73.42],
                 [293.66, 0, 349.23, 440.0, 0, 440.0, 392.0, 349.23, 293.66, 0, 261.63, 293.66, 349.23, 0, 392.0, 440.0,
                  587.33, 0, 523.25, 440.0, 0, 392.0, 349.23, 392.0, 440.0, 0, 349.23, 293.66, 261.63, 0, 293.66, 0],
                 0.12, 11)


def main():
    out_dir = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "content" / "sounds"
    out_dir.mkdir(parents=True, exist_ok=True)
    rng = random.Random(20261223)
    clips = [
        ("crunch.wav", 1, RATE, crunch(rng)),
        ("loot_land.wav", 1, RATE, loot_land(rng)),
        ("sale_tick.wav", 1, RATE, sale_tick(rng)),
        ("coin.wav", 1, RATE, coin(rng)),
        ("purchase.wav", 2, RATE, purchase(rng)),
        ("unaffordable.wav", 1, RATE, unaffordable(rng)),
        ("booster.wav", 1, RATE, booster(rng)),
        ("tnt.wav", 1, RATE, tnt(rng)),
        ("unlock.wav", 2, RATE, unlock(rng)),
        ("click.wav", 1, RATE, click(rng)),
        ("music_loop.wav", 1, MUSIC_RATE, music_start(rng)),
        ("music_arena.wav", 1, MUSIC_RATE, music_loop_levels(rng)),
    ]
    for name, channels, rate, frames in clips:
        write_wav(out_dir / name, channels, rate, frames)
        print(f"{name}: {len(frames) / rate:.3f} s, {channels} channel(s), {rate} Hz")


if __name__ == "__main__":
    main()
