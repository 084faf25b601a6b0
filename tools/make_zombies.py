#!/usr/bin/env python3
"""Writes the zombie content: the three zombie templates (a character of rigid parts: pelvis,
torso, head, arms, legs, built from primitive shapes), their ZombieData assets, materials, the
shared animation state machine and a ragdoll test character. Run by hand from the repository root; the output is committed.

    python3 tools/make_zombies.py
"""
import json
import math
import os
import random

from content_json import ROOT, write


# Tuned values (see the game design notes): kind -> data and template scale.
KINDS = {
    "Simple": dict(HP=15, Resist=0.001, MovementSpeed=2.2, RadiusPlayerDetect=9, Slow=(0.02, 0.15),
                   InvulnerabilityTime=0.15, DropBonesCount=2, scale=1.0, skin="#24631C", cloth="#3D4F7A"),
    "Big": dict(HP=60, Resist=1.0, MovementSpeed=1.8, RadiusPlayerDetect=10, Slow=(0.08, 0.35),
                InvulnerabilityTime=0.25, DropBonesCount=6, scale=1.4, skin="#3A6620", cloth="#7A3D3D"),
    "SuperBig": dict(HP=200, Resist=2.5, MovementSpeed=1.4, RadiusPlayerDetect=12, Slow=(0.2, 0.6),
                     InvulnerabilityTime=0.35, DropBonesCount=15, scale=2.0, skin="#3E6B25", cloth="#4A2D5C"),
}


def part(name, shape, material, position, size, children=(), rotation=None):
    """A pivot object holding one primitive mesh child, so that the pivot can turn at a joint."""
    mesh = {"name": name + "Mesh", "position": list(size["offset"]), "scale": list(size["scale"]),
            "components": [{"type": "Platform::MeshFilter", "_shape": shape},
                           {"type": "Platform::MeshRenderer", "_materials": [{"asset": material}]}]}
    o = {"name": name, "position": list(position), "children": [mesh] + list(children)}
    if rotation:
        o["rotation"] = rotation
    return o


def body(kind):
    skin = f"materials/Zombies/{kind}Skin.json"
    cloth = f"materials/Zombies/{kind}Cloth.json"
    dark = "materials/Zombies/Dark.json"
    sz = lambda offset, scale: {"offset": offset, "scale": scale}
    return {"name": "Body", "children": [
        part("Pelvis", "Box", cloth, (0, 0.9, 0), sz((0, 0, 0), (0.42, 0.22, 0.26))),
        part("Torso", "Box", cloth, (0, 1.0, 0), sz((0, 0.3, 0), (0.5, 0.55, 0.28)), children=[
            part("Head", "Box", skin, (0, 0.62, 0.03), sz((0, 0.16, 0), (0.32, 0.32, 0.32)), children=[
                part("EyeL", "Box", dark, (-0.08, 0.2, 0.16), sz((0, 0, 0), (0.06, 0.05, 0.02))),
                part("EyeR", "Box", dark, (0.08, 0.2, 0.16), sz((0, 0, 0), (0.06, 0.05, 0.02))),
            ]),
            part("ArmL", "Box", skin, (-0.33, 0.5, 0), sz((0, -0.28, 0), (0.13, 0.58, 0.13))),
            part("ArmR", "Box", skin, (0.33, 0.5, 0), sz((0, -0.28, 0), (0.13, 0.58, 0.13))),
        ]),
        part("LegL", "Box", cloth, (-0.12, 0.85, 0), sz((0, -0.42, 0), (0.17, 0.85, 0.19))),
        part("LegR", "Box", cloth, (0.12, 0.85, 0), sz((0, -0.42, 0), (0.17, 0.85, 0.19))),
    ]}


def key(t, pos=(0, 0, 0), rot=(0, 0, 0)):
    return {"Time": t, "Position": list(pos), "Rotation": list(rot)}


def track(target, keys):
    return {"Target": target, "Keys": keys}


def state(name, length, tracks, loop=True):
    return {"Name": name, "Length": length, "Loop": loop, "Tracks": tracks}


def transition(frm, to, conditions, duration=0.15, exit_time=None):
    t = {"From": frm, "To": to, "Conditions": [{"Parameter": p, "Mode": m, **({"Threshold": v} if v is not None else {})}
                                               for p, m, v in conditions], "Duration": duration}
    if exit_time is not None:
        t["HasExitTime"] = True
        t["ExitTime"] = exit_time
    return t


def machine():
    arms_fwd = lambda x: [track("Body/Torso/ArmL", [key(0, rot=(-80 + x, 0, 0))]),
                          track("Body/Torso/ArmR", [key(0, rot=(-80 - x, 0, 0))])]
    walk = state("Walk", 0.8, [
        track("Body/LegL", [key(0, rot=(30, 0, 0)), key(0.4, rot=(-30, 0, 0)), key(0.8, rot=(30, 0, 0))]),
        track("Body/LegR", [key(0, rot=(-30, 0, 0)), key(0.4, rot=(30, 0, 0)), key(0.8, rot=(-30, 0, 0))]),
        track("Body/Torso/ArmL", [key(0, rot=(-85, 0, 0)), key(0.4, rot=(-70, 0, 0)), key(0.8, rot=(-85, 0, 0))]),
        track("Body/Torso/ArmR", [key(0, rot=(-70, 0, 0)), key(0.4, rot=(-85, 0, 0)), key(0.8, rot=(-70, 0, 0))]),
        track("Body/Torso", [key(0, rot=(8, 4, 0)), key(0.4, rot=(8, -4, 0)), key(0.8, rot=(8, 4, 0))]),
        track("Body", [key(0), key(0.2, pos=(0, 0.05, 0)), key(0.4), key(0.6, pos=(0, 0.05, 0)), key(0.8)]),
    ])
    idle_a = state("IdleA", 2.0, [
        track("Body/Torso", [key(0, rot=(4, 0, 3)), key(1, rot=(6, 0, -3)), key(2, rot=(4, 0, 3))]),
        track("Body/Torso/Head", [key(0, rot=(0, 0, 10)), key(1, rot=(5, 0, -6)), key(2, rot=(0, 0, 10))]),
    ] + arms_fwd(0)[:0] + [track("Body/Torso/ArmL", [key(0, rot=(-10, 0, -5)), key(1, rot=(-20, 0, -5)), key(2, rot=(-10, 0, -5))])])
    idle_b = state("IdleB", 1.6, [
        track("Body/Torso", [key(0, rot=(15, 10, 0)), key(0.8, rot=(18, -10, 0)), key(1.6, rot=(15, 10, 0))]),
        track("Body/Torso/ArmL", [key(0, rot=(-40, 0, 0)), key(0.8, rot=(-55, 0, 0)), key(1.6, rot=(-40, 0, 0))]),
        track("Body/Torso/ArmR", [key(0, rot=(-55, 0, 0)), key(0.8, rot=(-40, 0, 0)), key(1.6, rot=(-55, 0, 0))]),
    ])
    fallen_pose = [track("Body", [key(0, pos=(0, 0, 0), rot=(0, 0, 0)), key(0.25, pos=(0, -0.7, -0.6), rot=(-85, 0, 0))])]
    fallen = state("Fallen", 0.25, fallen_pose, loop=False)
    stand = state("StandUp", 0.5, [track("Body", [key(0, pos=(0, -0.7, -0.6), rot=(-85, 0, 0)), key(0.5)])], loop=False)
    near = state("NearPlayer", 0.5, [
        track("Body/Torso/ArmL", [key(0, rot=(-150, 0, 0)), key(0.25, rot=(-60, 0, 0)), key(0.5, rot=(-150, 0, 0))]),
        track("Body/Torso/ArmR", [key(0, rot=(-60, 0, 0)), key(0.25, rot=(-150, 0, 0)), key(0.5, rot=(-60, 0, 0))]),
        track("Body/Torso", [key(0, rot=(15, 0, 0))]),
    ])
    idle = state("Idle", 0.05, [], loop=False)
    upright = ["Idle", "IdleA", "IdleB", "Walk", "NearPlayer"]
    transitions = []
    for s in upright:
        transitions.append(transition(s, "Fallen", [("Fallen", "If", None)], 0.05))
    transitions += [
        transition("Fallen", "StandUp", [("StandUp", "If", None)], 0.05),
        transition("StandUp", "Idle", [("Fallen", "IfNot", None)], 0.1),
        transition("Idle", "IdleA", [("RandomIdle", "Equals", 0)], 0.1),
        transition("Idle", "IdleB", [("RandomIdle", "Equals", 1)], 0.1),
    ]
    for s in ["Idle", "IdleA", "IdleB", "Walk"]:
        transitions.append(transition(s, "NearPlayer", [("NearPlayer", "If", None)], 0.1))
    transitions.append(transition("NearPlayer", "Walk", [("NearPlayer", "IfNot", None), ("Movement", "If", None)], 0.15))
    transitions.append(transition("NearPlayer", "Idle", [("NearPlayer", "IfNot", None)], 0.15))
    for s in ["Idle", "IdleA", "IdleB"]:
        transitions.append(transition(s, "Walk", [("Movement", "If", None)], 0.15))
    transitions.append(transition("Walk", "Idle", [("Idle", "If", None)], 0.2))
    transitions.append(transition("Walk", "Idle", [("Movement", "IfNot", None)], 0.2))
    return {
        "type": "Platform::AnimationStateMachine",
        "Parameters": [{"Name": "Idle", "Type": "Trigger"}, {"Name": "Movement", "Type": "Bool"},
                       {"Name": "Fallen", "Type": "Bool"}, {"Name": "StandUp", "Type": "Bool"},
                       {"Name": "OnGround", "Type": "Bool", "DefaultBool": True},
                       {"Name": "NearPlayer", "Type": "Bool"}, {"Name": "RandomIdle", "Type": "Int"}],
        "DefaultState": "Idle",
        "States": [idle, idle_a, idle_b, walk, fallen, stand, near],
        "Transitions": transitions,
    }


def template(kind, v):
    return {
        "name": f"{kind}Zombie",
        "id": "root",
        "layer": "Bot",
        "scale": [v["scale"]] * 3,
        "components": [
            {"type": "Platform::Rigidbody", "id": "body", "_mass": 60 * v["scale"] ** 3,
             "_freezeRotationX": True, "_freezeRotationY": True, "_freezeRotationZ": True},
            {"type": "Platform::CapsuleCollider", "id": "capsule", "_center": [0, 0.9, 0], "_radius": 0.35,
             "_height": 1.8, "_material": {"asset": "settings/PhysicsMaterials/Zombie.json"}},
            {"type": "Platform::Animator", "id": "animator", "_stateMachine": {"asset": "anim/Zombie.json"}},
            {"type": "Platform::NavAgent", "id": "agent", "_speed": v["MovementSpeed"], "_radius": 0.35 * v["scale"],
             "_height": 1.8 * v["scale"]},
            {"type": "Crushline::SetBotPath", "id": "path"},
            {"type": "Crushline::RandomizeAnimationOnEnter", "_animator": {"ref": "animator"}, "_stateName": "Idle",
             "_animations": ["IdleA", "IdleB"]},
            {"type": "Crushline::SimpleZombie", "_zombieType": kind, "_animator": {"ref": "animator"},
             "_rigidbody": {"ref": "body"}, "_collider": {"ref": "capsule"}, "_aiPath": {"ref": "agent"},
             "_setBotPath": {"ref": "path"}, "_groundLayer": ["Ground"],
             "_data": {"asset": f"settings/Zombies/{kind}.json"}},
        ],
        "children": [body(kind)],
    }


RAGDOLL_BONES = ["Pelvis", "Torso", "Head", "ArmL", "ArmR", "LegL", "LegR"]


def ragdoll_character():
    """A test character for the ragdoll switch: the Simple zombie's body with a box body per bone,
    kinematic and without collisions while animated, listed in a RagdollController. The engine has
    no joints, so an active ragdoll's bones fall as separate boxes."""
    figure = body("Simple")
    bones = []

    def visit(o):
        if o["name"] in RAGDOLL_BONES:
            mesh = o["children"][0]
            bone = o["name"][0].lower() + o["name"][1:]
            o["id"] = bone
            o["components"] = [
                {"type": "Platform::Rigidbody", "id": bone + "Body", "_mass": 8, "_isKinematic": True,
                 "_detectCollisions": False},
                {"type": "Platform::BoxCollider", "_center": mesh["position"], "_size": mesh["scale"]}]
            bones.append(bone)
        for child in o.get("children", []):
            visit(child)

    visit(figure)
    return {"name": "RagdollCharacter", "components": [
        {"type": "Platform::Animator", "id": "animator", "_stateMachine": {"asset": "anim/Zombie.json"}},
        {"type": "Core::RagdollController", "_animator": {"ref": "animator"}, "_bones": [{"ref": b} for b in bones],
         "_rigidbodies": [{"ref": b + "Body"} for b in bones]}],
        "children": [figure]}


# Zombies of each level (Simple, Big, SuperBig), from the game design notes.
LEVEL_ZOMBIES = {1: (20, 0, 0), 2: (30, 3, 0), 3: (40, 6, 0), 4: (50, 8, 0), 5: (60, 12, 2),
                 6: (80, 15, 4), 7: (100, 20, 6), 8: (140, 25, 10)}
SPACING = {"Simple": 1.6, "Big": 2.2, "SuperBig": 3.0}
PLATFORM_CLEAR = 13.0  # beyond the platform's houses and the chase radius of a zombie at the car's start


def level_bounds(objects):
    """The walkable area (a box's half sizes, or a round arena's radius) and the obstacles' boxes."""
    env = next(o for o in objects if o["name"] == "Environment")
    ground = next(c for c in env["children"] if c["name"] == "Ground")
    obstacles = [(c["position"], c["scale"]) for c in env["children"] if c["name"] != "Ground" and "position" in c and "scale" in c and c["position"][1] >= 0]
    # A booster's pad (trigger radius 1.3) is kept clear like a small obstacle.
    boosters = next((o for o in objects if o["name"] == "Boosters"), {"children": []})
    obstacles += [(b["position"], [3, 1, 3]) for b in boosters.get("children", [])]
    plane = next((c for c in ground.get("components", []) if c["type"] == "Platform::PlaneCollider"), None)
    round_floor = any(c.get("name") == "Floor" for c in ground.get("children", []))
    if "scale" in ground:
        return ("box", ground["scale"][0] / 2 - 3, ground["scale"][2] / 2 - 3), obstacles
    if plane and not round_floor:
        return ("box", plane["_size"][0] / 2 - 3, plane["_size"][1] / 2 - 3), obstacles
    walls = [c for c in env["children"] if c["name"].startswith("Wall")]
    radius = min(math.hypot(w["position"][0], w["position"][2]) for w in walls) - 3
    return ("round", radius), obstacles


def free(x, z, area, obstacles, margin):
    if math.hypot(x, z) < PLATFORM_CLEAR:
        return False
    if area[0] == "box":
        if abs(x) > area[1] - margin or abs(z) > area[2] - margin:
            return False
    elif math.hypot(x, z) > area[1] - margin:
        return False
    for (px, _, pz), (sx, _, sz) in obstacles:
        if abs(x - px) < sx / 2 + margin + 1 and abs(z - pz) < sz / 2 + margin + 1:
            return False
    return True


def level_groups(level, objects):
    """Groups of about ten zombies on a jittered grid, spread around the platform, facing it in play."""
    rng = random.Random(1000 + level)
    area, obstacles = level_bounds(objects)
    simple, big, superbig = LEVEL_ZOMBIES[level]
    kinds = ["SuperBig"] * superbig + ["Big"] * big + ["Simple"] * simple
    groups, placed = [], []
    index = 0
    while index < len(kinds):
        members = kinds[index:index + 10]
        index += len(members)
        side = max(SPACING[k] for k in members) * math.ceil(math.sqrt(len(members))) + 1
        cols = math.ceil(math.sqrt(len(members)))
        step = side / cols
        for _ in range(2000):
            x, z = rng.uniform(-60, 60), rng.uniform(-60, 60)
            if not (free(x, z, area, obstacles, side / 2) and all(math.hypot(x - gx, z - gz) > (side + gs) / 2 + 2 for gx, gz, gs in placed)):
                continue
            children = []
            for i, kind in enumerate(members):
                lx = (i % cols - (cols - 1) / 2) * step + rng.uniform(-0.2, 0.2) * step
                lz = (i // cols - (cols - 1) / 2) * step + rng.uniform(-0.2, 0.2) * step
                children.append({"template": f"templates/Zombies/{kind}Zombie.json", "name": f"{kind} {i + 1}",
                                 "position": [round(lx, 2), 0, round(lz, 2)]})
            # No zombie may see the car parked at the origin: each stands beyond its chase radius.
            if all(math.hypot(x + c["position"][0], z + c["position"][2]) > KINDS[k]["RadiusPlayerDetect"] + 1.5
                   for c, k in zip(children, members)):
                break
        else:
            raise SystemExit(f"level {level}: no room for group {len(groups) + 1}")
        placed.append((x, z, side))
        groups.append({"name": f"Group {len(groups) + 1}", "position": [round(x, 2), 0, round(z, 2)],
                       "components": [{"type": "Crushline::EnemiesGroup", "_size": [10, 10], "_scale": round(side, 2)}],
                       "children": children})
    return groups


def place_level_zombies():
    for level in LEVEL_ZOMBIES:
        path = os.path.join(ROOT, "scenes", f"Level{level}.json")
        with open(path) as f:
            scene = json.load(f)
        root = next(o for o in scene["objects"] if o["name"] == "Level")
        container = next(c for c in root["children"] if c.get("id") == "zombies")
        container["children"] = level_groups(level, scene["objects"])
        with open(path, "w") as f:
            json.dump(scene, f, indent=2)
            f.write("\n")


def main():
    write("anim/Zombie.json", machine())
    write("materials/Zombies/Dark.json", {"type": "Platform::Material", "name": "ZombieDark", "_color": "#1A1A1A", "_lit": True})
    for kind, v in KINDS.items():
        write(f"materials/Zombies/{kind}Skin.json", {"type": "Platform::Material", "name": f"{kind}Skin", "_color": v["skin"], "_lit": True})
        write(f"materials/Zombies/{kind}Cloth.json", {"type": "Platform::Material", "name": f"{kind}Cloth", "_color": v["cloth"], "_lit": True})
        write(f"settings/Zombies/{kind}.json", {
            "type": "Crushline::ZombieData", "DropBonesCount": v["DropBonesCount"], "MovementSpeed": v["MovementSpeed"],
            "RadiusPlayerDetect": v["RadiusPlayerDetect"], "HP": v["HP"],
            "SlowDownCarMultiplier": {"Min": v["Slow"][0], "Max": v["Slow"][1]}, "Resist": v["Resist"],
            "InvulnerabilityTime": v["InvulnerabilityTime"]})
        write(f"templates/Zombies/{kind}Zombie.json", template(kind, v))
    write("templates/Test/RagdollCharacter.json", ragdoll_character())
    place_level_zombies()


if __name__ == "__main__":
    main()
