#!/usr/bin/env python3
"""Draws numbers.png beside this script: the digits 0-9 of the players'
shirts side by side, white strokes in a sporty block style on a clear
ground, and after them one cell of plain white that the rest of a player's
body samples. The output is the same on every run:
    python3 assets/figures/make_numbers.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import png_rgba  # noqa: E402

CELL_W, CELL_H = 32, 48
CELLS = 11
STROKE = 0.2  # of the cell's width
SUPER = 4     # samples across each pixel, per axis

# Strokes of each digit, points in a unit box (x right, y up).
DIGITS = {
    0: [[(0.26, 0.12), (0.74, 0.12), (0.8, 0.24), (0.8, 0.76), (0.74, 0.88), (0.26, 0.88), (0.2, 0.76),
         (0.2, 0.24), (0.26, 0.12)]],
    1: [[(0.3, 0.74), (0.56, 0.9), (0.56, 0.1)], [(0.3, 0.1), (0.8, 0.1)]],
    2: [[(0.2, 0.74), (0.32, 0.88), (0.68, 0.88), (0.8, 0.74), (0.78, 0.6), (0.2, 0.12), (0.82, 0.12)]],
    3: [[(0.2, 0.88), (0.78, 0.88), (0.48, 0.56), (0.7, 0.52), (0.8, 0.36), (0.76, 0.2), (0.62, 0.11),
         (0.34, 0.11), (0.2, 0.2)]],
    4: [[(0.64, 0.1), (0.64, 0.9), (0.16, 0.34), (0.84, 0.34)]],
    5: [[(0.8, 0.88), (0.26, 0.88), (0.23, 0.56), (0.58, 0.58), (0.78, 0.46), (0.8, 0.26), (0.64, 0.11),
         (0.2, 0.12)]],
    6: [[(0.76, 0.86), (0.44, 0.88), (0.26, 0.72), (0.2, 0.44), (0.24, 0.2), (0.4, 0.1), (0.64, 0.1),
         (0.8, 0.24), (0.8, 0.42), (0.64, 0.54), (0.36, 0.54), (0.22, 0.44)]],
    7: [[(0.18, 0.88), (0.82, 0.88), (0.42, 0.1)]],
    8: [[(0.5, 0.54), (0.3, 0.6), (0.24, 0.74), (0.34, 0.88), (0.66, 0.88), (0.76, 0.74), (0.7, 0.6), (0.5, 0.54),
         (0.24, 0.44), (0.2, 0.26), (0.32, 0.11), (0.68, 0.11), (0.8, 0.26), (0.76, 0.44), (0.5, 0.54)]],
}
DIGITS[9] = [[(1.0 - x, 1.0 - y) for x, y in stroke] for stroke in DIGITS[6]]


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0.0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(ax + dx * t - px, ay + dy * t - py)


def coverage(strokes, x, y):
    """Share of pixel (x, y) of a cell (y down) that the strokes cover."""
    inside = 0
    for sy in range(SUPER):
        for sx in range(SUPER):
            u = (x + (sx + 0.5) / SUPER) / CELL_W
            v = 1.0 - (y + (sy + 0.5) / SUPER) / CELL_H
            # Strokes are drawn in a square box centred in the taller cell.
            bx, by = u, (v - 0.5) * CELL_H / CELL_W * 0.72 + 0.5
            d = min(segment_distance(bx, by, *a, *b) for s in strokes for a, b in zip(s, s[1:]))
            inside += d <= STROKE * 0.5
    return inside / (SUPER * SUPER)


def main():
    rows = [[(0.0, 0.0, 0.0, 0.0)] * (CELL_W * CELLS) for _ in range(CELL_H)]
    for digit, strokes in DIGITS.items():
        for y in range(CELL_H):
            for x in range(CELL_W):
                a = coverage(strokes, x, y)
                if a > 0.0:
                    rows[y][digit * CELL_W + x] = (1.0, 1.0, 1.0, a)
    for y in range(CELL_H):
        for x in range(CELL_W):
            rows[y][10 * CELL_W + x] = (1.0, 1.0, 1.0, 1.0)
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "numbers.png")
    with open(out, "wb") as f:
        f.write(png_rgba.encode(CELL_W * CELLS, CELL_H, rows))


if __name__ == "__main__":
    main()
