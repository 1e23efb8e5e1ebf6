"""Holds the folders of src/ to the layer table, src/layers.txt: a source file includes headers of
its own folder and of the folders the table lets it use, never of a folder above it or beside it;
a folder without Qt includes no Qt header. The README's Layout lists every folder of the table, in
the table's order.

    check_layers.py <src folder> <README.md>

Exits with 1 and names every include and every README row that breaks the table.
"""

import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


class Table:
    """src/layers.txt: the ranks of the layers, the programs beside them, each folder's Qt."""

    def __init__(self, path):
        self.ranks = []    # folders of each rank, from the bottom up
        self.beside = {}   # program folder -> the folders it uses
        self.qt = {}       # folder -> none, Core or Widgets
        for line in path.read_text(encoding="utf-8").splitlines():
            words = line.split("#", 1)[0].split()
            if not words or words[0] not in ("layer", "beside"):
                continue
            kind, qt, folders = words[0], words[1], words[2:]
            if kind == "layer":
                self.ranks.append(folders)
            else:
                self.beside[folders[0]] = folders[1:]
                folders = folders[:1]
            for folder in folders:
                self.qt[folder] = qt

    def folders(self):
        """Every folder, in the table's order."""
        return [folder for rank in self.ranks for folder in rank] + list(self.beside)

    def rank(self, folder):
        return next((i for i, rank in enumerate(self.ranks) if folder in rank), None)

    def allowed(self, own):
        """The folders a file of the folder `own` may include."""
        if own in self.beside:
            return set(self.beside[own]) | {own}
        below = {folder for rank in self.ranks[: self.rank(own)] for folder in rank}
        return below | {own}


def folder_of(path, folders):
    """The longest folder that the path lies in or names."""
    best = None
    for folder in folders:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def check_includes(src, table):
    folders = table.folders()
    problems = []
    files = sorted(p for p in src.rglob("*") if p.suffix in {".h", ".cpp", ".in"} and p.is_file())
    for file in files:
        relative = file.relative_to(src).as_posix()
        own = folder_of(relative, folders)
        if own is None:
            problems.append(f"{relative}: lies in no folder of src/layers.txt")
            continue
        for kind, header in INCLUDE.findall(file.read_text(encoding="utf-8", errors="replace")):
            if kind == "<":
                if table.qt[own] == "none" and header.startswith("Q"):
                    problems.append(f"{relative}: includes <{header}>, but {own} uses no Qt")
                continue
            used = folder_of(header, folders)
            if used is None:
                problems.append(f'{relative}: includes "{header}", which names no folder')
            elif used not in table.allowed(own):
                problems.append(f'{relative}: includes "{header}" of {used}, above or beside {own}')
    return len(files), problems


def check_readme(readme, table):
    """The folders the README's Layout names (its rows of src/ folders), in the table's order."""
    text = readme.read_text(encoding="utf-8")
    layout = re.search(r"^## Layout\n(.*?)^## ", text, re.M | re.S)
    if not layout:
        return ["README.md: no section Layout"]
    named = [
        folder
        for row in re.findall(r"^\| ([^|]+) \|", layout.group(1), re.M)
        for folder in re.findall(r"`src/([^`]+?)/?`", row)
    ]
    problems = []
    order = table.folders()
    for folder in named:
        if folder not in order:
            problems.append(f"README.md: the Layout names src/{folder}/, which is not in the table")
    named = [folder for folder in named if folder in order]
    for folder in order:
        if folder not in named:
            problems.append(f"README.md: the Layout leaves out src/{folder}/")
    place = {folder: (table.rank(folder) if table.rank(folder) is not None else len(order))
             for folder in order}
    for before, after in zip(named, named[1:]):
        if place[before] > place[after]:
            problems.append(f"README.md: the Layout lists src/{after}/ after src/{before}/, "
                            "against the table's order")
    return problems


def main(src, readme):
    src = pathlib.Path(src)
    table = Table(src / "layers.txt")
    checked, problems = check_includes(src, table)
    problems += check_readme(pathlib.Path(readme), table)
    for problem in problems:
        print(problem)
    print(f"{checked} files checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
