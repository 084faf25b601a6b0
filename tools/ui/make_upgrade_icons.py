#!/usr/bin/env python3
"""Writes the upgrade screen's icons, one per upgrade, as 128 x 128 PNGs with a transparent
background (the row's dark icon panel shows through). Each icon is a few flat shapes drawn with
3 x 3 supersampling. Run from the repository root; the PNGs are committed."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_rgba import png  # noqa: E402

OUT = "content/textures/ui/upgrades"
SIZE = 128
SS = 3

GREY = (150, 158, 166)
DARK = (60, 64, 70)
WHITE = (236, 240, 244)
ORANGE = (240, 138, 36)
GREEN = (92, 200, 96)
BROWN = (150, 104, 58)
BROWN_DARK = (104, 70, 38)
BLACK = (34, 34, 36)


# Shapes: functions (x, y) -> bool in icon units, 0..1 with y up.
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1, a0=None, a1=None):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not r0 <= d <= r1:
            return False
        if a0 is None:
            return True
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return (a - a0) % 360 <= (a1 - a0) % 360
    return inside


def rect(x0, y0, x1, y1, radius=0.0):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + radius - x, 0, x - (x1 - radius))
        dy = max(y0 + radius - y, 0, y - (y1 - radius))
        return dx * dx + dy * dy <= radius * radius
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
            if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
                hit = not hit
        return hit
    return inside


def line(xa, ya, xb, yb, width):
    def inside(x, y):
        vx, vy = xb - xa, yb - ya
        t = max(0.0, min(1.0, ((x - xa) * vx + (y - ya) * vy) / (vx * vx + vy * vy)))
        return math.hypot(x - xa - t * vx, y - ya - t * vy) <= width / 2
    return inside


def spike(cx, cy, angle, length, width):
    """A triangle from a base centred at (cx, cy) pointing along angle (degrees)."""
    a = math.radians(angle)
    dx, dy = math.cos(a), math.sin(a)
    px, py = -dy * width / 2, dx * width / 2
    return polygon([(cx + px, cy + py), (cx + dx * length, cy + dy * length), (cx - px, cy - py)])


def draw(layers):
    pixels = []
    for row in range(SIZE):
        out = []
        for col in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = (col + (sx + 0.5) / SS) / SIZE
                    y = 1 - (row + (sy + 0.5) / SS) / SIZE
                    colour = None
                    for shape, c in layers:
                        if shape(x, y):
                            colour = c
                    if colour:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            n = acc[3]
            if n:
                out += [int(acc[0] / n), int(acc[1] / n), int(acc[2] / n), int(255 * n / (SS * SS))]
            else:
                out += [0, 0, 0, 0]
        pixels.append(out)
    return pixels


def spike_rings():
    layers = [(rect(0.1, 0.38, 0.9, 0.62, 0.1), GREY)]
    for x in (0.27, 0.5, 0.73):
        layers.append((rect(x - 0.05, 0.36, x + 0.05, 0.64), ORANGE))
        layers.append((spike(x, 0.6, 90, 0.3, 0.12), WHITE))
        layers.append((spike(x, 0.4, 270, 0.3, 0.12), WHITE))
    return layers


def number_of_spikes():
    layers = []
    for i in range(10):
        layers.append((spike(0.5, 0.5, i * 36 + 18, 0.44, 0.16), WHITE))
    layers += [(circle(0.5, 0.5, 0.25), GREY), (circle(0.5, 0.5, 0.1), DARK)]
    return layers


def spike_size():
    return [
        (rect(0.1, 0.1, 0.62, 0.24, 0.04), GREY),
        (spike(0.36, 0.24, 90, 0.66, 0.3), WHITE),
        (line(0.8, 0.2, 0.8, 0.74, 0.09), GREEN),
        (polygon([(0.68, 0.68), (0.8, 0.9), (0.92, 0.68)]), GREEN),
    ]


def rotation_speed():
    return [
        (circle(0.5, 0.5, 0.2), GREY),
        (circle(0.5, 0.5, 0.07), DARK),
        (ring(0.5, 0.5, 0.3, 0.4, 120, 60), ORANGE),
        (polygon([(0.57, 0.87), (0.8, 0.79), (0.63, 0.62)]), ORANGE),
    ]


def car_speed():
    return [
        (line(0.06, 0.68, 0.3, 0.68, 0.06), WHITE),
        (line(0.02, 0.5, 0.3, 0.5, 0.06), WHITE),
        (line(0.06, 0.32, 0.3, 0.32, 0.06), WHITE),
        (circle(0.62, 0.5, 0.33), BLACK),
        (circle(0.62, 0.5, 0.17), GREY),
        (circle(0.62, 0.5, 0.06), ORANGE),
    ]


def capacity():
    layers = []
    for x0, y0 in ((0.08, 0.1), (0.4, 0.1), (0.24, 0.42)):
        layers.append((rect(x0, y0, x0 + 0.3, y0 + 0.3, 0.02), BROWN))
        layers.append((line(x0 + 0.04, y0 + 0.04, x0 + 0.26, y0 + 0.26, 0.04), BROWN_DARK))
        layers.append((line(x0 + 0.04, y0 + 0.26, x0 + 0.26, y0 + 0.04, 0.04), BROWN_DARK))
    layers.append((rect(0.7, 0.6, 0.94, 0.68), GREEN))
    layers.append((rect(0.78, 0.52, 0.86, 0.76), GREEN))
    return layers


ICONS = {
    "SpikeRings": spike_rings,
    "NumberOfSpikes": number_of_spikes,
    "SpikeSize": spike_size,
    "RotationSpeed": rotation_speed,
    "CarSpeed": car_speed,
    "Capacity": capacity,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, layers in ICONS.items():
        path = os.path.join(OUT, name + ".png")
        png(path, draw(layers()))
        print(path)


if __name__ == "__main__":
    main()
