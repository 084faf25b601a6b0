#!/usr/bin/env python3
"""Writes the eight level scenes, their materials, the build list and the level tree.
Each level: a Level root with an empty zombie container, an editing light (removed when the level
plays inside the world), ground on the "Ground" layer with its top at y = 0, and low-poly obstacles
(static boxes on the default layer, so they block the navigation surface). The origin is kept clear
for the world's start platform. Run from the repository root; the output is committed."""
import json
import math
import os
import random

from content_json import ROOT, write

MAT = "settings/Materials"


# Palette: ground families per level (none near the sand of the start platform or the vehicle's
# orange), obstacles in warm or painted colours, water blue. Zombies (darker, saturated) and loot
# bring their own colours.
MATERIALS = {
    "Grass": [0.64, 0.72, 0.44], "YardWall": [0.78, 0.52, 0.36],
    "Asphalt": [0.46, 0.48, 0.52], "Kerb": [0.80, 0.80, 0.76], "Crate": [0.84, 0.62, 0.30],
    "ParkGrass": [0.56, 0.69, 0.39], "Trunk": [0.50, 0.34, 0.22], "Crown": [0.22, 0.48, 0.26],
    "Bridge": [0.60, 0.62, 0.66], "Rail": [0.86, 0.36, 0.28],
    "Plaza": [0.72, 0.74, 0.76], "Planter": [0.62, 0.44, 0.34], "Fountain": [0.55, 0.72, 0.84],
    "PlazaJoint": [0.60, 0.62, 0.65], "PlazaBand": [0.66, 0.60, 0.54], "Hedge": [0.44, 0.62, 0.30],
    "BenchWood": [0.70, 0.46, 0.26], "PierJoint": [0.50, 0.36, 0.22], "ContainerRib": [0.22, 0.40, 0.56],
    "ContainerRedRib": [0.60, 0.24, 0.20],
    "Pier": [0.62, 0.46, 0.30], "Water": [0.24, 0.48, 0.72], "Container": [0.30, 0.52, 0.70],
    "ContainerRed": [0.78, 0.32, 0.26],
    "CarPark": [0.38, 0.40, 0.44], "Line": [0.94, 0.92, 0.82], "CarA": [0.86, 0.70, 0.24],
    "CarB": [0.36, 0.60, 0.78], "CarC": [0.74, 0.40, 0.50],
    "Arena": [0.52, 0.62, 0.58], "ArenaWall": [0.60, 0.36, 0.26],
    # The surroundings beyond the walls: duller than the play ground so the playing field reads.
    "Meadow": [0.36, 0.50, 0.31], "Pavement": [0.56, 0.56, 0.54], "FarAsphalt": [0.34, 0.35, 0.38],
    "Sand": [0.74, 0.66, 0.50], "HouseWall": [0.84, 0.78, 0.68], "Roof": [0.60, 0.30, 0.26],
    "Tower": [0.66, 0.68, 0.72], "TowerDark": [0.48, 0.52, 0.60], "Stand": [0.62, 0.58, 0.66],
    "Hull": [0.30, 0.34, 0.42],
}
for name, rgb in MATERIALS.items():
    write(f"{MAT}/{name}.json", {"type": "Platform::Material", "_color": rgb})
# The scenery close beyond the walls keeps its own materials that cast no shadow: the shadow pass
# would otherwise draw every piece of it each frame for shadows that fall outside the field.
NEAR = ["Trunk", "Crown", "HouseWall", "Roof", "Tower", "TowerDark", "CarA", "CarB", "CarC", "ContainerRed"]
for name in NEAR:
    write(f"{MAT}/Near{name}.json", {"type": "Platform::Material", "_color": MATERIALS[name], "_castShadows": False})

CLEAR = 9.0  # half size of the square kept free around the origin for the start platform


def mat(name):
    return {"asset": f"{MAT}/{name}.json"}


def block(name, pos, size, material, layer=None, rot=0, collider=True, shape="Box", shadows=True):
    renderer = {"type": "Platform::MeshRenderer", "_materials": [mat(material)]}
    if not shadows:
        # Ground and water fill the whole shadow map and shadow nothing.
        renderer["_castShadows"] = False
    comps = [{"type": "Platform::MeshFilter", "_shape": shape}, renderer]
    if collider:
        comps.append({"type": "Platform::BoxCollider"})
    o = {"name": name, "position": [round(v, 3) for v in pos], "scale": [round(v, 3) for v in size],
         "components": comps}
    if rot:
        o["rotation"] = [0, rot, 0]
    if layer:
        o["layer"] = layer
    return o


def ground(w, d, material):
    """Flat ground kept in by walls: an endless plane at y = 0 (the cheapest ground for a crowd to
    stand on; navigation walks its w x d extent) under a slab that shows it."""
    return {"name": "Ground", "layer": "Ground", "components": [{"type": "Platform::PlaneCollider", "_size": [w, d]}],
            "children": [block("GroundMesh", [0, -0.5, 0], [w, 1, d], material, collider=False, shadows=False)]}


def open_ground(w, d, material):
    """Ground with open edges that bodies fall off: a box with its top at y = 0."""
    return block("Ground", [0, -0.5, 0], [w, 1, d], material, layer="Ground")


def walls(w, d, height, thick, material, gaps=False):
    out = []
    hw, hd = w / 2, d / 2
    for i, (p, s) in enumerate([([0, height / 2, hd + thick / 2], [w + 2 * thick, height, thick]),
                                ([0, height / 2, -hd - thick / 2], [w + 2 * thick, height, thick]),
                                ([hw + thick / 2, height / 2, 0], [thick, height, d]),
                                ([-hw - thick / 2, height / 2, 0], [thick, height, d])]):
        out.append(block(f"Wall{i + 1}", p, s, material))
    return out


def clear_of_origin(x, z, margin):
    return abs(x) > CLEAR + margin or abs(z) > CLEAR + margin


def scatter(rng, count, w, d, margin, edge, make):
    out, tries = [], 0
    placed = []
    while len(out) < count and tries < count * 200:
        tries += 1
        x = rng.uniform(-w / 2 + edge, w / 2 - edge)
        z = rng.uniform(-d / 2 + edge, d / 2 - edge)
        if not clear_of_origin(x, z, margin):
            continue
        if any((x - px) ** 2 + (z - pz) ** 2 < (2 * margin + 1.5) ** 2 for px, pz in placed):
            continue
        placed.append((x, z))
        out.extend(make(len(out), x, z, rng))
    return out


def tree(i, x, z, rng):
    h = rng.uniform(1.6, 2.4)
    return [{"name": f"Tree{i + 1}", "position": [round(x, 2), 0, round(z, 2)], "children": [
        block("Trunk", [0, h / 2, 0], [0.7, h, 0.7], "Trunk"),
        block("Crown", [0, h + 1.0, 0], [2.6, 2.4, 2.6], "Crown", collider=False, shape="Sphere")]}]


def level1(rng):  # 40 x 40 yard, low walls
    objs = [ground(40, 40, "Grass")] + walls(40, 40, 1.0, 0.6, "YardWall")
    objs += [block("Shed", [-14, 1.25, 14], [5, 2.5, 4], "YardWall"),
             block("Woodpile", [14, 0.5, -13], [4, 1, 2], "Crate")]
    return objs


def level2(rng):  # 50 x 50 street with parked boxes
    objs = [ground(50, 50, "Asphalt")] + walls(50, 50, 0.6, 0.8, "Kerb")
    crates, details = [], []
    vans = ["CarA", "CarB", "CarC"]
    for side in (-1, 1):
        for k in range(6):
            z = -20 + k * 8
            if abs(z) < CLEAR + 2:
                continue
            crates.append(block(f"Parked{side}_{k}", [side * 16, 0.75, z], [2.2, 1.5, 4.2], vans[(k + side) % 3]))
            details += van_details(f"Parked{side}_{k}", side * 16, z, -side)
    # The paint and the vans' details sit under one plain object: the zombie generator reads only
    # the environment's direct children as obstacles.
    return objs + crates + [{"name": "StreetDetails", "children": details + street_markings()}]


def van_details(name, x, z, facing, top=1.5):
    """Wheels, a windscreen and a roof stripe on a parked box `top` high, so it reads as a van; no
    colliders."""
    out = [block(f"{name}Screen", [x, top + 0.03, z + 1.45 * facing], [2.0, 0.08, 1.0], "TowerDark", collider=False),
           block(f"{name}Stripe", [x, top + 0.02, z - 0.5 * facing], [1.4, 0.06, 2.4], "Line", collider=False)]
    for wx in (-1, 1):
        for wz in (-1, 1):
            out.append(block(f"{name}Wheel{wx + 1}{wz + 1}", [x + wx * 1.1, 0.35, z + wz * 1.35], [0.3, 0.7, 0.8],
                             "Hull", collider=False))
    return out


def street_markings():
    """Flat paint on the asphalt and lamps on the kerbs: a dashed centre line, lane edges, parking
    bays, zebra crossings and pavements along the sides. Nothing here has a collider, so the
    navigation surface and the zombie groups are the plain street's."""
    paint = []
    for k in range(12):
        z = -23 + k * 4.2
        if abs(z) > CLEAR + 2:
            paint.append(block(f"CentreDash{k + 1}", [0, 0.01, z], [0.3, 0.02, 2.2], "CarA", collider=False))
    for side in (-1, 1):
        paint.append(block(f"LaneEdge{side + 2}", [side * 13.6, 0.01, 0], [0.25, 0.02, 50], "Line", collider=False))
        paint.append(block(f"Pavement{side + 2}", [side * 21.5, 0.01, 0], [7, 0.02, 50], "Pavement", collider=False))
        for k in range(7):
            z = -24 + k * 8
            paint.append(block(f"Bay{side + 2}_{k + 1}", [side * 16, 0.015, z], [4.6, 0.02, 0.2], "Line",
                               collider=False))
        for k in range(6):
            z = -20 + k * 8
            lamp = f"Lamp{side + 2}_{k + 1}"
            paint += [block(f"{lamp}Pole", [side * 25.4, 2.4, z], [0.2, 3.6, 0.2], "Hull", collider=False),
                      block(f"{lamp}Arm", [side * 24.7, 4.2, z], [1.6, 0.16, 0.2], "Hull", collider=False),
                      block(f"{lamp}Light", [side * 24.1, 4.05, z], [0.6, 0.16, 0.4], "CarA", collider=False)]
    for zc in (-19.5, 19.5):
        for k in range(9):
            x = -10.4 + k * 2.6
            paint.append(block(f"Zebra{int(zc)}_{k + 1}", [x, 0.012, zc], [1.3, 0.02, 3.0], "Line", collider=False))
    return paint


def level3(rng):  # 60 x 60 park with tree obstacles
    objs = [ground(60, 60, "ParkGrass")] + walls(60, 60, 0.8, 0.6, "Trunk")
    return objs + scatter(rng, 22, 60, 60, 1.5, 3, tree)


def level4(rng):  # 30 x 80 bridge with open edges (falls kill)
    objs = [open_ground(30, 80, "Bridge")]
    # Low rails only at the two ends; the long sides are open.
    objs += [block("RailNorth", [0, 0.4, 40.3], [30, 0.8, 0.6], "Rail"),
             block("RailSouth", [0, 0.4, -40.3], [30, 0.8, 0.6], "Rail")]
    for k, z in enumerate((-28, -18, 18, 28)):
        objs.append(block(f"Pillar{k + 1}", [-8 if k % 2 else 8, 1.0, z], [2, 2, 2], "Rail"))
    # Road paint and the deck's expansion joints; the yellow lines warn of the open edges. Under a
    # plain object, without colliders, like the street's details.
    paint = []
    for side in (-1, 1):
        paint.append(block(f"EdgeLine{side + 2}", [side * 14.2, 0.01, 0], [0.3, 0.02, 80], "CarA", collider=False,
                           shadows=False))
    for k in range(16):
        z = -37.5 + k * 5
        if abs(z) > CLEAR + 2:
            paint.append(block(f"CentreDash{k + 1}", [0, 0.01, z], [0.25, 0.02, 2.4], "Line", collider=False,
                               shadows=False))
    for k in range(7):
        z = -30 + k * 10
        paint.append(block(f"Joint{k + 1}", [0, 0.012, z], [28, 0.024, 0.12], "Hull", collider=False, shadows=False))
    return objs + [{"name": "BridgeDetails", "children": paint}]


def level5(rng):  # 70 x 70 plaza
    objs = [ground(70, 70, "Plaza")] + walls(70, 70, 1.0, 0.8, "Planter")
    for k, (x, z) in enumerate([(-20, 20), (20, 20), (-20, -20), (20, -20)]):
        objs.append(block(f"Planter{k + 1}", [x, 0.5, z], [6, 1, 6], "Planter"))
    objs.append({"name": "Fountain", "position": [0, 0, 22], "children": [
        block("Basin", [0, 0.4, 0], [7, 0.8, 7], "Planter"),
        block("Water", [0, 0.82, 0], [6, 0.05, 6], "Fountain", collider=False)] + fountain_details()})
    # Under a plain object, like the street's details: not obstacles to the zombie generator.
    return objs + [{"name": "PlazaDetails", "children": plaza_details()}]


def fountain_details():
    """A stone rim round the basin and a bowl on a column in the middle of the water, all standing
    on the basin's collider."""
    out = [block("RimNorth", [0, 0.87, 3.3], [7.2, 0.14, 0.6], "Kerb", collider=False),
           block("RimSouth", [0, 0.87, -3.3], [7.2, 0.14, 0.6], "Kerb", collider=False),
           block("RimEast", [3.3, 0.87, 0], [0.6, 0.14, 6.0], "Kerb", collider=False),
           block("RimWest", [-3.3, 0.87, 0], [0.6, 0.14, 6.0], "Kerb", collider=False),
           block("Column", [0, 1.3, 0], [0.9, 1.6, 0.9], "Kerb", collider=False),
           block("Bowl", [0, 2.2, 0], [2.6, 0.3, 2.6], "Kerb", collider=False),
           block("BowlWater", [0, 2.37, 0], [2.2, 0.05, 2.2], "Fountain", collider=False)]
    return out


def plaza_details():
    """Paving joints every 5 m with a warmer band round the fountain, kerbs and hedges on the
    planters, lamps on the low wall and benches with their backs to it. Only the benches' stone
    bases have colliders (they block as they look); they stand within 1.2 m of the wall, where no
    zombie group is placed, so the groups and the open plaza's navigation stay as they were."""
    out = []
    for k in range(13):
        c = -30 + k * 5
        out.append(block(f"JointX{k + 1}", [c, 0.01, 0], [0.1, 0.02, 70], "PlazaJoint", collider=False, shadows=False))
        out.append(block(f"JointZ{k + 1}", [0, 0.01, c], [70, 0.02, 0.1], "PlazaJoint", collider=False, shadows=False))
    # The band lies a centimetre above the joints, so where it crosses them it covers them.
    for name, pos, size in (("BandNorth", [0, 0.015, 28.25], [12, 0.03, 1.5]), ("BandSouth", [0, 0.015, 15.75], [12, 0.03, 1.5]),
                            ("BandEast", [5.25, 0.015, 22], [1.5, 0.03, 11]), ("BandWest", [-5.25, 0.015, 22], [1.5, 0.03, 11])):
        out.append(block(name, pos, size, "PlazaBand", collider=False, shadows=False))
    for k, (x, z) in enumerate([(-20, 20), (20, 20), (-20, -20), (20, -20)]):
        out.append(block(f"PlanterKerb{k + 1}", [x, 0.08, z], [7, 0.16, 7], "Kerb", collider=False))
        out.append(block(f"Hedge{k + 1}", [x, 1.2, z], [5.4, 0.4, 5.4], "Hedge", collider=False))
    inner = 35.0
    for side, (axis, sign, facing) in enumerate((("z", 1, 180), ("z", -1, 0), ("x", 1, -90), ("x", -1, 90))):
        for k in range(7):
            along = -30 + k * 10
            wall = sign * (inner + 0.4)
            x, z = (along, wall) if axis == "z" else (wall, along)
            # The lamp stands on the wall and leans its light over the plaza.
            ax, az = (0, -sign * 0.7) if axis == "z" else (-sign * 0.7, 0)
            lamp = f"Lamp{side + 1}_{k + 1}"
            out += [block(f"{lamp}Pole", [x, 2.5, z], [0.18, 3.0, 0.18], "Hull", collider=False),
                    block(f"{lamp}Arm", [x + ax / 2, 3.95, z + az / 2], [0.9 if axis == "x" else 0.14, 0.12, 0.9 if axis == "z" else 0.14], "Hull", collider=False),
                    block(f"{lamp}Light", [x + ax, 3.82, z + az], [0.4, 0.14, 0.4], "CarA", collider=False)]
        for along in (-25, -15, 15, 25):
            seat = sign * (inner - 0.55)
            x, z = (along, seat) if axis == "z" else (seat, along)
            out.append({"name": f"Bench{side + 1}_{along + 30}", "position": [x, 0, z], "rotation": [0, facing, 0], "children": [
                block("Base", [0, 0.2, 0], [2.0, 0.4, 0.5], "Kerb"),
                block("Seat", [0, 0.45, 0], [2.4, 0.1, 0.7], "BenchWood", collider=False),
                block("Back", [0, 0.8, -0.3], [2.4, 0.45, 0.1], "BenchWood", collider=False)]})
    return out


def level6(rng):  # 80 x 60 docks with water edges
    objs = [open_ground(80, 60, "Pier")]
    # Water on the east and west edges (open); containers stacked along the north.
    details = []
    for k in range(5):
        x = -28 + k * 14
        objs.append(block(f"Container{k + 1}", [x, 1.3, 24], [10, 2.6, 3], "ContainerRed" if k % 2 else "Container"))
        details += container_details(f"Container{k + 1}", x, 24, "ContainerRedRib" if k % 2 else "ContainerRib")
    objs.append(block("Bollards", [0, 0.4, -28.5], [60, 0.8, 0.8], "Rail"))
    # Plank seams across the deck, so the pier reads as boards rather than bare ground.
    for k in range(49):
        z = -28.8 + k * 1.2
        details.append(block(f"Seam{k + 1}", [0, 0.01, round(z, 2)], [80, 0.02, 0.06], "PierJoint", collider=False,
                             shadows=False))
    # Under a plain object, like the street's details: not obstacles to the zombie generator.
    return objs + [{"name": "DockDetails", "children": details}]


def container_details(name, x, z, rib):
    """Ribs down the side the camera sees, across the roof and round the door ends of a 10 x 2.6 x 3
    container, standing a few centimetres proud of it; no colliders."""
    out = []
    for k in range(13):
        rx = x - 4.2 + k * 0.7
        out.append(block(f"{name}Rib{k + 1}", [round(rx, 2), 1.3, z - 1.53], [0.14, 2.3, 0.06], rib, collider=False))
    for k in range(7):
        rx = x - 4.2 + k * 1.4
        out.append(block(f"{name}RoofRib{k + 1}", [round(rx, 2), 2.63, z], [0.12, 0.06, 2.8], rib, collider=False))
    for side in (-1, 1):
        out.append(block(f"{name}End{side + 2}", [x + side * 4.97, 1.3, z], [0.12, 2.64, 3.06], rib, collider=False))
    return out


def level7(rng):  # 80 x 80 car park
    objs = [ground(80, 80, "CarPark")] + walls(80, 80, 1.0, 0.8, "Kerb")
    colours = ["CarA", "CarB", "CarC"]
    details = []
    for row, z in enumerate((-30, -18, 18, 30)):
        for k in range(8):
            x = -31 + k * 9
            if rng.random() < 0.3:
                continue
            objs.append(block(f"Car{row}_{k}", [x, 0.7, z], [2.2, 1.4, 4.4], rng.choice(colours)))
            details += van_details(f"Car{row}_{k}", x, z, 1 if z < 0 else -1, top=1.4)
        objs.append(block(f"Line{row}", [0, 0.01, z + 3.2], [70, 0.02, 0.25], "Line", collider=False))
        # Bay lines every 3 m back from the row's line, clear of the parked cars in the middle bays.
        for j in range(25):
            details.append(block(f"Bay{row}_{j + 1}", [-35.5 + j * 3, 0.01, z + 0.3], [0.15, 0.02, 5.8], "Line",
                                 collider=False, shadows=False))
    # Under a plain object, like the street's details: not obstacles to the zombie generator.
    return objs + [{"name": "CarDetails", "children": details}]


def level8(rng):  # round arena, radius 45
    # The ring wall keeps everything in, so the endless plane is the ground; it shows as a disc.
    objs = [{"name": "Ground", "layer": "Ground", "components": [{"type": "Platform::PlaneCollider", "_size": [92, 92]}],
             "children": [block("Floor", [0, -0.25, 0], [90, 0.25, 90], "Arena", collider=False, shape="Cylinder")]}]
    segments = 36
    for s in range(segments):
        a = 2 * math.pi * (s + 0.5) / segments
        r = 45.6
        objs.append(block(f"Wall{s + 1}", [r * math.sin(a), 0.75, r * math.cos(a)],
                          [2 * r * math.tan(math.pi / segments) + 0.2, 1.5, 1.2], "ArenaWall",
                          rot=round(math.degrees(a), 2)))
    for k in range(6):
        a = 2 * math.pi * k / 6
        objs.append(block(f"Pillar{k + 1}", [26 * math.sin(a), 1.25, 26 * math.cos(a)], [2.5, 2.5, 2.5], "ArenaWall"))
    # Two painted rings on the floor, of short straight strokes; without colliders, under a plain object.
    paint = []
    for ring, (r, count) in enumerate(((16, 24), (36, 48))):
        for s in range(count):
            a = 2 * math.pi * (s + 0.5) / count
            paint.append(block(f"Ring{ring + 1}_{s + 1}", [r * math.sin(a), 0.01, r * math.cos(a)],
                               [2 * r * math.tan(math.pi / count) + 0.05, 0.02, 0.35], "Line", rot=round(math.degrees(a), 2),
                               collider=False, shadows=False))
    # Under a plain object, like the street's details: not obstacles to the zombie generator.
    return objs + [{"name": "ArenaDetails", "children": paint + arena_details(segments)}]


def arena_details(segments):
    """A sand track inside the ring wall, painted spokes between the pillars, boards on the wall's
    inner face with four dark gates, a cap along its top, and plinths, bands, caps and braziers on
    the pillars. Only the plinths collide (they block as they look); they stand 0.3 m out from the
    pillars, inside the margin the zombie groups keep from them, so the groups stay where they were."""
    out = []
    # The track: a band from 38.4 m out to the wall, lying under the paint and over the floor.
    track, r = 48, 41.7
    for s in range(track):
        a = 2 * math.pi * (s + 0.5) / track
        out.append(block(f"Track{s + 1}", [r * math.sin(a), 0.005, r * math.cos(a)],
                         [2 * 45 * math.tan(math.pi / track) + 0.05, 0.01, 6.6], "Sand", rot=round(math.degrees(a), 2),
                         collider=False, shadows=False))
    # Spokes of dashes from the inner ring to the outer one, halfway between the pillars.
    for k in range(6):
        a = 2 * math.pi * (k + 0.5) / 6
        for d in range(5):
            r = 19 + d * 3.6
            out.append(block(f"Spoke{k + 1}_{d + 1}", [r * math.sin(a), 0.01, r * math.cos(a)], [0.35, 0.02, 2.0], "Line",
                             rot=round(math.degrees(a), 2), collider=False, shadows=False))
    # The wall: a board on each segment's inner face, a dark gate at every quarter, a cap on top.
    boards = ["CarA", "CarB", "CarC", "Rail"]
    for s in range(segments):
        a = 2 * math.pi * (s + 0.5) / segments
        width = 2 * 45.6 * math.tan(math.pi / segments)
        gate = s % (segments // 4) == 0
        r = 45.0 - 0.03
        out.append(block(f"Board{s + 1}", [r * math.sin(a), 0.75, r * math.cos(a)],
                         [width - 0.5, 1.3 if gate else 0.9, 0.06], "Hull" if gate else boards[s % len(boards)],
                         rot=round(math.degrees(a), 2), collider=False))
        r = 45.6
        out.append(block(f"Cap{s + 1}", [r * math.sin(a), 1.56, r * math.cos(a)], [width + 0.25, 0.12, 1.4], "Kerb",
                         rot=round(math.degrees(a), 2), collider=False))
    for k in range(6):
        a = 2 * math.pi * k / 6
        x, z = 26 * math.sin(a), 26 * math.cos(a)
        out += [block(f"Plinth{k + 1}", [x, 0.2, z], [3.1, 0.4, 3.1], "Kerb"),
                block(f"PillarBand{k + 1}", [x, 1.7, z], [2.56, 0.3, 2.56], "Rail", collider=False),
                block(f"PillarCap{k + 1}", [x, 2.6, z], [3.0, 0.2, 3.0], "Kerb", collider=False),
                block(f"Brazier{k + 1}", [x, 2.9, z], [1.2, 0.4, 1.2], "Hull", collider=False),
                block(f"Flame{k + 1}", [x, 3.15, z], [0.8, 0.2, 0.8], "CarA", collider=False)]
    return out


def far_ground(material, y=-0.05):
    """A wide slab out to the horizon just below the play ground, with no collider."""
    return block("FarGround", [0, y - 0.5, 0], [700, 1, 700], material, collider=False, shadows=False)


def band(rng, count, hw, hd, inner, outer, make):
    """Scenery scattered in the band from `inner` to `outer` beyond a w x d field's edges."""
    out = []
    while len(out) < count:
        x, z = rng.uniform(-hw - outer, hw + outer), rng.uniform(-hd - outer, hd + outer)
        if abs(x) < hw + inner and abs(z) < hd + inner:
            continue
        out.append(make(len(out), x, z, rng))
    return out


def far_tree(i, x, z, rng):
    h = rng.uniform(2.5, 4.5)
    return {"name": f"FarTree{i + 1}", "position": [round(x, 2), 0, round(z, 2)], "children": [
        block("Trunk", [0, h / 2, 0], [0.8, h, 0.8], "Trunk", collider=False),
        block("Crown", [0, h + 1.4, 0], [3.6, 3.2, 3.6], "Crown", collider=False, shape="Sphere")]}


def house(i, x, z, rng):
    w, d, h = rng.uniform(5, 8), rng.uniform(5, 8), rng.uniform(3, 4.5)
    return {"name": f"House{i + 1}", "position": [round(x, 2), 0, round(z, 2)], "rotation": [0, round(rng.uniform(0, 90)), 0],
            "children": [block("Walls", [0, h / 2, 0], [w, h, d], "HouseWall", collider=False),
                         block("Roof", [0, h + 0.7, 0], [w + 0.6, 1.4, d + 0.6], "Roof", collider=False)]}


def tower(i, x, z, rng):
    w, d, h = rng.uniform(8, 14), rng.uniform(8, 14), rng.uniform(8, 22)
    return block(f"Building{i + 1}", [x, h / 2, z], [w, h, d], rng.choice(["Tower", "TowerDark", "HouseWall"]),
                 collider=False)


def near_band(rng, count, hw, hd, inner, outer, make):
    """Scenery close beyond the side and far walls, the ground the gameplay camera shows above the
    field; none behind the near wall, where it would stand between the camera and the car."""
    out = []
    while len(out) < count:
        x, z = rng.uniform(-hw - outer, hw + outer), rng.uniform(-hd, hd + outer)
        if abs(x) < hw + inner and z < hd + inner:
            continue
        item = make(len(out), x, z, rng)
        item["name"] = "Near" + item["name"]
        out.append(near_materials(item))
    return out


def near_materials(o):
    for c in o.get("components", []):
        for m in c.get("_materials", []):
            name = m["asset"].rsplit("/", 1)[1][:-len(".json")]
            if name in NEAR:
                m["asset"] = f"{MAT}/Near{name}.json"
    for child in o.get("children", []):
        near_materials(child)
    return o


def shop(i, x, z, rng):
    w, d, h = rng.uniform(6, 10), rng.uniform(6, 10), rng.uniform(4, 9)
    return {"name": f"Shop{i + 1}", "position": [round(x, 2), 0, round(z, 2)], "rotation": [0, round(rng.uniform(-8, 8)), 0],
            "children": [block("Walls", [0, h / 2, 0], [w, h, d], rng.choice(["HouseWall", "Tower"]), collider=False),
                         block("Roof", [0, h + 0.2, 0], [w + 0.4, 0.4, d + 0.4], "TowerDark", collider=False)]}


def yard_surroundings(rng, hw, hd):
    return ([far_ground("Meadow")] + band(rng, 14, hw, hd, 6, 40, house) + band(rng, 40, hw, hd, 4, 60, far_tree) +
            near_band(rng, 3, hw, hd, 7, 16, house) + near_band(rng, 18, hw, hd, 2.5, 16, far_tree))


def town_surroundings(rng, hw, hd, ground="Pavement"):
    return [far_ground(ground)] + band(rng, 36, hw, hd, 8, 70, tower) + near_band(rng, 12, hw, hd, 6.5, 20, shop)


def surroundings1(rng):
    return yard_surroundings(rng, 20, 20)


def surroundings2(rng):
    return town_surroundings(rng, 25, 25) + street_fronts()


def street_fronts():
    """A row of shop fronts right behind the kerbs of the far and side walls, each with a coloured
    awning and a dark window towards the street, so the town above the wall is not bare."""
    awnings = ["CarA", "ContainerRed", "CarB", "CarC"]
    out = []
    spots = [(x, 28.5, 0) for x in range(-28, 29, 7)]
    spots += [(side * 28.5, z, 90) for side in (-1, 1) for z in range(-21, 22, 7)]
    for k, (x, z, rot) in enumerate(spots):
        h = 3.4 + (k % 3) * 1.1
        front = {"name": f"NearFront{k + 1}", "position": [x, 0, z], "rotation": [0, rot if x >= 0 or rot == 0 else -rot, 0],
                 "children": [block("Walls", [0, h / 2, 0], [6.4, h, 5], ["HouseWall", "Tower"][k % 2], collider=False),
                              block("Window", [0, 1.3, -2.52], [4.6, 1.5, 0.06], "TowerDark", collider=False),
                              block("Awning", [0, 2.45, -3.0], [6.0, 0.16, 1.2], awnings[k % 4], collider=False),
                              block("Roof", [0, h + 0.15, 0], [6.6, 0.3, 5.2], "TowerDark", collider=False)]}
        out.append(near_materials(front))
    return out


def surroundings3(rng):
    return [far_ground("Meadow")] + band(rng, 90, 30, 30, 3, 60, far_tree)


def surroundings4(rng):
    # The deck spans a river far below; land and trees beyond the railed ends, water under the open sides.
    out = [block("River", [0, -10.5, 0], [700, 1, 700], "Water", collider=False, shadows=False)]
    for side in (-1, 1):
        out.append(block(f"Bank{side + 2}", [0, -0.55, side * (40.6 + 160)], [700, 1, 320], "Meadow", collider=False))
        out.append(block(f"Pier{side + 2}", [0, -5.5, side * 20], [8, 10, 6], "Bridge", collider=False))
    trees = band(rng, 50, 15, 40, 3, 60, far_tree)
    return out + [t for t in trees if abs(t["position"][2]) > 44]


def surroundings5(rng):
    return town_surroundings(rng, 35, 35)


def surroundings6(rng):
    # Open water all round the pier (nothing that looks walkable beyond its edges), ships and towers far off.
    out = [block("Water", [0, -1.7, 0], [700, 1, 700], "Water", collider=False, shadows=False)]
    for k, (x, z, rot) in enumerate([(-75, 20, 10), (80, -25, -15), (-30, 85, 80), (40, -90, 95)]):
        out.append(block(f"Ship{k + 1}", [x, 1.0, z], [9, 4, 34], "Hull", collider=False, rot=rot))
    out += [t for t in band(rng, 20, 40, 30, 90, 140, tower)]
    return out


def surroundings7(rng):
    return town_surroundings(rng, 40, 40, "FarAsphalt")


def surroundings8(rng):
    # Stands in tiers round the ring wall, sand beyond.
    out = [far_ground("Sand")]
    segments = 24
    for tier in range(3):
        r = 50 + tier * 4
        for s in range(segments):
            a = 2 * math.pi * (s + 0.5) / segments
            w = 2 * r * math.tan(math.pi / segments) + 0.3
            out.append(block(f"Stand{tier + 1}_{s + 1}", [r * math.sin(a), 1.0 + tier * 1.6, r * math.cos(a)],
                             [w, 2 + tier * 3.2, 4], "Stand", rot=round(math.degrees(a), 2), collider=False))
    return out + band(rng, 20, 62, 62, 4, 60, tower)


SURROUNDINGS = [surroundings1, surroundings2, surroundings3, surroundings4, surroundings5, surroundings6,
                surroundings7, surroundings8]
# The crowd's tuning per level (docs/physics.md): crowd updates every second physics step, far
# agents without avoidance sampling; the levels with the most zombies update it on a worker.
CROWD = {"_crowdStepInterval": 2, "_crowdFarDistance": 25}
CROWD_ON_WORKER = {6, 7, 8}

# Boosters per level (GAMEDESIGN.md), each on a free spot about 12 m out from the platform, in
# turn ahead-left, ahead-right, then to the sides; the zombie generator keeps its groups off them.
BOOSTERS = {2: ["Magnet"], 3: ["Tnt"], 4: ["UnlimCapacity"], 5: ["Magnet", "Tnt"],
            6: ["Magnet", "Tnt", "UnlimCapacity"], 7: ["Magnet", "Tnt"], 8: ["Magnet", "Tnt", "UnlimCapacity"]}
BOOSTER_HEADINGS = [-35, 35, -100, 100, 0]


def solid_boxes(objs, base=(0, 0)):
    """The footprints (x, z, half x, half z) of every collider box among the objects, children too."""
    out = []
    for o in objs:
        pos = o.get("position", [0, 0, 0])
        x, z = base[0] + pos[0], base[1] + pos[2]
        if o.get("layer") != "Ground" and any(c["type"] == "Platform::BoxCollider" for c in o.get("components", [])):
            sx, _, sz = o.get("scale", [1, 1, 1])
            out.append((x, z, sx / 2, sz / 2))
        out += solid_boxes(o.get("children", []), (x, z))
    return out


def boosters(n, objs):
    boxes = solid_boxes(objs)
    out = []
    for k, kind in enumerate(BOOSTERS.get(n, [])):
        for radius in (12, 13, 14, 15, 11, 16):
            a = math.radians(BOOSTER_HEADINGS[k])
            x, z = round(radius * math.sin(a), 2), round(radius * math.cos(a), 2)
            if all(abs(x - bx) > hx + 2 or abs(z - bz) > hz + 2 for bx, bz, hx, hz in boxes):
                break
        else:
            raise SystemExit(f"level {n}: no free spot for the {kind} booster")
        out.append({"template": f"templates/Boosters/{kind}Booster.json", "name": f"{kind}Booster", "position": [x, 0, z]})
    return out


LEVELS = [level1, level2, level3, level4, level5, level6, level7, level8]
# The loot each level's zombies drop (a loot pool key), as GAMEDESIGN.md lists.
LOOT = ["Bone", "Bone", "Coin", "Coin", "ZombieBox", "ZombieBox", "ZombieBoxWithMesh", "Coin"]
for n, make in enumerate(LEVELS, start=1):
    rng = random.Random(n)
    level = {"type": "Crushline::Level", "_botsContainer": {"ref": "zombies"}, "_moneyPoolType": LOOT[n - 1], **CROWD,
             "_crowdOnWorker": n in CROWD_ON_WORKER}
    environment = make(rng)
    scene = {"objects": [
        {"name": "Level", "components": [level],
         "children": [{"name": "Zombies", "id": "zombies"}]},
        {"name": "Editing Light", "rotation": [50, 30, 0], "components": [
            {"type": "Platform::Light", "_color": [1, 1, 1], "_intensity": 1, "_ambientColor": [0.35, 0.35, 0.38]},
            {"type": "Crushline::DiractionalLight"}]},
        {"name": "Environment", "children": environment},
        {"name": "Boosters", "children": boosters(n, environment)},
        {"name": "Surroundings", "children": SURROUNDINGS[n - 1](random.Random(100 + n))},
    ]}
    write(f"scenes/Level{n}.json", scene)

# Build list: boot, UI, world, then the levels.
SCENES = ["Boot", "UI", "World"] + [f"Level{n}" for n in range(1, 9)]
write("build.json", {"scenes": [{"name": s, "path": f"scenes/{s}.json"} for s in SCENES]})

# Level tree: force [Boot, UI, World], start sequence [Level1..Level5], loop [Level6..Level8].
TREE = "resources/Core/LevelsTree"
for old in os.listdir(os.path.join(ROOT, TREE)):
    os.remove(os.path.join(ROOT, TREE, old))
chain = [("Root", "Core::Levels::RootNode", None), ("Boot", "Core::Levels::LevelNode", 0),
         ("UI", "Core::Levels::LevelNode", 1), ("World", "Core::Levels::LevelNode", 2),
         ("Sequence", "Core::Levels::SequenceNode", None)]
chain += [(f"Level{n}", "Core::Levels::LevelNode", 2 + n) for n in range(1, 6)]
chain += [("Loop", "Core::Levels::LoopNode", None)]
chain += [(f"Level{n}", "Core::Levels::LevelNode", 2 + n) for n in range(6, 9)]
for i, (name, kind, build) in enumerate(chain):
    node = {"type": kind, "GUID": f"node-{i}", "Position": [i * 200, 0]}
    if build is not None:
        node["BuildIndex"] = build
    if i + 1 < len(chain):
        node["ConnectedTo"] = {"asset": f"{TREE}/{chain[i + 1][0]}.json"}
    write(f"{TREE}/{name}.json", node)
write(f"{TREE}/LevelsTree.json", {"type": "Core::Levels::LevelsTree",
                                  "RootNode": {"asset": f"{TREE}/Root.json"},
                                  "Nodes": [{"asset": f"{TREE}/{n}.json"} for n, _, _ in chain]})
