#!/usr/bin/env python3
"""Draws the picture of the installer's welcome and finish pages: the title's night sky,
with the eight colours of the game's pegs, as a 164 x 314 Windows bitmap (the size those
pages show, 24 bits, no compression). The same bytes at every run.

    installer_bitmap.py OUT.bmp
"""
import math
import struct
import sys

WIDTH, HEIGHT = 164, 314
# The pegs' colours, in the colour bar's order: red, orange, yellow, green, cyan, blue,
# magenta, white.
PEGS = [(220, 24, 24), (236, 112, 16), (232, 220, 24), (32, 176, 40),
        (24, 196, 208), (32, 64, 216), (196, 40, 200), (224, 224, 224)]
RADIUS = 15


def sky(x, y):
    """The backdrop: deep blue at the top to nearly black at the bottom."""
    t = y / (HEIGHT - 1)
    return (round(16 - 12 * t), round(20 - 16 * t), round(72 - 56 * t))


def stars():
    """A fixed scatter of small stars, from a plain linear congruential sequence."""
    seed = 1991
    points = []
    for _ in range(60):
        seed = (seed * 1103515245 + 12345) % 2**31
        x = seed % WIDTH
        seed = (seed * 1103515245 + 12345) % 2**31
        y = seed % HEIGHT
        seed = (seed * 1103515245 + 12345) % 2**31
        points.append((x, y, 120 + seed % 136))
    return points


def peg(colour, dx, dy):
    """A peg's pixel at (dx, dy) from its middle, lit from the top left; None outside it."""
    distance = math.hypot(dx, dy)
    if distance > RADIUS:
        return None
    light = max(0.0, 1 - math.hypot(dx + RADIUS / 3, dy + RADIUS / 3) / (1.5 * RADIUS))
    shade = 0.45 + 0.55 * (1 - distance / RADIUS) ** 0.5
    return tuple(min(255, round(c * shade + 255 * light ** 3)) for c in colour)


def main():
    pixels = [[sky(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]
    for x, y, level in stars():
        pixels[y][x] = (level, level, level)
    # Two columns of four, in the middle of the picture.
    for index, colour in enumerate(PEGS):
        cx = WIDTH // 2 + (index % 2 * 2 - 1) * 26
        cy = 70 + index // 2 * 52
        for dy in range(-RADIUS, RADIUS + 1):
            for dx in range(-RADIUS, RADIUS + 1):
                lit = peg(colour, dx, dy)
                if lit is not None:
                    pixels[cy + dy][cx + dx] = lit
    row_size = (WIDTH * 3 + 3) // 4 * 4
    body = bytearray()
    for row in reversed(pixels):  # a bitmap's rows go from the bottom up, each pixel B, G, R
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        body += line + b"\0" * (row_size - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(sys.argv[1], "wb") as out:
        out.write(header + info + body)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main()
