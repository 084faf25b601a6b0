"""Where the content tools write and how: pretty JSON with a final newline, folders made as needed."""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def add_to_build(name, path):
    """Lists a scene in the build (after the levels) unless it is listed already."""
    build = json.load(open(os.path.join(ROOT, "build.json")))
    if not any(s["name"] == name for s in build["scenes"]):
        build["scenes"].append({"name": name, "path": path})
        write("build.json", build)
