#!/usr/bin/env python3
"""Writes app/res/qirTester.ico: one 48x48 image at 4 bits per pixel with the
standard 16-colour palette, stored as a DIB with an all-clear AND mask (the
icon is fully opaque). The picture: a station box on a teal ground sending
signal arcs. Run it again only to change the picture; the .ico is committed
so the build needs no Python.

    scripts/make-icon.py [output]
"""
import math
import struct
import sys

SIZE = 48
BITS = 4

# The standard 16-colour palette, in palette order, as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, NAVY, TEAL, SILVER, GRAY, LIME, YELLOW, WHITE = 0, 4, 6, 7, 8, 10, 11, 15


def picture():
    """Palette index of each pixel, top row first."""
    px = [[TEAL] * SIZE for _ in range(SIZE)]
    # A thin navy frame so the icon reads on any background.
    for i in range(SIZE):
        for j in (0, SIZE - 1):
            px[i][j] = px[j][i] = NAVY
    # Signal arcs above the box, centred on its antenna.
    cx, cy = 24, 22
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x - cx, y - cy)
            up = y < cy - 2 and abs(x - cx) < (cy - y) * 1.2
            if up and (5.0 <= d < 7.0 or 10.0 <= d < 12.0 or 15.0 <= d < 17.0):
                px[y][x] = YELLOW
    # Antenna.
    for y in range(18, 27):
        px[y][23] = px[y][24] = WHITE
    # The station box with a black outline, a silver face and status lights.
    for y in range(26, 42):
        for x in range(8, 40):
            edge = y in (26, 41) or x in (8, 39)
            px[y][x] = BLACK if edge else SILVER
    for y in range(29, 32):
        for x in range(11, 37):
            px[y][x] = GRAY
    for n, x0 in enumerate(range(11, 35, 6)):
        for y in range(35, 38):
            for x in range(x0, x0 + 3):
                px[y][x] = LIME if n % 2 == 0 else NAVY
    return px


def dib(px):
    """BITMAPINFOHEADER, palette, XOR bitmap and AND mask, rows bottom-up."""
    xor_stride = (SIZE * BITS + 31) // 32 * 4
    and_stride = (SIZE + 31) // 32 * 4
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, BITS, 0,
                         (xor_stride + and_stride) * SIZE, 0, 0, 0, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    xor = bytearray()
    for row in reversed(px):
        line = bytearray(xor_stride)
        for x, index in enumerate(row):
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
        xor += line
    mask = bytes(and_stride * SIZE)  # all clear: every pixel opaque
    return header + palette + bytes(xor) + mask


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "app/res/qirTester.ico"
    image = dib(picture())
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, BITS, len(image), 6 + 16)
    with open(out, "wb") as f:
        f.write(directory + entry + image)


if __name__ == "__main__":
    main()
