#!/usr/bin/env python3
"""Draws the flag pictures of the shipped languages as 48 x 48 bitmaps (24-bit BMP).

The options dialog shows each language with "<language>.bmp" from the LANGUAGE folder and falls
back to "DefaultFlag.bmp". The pictures are drawn transparent: the colour of the lower-left pixel
is the key. So every picture keeps a margin in the dialog's own background colour around the
flag, and no flag uses that colour inside.

Usage: make_flags.py [output folder]   (default: the languages folder of the repository)

Only the standard library is used; the BMP bytes are written here. The output is the same on
every run, so the generated files are committed and the build needs no Python.
"""

import math
import os
import struct
import sys

SIZE = 48
BACKGROUND = (248, 247, 237)  # the background of every window
BORDER = (112, 112, 112)
# The flag: 44 x 30 pixels (about 3:2) inside a one-pixel border, centred in the picture.
FLAG_LEFT, FLAG_TOP, FLAG_WIDTH, FLAG_HEIGHT = 2, 9, 44, 30
SUPERSAMPLE = 4  # samples per pixel side for slanted and round edges

WHITE = (255, 255, 255)


def vertical_tricolour(left, middle, right):
    # 44 pixels split 15 / 14 / 15, so the stripe edges fall on whole pixels.
    def colour(x, _y):
        return left if x < 15 else middle if x < 29 else right
    return colour


def horizontal_bands(bands):
    """bands: list of (height in pixels, colour), top to bottom, heights summing to 30."""
    def colour(_x, y):
        top = 0
        for height, band in bands:
            top += height
            if y < top:
                return band
        return bands[-1][1]
    return colour


def union_flag(x, y):
    """The Union Flag on its 60 x 30 construction grid, stretched to the 3:2 box."""
    blue, red = (1, 33, 105), (200, 16, 46)
    u = x * 60.0 / FLAG_WIDTH
    v = y * 30.0 / FLAG_HEIGHT
    # The upright cross: red 6 units wide on a white band 10 units wide.
    if abs(u - 30) < 3 or abs(v - 15) < 3:
        return red
    if abs(u - 30) < 5 or abs(v - 15) < 5:
        return WHITE
    # The diagonal crosses: signed distances from the two corner-to-corner lines.
    length = math.hypot(60, 30)
    down = (60 * v - 30 * u) / length       # > 0 below the line from the top-left corner
    up = (60 * (v - 30) + 30 * u) / length  # < 0 above the line from the bottom-left corner
    # The red diagonal is 2 units wide and lies beside the centre line, turning round the
    # centre: below it in the upper hoist, above it in the lower fly, and so on.
    if u < 30 and v < 15:
        in_red = 0 < down < 2
    elif u >= 30 and v >= 15:
        in_red = -2 < down < 0
    elif u >= 30 and v < 15:
        in_red = -2 < up < 0
    else:
        in_red = 0 < up < 2
    if in_red:
        return red
    if abs(down) < 3 or abs(up) < 3:
        return WHITE
    return blue


def globe(x, y):
    """A neutral picture for a language without its own flag: a globe with its grid."""
    sky, sea, grid, rim = (222, 232, 242), (48, 112, 184), (200, 224, 245), (20, 60, 120)
    cx, cy, radius = FLAG_WIDTH / 2.0, FLAG_HEIGHT / 2.0, 12.5
    dx, dy = x - cx, y - cy
    r = math.hypot(dx, dy)
    if r > radius:
        return sky
    if r > radius - 1.2:
        return rim
    # Latitude lines: the equator and two parallels; longitude lines: three meridians.
    if abs(dy) < 0.6 or abs(abs(dy) - radius * 0.5) < 0.5:
        return grid
    half_width = math.sqrt(max(radius * radius - dy * dy, 0.0))
    for share in (0.0, 0.55):
        if abs(abs(dx) - half_width * share) < 0.6:
            return grid
    return sea


FLAGS = {
    "English": union_flag,
    "Italiano": vertical_tricolour((0, 146, 70), WHITE, (206, 43, 55)),
    "Deutsch": horizontal_bands([(10, (0, 0, 0)), (10, (221, 0, 0)), (10, (255, 206, 0))]),
    "Fran\u00e7ais": vertical_tricolour((0, 85, 164), WHITE, (239, 65, 53)),
    "Espa\u00f1ol": horizontal_bands([(7, (170, 21, 27)), (16, (241, 191, 0)), (7, (170, 21, 27))]),
    "DefaultFlag": globe,
}


def render(flag):
    """Returns SIZE rows of SIZE (r, g, b) pixels, top row first."""
    pixels = [[BACKGROUND] * SIZE for _ in range(SIZE)]
    for row in range(FLAG_TOP - 1, FLAG_TOP + FLAG_HEIGHT + 1):
        for column in range(FLAG_LEFT - 1, FLAG_LEFT + FLAG_WIDTH + 1):
            pixels[row][column] = BORDER
    step = 1.0 / SUPERSAMPLE
    for y in range(FLAG_HEIGHT):
        for x in range(FLAG_WIDTH):
            total = [0, 0, 0]
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    sample = flag(x + (sx + 0.5) * step, y + (sy + 0.5) * step)
                    for channel in range(3):
                        total[channel] += sample[channel]
            count = SUPERSAMPLE * SUPERSAMPLE
            colour = tuple(int(round(value / count)) for value in total)
            if colour == BACKGROUND:  # never the transparent key inside the flag
                colour = (colour[0], colour[1], colour[2] - 1)
            pixels[FLAG_TOP + y][FLAG_LEFT + x] = colour
    return pixels


def bmp_bytes(pixels):
    """An uncompressed 24-bit BMP: file header, BITMAPINFOHEADER, rows bottom-up in BGR order."""
    height = len(pixels)
    width = len(pixels[0])
    row_size = (width * 3 + 3) & ~3
    image_size = row_size * height
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + image_size, 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, image_size, 2835, 2835, 0, 0)
    body = bytearray()
    for row in reversed(pixels):
        for r, g, b in row:
            body += bytes((b, g, r))
        body += b"\0" * (row_size - width * 3)
    return header + info + bytes(body)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "languages")
    os.makedirs(folder, exist_ok=True)
    for name, flag in FLAGS.items():
        path = os.path.join(folder, name + ".bmp")
        with open(path, "wb") as out:
            out.write(bmp_bytes(render(flag)))
        print(path)


if __name__ == "__main__":
    main()
