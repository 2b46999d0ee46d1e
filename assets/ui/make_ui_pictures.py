#!/usr/bin/env python3
"""Draws the HUD's white shapes (tinted by the images that use them) beside
this script, 128 x 128 RGBA PNG:  python3 assets/ui/make_ui_pictures.py

  disc.png   a filled circle (gauge backs, cooldown shades)
  ring.png   a ring (gauge value fills)
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import png_rgba  # noqa: E402

SIZE = 128
SAMPLES = 4
HERE = os.path.dirname(os.path.abspath(__file__))


def coverage(inside, x, y):
    hits = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            if inside(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES):
                hits += 1
    return hits / (SAMPLES * SAMPLES)


def png(inside):
    rows = [[(1.0, 1.0, 1.0, coverage(inside, x, y)) for x in range(SIZE)] for y in range(SIZE)]
    return png_rgba.encode(SIZE, SIZE, rows)


def circle(r_out, r_in=0.0):
    c = SIZE / 2
    return lambda x, y: r_in * r_in <= (x - c) ** 2 + (y - c) ** 2 <= r_out * r_out


def main():
    for name, shape in (("disc.png", circle(63.0)), ("ring.png", circle(63.0, 50.0))):
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(png(shape))
    print("wrote the HUD pictures into", HERE)


if __name__ == "__main__":
    main()
