#!/usr/bin/env python3
"""Writes the compiled-in styles: for each style a palette (<file>.json) and a style sheet (<file>.qss).

Every style is described below by a handful of seed colours and a shape; the remaining palette roles,
the hover and pressed shades and the disabled colours are derived here, and every pair of text and
background is checked for a contrast ratio of at least 4.5:1 (3:1 for disabled text and the focus
frame) before anything is written. Run it after changing a seed; the written files are kept in the
repository and compiled into the program, nothing is generated at run time.
"""

import json
import pathlib
import sys

from contrast import channels, contrast, luminance

HERE = pathlib.Path(__file__).resolve().parent

# name: (window, window text, base, text, button, button text, highlight, accent, shape)
# The accent draws the keyboard focus frame and the links; shape picks the button form.
STYLES = {
    "Amethyst Kamri":      ("#3b2f4d", "#efe8f8", "#2e2440", "#f2ecfa", "#54436d", "#f6f0ff", "#9b6fd6", "#c39cf2", "rounded"),
    "Aqua Graphite":       ("#35393d", "#e8eef0", "#2a2d30", "#eef4f5", "#474c51", "#f0f6f7", "#1fa7b5", "#4fd3df", "soft"),
    "Aqua Light Slate":    ("#dde4ea", "#1b2a33", "#f6f9fb", "#14222a", "#c9d4dc", "#13232c", "#0b7f8c", "#0a8796", "soft"),
    "Auric":               ("#f3ead2", "#3a2a08", "#fffaf0", "#2f2206", "#e6d3a1", "#2f2206", "#9a6a00", "#a87400", "glossy"),
    "Carbon":              ("#2b2b2b", "#e6e6e6", "#1f1f1f", "#ededed", "#3c3c3c", "#f0f0f0", "#d9822b", "#f0a050", "flat"),
    "Cyan Dusk":           ("#1f2b35", "#dcecf2", "#17212a", "#e4f3f8", "#2c3c49", "#e8f6fb", "#12a5b8", "#2fd0e0", "soft"),
    "Emerald Light Slate": ("#dfe5e9", "#17261e", "#f7faf8", "#102218", "#cad6d0", "#10231a", "#1c7a48", "#1a8a50", "soft"),
    "Glossy":              ("#24272c", "#eceff3", "#191b1f", "#f2f4f7", "#3a3f47", "#f6f8fb", "#3a8ee6", "#6cb2ff", "glossy"),
    "Golden Graphite":     ("#3a3c3e", "#ece7dc", "#2d2f31", "#f1ece1", "#4b4e51", "#f5efe2", "#d4a72c", "#e8bd45", "soft"),
    "Iceberg Classico":    ("#eef3f7", "#18283a", "#ffffff", "#122033", "#dde7ef", "#122033", "#2f6f9f", "#2a73aa", "classic"),
    "Lavender Classico":   ("#ece7f4", "#2a2140", "#fbf9fe", "#241b38", "#ddd3ec", "#241b38", "#6a4fa3", "#7050b0", "classic"),
    "Light":               ("#f5f5f5", "#202020", "#ffffff", "#1a1a1a", "#e6e6e6", "#1a1a1a", "#4a6fa5", "#3d6aa8", "flat"),
    "Luna":                ("#dce8f7", "#0f2544", "#ffffff", "#0c1f3a", "#c4d8f2", "#0c1f3a", "#2563c4", "#1f5fc0", "glossy"),
    "Obsidian":            ("#121214", "#e2e2e6", "#0a0a0c", "#e8e8ec", "#222226", "#ececf0", "#6d5fd0", "#a496ff", "flat"),
    "Onyx Blue":           ("#1a1d23", "#dfe6f0", "#12151a", "#e6edf6", "#2a303a", "#eaf1fa", "#2f74cc", "#5aa0f0", "soft"),
    "Ruby Graphite":       ("#393b3e", "#eee6e7", "#2c2e30", "#f3eaeb", "#4a4d51", "#f7eeef", "#b8263a", "#ef5a6e", "soft"),
    "Sapphire Kamri":      ("#213352", "#e6eefb", "#1a2942", "#edf3fd", "#2f4670", "#f0f5ff", "#2f6ad8", "#7aaaff", "rounded"),
    "Silver":              ("#d6d9dd", "#1d2126", "#f4f5f7", "#171a1f", "#c3c8ce", "#171a1f", "#56677d", "#4a5d76", "glossy"),
    "Slate Classico":      ("#4a5663", "#eef2f6", "#3c4653", "#f2f5f9", "#5b6877", "#f6f8fb", "#8fb6dc", "#a9cdf0", "classic"),
    "Windows10":           ("#f0f0f0", "#000000", "#ffffff", "#000000", "#e1e1e1", "#000000", "#0078d7", "#0067c0", "flat"),
}

# Corner radius and button gradient strength of each shape.
SHAPES = {
    "flat": (0, 0.0),
    "classic": (2, 0.06),
    "soft": (3, 0.0),
    "rounded": (5, 0.05),
    "glossy": (4, 0.16),
}


def hexOf(colour):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(c))) for c in colour)


def mix(a, b, t):
    """Mixes hex colour a towards hex colour b by t (0 = a, 1 = b)."""
    ca, cb = channels(a), channels(b)
    return hexOf(tuple(x + (y - x) * t for x, y in zip(ca, cb)))


def isDark(hexColour):
    return luminance(hexColour) < 0.2


def faded(text, background, ratio):
    """The text colour moved as far towards the background as keeps the given contrast."""
    best = text
    for step in range(1, 101):
        candidate = mix(text, background, step / 100)
        if contrast(candidate, background) < ratio:
            break
        best = candidate
    return best


def strengthened(colour, backgrounds, ratio):
    """The colour moved towards black or white, whichever lies away from the backgrounds, until it
    keeps the given contrast against each of them."""
    target = "#000000" if all(not isDark(b) for b in backgrounds) else "#ffffff"
    for step in range(0, 101):
        candidate = mix(colour, target, step / 100)
        if all(contrast(candidate, b) >= ratio for b in backgrounds):
            return candidate
    return colour


def shade(button, accent, texts, share):
    """The button tinted with the accent by up to `share`, as much as keeps the texts readable."""
    for step in range(round(share * 100), -1, -1):
        candidate = mix(button, accent, step / 100)
        if all(contrast(text, candidate) >= 4.6 for text in texts):
            return candidate
    return button


def onColour(background):
    """Black or white, whichever reads better on the background."""
    return "#ffffff" if contrast("#ffffff", background) >= contrast("#000000", background) else "#000000"


def weakerOf(text, *backgrounds):
    """The background on which the text reads worst."""
    return min(backgrounds, key=lambda background: contrast(text, background))


def palette(window, windowText, base, text, button, buttonText, highlight, accent):
    dark = isDark(window)
    toWhite = lambda c, t: mix(c, "#ffffff", t)
    toBlack = lambda c, t: mix(c, "#000000", t)
    alternate = mix(base, text, 0.05)
    active = {
        "Window": window,
        "WindowText": windowText,
        "Base": base,
        "AlternateBase": alternate,
        "Text": text,
        "Button": button,
        "ButtonText": buttonText,
        "BrightText": "#ffffff",
        "Highlight": highlight,
        "HighlightedText": onColour(highlight),
        "ToolTipBase": mix(base, accent, 0.12),
        "ToolTipText": text,
        # A placeholder is lighter than typed text and still readable, on plain and alternate rows.
        "PlaceholderText": faded(text, weakerOf(text, base, alternate), 4.6),
        "Light": toWhite(button, 0.22) if not dark else toWhite(button, 0.12),
        "Midlight": toWhite(button, 0.10) if not dark else toWhite(button, 0.06),
        "Mid": toBlack(button, 0.22) if not dark else toBlack(button, 0.25),
        "Dark": toBlack(button, 0.38) if not dark else toBlack(button, 0.45),
        "Shadow": toBlack(button, 0.65) if not dark else "#000000",
        "Link": strengthened(accent, [base], 4.6),
        "LinkVisited": mix(accent, text, 0.35),
    }
    disabled = {
        "WindowText": faded(windowText, window, 3.2),
        "Text": faded(text, weakerOf(text, base, alternate), 3.2),
        "ButtonText": faded(buttonText, button, 3.2),
        "PlaceholderText": faded(text, base, 3.0),
        "HighlightedText": faded(active["HighlightedText"], highlight, 3.0),
    }
    return active, disabled


def check(name, pairs):
    failures = [f"{name}: {what} {contrast(a, b):.2f} < {minimum}" for what, a, b, minimum in pairs
                if contrast(a, b) < minimum]
    return failures


SHEET = """/* {name}: style sheet on the Fusion style. Generated by generate_styles.py, with {file}.json. */

QPushButton {{
    color: {buttonText};
    background: {buttonFill};
    border: 1px solid {border};
    border-radius: {radius}px;
    padding: 1px 1px;
}}
QPushButton:hover {{ background: {hover}; }}
QPushButton:pressed {{ background: {pressed}; }}
QPushButton:disabled {{ color: {disabledButtonText}; background: {button}; border-color: {disabledBorder}; }}

QToolButton {{
    color: {windowText};
    background: transparent;
    border: 1px solid transparent;
    border-radius: {radius}px;
    padding: 1px;
}}
QToolButton:hover {{ background: {hover}; border-color: {border}; }}
QToolButton:pressed, QToolButton:checked {{ background: {pressed}; border-color: {border}; }}
QToolButton:disabled {{ color: {disabledWindowText}; }}

QLineEdit, QPlainTextEdit, QSpinBox, QListWidget {{
    color: {text};
    background: {base};
    border: 1px solid {border};
    border-radius: {fieldRadius}px;
    selection-color: {highlightedText};
    selection-background-color: {highlight};
}}
/* A masked password is drawn with small bullets (U+2022), so that ten fit the password field. */
QLineEdit {{ padding: 1px 2px; lineedit-password-character: 8226; }}
QSpinBox {{ padding: 1px 16px 1px 2px; }}
/* The program's spin box draws its arrows itself, in these colours: greyed when disabled or at its
   end. */
controls--SpinBox {{ qproperty-arrowColour: {arrow}; qproperty-greyedArrowColour: {greyedArrow}; }}
QSpinBox::up-button, QSpinBox::down-button {{
    subcontrol-origin: padding;
    width: 14px;
    background: {button};
    border-left: 1px solid {border};
}}
QSpinBox::up-button {{ subcontrol-position: top right; }}
QSpinBox::down-button {{ subcontrol-position: bottom right; }}
QSpinBox::up-button:hover, QSpinBox::down-button:hover {{ background: {hover}; }}
QSpinBox::up-button:pressed, QSpinBox::down-button:pressed {{ background: {pressed}; }}
QLineEdit:disabled, QPlainTextEdit:disabled, QSpinBox:disabled, QListWidget:disabled {{
    color: {disabledText};
    border-color: {disabledBorder};
}}
/* A text view in the window's colour, with the window's text colour. */
QPlainTextEdit[windowColour="true"] {{ color: {windowText}; background: {window}; }}
QPlainTextEdit[windowColour="true"]:disabled {{ color: {disabledWindowText}; }}
QListWidget::item:selected {{ color: {highlightedText}; background: {highlight}; }}
QListWidget::item:hover:!selected {{ background: {itemHover}; }}

/* The keyboard focus: a frame in the accent colour, one pixel wider, with the padding one pixel
   narrower so the content keeps its place. */
QPushButton:focus, QToolButton:focus, QLineEdit:focus, QPlainTextEdit:focus, QSpinBox:focus,
QListWidget:focus {{
    border: 2px solid {accent};
}}
QPushButton:focus {{ padding: 0px 0px; }}
QToolButton:focus {{ padding: 0px; }}
QLineEdit:focus {{ padding: 0px 1px; }}
QSpinBox:focus {{ padding: 0px 15px 0px 1px; }}

QToolTip {{
    color: {toolTipText};
    background: {toolTipBase};
    border: 1px solid {accent};
}}
"""


def sheet(name, file, active, disabled, accent, shape):
    radius, gloss = SHAPES[shape]
    button = active["Button"]
    dark = isDark(active["Window"])
    if gloss:
        top, bottom = mix(button, "#ffffff", gloss), mix(button, "#000000", gloss * (0.8 if dark else 0.5))
        buttonFill = f"qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 {top}, stop:1 {bottom})"
        fills = [top, bottom]
    else:
        buttonFill = button
        fills = [button]
    hover = shade(button, accent, [active["ButtonText"], active["WindowText"]], 0.18)
    pressed = shade(button, accent, [active["ButtonText"], active["WindowText"]], 0.32)
    border = mix(active["Window"], active["WindowText"], 0.40)
    values = dict(
        name=name, file=file, radius=radius, fieldRadius=min(radius, 2), buttonFill=buttonFill,
        button=button, buttonText=active["ButtonText"], windowText=active["WindowText"],
        text=active["Text"], base=active["Base"], window=active["Window"],
        highlight=active["Highlight"],
        highlightedText=active["HighlightedText"], toolTipBase=active["ToolTipBase"],
        toolTipText=active["ToolTipText"], hover=hover, pressed=pressed, border=border,
        itemHover=mix(active["Base"], accent, 0.12),
        disabledBorder=mix(active["Window"], active["WindowText"], 0.2),
        disabledButtonText=disabled["ButtonText"], disabledWindowText=disabled["WindowText"],
        disabledText=disabled["Text"], accent=accent,
        **arrowColours(active["ButtonText"]))
    text = active["ButtonText"]
    pairs = [(f"button text on {fill}", text, fill, 4.5) for fill in fills + [hover, pressed]]
    pairs += [("tool button text on hover", active["WindowText"], hover, 4.5),
              ("tool button text on pressed", active["WindowText"], pressed, 4.5),
              ("list text on hover", active["Text"], values["itemHover"], 4.5),
              ("focus frame on window", accent, active["Window"], 3.0),
              ("focus frame on base", accent, active["Base"], 3.0),
              ("focus frame on button", accent, button, 3.0)]
    return SHEET.format(**values), pairs


# The spin box's arrows: dark ones for light buttons, light ones for dark buttons, each also greyed
# for a disabled box and for the arrow that cannot go further.
ARROWS = {"dark": ("#1a1a1a", "#8a8a8a"), "light": ("#f2f2f2", "#8e8e8e")}


def arrowColours(buttonText):
    arrow, greyed = ARROWS["dark" if isDark(buttonText) else "light"]
    return dict(arrow=arrow, greyedArrow=greyed)


def fileName(name):
    return name.lower().replace(" ", "_")


def main():
    failures = []
    outputs = {}
    for name, (window, windowText, base, text, button, buttonText, highlight, accent, shape) in STYLES.items():
        accent = strengthened(accent, [window, base, button], 3.0)
        active, disabled = palette(window, windowText, base, text, button, buttonText, highlight, accent)
        file = fileName(name)
        qss, sheetPairs = sheet(name, file, active, disabled, accent, shape)
        failures += check(name, [
            ("window text", active["WindowText"], active["Window"], 4.5),
            ("text", active["Text"], active["Base"], 4.5),
            ("alternate text", active["Text"], active["AlternateBase"], 4.5),
            ("button text", active["ButtonText"], active["Button"], 4.5),
            ("highlighted text", active["HighlightedText"], active["Highlight"], 4.5),
            ("tool tip", active["ToolTipText"], active["ToolTipBase"], 4.5),
            ("placeholder", active["PlaceholderText"], active["Base"], 4.5),
            ("link", active["Link"], active["Base"], 4.5),
            ("disabled window text", disabled["WindowText"], active["Window"], 3.0),
            ("disabled text", disabled["Text"], active["Base"], 3.0),
            ("disabled alternate text", disabled["Text"], active["AlternateBase"], 3.0),
            ("disabled button text", disabled["ButtonText"], active["Button"], 3.0),
        ] + sheetPairs)
        document = {"name": name, "baseStyle": "Fusion", "accent": accent,
                    "active": active, "disabled": disabled}
        outputs[file] = (json.dumps(document, indent=2) + "\n", qss)
    if failures:
        print("\n".join(failures), file=sys.stderr)
        return 1
    for file, (palettes, qss) in outputs.items():
        (HERE / f"{file}.json").write_text(palettes)
        (HERE / f"{file}.qss").write_text(qss)
    return 0


if __name__ == "__main__":
    sys.exit(main())
