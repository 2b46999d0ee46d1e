#!/usr/bin/env python3
"""Draws the game's icon beside this script, one RGBA PNG a size
(football_16.png ... football_256.png): a ball with its black and white
panels, lit from the upper left, on a rounded square of striped grass with
the halfway line. The window shows football_64.png; the desktop gets every
size. The output is the same on every run:
    python3 assets/icons/make_icons.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing of ours left in the asset folders
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
sys.path.insert(0, os.path.join(HERE, "..", "venue"))
import make_ball  # noqa: E402  (the ball's panels, as the match shows them)
import png_rgba  # noqa: E402

SIZES = [16, 24, 32, 48, 64, 128, 256]
SAMPLES = 4  # per side of a pixel
CORNER = 0.22  # of the side
BALL_RADIUS = 0.34
GRASS_LIGHT = (0.30, 0.62, 0.24)
GRASS_DARK = (0.24, 0.52, 0.20)
LIGHT = make_ball.unit((-0.5, 0.6, 0.65))

# The ball turned so that a pentagon faces the viewer a little off centre.
TURN_Y, TURN_X = 0.35, -0.45


def turned(d):
    x, y, z = d
    c, s = math.cos(TURN_Y), math.sin(TURN_Y)
    x, z = c * x + s * z, -s * x + c * z
    c, s = math.cos(TURN_X), math.sin(TURN_X)
    y, z = c * y - s * z, s * y + c * z
    return (x, y, z)


def inside_rounded_square(u, v):
    """u, v in 0..1 across the picture."""
    dx = max(CORNER - u, 0.0, u - (1.0 - CORNER))
    dy = max(CORNER - v, 0.0, v - (1.0 - CORNER))
    return dx * dx + dy * dy <= CORNER * CORNER


def sample(u, v):
    """The colour (r, g, b, a) at u, v (0..1, v down)."""
    if not inside_rounded_square(u, v):
        return (0.0, 0.0, 0.0, 0.0)
    # The ball: a sphere seen from the front.
    bx, by = (u - 0.5) / BALL_RADIUS, (0.5 - v) / BALL_RADIUS
    r2 = bx * bx + by * by
    if r2 < 1.0:
        n = (bx, by, math.sqrt(1.0 - r2))
        base = make_ball.colour(turned(n))[0]
        lit = 0.35 + 0.65 * max(0.0, sum(a * b for a, b in zip(n, LIGHT)))
        shine = max(0.0, sum(a * b for a, b in zip(n, make_ball.unit((LIGHT[0], LIGHT[1], LIGHT[2] + 1.0))))) ** 40
        g = min(1.0, base * lit + 0.5 * shine)
        return (g, g, g, 1.0)
    # Its shadow on the grass, below and to the right.
    sx, sy = (u - 0.54) / (BALL_RADIUS * 1.05), (v - 0.56) / (BALL_RADIUS * 1.0)
    shadow = 0.55 if sx * sx + sy * sy < 1.0 else 1.0
    stripe = GRASS_LIGHT if int(u * 6) % 2 == 0 else GRASS_DARK
    line = abs(u - 0.5) < 0.025
    colour = (0.95, 0.97, 0.95) if line else stripe
    return tuple(c * shadow for c in colour) + (1.0,)


def picture(size):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    r, g, b, a = sample((x + (sx + 0.5) / SAMPLES) / size, (y + (sy + 0.5) / SAMPLES) / size)
                    acc = [acc[0] + r * a, acc[1] + g * a, acc[2] + b * a, acc[3] + a]
            a = acc[3] / (SAMPLES * SAMPLES)
            # Colours kept unpremultiplied, as PNG holds them.
            row.append((acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], a) if acc[3] > 0 else (0, 0, 0, 0))
        rows.append(row)
    return png_rgba.encode(size, size, rows)


def main():
    for size in SIZES:
        with open(os.path.join(HERE, "football_%d.png" % size), "wb") as f:
            f.write(picture(size))


if __name__ == "__main__":
    main()
