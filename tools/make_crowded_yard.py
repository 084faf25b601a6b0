#!/usr/bin/env python3
"""Writes the crowded yard (content/scenes/CrowdedYard.json, played with `crushline --scene
crowdedyard`): level 1 as it is (its yard, shed, woodpile and surroundings, the same Simple zombie)
with six groups of fourteen on a ring around the start platform in place of its two of ten, so that
play on it
goes on well past the first minute (level 1 itself is cleared in about half a minute). The steady
frame allocation benchmark and test play it. It stands in the build list but not in the level tree.
Run by hand from the repository root after the level and zombie generators; the output is committed.

    python3 tools/make_crowded_yard.py
"""
import copy
import json
import math
import os

from content_json import ROOT, add_to_build, write

GROUP = 14
# The ring's radius: every zombie of a group (side 7.4) stands beyond the Simple zombie's chase radius
# (9 m) from the car parked at the origin, and inside the yard's walls.
RING = 14.5
SIDE = 7.4
# Every 45 degrees from 22.5 (so that no group stands on the shed at (-14, 14) or the woodpile at
# (14, -13)), except the two behind the houses, where the way round the row of houses goes.
ANGLES = [22.5, 67.5, 112.5, 157.5, 202.5, 337.5]


def group(index):
    a = math.radians(ANGLES[index])
    cols = math.ceil(math.sqrt(GROUP))
    step = SIDE / cols
    children = [{"template": "templates/Zombies/SimpleZombie.json", "name": f"Simple {i + 1}",
                 "position": [round((i % cols - (cols - 1) / 2) * step, 2), 0,
                              round((i // cols - (cols - 1) / 2) * step, 2)]} for i in range(GROUP)]
    return {"name": f"Group {index + 1}", "position": [round(math.cos(a) * RING, 2), 0, round(math.sin(a) * RING, 2)],
            "components": [{"type": "Crushline::EnemiesGroup", "_size": [10, 10], "_scale": SIDE}],
            "children": children}


def main():
    scene = copy.deepcopy(json.load(open(os.path.join(ROOT, "scenes", "Level1.json"))))
    root = next(o for o in scene["objects"] if o["name"] == "Level")
    container = next(c for c in root["children"] if c.get("id") == "zombies")
    container["children"] = [group(i) for i in range(len(ANGLES))]
    write("scenes/CrowdedYard.json", scene)
    add_to_build("CrowdedYard", "scenes/CrowdedYard.json")


if __name__ == "__main__":
    main()
