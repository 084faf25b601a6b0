#!/usr/bin/env python3
"""Writes the padlock sprites of the next-level notice and the map house: the lock's body (a
rounded block with a keyhole cut out) and its shackle. The shackle's left leg stands on the
image's vertical centre line and the loop reaches to the right, so mirroring the image about its
centre (x scale -1) swings the shackle open about that leg. White, anti-aliased: the Image or
sprite colour tints them. Run from the repository root; the PNGs are committed."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_rgba import png  # noqa: E402

OUT = "content/textures/ui"
SIZE = 256


def image(coverage):
    """coverage(u, v) in 0..1 with u to the right and v downwards, both 0..1; 4x4 supersampled."""
    out = []
    n = 4
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            a = 0.0
            for sy in range(n):
                for sx in range(n):
                    a += coverage((x + (sx + 0.5) / n) / SIZE, (y + (sy + 0.5) / n) / SIZE)
            row += [255, 255, 255, int(round(a / (n * n) * 255))]
        out.append(row)
    return out


def rounded_box(u, v, x0, y0, x1, y1, r):
    cx = min(max(u, x0 + r), x1 - r)
    cy = min(max(v, y0 + r), y1 - r)
    return 1.0 if math.hypot(u - cx, v - cy) <= r else 0.0


def body(u, v):
    inside = rounded_box(u, v, 0.04, 0.04, 0.96, 0.96, 0.16)
    hole = math.hypot(u - 0.5, v - 0.42) <= 0.11 or (abs(u - 0.5) <= 0.045 and 0.42 <= v <= 0.72)
    return 0.0 if hole else inside


# The shackle: legs centred at u = 0.5 and 0.9, a half circle above them, 0.085 thick.
LEFT, RIGHT, TOP_OF_LEGS, HALF = 0.5, 0.9, 0.5, 0.0425


def shackle(u, v):
    cx, radius = (LEFT + RIGHT) / 2, (RIGHT - LEFT) / 2
    if v >= TOP_OF_LEGS:
        return 1.0 if abs(u - LEFT) <= HALF or abs(u - RIGHT) <= HALF else 0.0
    d = math.hypot(u - cx, v - TOP_OF_LEGS)
    return 1.0 if abs(d - radius) <= HALF else 0.0


os.makedirs(OUT, exist_ok=True)
png(os.path.join(OUT, "LockBody.png"), image(body))
png(os.path.join(OUT, "LockShackle.png"), image(shackle))
