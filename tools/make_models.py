#!/usr/bin/env python3
"""Writes the game's low-poly models into content/ (run by hand; the output is committed).

    tools/make_models.py            # every model, material and texture
    tools/make_models.py Vehicle    # only those whose name starts with "Vehicle"
    tools/make_models.py --list     # what it would write

Models are built from a few primitives (boxes, cylinders, cones, wedges) placed by a position, a
rotation and a scale. Each part names a material; the parts of one material form one submesh
("usemtl"), in the order the model's MATERIALS list gives, which is the order of the
MeshRenderer's `_materials` in the templates. Materials are written as settings assets under
content/materials/, textures as PNG under content/textures/.

To add models (zombies, houses, loot, boosters): add their colours to PALETTE, write a function
that returns a Model and decorate it with @model("Group/Name"); the mesh goes to
content/meshes/Group/Name.obj. Faces wind so that cross(b - a, c - a) points out of the surface,
as the renderer expects; +X is right, +Y up, +Z forward.
"""

import json
import math
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

# ---------------------------------------------------------------------------------------------
# Colours and materials: name -> (hex colour, lit, texture or None). Written to
# content/materials/<name>.json.
PALETTE = {
    "Vehicle/Paint": ("#E8892B", True, None),
    "Vehicle/PaintDark": ("#B35E16", True, None),
    "Vehicle/Trim": ("#3A3C40", True, None),
    "Vehicle/Glass": ("#2D4A66", True, None),
    "Vehicle/Light": ("#FFF3B0", False, None),
    "Vehicle/RollerMetal": ("#7E858C", True, None),
    "Vehicle/Spike": ("#E4E8EC", True, None),
    "Vehicle/Tyre": ("#1F1F21", True, None),
    "Vehicle/Hub": ("#C9CDD2", True, None),
    "Vehicle/HubRed": ("#C8322B", True, None),
    "Vehicle/Track": ("#2A2B2E", True, None),
    "Vehicle/TrackCleat": ("#5A5D62", True, None),
    "Vehicle/TrackScroll": ("#FFFFFF", True, "textures/Vehicle/TrackTread.png"),
    "Vehicle/Exhaust": ("#4A4D52", True, None),
    "Vehicle/Cargo": ("#6B4A2B", True, None),
    "Houses/UpgradeWall": ("#3E6DB0", True, None),
    "Houses/UpgradeRoof": ("#5C6B7A", True, None),
    "Houses/UpgradeTrim": ("#E6E1D3", True, None),
    "Houses/UpgradeDark": ("#151B26", True, None),
    "Houses/UpgradeSign": ("#F2B632", True, None),
}


# ---------------------------------------------------------------------------------------------
# Geometry


def _rot(deg):
    """Rotation matrix of Euler degrees applied z, then x, then y (as the engine does)."""
    x, y, z = (math.radians(a) for a in deg)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]

    def mul(a, b):
        return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]

    return mul(ry, mul(rx, rz))


def _apply(m, v):
    return tuple(sum(m[i][k] * v[k] for k in range(3)) for i in range(3))


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _norm(v):
    length = math.sqrt(v[0] ** 2 + v[1] ** 2 + v[2] ** 2)
    return (0.0, 1.0, 0.0) if length < 1e-9 else (v[0] / length, v[1] / length, v[2] / length)


class Model:
    """Flat-shaded polygons grouped by material. Every polygon is a list of (position, uv)."""

    def __init__(self, materials):
        self.materials = list(materials)
        self.polys = {m: [] for m in self.materials}

    def poly(self, material, points, uvs=None):
        if material not in self.polys:
            raise ValueError(f"material {material} is not in the model's MATERIALS list")
        uvs = uvs or [(0.0, 0.0)] * len(points)
        self.polys[material].append(list(zip(points, uvs)))

    def add(self, material, polys, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1)):
        """Adds polygons of a primitive (in its own space) placed by scale, then rotation, then position."""
        m = _rot(rot)
        flip = (scale[0] * scale[1] * scale[2]) < 0
        for points, uvs in polys:
            uvs = uvs or [(0.0, 0.0)] * len(points)
            placed = []
            for p in points:
                s = (p[0] * scale[0], p[1] * scale[1], p[2] * scale[2])
                r = _apply(m, s)
                placed.append((r[0] + pos[0], r[1] + pos[1], r[2] + pos[2]))
            if flip:
                placed.reverse()
                uvs = list(reversed(uvs))
            self.poly(material, placed, uvs)

    def write_obj(self, path, name):
        lines = [f"# {name}: written by tools/make_models.py; do not edit by hand", f"o {name}"]
        vertex_lines, uv_lines, normal_lines, face_lines = [], [], [], []
        v_index = uv_index = n_index = 0
        for material in self.materials:
            polys = self.polys[material]
            if not polys:
                raise ValueError(f"{name}: material {material} has no polygons")
            face_lines.append(f"usemtl {material}")
            for poly in polys:
                pts = [p for p, _ in poly]
                normal = _norm(_cross(_sub(pts[1], pts[0]), _sub(pts[2], pts[0])))
                normal_lines.append("vn %.4f %.4f %.4f" % normal)
                n_index += 1
                refs = []
                for p, uv in poly:
                    vertex_lines.append("v %.4f %.4f %.4f" % p)
                    uv_lines.append("vt %.4f %.4f" % uv)
                    v_index += 1
                    uv_index += 1
                    refs.append(f"{v_index}/{uv_index}/{n_index}")
                face_lines.append("f " + " ".join(refs))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", newline="\n") as f:
            f.write("\n".join(lines + vertex_lines + uv_lines + normal_lines + face_lines) + "\n")


def box(sx=1.0, sy=1.0, sz=1.0, uv_scale=1.0):
    """An axis-aligned box centred on the origin, size (sx, sy, sz)."""
    x, y, z = sx / 2, sy / 2, sz / 2
    faces = [
        [(x, -y, -z), (x, y, -z), (x, y, z), (x, -y, z)],  # +X
        [(-x, -y, z), (-x, y, z), (-x, y, -z), (-x, -y, -z)],  # -X
        [(-x, y, -z), (-x, y, z), (x, y, z), (x, y, -z)],  # +Y
        [(-x, -y, z), (-x, -y, -z), (x, -y, -z), (x, -y, z)],  # -Y
        [(x, -y, z), (x, y, z), (-x, y, z), (-x, -y, z)],  # +Z
        [(-x, -y, -z), (-x, y, -z), (x, y, -z), (x, -y, -z)],  # -Z
    ]
    out = []
    for f in faces:
        uvs = [(0, 0), (0, uv_scale), (uv_scale, uv_scale), (uv_scale, 0)]
        out.append((_outward(f), uvs))
    return out


def _outward(points):
    """Orders a convex polygon centred away from the origin so its normal points outwards."""
    c = tuple(sum(p[i] for p in points) / len(points) for i in range(3))
    n = _cross(_sub(points[1], points[0]), _sub(points[2], points[0]))
    if n[0] * c[0] + n[1] * c[1] + n[2] * c[2] < 0:
        return list(reversed(points))
    return points


def cylinder(radius=0.5, length=1.0, segments=12, caps=True):
    """A cylinder along X centred on the origin."""
    out = []
    h = length / 2
    ring = [(math.cos(2 * math.pi * i / segments) * radius, math.sin(2 * math.pi * i / segments) * radius)
            for i in range(segments)]
    for i in range(segments):
        a, b = ring[i], ring[(i + 1) % segments]
        quad = [(-h, a[0], a[1]), (h, a[0], a[1]), (h, b[0], b[1]), (-h, b[0], b[1])]
        out.append((_outward(quad), [(0, i / segments), (1, i / segments), (1, (i + 1) / segments), (0, (i + 1) / segments)]))
    if caps:
        for side in (h, -h):
            cap = [(side, p[0], p[1]) for p in ring]
            if side < 0:
                cap.reverse()
            cap = _fix_cap(cap, (side, 0, 0))
            out.append((cap, None))
    return out


def _fix_cap(points, outward):
    n = _cross(_sub(points[1], points[0]), _sub(points[2], points[0]))
    if n[0] * outward[0] + n[1] * outward[1] + n[2] * outward[2] < 0:
        return list(reversed(points))
    return points


def cone(radius=0.5, height=1.0, segments=10):
    """A cone along +Y with its base at y = 0 and its tip at y = height."""
    out = []
    ring = [(math.cos(2 * math.pi * i / segments) * radius, math.sin(2 * math.pi * i / segments) * radius)
            for i in range(segments)]
    tip = (0.0, height, 0.0)
    for i in range(segments):
        a, b = ring[i], ring[(i + 1) % segments]
        tri = [(a[0], 0.0, a[1]), tip, (b[0], 0.0, b[1])]
        mid = ((a[0] + b[0]) / 2, height / 3, (a[1] + b[1]) / 2)
        n = _cross(_sub(tri[1], tri[0]), _sub(tri[2], tri[0]))
        if n[0] * mid[0] + n[2] * mid[2] < 0:
            tri.reverse()
        out.append((tri, None))
    base = [(p[0], 0.0, p[1]) for p in ring]
    out.append((_fix_cap(base, (0, -1, 0)), None))
    return out


def wedge(sx=1.0, sy=1.0, sz=1.0):
    """A ramp: full height at -Z, sloping down to nothing at +Z, centred on the origin."""
    x, y, z = sx / 2, sy / 2, sz / 2
    faces = [
        [(-x, -y, -z), (-x, y, -z), (x, y, -z), (x, -y, -z)],  # back
        [(-x, -y, -z), (x, -y, -z), (x, -y, z), (-x, -y, z)],  # bottom
        [(-x, y, -z), (-x, -y, z), (x, -y, z), (x, y, -z)],  # slope
        [(x, -y, -z), (x, y, -z), (x, -y, z)],  # right
        [(-x, -y, -z), (-x, -y, z), (-x, y, -z)],  # left
    ]
    out = []
    centre = (0.0, -y / 3, -z / 3)
    for f in faces:
        n = _cross(_sub(f[1], f[0]), _sub(f[2], f[0]))
        fc = tuple(sum(p[i] for p in f) / len(f) - centre[i] for i in range(3))
        if n[0] * fc[0] + n[1] * fc[1] + n[2] * fc[2] < 0:
            f = list(reversed(f))
        out.append((f, None))
    return out


# ---------------------------------------------------------------------------------------------
# Registry

MODELS = {}


def model(name):
    def register(fn):
        MODELS[name] = fn
        return fn

    return register


# ---------------------------------------------------------------------------------------------
# The vehicle. It faces +Z; the ground is y = 0; the body is about 2.2 m wide and 3.6 m long, the
# roller 3 m wide in front of it. Wheels and tracks are separate models, placed by the template.


@model("Vehicle/Body")
def vehicle_body():
    m = Model(["Vehicle/Paint", "Vehicle/PaintDark", "Vehicle/Trim", "Vehicle/Light"])
    # Chassis and deck.
    m.add("Vehicle/Trim", box(2.0, 0.3, 3.6), pos=(0, 0.55, 0))
    m.add("Vehicle/Paint", box(2.2, 0.5, 3.4), pos=(0, 0.95, 0))
    # Hood sloping down to the front.
    m.add("Vehicle/Paint", wedge(2.2, 0.3, 1.1), pos=(0, 1.35, 1.1))
    # Side stripes, so the body's direction reads from above.
    m.add("Vehicle/PaintDark", box(0.06, 0.18, 3.0), pos=(1.12, 1.0, 0))
    m.add("Vehicle/PaintDark", box(0.06, 0.18, 3.0), pos=(-1.12, 1.0, 0))
    m.add("Vehicle/PaintDark", box(1.6, 0.04, 1.0), pos=(0, 1.22, -1.15))
    # Arms that carry the roller.
    m.add("Vehicle/Trim", box(0.18, 0.18, 1.2), pos=(0.9, 0.75, 2.05))
    m.add("Vehicle/Trim", box(0.18, 0.18, 1.2), pos=(-0.9, 0.75, 2.05))
    # Front bumper and head lights.
    m.add("Vehicle/Trim", box(2.3, 0.22, 0.2), pos=(0, 0.7, 1.75))
    m.add("Vehicle/Light", box(0.35, 0.16, 0.05), pos=(0.7, 1.05, 1.72))
    m.add("Vehicle/Light", box(0.35, 0.16, 0.05), pos=(-0.7, 1.05, 1.72))
    return m


@model("Vehicle/Cabin")
def vehicle_cabin():
    m = Model(["Vehicle/Paint", "Vehicle/Glass", "Vehicle/Trim"])
    m.add("Vehicle/Paint", box(1.7, 0.75, 1.3), pos=(0, 0.38, 0))
    m.add("Vehicle/Paint", box(1.8, 0.08, 1.4), pos=(0, 0.79, 0))
    # Windows: front, back and sides, standing slightly proud of the cabin.
    m.add("Vehicle/Glass", box(1.5, 0.4, 0.04), pos=(0, 0.5, 0.66))
    m.add("Vehicle/Glass", box(1.5, 0.35, 0.04), pos=(0, 0.5, -0.66))
    m.add("Vehicle/Glass", box(0.04, 0.38, 1.0), pos=(0.86, 0.5, 0))
    m.add("Vehicle/Glass", box(0.04, 0.38, 1.0), pos=(-0.86, 0.5, 0))
    # Roof rack.
    m.add("Vehicle/Trim", box(1.5, 0.06, 0.08), pos=(0, 0.87, 0.4))
    m.add("Vehicle/Trim", box(1.5, 0.06, 0.08), pos=(0, 0.87, -0.4))
    return m


@model("Vehicle/RollerDrum")
def vehicle_roller_drum():
    m = Model(["Vehicle/RollerMetal", "Vehicle/Trim"])
    m.add("Vehicle/RollerMetal", cylinder(0.35, 3.0, 14), pos=(0, 0, 0))
    # Bands at the ends and a stripe along the drum so its spin shows. The bands reach 1 cm past
    # the drum's ends, so their caps cover the drum's instead of fighting them in the depth buffer.
    m.add("Vehicle/Trim", cylinder(0.37, 0.12, 14), pos=(1.45, 0, 0))
    m.add("Vehicle/Trim", cylinder(0.37, 0.12, 14), pos=(-1.45, 0, 0))
    m.add("Vehicle/Trim", box(2.8, 0.06, 0.1), pos=(0, 0.35, 0))
    return m


@model("Vehicle/Spike")
def vehicle_spike():
    """A double spike along Y through the drum's axis: the rings fan spikes over half a turn. The
    cones are wide at the axis so each leaves the drum (radius 0.35) with a base that reads from
    the gameplay camera, and have enough faces to show a lit and a shaded side. The first spike is
    alone on the drum, so it stands well out of it (0.7 m) to read at phone size."""
    m = Model(["Vehicle/Spike"])
    m.add("Vehicle/Spike", cone(0.3, 1.05, 12), pos=(0, 0, 0))
    m.add("Vehicle/Spike", cone(0.3, 1.05, 12), pos=(0, 0, 0), rot=(180, 0, 0))
    return m


@model("Vehicle/Exhaust")
def vehicle_exhaust():
    m = Model(["Vehicle/Exhaust"])
    m.add("Vehicle/Exhaust", cylinder(0.08, 0.9, 8), rot=(0, 0, 90), pos=(0, 0.45, 0))
    m.add("Vehicle/Exhaust", cylinder(0.11, 0.08, 8), rot=(0, 0, 90), pos=(0, 0.9, 0))
    return m


@model("Vehicle/CargoDeck")
def vehicle_cargo_deck():
    m = Model(["Vehicle/Cargo", "Vehicle/Trim"])
    m.add("Vehicle/Cargo", box(1.9, 0.06, 1.3), pos=(0, 0.03, 0))
    for x in (-0.95, 0.95):
        m.add("Vehicle/Trim", box(0.06, 0.3, 1.3), pos=(x, 0.15, 0))
    m.add("Vehicle/Trim", box(1.9, 0.3, 0.06), pos=(0, 0.15, -0.65))
    return m


def _wheel(radius, width, hub_material):
    m = Model(["Vehicle/Tyre", hub_material])
    m.add("Vehicle/Tyre", cylinder(radius, width, 12))
    # A hub and two spokes standing out of the outer face, so the turning shows.
    m.add(hub_material, cylinder(radius * 0.5, width + 0.04, 8))
    m.add(hub_material, box(width + 0.06, radius * 1.5, radius * 0.18))
    return m


@model("Vehicle/WheelSmall")
def vehicle_wheel_small():
    return _wheel(0.42, 0.34, "Vehicle/Hub")


@model("Vehicle/WheelMedium")
def vehicle_wheel_medium():
    return _wheel(0.46, 0.4, "Vehicle/HubRed")


@model("Vehicle/WheelLarge")
def vehicle_wheel_large():
    return _wheel(0.52, 0.46, "Vehicle/HubRed")


TRACK_LENGTH, TRACK_HEIGHT, TRACK_WIDTH = 3.3, 0.8, 0.5
TRACK_FRAMES = 3


def _track_loop(m, material, cleat_material, phase):
    """A track of the given length: a rounded belt with cleats spaced evenly, shifted by `phase` of a spacing."""
    h = TRACK_HEIGHT / 2
    straight = TRACK_LENGTH - TRACK_HEIGHT
    m.add(material, box(TRACK_WIDTH, TRACK_HEIGHT, straight))
    m.add(material, cylinder(h, TRACK_WIDTH, 10), pos=(0, 0, straight / 2))
    m.add(material, cylinder(h, TRACK_WIDTH, 10), pos=(0, 0, -straight / 2))
    if cleat_material is None:
        return
    spacing = 0.4
    count = int(straight / spacing)
    for i in range(count):
        z = -straight / 2 + (i + phase) * spacing
        if z > straight / 2:
            continue
        m.add(cleat_material, box(TRACK_WIDTH + 0.04, 0.06, 0.12), pos=(0, h + 0.02, z))
        m.add(cleat_material, box(TRACK_WIDTH + 0.04, 0.06, 0.12), pos=(0, -h - 0.02, -z))


def _track_frame(phase):
    m = Model(["Vehicle/Track", "Vehicle/TrackCleat"])
    _track_loop(m, "Vehicle/Track", "Vehicle/TrackCleat", phase)
    # Road wheels seen from the side.
    for z in (-1.1, -0.37, 0.37, 1.1):
        m.add("Vehicle/TrackCleat", cylinder(0.22, TRACK_WIDTH + 0.06, 8), pos=(0, -0.05, z))
    return m


for _frame in range(TRACK_FRAMES):
    model(f"Vehicle/TrackFrame{_frame}")(lambda phase=_frame / TRACK_FRAMES: _track_frame(phase))


@model("Vehicle/TrackScroll")
def vehicle_track_scroll():
    """A track whose tread is a texture; the UVs run along the belt so a V offset moves the tread."""
    m = Model(["Vehicle/TrackScroll", "Vehicle/Track"])
    h = TRACK_HEIGHT / 2
    x = TRACK_WIDTH / 2 + 0.01
    straight = TRACK_LENGTH - TRACK_HEIGHT
    # The belt's outer surface as a band of quads around the rounded loop, V along the belt.
    steps = 8
    loop = [(-h, -straight / 2), (-h, straight / 2)]
    for i in range(1, steps):
        a = -math.pi / 2 + math.pi * i / steps
        loop.append((h * math.sin(a), straight / 2 + h * math.cos(a)))
    loop += [(h, straight / 2), (h, -straight / 2)]
    for i in range(1, steps):
        a = math.pi / 2 + math.pi * i / steps
        loop.append((h * math.sin(a), -straight / 2 + h * math.cos(a)))
    total = 0.0
    vs = [0.0]
    for i in range(len(loop)):
        a, b = loop[i], loop[(i + 1) % len(loop)]
        total += math.hypot(b[0] - a[0], b[1] - a[1])
        vs.append(total)
    repeats = 8.0
    for i in range(len(loop)):
        a, b = loop[i], loop[(i + 1) % len(loop)]
        va, vb = vs[i] / total * repeats, vs[i + 1] / total * repeats
        quad = [(-x, a[0], a[1]), (x, a[0], a[1]), (x, b[0], b[1]), (-x, b[0], b[1])]
        m.poly("Vehicle/TrackScroll", _outward(quad), [(0, va), (1, va), (1, vb), (0, vb)])
    # Inner side plates.
    m.add("Vehicle/Track", box(TRACK_WIDTH * 0.9, TRACK_HEIGHT * 0.8, straight))
    return m


# ---------------------------------------------------------------------------------------------
# Loot, the cargo's full mark and the sell house. Loot pickups are about half a metre across,
# centred on their origin (they spin about it); the house faces +Z with its floor at y = 0.

PALETTE.update({
    "Loot/Bone": ("#EFE6CF", True, None),
    "Loot/BoneShade": ("#C9BC98", True, None),
    "Loot/Coin": ("#F2C230", True, None),
    "Loot/CoinRim": ("#B8861B", True, None),
    "Loot/Crate": ("#5E8A3A", True, None),
    "Loot/CrateBand": ("#3B5A22", True, None),
    "Loot/Net": ("#8A3FA8", True, None),
    "Loot/NetCord": ("#E9D7F2", True, None),
    "Loot/FullMark": ("#FF2A1F00", False, None),
    "Loot/CargoIndicator": ("#FFE08A38", False, None),
    "Houses/SellWall": ("#2F8F83", True, None),
    "Houses/SellRoof": ("#D2352B", True, None),
    "Houses/SellTrim": ("#F2E6C8", True, None),
    "Houses/SellSign": ("#F2C230", True, None),
    "Houses/SellDark": ("#2A2B2E", True, None),
    "Houses/SellStripe": ("#F4EFE4", True, None),
    "Houses/SellCrate": ("#9A6A3C", True, None),
    "Houses/SellGoodsRed": ("#D9452B", True, None),
    "Houses/SellGoodsGreen": ("#6DB33F", True, None),
})


@model("Loot/Bone")
def loot_bone():
    m = Model(["Loot/Bone", "Loot/BoneShade"])
    m.add("Loot/Bone", cylinder(0.07, 0.5, 8))
    for x in (-0.27, 0.27):
        for z in (-0.07, 0.07):
            m.add("Loot/BoneShade", cylinder(0.085, 0.14, 8), pos=(x, 0, z))
    return m


@model("Loot/Coin")
def loot_coin():
    m = Model(["Loot/Coin", "Loot/CoinRim"])
    # Standing on edge, face along X, so the spin about Y shows both faces.
    m.add("Loot/CoinRim", cylinder(0.3, 0.07, 16))
    m.add("Loot/Coin", cylinder(0.24, 0.09, 16))
    m.add("Loot/CoinRim", box(0.11, 0.26, 0.06))
    return m


@model("Loot/ZombieBox")
def loot_zombie_box():
    m = Model(["Loot/Crate", "Loot/CrateBand"])
    m.add("Loot/Crate", box(0.46, 0.46, 0.46))
    for y in (-0.17, 0.17):
        m.add("Loot/CrateBand", box(0.48, 0.06, 0.48), pos=(0, y, 0))
    m.add("Loot/CrateBand", box(0.48, 0.48, 0.06))
    return m


@model("Loot/ZombieBoxWithMesh")
def loot_zombie_box_with_mesh():
    m = Model(["Loot/Net", "Loot/NetCord"])
    m.add("Loot/Net", box(0.5, 0.5, 0.5))
    # A net of cords over every face.
    for a in (-0.13, 0.13):
        m.add("Loot/NetCord", box(0.52, 0.04, 0.52), pos=(0, a, 0))
        m.add("Loot/NetCord", box(0.04, 0.52, 0.52), pos=(a, 0, 0))
        m.add("Loot/NetCord", box(0.52, 0.52, 0.04), pos=(0, 0, a))
    return m


@model("Loot/FullMark")
def loot_full_mark():
    """A flat exclamation mark over the cargo, read from behind and above."""
    m = Model(["Loot/FullMark"])
    m.add("Loot/FullMark", box(0.22, 0.7, 0.08), pos=(0, 0.55, 0))
    m.add("Loot/FullMark", box(0.22, 0.2, 0.08), pos=(0, 0.0, 0))
    return m


@model("Houses/SellHouse")
def sell_house():
    """A market stall: a counter under a striped awning at the front (+Z), a striped tent roof, crates
    of goods at the sides and the back, and a big coin on a pole over the ridge. The gameplay camera
    sees the house from behind and above, so the roof, the crates and the coin carry its look."""
    m = Model(["Houses/SellWall", "Houses/SellRoof", "Houses/SellTrim", "Houses/SellSign", "Houses/SellDark",
               "Houses/SellStripe", "Houses/SellCrate", "Houses/SellGoodsRed", "Houses/SellGoodsGreen"])
    m.add("Houses/SellTrim", box(3.7, 0.14, 2.9), pos=(0, 0.07, 0))
    m.add("Houses/SellWall", box(3.6, 2.5, 2.8), pos=(0, 1.25, 0))
    # Tent roof: each slope in ten strips, red and white in turn, ridge along X.
    strips = 10
    width = 3.9 / strips
    for i in range(strips):
        x = -1.95 + width * (i + 0.5)
        material = "Houses/SellRoof" if i % 2 == 0 else "Houses/SellStripe"
        m.add(material, wedge(width, 0.9, 1.6), pos=(x, 2.95, 0.75))
        m.add(material, wedge(width, 0.9, 1.6), pos=(x, 2.95, -0.75), rot=(0, 180, 0))
    # The open hatch with its counter, and an awning sloping out over it, striped as the roof.
    m.add("Houses/SellDark", box(2.4, 1.1, 0.05), pos=(0, 1.5, 1.41))
    m.add("Houses/SellTrim", box(2.8, 0.16, 0.7), pos=(0, 0.95, 1.65))
    m.add("Houses/SellTrim", box(0.16, 1.3, 0.08), pos=(-1.28, 1.55, 1.43))
    m.add("Houses/SellTrim", box(0.16, 1.3, 0.08), pos=(1.28, 1.55, 1.43))
    for i in range(8):
        x = -1.6 + 0.4 * (i + 0.5)
        material = "Houses/SellRoof" if i % 2 == 0 else "Houses/SellStripe"
        m.add(material, box(0.4, 0.06, 1.1), pos=(x, 2.3, 1.9), rot=(-18, 0, 0))
    # Goods on the counter: a row of small crates.
    for x, goods in ((-0.8, "Houses/SellGoodsRed"), (0.0, "Houses/SellGoodsGreen"), (0.8, "Houses/SellSign")):
        m.add("Houses/SellCrate", box(0.6, 0.25, 0.45), pos=(x, 1.15, 1.65))
        m.add(goods, box(0.5, 0.08, 0.36), pos=(x, 1.3, 1.65))
    # Crates stacked beside and behind the stall, open at the top to show what they hold.
    for x, y, z, goods in ((-2.25, 0.35, 0.6, "Houses/SellGoodsRed"), (-2.25, 0.35, -0.3, "Houses/SellGoodsGreen"),
                           (-2.25, 1.05, 0.15, "Houses/SellSign"), (2.25, 0.35, 0.3, "Houses/SellGoodsGreen"),
                           (2.25, 0.35, -0.6, "Houses/SellSign"), (-0.9, 0.35, -1.85, "Houses/SellGoodsGreen"),
                           (0.9, 0.35, -1.85, "Houses/SellGoodsRed"), (0.9, 1.05, -1.85, "Houses/SellSign")):
        m.add("Houses/SellCrate", box(0.8, 0.7, 0.8), pos=(x, y, z))
        m.add("Houses/SellDark", box(0.84, 0.08, 0.84), pos=(x, y + 0.2, z))
        m.add(goods, box(0.66, 0.06, 0.66), pos=(x, y + 0.36, z))
    # The coin sign: a gold disc on a pole above the ridge, facing both ways along Z, with a dark
    # slot on each face so it reads as a coin from the front and from the camera behind.
    # It stands high at the left of the ridge, clear of the SELL sign that floats over the right.
    cx, cy = 0.65, 5.8
    m.add("Houses/SellDark", box(0.14, 2.2, 0.14), pos=(cx, 4.3, 0))
    m.add("Houses/SellSign", cylinder(0.75, 0.16, 20), pos=(cx, cy, 0), rot=(0, 90, 0))
    m.add("Houses/SellTrim", cylinder(0.6, 0.18, 20), pos=(cx, cy, 0), rot=(0, 90, 0))
    m.add("Houses/SellSign", cylinder(0.5, 0.2, 20), pos=(cx, cy, 0), rot=(0, 90, 0))
    m.add("Houses/SellDark", box(0.16, 0.62, 0.24), pos=(cx, cy, 0))
    return m


# ---------------------------------------------------------------------------------------------
# The map house: a low cottage with its door towards +Z, a shallow roof whose back slope carries a
# map (the start view looks at it from behind), and a post for the padlock sign on its ridge. Kept
# low so that from the start camera it stays below the vehicle parked at the origin.

PALETTE.update({
    "Houses/MapWall": ("#3F7CAC", True, None),
    "Houses/MapRoof": ("#8C5A3C", True, None),
    "Houses/MapTrim": ("#F2E6C8", True, None),
    "Houses/MapDoor": ("#1E2630", True, None),
    "Houses/MapLand": ("#7DBE6A", True, None),
    "Houses/MapWater": ("#6FB7E0", True, None),
    "Houses/MapRoute": ("#D8432F", True, None),
})


@model("Houses/MapHouse")
def map_house():
    m = Model(["Houses/MapWall", "Houses/MapRoof", "Houses/MapTrim", "Houses/MapDoor", "Houses/MapLand",
               "Houses/MapWater", "Houses/MapRoute"])
    m.add("Houses/MapWall", box(4.0, 2.2, 3.0), pos=(0, 1.1, 0))
    m.add("Houses/MapTrim", box(4.2, 0.16, 3.2), pos=(0, 2.28, 0))
    # A shallow gable, ridge along X, eaves overhanging front and back.
    rise, run = 0.8, 1.85
    m.add("Houses/MapRoof", wedge(4.4, rise, run), pos=(0, 2.36 + rise / 2, run / 2))
    m.add("Houses/MapRoof", wedge(4.4, rise, run), pos=(0, 2.36 + rise / 2, -run / 2), rot=(0, 180, 0))
    # The door and its frame.
    m.add("Houses/MapDoor", box(1.5, 1.9, 0.06), pos=(0, 0.95, 1.51))
    m.add("Houses/MapTrim", box(1.8, 0.2, 0.08), pos=(0, 1.98, 1.52))
    m.add("Houses/MapTrim", box(0.15, 1.9, 0.08), pos=(-0.82, 0.95, 1.52))
    m.add("Houses/MapTrim", box(0.15, 1.9, 0.08), pos=(0.82, 0.95, 1.52))
    # The map lies on the back slope: land, a lake, a route to a red goal.
    slope = -math.degrees(math.atan2(rise, run))
    normal = (0.0, math.cos(math.radians(slope)), math.sin(math.radians(slope)))

    def on_slope(u, v, lift):
        """A point of the back slope: u along X, v up the slope from its middle, lifted along its normal."""
        length = math.hypot(rise, run)
        cy, cz = 2.36 + rise / 2, -run / 2
        return (u, cy + v * rise / length + normal[1] * lift, cz + v * run / length + normal[2] * lift)

    m.add("Houses/MapTrim", box(3.2, 0.04, 1.6), pos=on_slope(0, 0, 0.03), rot=(slope, 0, 0))
    m.add("Houses/MapLand", box(3.0, 0.04, 1.4), pos=on_slope(0, 0, 0.05), rot=(slope, 0, 0))
    m.add("Houses/MapWater", box(0.9, 0.04, 0.6), pos=on_slope(-0.8, 0.25, 0.07), rot=(slope, 0, 0))
    m.add("Houses/MapRoute", box(1.5, 0.04, 0.12), pos=on_slope(0.2, -0.3, 0.07), rot=(slope, 20, 0))
    m.add("Houses/MapRoute", box(0.12, 0.04, 0.75), pos=on_slope(0.95, 0.1, 0.07), rot=(slope, 0, 0))
    m.add("Houses/MapRoute", box(0.32, 0.04, 0.32), pos=on_slope(0.95, 0.5, 0.09), rot=(slope, 45, 0))
    # The padlock sign's post on the ridge: the sign stands above the front slope, so that from the
    # camera behind the house it does not cover the map.
    m.add("Houses/MapTrim", box(0.14, 1.0, 0.14), pos=(0, 3.6, 0))
    return m


# ---------------------------------------------------------------------------------------------
# The upgrade house: a blue workshop with an open door facing +Z and a gold gear over the door. It
# stands on the ground at the origin, 4.4 m wide and 3.6 m deep; the car parks in front of it.


@model("Houses/UpgradeHouse")
def upgrade_house():
    m = Model(["Houses/UpgradeWall", "Houses/UpgradeRoof", "Houses/UpgradeTrim", "Houses/UpgradeDark",
               "Houses/UpgradeSign"])
    m.add("Houses/UpgradeTrim", box(4.6, 0.16, 3.8), pos=(0, 0.08, 0))
    # Walls: back, sides, and the front with a wide door.
    m.add("Houses/UpgradeWall", box(4.2, 2.6, 0.25), pos=(0, 1.3, -1.6))
    m.add("Houses/UpgradeWall", box(0.25, 2.6, 3.2), pos=(1.98, 1.3, -0.1))
    m.add("Houses/UpgradeWall", box(0.25, 2.6, 3.2), pos=(-1.98, 1.3, -0.1))
    m.add("Houses/UpgradeWall", box(0.6, 2.6, 0.3), pos=(1.8, 1.3, 1.45))
    m.add("Houses/UpgradeWall", box(0.6, 2.6, 0.3), pos=(-1.8, 1.3, 1.45))
    m.add("Houses/UpgradeWall", box(4.2, 0.7, 0.3), pos=(0, 2.25, 1.45))
    # The dark inside seen through the door, and white door posts.
    m.add("Houses/UpgradeDark", box(3.0, 1.9, 0.05), pos=(0, 0.95, -1.44))
    m.add("Houses/UpgradeDark", box(3.0, 0.05, 2.9), pos=(0, 0.17, -0.05))
    m.add("Houses/UpgradeTrim", box(0.12, 1.9, 0.34), pos=(1.48, 0.95, 1.45))
    m.add("Houses/UpgradeTrim", box(0.12, 1.9, 0.34), pos=(-1.48, 0.95, 1.45))
    # A gable roof with its ridge along X, overhanging the walls.
    m.add("Houses/UpgradeRoof", wedge(4.7, 1.0, 2.05), pos=(0, 3.1, 1.0))
    m.add("Houses/UpgradeRoof", wedge(4.7, 1.0, 2.05), pos=(0, 3.1, -1.0), rot=(0, 180, 0))
    # A gear over the door: a disc with eight teeth and a dark hub.
    m.add("Houses/UpgradeSign", cylinder(0.5, 0.12, 16), pos=(0, 2.25, 1.66), rot=(0, 90, 0))
    for i in range(8):
        a = 2 * math.pi * i / 8
        m.add("Houses/UpgradeSign", box(0.24, 0.24, 0.12), pos=(0.58 * math.cos(a), 2.25 + 0.58 * math.sin(a), 1.66),
              rot=(0, 0, math.degrees(a)))
    m.add("Houses/UpgradeDark", cylinder(0.18, 0.16, 12), pos=(0, 2.25, 1.68), rot=(0, 90, 0))
    # A bigger gear standing on the ridge, seen from both sides: the gameplay camera looks at the
    # house from behind, where the door's gear does not show.
    gx, gy = -0.6, 4.6
    m.add("Houses/UpgradeDark", box(0.16, 1.2, 0.16), pos=(gx, 3.9, 0))
    m.add("Houses/UpgradeSign", cylinder(0.62, 0.2, 16), pos=(gx, gy, 0), rot=(0, 90, 0))
    for i in range(8):
        a = 2 * math.pi * (i + 0.5) / 8
        m.add("Houses/UpgradeSign", box(0.3, 0.3, 0.2), pos=(gx + 0.72 * math.cos(a), gy + 0.72 * math.sin(a), 0),
              rot=(0, 0, math.degrees(a)))
    m.add("Houses/UpgradeDark", cylinder(0.22, 0.24, 12), pos=(gx, gy, 0), rot=(0, 90, 0))
    return m


# ---------------------------------------------------------------------------------------------
# Textures: name -> function(width, height) -> rows of (r, g, b, a) bytes.

TEXTURES = {}


def texture(name, width, height):
    def register(fn):
        TEXTURES[name] = (width, height, fn)
        return fn

    return register


@texture("textures/Vehicle/TrackTread.png", 32, 32)
def track_tread(width, height):
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            cleat = (y % 16) < 5
            edge = x < 3 or x >= width - 3
            shade = 95 if cleat else 40
            if edge:
                shade = 30
            row.append((shade, shade, shade + 4, 255))
        rows.append(row)
    return rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def write_material(name, colour, lit, texture_path):
    asset = {"type": "Platform::Material", "name": name.split("/")[-1], "_color": colour, "_lit": lit}
    if texture_path:
        asset["_texture"] = {"asset": texture_path}
    path = os.path.join(ROOT, "materials", name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write(json.dumps(asset, indent=2) + "\n")
    return path


# ---------------------------------------------------------------------------------------------
# Boosters: each stands on a glowing pad of its own colour (the pad stays, the symbol above it
# turns). About 1.5 m tall, so they read at the gameplay camera's distance. Icons are drawn for the
# popup and the timer elements: the symbol on a round badge of the pad's colour.

PALETTE.update({
    "Boosters/TntPad": ("#FF8A3D", False, None),
    "Boosters/TntStick": ("#D7352B", True, None),
    "Boosters/TntBand": ("#2B2B2E", True, None),
    "Boosters/TntFuse": ("#E8D9A8", True, None),
    "Boosters/Spark": ("#FFE45C", False, None),
    "Boosters/MagnetPad": ("#4FA3FF", False, None),
    "Boosters/MagnetRed": ("#D1302A", True, None),
    "Boosters/MagnetSteel": ("#D9DEE3", True, None),
    "Boosters/UnlimPad": ("#4CD97B", False, None),
    "Boosters/UnlimCrate": ("#2E8F82", True, None),
    "Boosters/UnlimBand": ("#F4C542", True, None),
    "Boosters/UnlimSign": ("#FFFFFF", False, None),
})


def _upright_cylinder(radius, height, segments=12):
    """A cylinder along +Y from y = 0 to y = height."""
    return [(pts, uv) for pts, uv in _placed(cylinder(radius, height, segments), rot=(0, 0, 90), pos=(0, height / 2, 0))]


def _placed(polys, pos=(0, 0, 0), rot=(0, 0, 0)):
    m = _rot(rot)
    out = []
    for points, uvs in polys:
        out.append(([tuple(a + b for a, b in zip(_apply(m, p), pos)) for p in points], uvs))
    return out


def _pad(m, material):
    m.add(material, _upright_cylinder(1.1, 0.06, 20))


@model("Boosters/TntPad")
def booster_tnt_pad():
    m = Model(["Boosters/TntPad"])
    _pad(m, "Boosters/TntPad")
    return m


@model("Boosters/Tnt")
def booster_tnt():
    """Three sticks bundled by two bands, a fuse with a spark, standing above the pad."""
    m = Model(["Boosters/TntStick", "Boosters/TntBand", "Boosters/TntFuse", "Boosters/Spark"])
    for x, z in ((-0.2, 0.1), (0.2, 0.1), (0.0, -0.22)):
        m.add("Boosters/TntStick", _upright_cylinder(0.2, 1.0, 12), pos=(x, 0.25, z))
    for y in (0.45, 1.0):
        m.add("Boosters/TntBand", _upright_cylinder(0.46, 0.1, 14), pos=(0, y, 0))
    m.add("Boosters/TntFuse", _upright_cylinder(0.04, 0.35, 6), pos=(0, 1.25, 0), rot=(0, 0, -20))
    m.add("Boosters/Spark", box(0.16, 0.16, 0.16), pos=(0.12, 1.6, 0), rot=(45, 0, 45))
    return m


@model("Boosters/MagnetPad")
def booster_magnet_pad():
    m = Model(["Boosters/MagnetPad"])
    _pad(m, "Boosters/MagnetPad")
    return m


@model("Boosters/Magnet")
def booster_magnet():
    """A horseshoe magnet standing on its poles: a red arch with steel tips."""
    m = Model(["Boosters/MagnetRed", "Boosters/MagnetSteel"])
    leg, thick = 0.3, 0.3
    m.add("Boosters/MagnetRed", box(leg, 0.75, thick), pos=(-0.45, 0.8, 0))
    m.add("Boosters/MagnetRed", box(leg, 0.75, thick), pos=(0.45, 0.8, 0))
    # The arch: segments round a half circle over the legs.
    for i in range(7):
        a = math.pi * (i + 0.5) / 7
        x, y = math.cos(a) * 0.45, 1.175 + math.sin(a) * 0.45
        m.add("Boosters/MagnetRed", box(0.23, leg, thick), pos=(x, y, 0), rot=(0, 0, math.degrees(a) - 90))
    m.add("Boosters/MagnetSteel", box(leg + 0.02, 0.22, thick + 0.02), pos=(-0.45, 0.33, 0))
    m.add("Boosters/MagnetSteel", box(leg + 0.02, 0.22, thick + 0.02), pos=(0.45, 0.33, 0))
    return m


@model("Boosters/UnlimPad")
def booster_unlim_pad():
    m = Model(["Boosters/UnlimPad"])
    _pad(m, "Boosters/UnlimPad")
    return m


@model("Boosters/UnlimCapacity")
def booster_unlim_capacity():
    """A crate with gold bands and an infinity sign (two rings) standing on its lid."""
    m = Model(["Boosters/UnlimCrate", "Boosters/UnlimBand", "Boosters/UnlimSign"])
    m.add("Boosters/UnlimCrate", box(0.9, 0.7, 0.9), pos=(0, 0.55, 0))
    m.add("Boosters/UnlimBand", box(0.94, 0.1, 0.94), pos=(0, 0.75, 0))
    m.add("Boosters/UnlimBand", box(0.94, 0.1, 0.94), pos=(0, 0.35, 0))
    m.add("Boosters/UnlimBand", box(0.1, 0.74, 0.94), pos=(0, 0.55, 0))
    for cx in (-0.27, 0.27):
        for i in range(12):
            a = 2 * math.pi * i / 12
            x, y = cx + math.cos(a) * 0.25, 1.28 + math.sin(a) * 0.25
            m.add("Boosters/UnlimSign", box(0.14, 0.08, 0.1), pos=(x, y, 0), rot=(0, 0, math.degrees(a) + 90))
    return m


def _icon(width, height, badge, shapes):
    """Rows of an icon: a round badge of colour `badge`, then `shapes` painted in order. Each shape
    is (colour, distance function of (x, y) in -1..1 with y up; inside where it is below 0)."""
    rows = []
    samples = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))
    layers = [(badge, lambda x, y: math.hypot(x, y) - 0.96)] + shapes
    for py in range(height):
        row = []
        for px in range(width):
            r = g = b = a = 0.0
            for sx, sy in samples:
                x = (px + sx) / width * 2 - 1
                y = 1 - (py + sy) / height * 2
                cr = cg = cb = ca = 0.0
                for colour, dist in layers:
                    if dist(x, y) < 0:
                        cr, cg, cb, ca = colour[0], colour[1], colour[2], 1.0
                r, g, b, a = r + cr * ca, g + cg * ca, b + cb * ca, a + ca
            n = len(samples)
            if a > 0:
                row.append((int(r / a * 255 + 0.5), int(g / a * 255 + 0.5), int(b / a * 255 + 0.5), int(a / n * 255 + 0.5)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def _rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) / 255 for i in (1, 3, 5))


def _box_d(cx, cy, hx, hy, angle=0.0):
    c, s = math.cos(-angle), math.sin(-angle)

    def d(x, y):
        x, y = x - cx, y - cy
        x, y = x * c - y * s, x * s + y * c
        return max(abs(x) - hx, abs(y) - hy)

    return d


def _ring_d(cx, cy, radius, half_width, upper_only=False):
    def d(x, y):
        ring = abs(math.hypot(x - cx, y - cy) - radius) - half_width
        return max(ring, cy - y) if upper_only else ring

    return d


def _circle_d(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) - radius


def _mask(width, height, dist):
    """Rows of a white shape on transparency (tinted by the image that shows it)."""
    rows = []
    samples = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))
    for py in range(height):
        row = []
        for px in range(width):
            inside = sum(1 for sx, sy in samples
                         if dist((px + sx) / width * 2 - 1, 1 - (py + sy) / height * 2) < 0)
            row.append((255, 255, 255, int(inside / len(samples) * 255 + 0.5)))
        rows.append(row)
    return rows


# The timer element: a disc behind, and a ring that a radial fill empties.
@texture("textures/ui/Boosters/TimerDisc.png", 128, 128)
def timer_disc(width, height):
    return _mask(width, height, _circle_d(0, 0, 0.98))


@texture("textures/ui/Boosters/TimerRing.png", 128, 128)
def timer_ring(width, height):
    return _mask(width, height, _ring_d(0, 0, 0.86, 0.11))


@texture("textures/ui/Boosters/Tnt.png", 128, 128)
def icon_tnt(width, height):
    red, band, fuse, spark = _rgb("#D7352B"), _rgb("#2B2B2E"), _rgb("#E8D9A8"), _rgb("#FFE45C")
    shapes = [(red, _box_d(x, -0.12, 0.14, 0.5)) for x in (-0.32, 0.0, 0.32)]
    shapes += [(band, _box_d(0, y, 0.5, 0.06)) for y in (-0.42, 0.2)]
    shapes += [(fuse, _box_d(0.08, 0.5, 0.035, 0.16, 0.35)), (spark, _circle_d(0.16, 0.68, 0.11))]
    return _icon(width, height, _rgb("#FF8A3D"), shapes)


@texture("textures/ui/Boosters/Magnet.png", 128, 128)
def icon_magnet(width, height):
    red, steel = _rgb("#D1302A"), _rgb("#E6EAEE")
    shapes = [
        (red, _ring_d(0, 0.08, 0.38, 0.14, upper_only=True)),
        (red, _box_d(-0.38, -0.16, 0.14, 0.24)),
        (red, _box_d(0.38, -0.16, 0.14, 0.24)),
        (steel, _box_d(-0.38, -0.46, 0.14, 0.1)),
        (steel, _box_d(0.38, -0.46, 0.14, 0.1)),
    ]
    return _icon(width, height, _rgb("#4FA3FF"), shapes)


@texture("textures/ui/Boosters/UnlimCapacity.png", 128, 128)
def icon_unlim_capacity(width, height):
    white = _rgb("#FFFFFF")
    shapes = [(white, _ring_d(-0.3, 0, 0.27, 0.09)), (white, _ring_d(0.3, 0, 0.27, 0.09))]
    return _icon(width, height, _rgb("#2E9E6B"), shapes)


# The cargo counter's mark for unlimited room: two rings side by side, as a white mask on a 2:1
# image (the game's font holds printable ASCII only, so the sign cannot be a text).
@texture("textures/ui/CargoInfinity.png", 128, 64)
def cargo_infinity(width, height):
    left, right = _ring_d(-0.47, 0, 0.4, 0.09), _ring_d(0.47, 0, 0.4, 0.09)
    return _mask(width, height, lambda x, y: min(left(x, y * 0.5), right(x, y * 0.5)))


def main(argv):
    listing = "--list" in argv
    prefixes = [a for a in argv if not a.startswith("--")]

    def wanted(name):
        return not prefixes or any(name.startswith(p) for p in prefixes)

    written = []
    for name, (colour, lit, tex) in PALETTE.items():
        if wanted(name):
            written.append(("material", name))
            if not listing:
                write_material(name, colour, lit, tex)
    for name, (w, h, fn) in TEXTURES.items():
        if wanted(name.replace("textures/", "")):
            written.append(("texture", name))
            if not listing:
                write_png(os.path.join(ROOT, name), w, h, fn(w, h))
    for name, fn in MODELS.items():
        if wanted(name):
            written.append(("mesh", f"meshes/{name}.obj"))
            if not listing:
                fn().write_obj(os.path.join(ROOT, "meshes", name + ".obj"), name)
    for kind, name in written:
        print(f"{kind:8} {name}")


if __name__ == "__main__":
    main(sys.argv[1:])
