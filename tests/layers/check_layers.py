#!/usr/bin/env python3
"""Checks that every folder of the source tree includes only folders below it.

The layers, from the top: app/pages, app, remove, engine, register, then profile and archive side
by side, then paths and errors side by side, toolkit, and at the bottom os and resources. A file
may include its own layer's headers and those of any lower layer, never a layer above it nor a
neighbour on the same level. Each offending #include is printed as FILE:LINE and the check exits 1.
"""
import pathlib
import re
import sys

# Folder below src/ -> height of its layer. Sub-folders (win32/, posix/, dialog/) belong to their
# folder; app/pages is a layer of its own above app.
LAYERS = {
    "app/pages": 8,
    "app": 7,
    "remove": 6,
    "engine": 5,
    "register": 4,
    "profile": 3,
    "archive": 3,
    "paths": 2,
    "errors": 2,
    "toolkit": 1,
    "os": 0,
    "resources": 0,
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(relative_path):
    """The layer folder that holds a path below src/, or None for a path outside every layer."""
    parts = pathlib.PurePosixPath(relative_path).parts
    if len(parts) >= 2 and "/".join(parts[:2]) in LAYERS:
        return "/".join(parts[:2])
    if parts and parts[0] in LAYERS:
        return parts[0]
    return None


def main(argv):
    if len(argv) != 2:
        print("usage: check_layers.py SRC_DIR", file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1])
    problems = 0
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".c", ".inc") or not path.is_file():
            continue
        relative = path.relative_to(root).as_posix()
        own = layer_of(relative)
        if own is None:
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = layer_of(match.group(1))
            if included is None or included == own:
                continue  # a header of the same folder, or one found beside the file
            if LAYERS[included] < LAYERS[own]:
                continue
            where = "above" if LAYERS[included] > LAYERS[own] else "beside"
            print(f"{root.name}/{relative}:{number}: {own} includes {match.group(1)}, "
                  f"a layer {where} it")
            problems += 1
    if problems:
        print(f"{problems} include(s) break the layer order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
