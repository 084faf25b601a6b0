#!/usr/bin/env python3
"""Writes the stress level (content/scenes/Stress.json, played with `crushline --scene stress`): a
160 x 160 walled yard with 1,000 of the real Simple zombies in 100 groups of ten around the start
platform, every one with a detection radius that covers the yard (settings/Zombies/Stress.json), so
the whole crowd chases the vehicle. It stands in the build list but not in the level tree. Run by
hand from the repository root; the output is committed.

    python3 tools/make_stress.py
"""
import json
import math
import os

from content_json import ROOT, add_to_build, write

HALF = 80
ZOMBIES = 1000
GROUP = 10
# Nothing stands within this distance of the origin: the start platform and its houses.
CLEAR = 16


def box(name, position, scale, material, layer=None):
    o = {"name": name, "position": [round(v, 2) for v in position], "scale": list(scale),
         "components": [{"type": "Platform::MeshFilter", "_shape": "Box"},
                        {"type": "Platform::MeshRenderer", "_materials": [{"asset": material}]},
                        {"type": "Platform::BoxCollider"}]}
    if layer:
        o["layer"] = layer
    return o


def zombie_data():
    simple = json.load(open(os.path.join(ROOT, "settings", "Zombies", "Simple.json")))
    simple["RadiusPlayerDetect"] = 250
    write("settings/Zombies/Stress.json", simple)


def groups():
    """Groups of ten on rings around the start, each zombie facing the platform."""
    out = []
    placed = 0
    ring = 0
    while placed < ZOMBIES:
        radius = CLEAR + 6 + ring * 6.5
        count = min(int(2 * math.pi * radius / 7), (ZOMBIES - placed) // GROUP)
        for g in range(count):
            a = 2 * math.pi * (g + 0.5 * (ring % 2)) / count
            cx, cz = math.cos(a) * radius, math.sin(a) * radius
            if abs(cx) > HALF - 4 or abs(cz) > HALF - 4:
                continue
            children = []
            for i in range(GROUP):
                ox, oz = (i % 5 - 2) * 1.1, (i // 5 - 0.5) * 1.4
                heading = math.degrees(math.atan2(-cx, -cz))
                children.append({
                    "template": "templates/Zombies/SimpleZombie.json",
                    "name": f"Stress {placed + i + 1}",
                    "position": [round(ox, 2), 0, round(oz, 2)],
                    "rotation": [0, round(heading, 1), 0],
                    "overrides": {"Crushline::SimpleZombie": {"_data": {"asset": "settings/Zombies/Stress.json"}}},
                })
            out.append({"name": f"Group {len(out) + 1}", "position": [round(cx, 2), 0, round(cz, 2)],
                        "children": children})
            placed += GROUP
            if placed >= ZOMBIES:
                break
        ring += 1
    return out


def main():
    zombie_data()
    ground = box("Ground", (0, -0.5, 0), (HALF * 2, 1, HALF * 2), "settings/Materials/Grass.json", "Ground")
    walls = [box(f"Wall{i + 1}", p, s, "settings/Materials/YardWall.json") for i, (p, s) in enumerate([
        ((0, 0.75, HALF), (HALF * 2, 1.5, 1)), ((0, 0.75, -HALF), (HALF * 2, 1.5, 1)),
        ((HALF, 0.75, 0), (1, 1.5, HALF * 2)), ((-HALF, 0.75, 0), (1, 1.5, HALF * 2))])]
    scene = {"objects": [
        {"name": "Level", "components": [{"type": "Crushline::Level", "_botsContainer": {"ref": "zombies"}}],
         "children": [{"name": "Zombies", "id": "zombies", "children": groups()}]},
        {"name": "Editing Light", "rotation": [50, 30, 0],
         "components": [{"type": "Platform::Light", "_color": [1, 1, 1], "_intensity": 1,
                         "_ambientColor": [0.35, 0.35, 0.38]},
                        {"type": "Crushline::DiractionalLight"}]},
        {"name": "Environment", "children": [ground] + walls},
    ]}
    write("scenes/Stress.json", scene)
    add_to_build("Stress", "scenes/Stress.json")


if __name__ == "__main__":
    main()
