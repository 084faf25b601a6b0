#!/usr/bin/env python3
"""Writes the icons of the level's progress bar as 128 x 128 PNGs with a transparent background:
the lit star a marker turns into once reached, and the rewards waiting under the markers (a coin
for money, an open padlock for opening the next level), plus the round slot behind a reward.
Coloured in the image itself (the reward's IconColor stays white); the shapes come from the upgrade
icon tool. Run from the repository root; the PNGs are committed."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_upgrade_icons import circle, draw, line, png, polygon, rect, ring  # noqa: E402

OUT = "content/textures/ui/progress"

GOLD = (255, 206, 58)
GOLD_LIGHT = (255, 236, 140)
GOLD_DARK = (196, 120, 20)
STEEL = (200, 208, 216)
STEEL_DARK = (120, 128, 138)
INK = (70, 44, 10)
WHITE = (255, 255, 255)


def star_points(cx, cy, outer, inner, points=5):
    out = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(90 + i * 180 / points)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def star():
    return [
        (polygon(star_points(0.5, 0.47, 0.49, 0.22)), GOLD_DARK),
        (polygon(star_points(0.5, 0.47, 0.4, 0.18)), GOLD),
        (polygon(star_points(0.46, 0.53, 0.16, 0.07)), GOLD_LIGHT),
    ]


def coin():
    layers = [
        (circle(0.5, 0.5, 0.47), GOLD_DARK),
        (circle(0.5, 0.5, 0.4), GOLD),
        (ring(0.5, 0.5, 0.33, 0.36), GOLD_DARK),
        (ring(0.5, 0.5, 0.4, 0.44, 100, 170), GOLD_LIGHT),
    ]
    # A dollar mark: two opposite arcs make the S, a bar runs through it.
    layers.append((line(0.5, 0.2, 0.5, 0.8, 0.06), INK))
    layers.append((ring(0.5, 0.59, 0.07, 0.13, 0, 270), INK))
    layers.append((ring(0.5, 0.41, 0.07, 0.13, 180, 90), INK))
    return layers


def open_lock():
    return [
        # The shackle stands raised out of the body and swings left about its left leg.
        (ring(0.36, 0.7, 0.12, 0.2, 0, 180), STEEL_DARK),
        (ring(0.36, 0.7, 0.135, 0.185, 0, 180), STEEL),
        (rect(0.16, 0.44, 0.24, 0.7), STEEL_DARK),
        (rect(0.175, 0.44, 0.225, 0.7), STEEL),
        (rect(0.48, 0.6, 0.56, 0.7), STEEL_DARK),
        (rect(0.495, 0.6, 0.545, 0.7), STEEL),
        (rect(0.1, 0.04, 0.9, 0.5, 0.08), GOLD_DARK),
        (rect(0.14, 0.08, 0.86, 0.46, 0.06), GOLD),
        (circle(0.5, 0.31, 0.07), INK),
        (polygon([(0.46, 0.31), (0.54, 0.31), (0.56, 0.14), (0.44, 0.14)]), INK),
    ]


def slot():
    return [(circle(0.5, 0.5, 0.48), WHITE)]


ICONS = {"Star": star, "Coin": coin, "OpenLock": open_lock, "Slot": slot}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, layers in ICONS.items():
        path = os.path.join(OUT, name + ".png")
        png(path, draw(layers()))
        print(path)


if __name__ == "__main__":
    main()
