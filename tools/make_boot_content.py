#!/usr/bin/env python3
"""Writes the framework's boot settings assets of resources/Core (boot settings, pool containers) and
simple pool templates. The scenes are authored by hand; the build list, the level scenes and the
level tree come from tools/make_levels.py.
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

TREE = "resources/Core/LevelsTree"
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
