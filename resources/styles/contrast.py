"""How well one colour reads on another, as the program measures it (controls/Contrast.cpp): the
contrast ratio of the Web Content Accessibility Guidelines, from 1 (the same colour) to 21 (black
on white). Text needs 4.5, a picture 3. Shared by generate_styles.py and the tests that measure
the pictures on the screen."""


def channels(colour):
    """A colour's red, green and blue from 0 to 255: from "#rrggbb", or as given."""
    if isinstance(colour, str):
        return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return tuple(colour)


def luminance(colour):
    """The relative luminance of "#rrggbb" or (r, g, b), from 0 (black) to 1 (white)."""
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in channels(colour))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    """The contrast ratio of two colours, in either order."""
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)
