#!/usr/bin/env python3
"""Draws ball.png beside this script: a football's panels wrapped round a
sphere (longitude across, pole to pole down, as the engine's sphere maps
pictures): twelve black pentagons, twenty white hexagons and dark seams
where they meet. The output is the same on every run:
    python3 assets/venue/make_ball.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import png_rgba  # noqa: E402

WIDTH, HEIGHT = 256, 128
G = (1.0 + 5 ** 0.5) / 2.0


def unit(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


# Pentagons at the icosahedron's vertices, hexagons at its faces' centres.
PENTAGONS = [unit(v) for v in [(0, 1, G), (0, -1, G), (0, 1, -G), (0, -1, -G), (1, G, 0), (-1, G, 0),
                               (1, -G, 0), (-1, -G, 0), (G, 0, 1), (-G, 0, 1), (G, 0, -1), (-G, 0, -1)]]
IG = 1.0 / G
HEXAGONS = [unit(v) for v in [(1, 1, 1), (-1, 1, 1), (1, -1, 1), (-1, -1, 1), (1, 1, -1), (-1, 1, -1), (1, -1, -1),
                              (-1, -1, -1), (0, IG, G), (0, -IG, G), (0, IG, -G), (0, -IG, -G), (IG, G, 0),
                              (-IG, G, 0), (IG, -G, 0), (-IG, -G, 0), (G, 0, IG), (-G, 0, IG), (G, 0, -IG),
                              (-G, 0, -IG)]]
CENTRES = [(p, True) for p in PENTAGONS] + [(h, False) for h in HEXAGONS]


def colour(d):
    near = sorted(((sum(a * b for a, b in zip(d, c)), pent) for c, pent in CENTRES), reverse=True)
    (best, pent), (second, _) = near[0], near[1]
    seam = 1.0 - min(1.0, max(0.0, (best - second - 0.004) / 0.008))
    base = 0.1 if pent else 0.97
    shade = base * (1.0 - 0.6 * seam)
    return (shade, shade, shade, 1.0)


def main():
    rows = []
    for y in range(HEIGHT):
        phi = math.pi * (y + 0.5) / HEIGHT
        row = []
        for x in range(WIDTH):
            th = 2.0 * math.pi * (x + 0.5) / WIDTH
            row.append(colour((math.sin(phi) * math.sin(th), math.cos(phi), math.sin(phi) * math.cos(th))))
        rows.append(row)
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "ball.png"), "wb") as f:
        f.write(png_rgba.encode(WIDTH, HEIGHT, rows))


if __name__ == "__main__":
    main()
