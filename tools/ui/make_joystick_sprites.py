#!/usr/bin/env python3
"""Writes the joystick's sprites: a translucent ring for the base and a solid disc for the knob,
anti-aliased white (the Image colour tints them). Run from the repository root; the PNGs are
committed so the game needs no generator at build time."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_rgba import png  # noqa: E402

OUT = "content/textures/ui"
SIZE = 256


def image(alpha_at):
    out = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            r = math.hypot((x + 0.5) / SIZE * 2 - 1, (y + 0.5) / SIZE * 2 - 1)
            a = max(0.0, min(1.0, alpha_at(r)))
            row += [255, 255, 255, int(round(a * 255))]
        out.append(row)
    return out


def edge(r, radius, soft=2.0 / SIZE):
    """1 inside radius, 0 outside, with a one-pixel soft rim."""
    return max(0.0, min(1.0, (radius - r) / soft + 0.5))


def base(r):
    # A filled disc at 35 % behind a solid rim, so the circle reads on light and dark ground alike.
    fill = 0.35 * edge(r, 0.98)
    rim = min(edge(r, 0.98), 1 - edge(r, 0.86))
    return max(fill, rim)


def knob(r):
    return min(1.0, edge(r, 0.98))


os.makedirs(OUT, exist_ok=True)
png(os.path.join(OUT, "JoystickBase.png"), image(base))
png(os.path.join(OUT, "JoystickKnob.png"), image(knob))
