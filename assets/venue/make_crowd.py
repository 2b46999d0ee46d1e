#!/usr/bin/env python3
"""Draws the crowd's animation frames (crowd_0.png .. crowd_3.png beside this
script): a block of 32 seats by 8 rows of spectators, 16 x 24 pixels a seat,
on transparent seats so the stand's seat colour shows through.

Every spectator runs through the same four poses (seated, seated with arms
up, standing with arms up, standing and clapping) from a starting pose that
follows his seat across the block, give or take one: the stands rise and sit
in loose waves as the frames follow each other, which shows from afar too. The output is the same
on every run:  python3 assets/venue/make_crowd.py
"""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import png_rgba  # noqa: E402

SEATS, ROWS = 32, 8
CELL_W, CELL_H = 16, 24
FRAMES = 4
OCCUPIED = 0.85

SHIRTS = [(0.80, 0.12, 0.14), (0.14, 0.30, 0.80), (0.95, 0.95, 0.95), (0.95, 0.80, 0.15),
          (0.15, 0.60, 0.25), (0.10, 0.10, 0.12), (0.55, 0.20, 0.60), (0.90, 0.45, 0.10)]
SKINS = [(0.87, 0.68, 0.54), (0.62, 0.44, 0.32), (0.95, 0.78, 0.66), (0.45, 0.30, 0.21)]
HAIR = [(0.20, 0.13, 0.08), (0.05, 0.04, 0.03), (0.55, 0.38, 0.18), (0.70, 0.70, 0.68)]


def rect(px, x0, y0, x1, y1, rgb):
    for y in range(max(0, y0), min(len(px), y1)):
        for x in range(max(0, x0), min(len(px[0]), x1)):
            px[y][x] = rgb + (1.0,)


def spectator(px, ox, oy, pose, shirt, skin, hair):
    """One spectator in the cell whose top-left is (ox, oy): poses 0 and 1
    seated (arms down, arms up), 2 and 3 standing (arms up, clapping)."""
    standing = pose >= 2
    top = oy + (1 if standing else 9)                                # top of the head
    rect(px, ox + 4, top + 6, ox + 12, oy + CELL_H, shirt)           # body down to the seat edge
    rect(px, ox + 5, top, ox + 11, top + 6, skin)                    # head
    rect(px, ox + 5, top, ox + 11, top + 2, hair)
    if pose == 0:
        rect(px, ox + 2, top + 7, ox + 4, top + 14, shirt)
        rect(px, ox + 12, top + 7, ox + 14, top + 14, shirt)
    elif pose in (1, 2):  # arms up high
        rect(px, ox + 1, top - 5, ox + 3, top + 7, shirt)
        rect(px, ox + 13, top - 5, ox + 15, top + 7, shirt)
        rect(px, ox + 1, top - 7, ox + 3, top - 5, skin)
        rect(px, ox + 13, top - 7, ox + 15, top - 5, skin)
    else:                 # clapping in front of the chest
        rect(px, ox + 3, top + 8, ox + 13, top + 10, shirt)
        rect(px, ox + 7, top + 6, ox + 9, top + 8, skin)


def main():
    rnd = random.Random(11)
    people = []
    for row in range(ROWS):
        for seat in range(SEATS):
            if rnd.random() < OCCUPIED:
                phase = (seat // 4 + rnd.randrange(2)) % FRAMES
                people.append((seat, row, phase, rnd.choice(SHIRTS), rnd.choice(SKINS), rnd.choice(HAIR)))
    out_dir = os.path.dirname(os.path.abspath(__file__))
    w, h = SEATS * CELL_W, ROWS * CELL_H
    for frame in range(FRAMES):
        px = [[(0.0, 0.0, 0.0, 0.0) for _ in range(w)] for _ in range(h)]
        for seat, row, phase, shirt, skin, hair in people:
            spectator(px, seat * CELL_W, row * CELL_H, (phase + frame) % FRAMES, shirt, skin, hair)
        name = f"crowd_{frame}.png"
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(png_rgba.encode(w, h, px))
        print("wrote", os.path.join("venue", name))


if __name__ == "__main__":
    main()
