"""Holds the layers of src/ to their order: a source file includes headers of its own layer and
of the layers below it, never of a layer above, and neither window includes the other.

    check_layers.py <src folder>

Exits with 1 and names every include that breaks the order.
"""

import pathlib
import re
import sys

# The layers from the bottom up. Each entry is a rank: the folders of one rank are side by side and
# never include each other.
RANKS = [
    ["codec"],              # standard C++ only
    ["storage"],            # the files the program keeps; Qt Core
    ["platform"],           # what the windows stand on; Qt Widgets
    ["globals"],            # the shared state
    ["settings"],           # the settings unit
    ["runs"],               # the two runs' work on the shared state
    ["ui/settings_window", "ui/main_window"],
    ["app"],                # the program entry, which wires the windows
]
# Programs beside the windows, with the layers each may use.
BESIDE = {
    "cli": ["codec", "storage"],
    "help_check": [],
}
# Layers that use no Qt at all.
WITHOUT_QT = {"codec", "help_check"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def layer_of(path, layers):
    """The longest layer folder that the path lies in or names."""
    best = None
    for layer in layers:
        if path == layer or path.startswith(layer + "/"):
            if best is None or len(layer) > len(best):
                best = layer
    return best


def allowed(own, used):
    """The layers a file of the layer `own` may include."""
    if own in BESIDE:
        return set(BESIDE[own]) | {own}
    rank = next(i for i, folders in enumerate(RANKS) if own in folders)
    below = {folder for folders in RANKS[:rank] for folder in folders}
    return below | {own}


def main(src):
    src = pathlib.Path(src)
    layers = [folder for folders in RANKS for folder in folders] + list(BESIDE)
    problems = []
    files = sorted(p for p in src.rglob("*") if p.suffix in {".h", ".cpp", ".in"} and p.is_file())
    for file in files:
        relative = file.relative_to(src).as_posix()
        own = layer_of(relative, layers)
        if own is None:
            problems.append(f"{relative}: lies in no layer of the table")
            continue
        for kind, header in INCLUDE.findall(file.read_text(encoding="utf-8", errors="replace")):
            if kind == "<":
                if own in WITHOUT_QT and header.startswith("Q"):
                    problems.append(f"{relative}: includes <{header}>, but {own} uses no Qt")
                continue
            used = layer_of(header, layers)
            if used is None:
                problems.append(f'{relative}: includes "{header}", which names no layer')
            elif used not in allowed(own, used):
                problems.append(f'{relative}: includes "{header}" of {used}, above or beside {own}')
    for problem in problems:
        print(problem)
    print(f"{len(files)} files checked, {len(problems)} includes out of order")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
