#!/usr/bin/env python3
"""Writes the boot content: the build list, the boot/UI/world/level scenes, the framework settings
assets of resources/Core (boot settings, level tree, pool containers) and simple pool templates.
Run from the repository root; the output is committed so the game runs without this script."""
import json
import os

ROOT = "content"


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


SCENES = ["Boot", "UI", "World", "Level1", "Level2", "Level3", "Level4", "Level5"]
write("build.json", {"scenes": [{"name": n, "path": f"scenes/{n}.json"} for n in SCENES]})

write("scenes/Boot.json", {"objects": [
    {"name": "Initializer", "components": [{"type": "Core::Settings::Initializer::Initializer"}]}]})
for name in ("UI", "World"):
    write(f"scenes/{name}.json", {"objects": [
        {"name": f"{name}Root", "components": [
            {"type": "Core::NextSceneLoader", "_loadSceneType": "Additive", "_isAsync": True}]}]})
for i, name in enumerate(SCENES[3:]):
    write(f"scenes/{name}.json", {"objects": [{"name": "LevelRoot", "position": [0, 0, 0]}]})

# Boot settings.
write("resources/Core/OtherSettings.json", {"type": "Core::Settings::OtherSettings"})
write("resources/Core/InitializeSettingsManager.json", {
    "type": "Core::Settings::InitializeSettingsManager",
    "InputController": True,
    "TapticManager": True,
    "MonoUpdator": True,
    "NetworkConnection": False,
    "CheatManager": False,
    "IsIncludeCheatManagerInBuild": False,
    "ServiceInitializers": [{"template": "templates/Services/AnalyticsInitializer.json"}],
})
write("resources/Core/PoolSettingsManager.json", {"type": "Core::Settings::PoolSettingsManager"})

# Level tree: force [Boot, UI, World], start sequence [Level1..Level3], loop [Level4, Level5].
TREE = "resources/Core/LevelsTree"
chain = [("Root", "Core::Levels::RootNode", None), ("Boot", "Core::Levels::LevelNode", 0),
         ("UI", "Core::Levels::LevelNode", 1), ("World", "Core::Levels::LevelNode", 2),
         ("Sequence", "Core::Levels::SequenceNode", None), ("Level1", "Core::Levels::LevelNode", 3),
         ("Level2", "Core::Levels::LevelNode", 4), ("Level3", "Core::Levels::LevelNode", 5),
         ("Loop", "Core::Levels::LoopNode", None), ("Level4", "Core::Levels::LevelNode", 6),
         ("Level5", "Core::Levels::LevelNode", 7)]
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
write("resources/Core/LevelsTreeManager.json", {"type": "Core::Settings::LevelsTreeManager",
                                                "_levelsTree": {"asset": f"{TREE}/LevelsTree.json"}})

# Pools: one container per group of pool keys; every key resolves to a template.
GROUPS = {
    "UI": ("Default", [("BoosterTimer", 2)]),
    "Money": ("Default", [("Bone", 10), ("ZombieBox", 5), ("Coin", 10), ("ZombieBoxWithMesh", 5)]),
    "FX_Zombies": ("Particle", [("DropMoney", 4), ("BloodExplosion", 4), ("BloodWeaponCollision", 4)]),
    "FX_UI": ("Particle", [("ProgressBarStarBrush", 2), ("MoneyProgrssClaimed", 2)]),
    "FX_Boosters": ("Particle", [("Tnt", 1)]),
}
for group, (kind, pools) in GROUPS.items():
    datas = []
    for name, count in pools:
        template = f"templates/Pools/{name}.json"
        datas.append({"PoolName": name, "InitCount": count, "PoolTemplate": {"template": template}})
        entry = {"name": name}
        if kind == "Particle":
            entry["components"] = [{"type": "Platform::ParticleSystem", "_duration": 0.5, "_startLifetime": 0.6,
                                    "_startSpeed": 3, "_bursts": [{"Time": 0, "Count": 12}], "_gravityModifier": 1}]
        write(template, entry)
    write(f"resources/Core/Pools/{group}.json", {"type": "Core::Settings::PoolsContainer",
                                                 "PoolControllerType": kind, "Datas": datas})
