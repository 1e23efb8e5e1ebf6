"""The pictures of the main window as the X server shows them: each stands out from what it
stands on, in a dark and a light style and after a style is chosen at run time."""

import os
import re
import sys
import unittest

from x11session import X11TestCase, file_content

# The contrast as the program and its style generator measure it.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources",
                                "styles"))
from contrast import contrast  # noqa: E402

# Where the pictures stand at the start, in the main window's client area: left, top, width, height.
PICTURES = {"settings button": (355, 58, 40, 25), "clear button": (371, 118, 23, 22),
            "show/hide symbol": (249, 120, 22, 18)}
SETTINGS = "Einstellungen"


def pixels(ppm):
    """The pixels of a binary PPM image (as ImageMagick writes it), row by row."""
    fields = []
    position = 0
    while len(fields) < 4:  # magic number, width, height, maximum value
        while ppm[position:position + 1].isspace():
            position += 1
        end = position
        while not ppm[end:end + 1].isspace():
            end += 1
        fields.append(ppm[position:end])
        position = end
    data = ppm[position + 1:]
    assert fields[0] == b"P6" and fields[3] == b"255", fields
    return [tuple(data[i:i + 3]) for i in range(0, int(fields[1]) * int(fields[2]) * 3, 3)]


class Pictures(X11TestCase):
    def unclear_pictures(self, program, context):
        """The pictures that do not stand out by 3:1: as in the offscreen test, a picture stands
        out when at least a third of the pixels that differ from its ground, and eight at
        least, do."""
        left, top, _, _ = self.display.geometry(program.window)
        faults = []
        for name, (x, y, width, height) in PICTURES.items():
            ppm = self.display.query("import", "-window", "root", "-crop",
                                     f"{width}x{height}+{left + x}+{top + y}", "-depth", "8",
                                     "ppm:-").stdout
            shown = pixels(ppm)
            ground = max(set(shown), key=shown.count)
            ratios = [contrast(pixel, ground) for pixel in shown]
            drawn = sum(ratio >= 1.5 for ratio in ratios)
            clear = sum(ratio >= 3 for ratio in ratios)
            if clear < 8 or clear * 3 < drawn:
                faults.append(f"{context}, {name}: {clear} of {drawn} pixels at 3:1 on {ground}")
        return faults

    def choose_style(self, program, name):
        self.display.key("ctrl+comma")
        self.display.window(SETTINGS)
        self.display.settle(0.3)
        self.display.type(name)  # the list finds the style by its name and applies it
        self.assertEventually(lambda: file_content(program.path("Styledat.txt")), name.encode())
        self.display.key("Escape")
        self.assertEventually(lambda: bool(self.display.windows(SETTINGS)), False)
        self.display.activate(program.window)
        self.display.settle(0.3)

    def test_pictures_stand_out_in_every_kind_of_style(self):
        program = self.start(files={"Styledat.txt": b"Slate Classico"})
        faults = self.unclear_pictures(program, "Slate Classico")
        self.display.key("ctrl+h")  # the struck-through eye
        faults += self.unclear_pictures(program, "Slate Classico, password shown")
        for style in ("Obsidian", "Lavender Classico", "Golden Graphite"):
            self.choose_style(program, style)
            faults += self.unclear_pictures(program, style)
        self.assertEqual(faults, [])

    def test_the_window_carries_the_program_icon_in_its_sizes(self):
        """The sizes a title bar and a task bar show, each decoded from its picture: a picture
        the program looks for in the wrong place leaves its size out."""
        program = self.start()
        icon = self.display.run("xprop", "-id", str(program.window), "_NET_WM_ICON")
        sizes = re.findall(r"Icon \((\d+) x (\d+)\)", icon)
        self.assertEqual(sorted({int(w) for w, h in sizes if w == h}), [16, 24, 32, 48, 64],
                         icon[:200])


if __name__ == "__main__":
    unittest.main()
