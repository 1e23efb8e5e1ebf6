"""A small screen reader for bench_views --atspi: on every change of a text and every move of its
caret, in any program on the AT-SPI bus, it asks what a screen reader asks (the text's length, the
caret's place, the line, the word and the sentence at the caret, where the caret's character
stands), and prints "caret" once it has read a caret move. Runs with Debian's python3 and the
Atspi bindings (gir1.2-atspi-2.0)."""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

BOUNDARIES = (Atspi.TextBoundaryType.LINE_START, Atspi.TextBoundaryType.WORD_START,
              Atspi.TextBoundaryType.SENTENCE_START)


def read(event):
    source = event.source
    try:
        caret = Atspi.Text.get_caret_offset(source)
        Atspi.Text.get_character_count(source)
        for boundary in BOUNDARIES:
            Atspi.Text.get_text_at_offset(source, caret, boundary)
        Atspi.Text.get_character_extents(source, caret, Atspi.CoordType.SCREEN)
    except gi.repository.GLib.Error as error:
        print(f"error {error}", file=sys.stderr, flush=True)
    if event.type.startswith("object:text-caret-moved"):
        print(f"caret {event.detail1}", flush=True)


listener = Atspi.EventListener.new(read)
listener.register("object:text-changed")
listener.register("object:text-caret-moved")
print("bereit", flush=True)
Atspi.event_main()
