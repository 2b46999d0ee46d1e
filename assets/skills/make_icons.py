#!/usr/bin/env python3
"""Draws the ability icons (64 x 64 RGBA PNG) into icons/ beside this script.

Only the standard library is used: shapes are coverage functions sampled 4 x 4
per pixel, composited over a transparent canvas, and written with zlib and
struct. The output is the same on every run, so the committed pictures can be
checked against it:  python3 assets/skills/make_icons.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import png_rgba  # noqa: E402

SIZE = 64
SAMPLES = 4  # per axis, for smooth edges

# ---- shapes: each returns inside(x, y) over the 64 x 64 square ----------------


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_out, r_in):
    return lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


def capsule(x1, y1, x2, y2, r):
    """A thick line with round ends."""
    dx, dy = x2 - x1, y2 - y1
    length2 = dx * dx + dy * dy or 1e-9

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / length2))
        px, py = x1 + t * dx, y1 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= r * r

    return inside


def polygon(points):
    """Even-odd fill of a closed polygon."""

    def inside(x, y):
        result = False
        n = len(points)
        for i in range(n):
            xa, ya = points[i]
            xb, yb = points[(i + 1) % n]
            if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
                result = not result
        return result

    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def rounded_rect(x0, y0, x1, y1, r):
    core = polygon([(x0 + r, y0), (x1 - r, y0), (x1, y0 + r), (x1, y1 - r),
                    (x1 - r, y1), (x0 + r, y1), (x0, y1 - r), (x0, y0 + r)])
    corners = [circle(x0 + r, y0 + r, r), circle(x1 - r, y0 + r, r),
               circle(x0 + r, y1 - r, r), circle(x1 - r, y1 - r, r)]
    return union(core, *corners)


# ---- canvas -------------------------------------------------------------------


class Canvas:
    def __init__(self):
        self.px = [[(0.0, 0.0, 0.0, 0.0) for _ in range(SIZE)] for _ in range(SIZE)]

    def draw(self, shape, rgb, alpha=1.0):
        """Paints `shape` in colour `rgb` (0..255) over what is there."""
        r, g, b = (c / 255.0 for c in rgb)
        step = 1.0 / SAMPLES
        for y in range(SIZE):
            for x in range(SIZE):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if shape(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                            hits += 1
                if not hits:
                    continue
                a = alpha * hits / (SAMPLES * SAMPLES)
                dr, dg, db, da = self.px[y][x]
                out_a = a + da * (1 - a)
                mix = lambda s, d: (s * a + d * da * (1 - a)) / out_a
                self.px[y][x] = (mix(r, dr), mix(g, dg), mix(b, db), out_a)

    def png(self):
        return png_rgba.encode(SIZE, SIZE, self.px)


# ---- pieces of the icons ------------------------------------------------------

PLATE = (34, 44, 64)
RIM = (120, 140, 170)
WHITE = (245, 245, 245)
DARK = (25, 25, 30)


def plate(c):
    c.draw(circle(32, 32, 31), PLATE, 0.9)
    c.draw(ring(32, 32, 31, 29), RIM)


def ball(c, cx, cy, r):
    """A football: white disc, dark rim and a centre patch."""
    c.draw(circle(cx, cy, r), WHITE)
    c.draw(ring(cx, cy, r, r - max(1.2, r * 0.12)), DARK)
    k = r * 0.42
    pent = [(cx + k * math.sin(a), cy - k * math.cos(a))
            for a in (i * 2 * math.pi / 5 for i in range(5))]
    c.draw(polygon(pent), DARK)
    for i in range(5):  # seams from the patch toward the rim
        a = i * 2 * math.pi / 5
        c.draw(capsule(cx + k * math.sin(a), cy - k * math.cos(a),
                       cx + r * 0.85 * math.sin(a), cy - r * 0.85 * math.cos(a), max(0.6, r * 0.07)), DARK)


def ball_badge(c, cx=50, cy=50):
    """Marks the with-ball variant of an icon."""
    c.draw(circle(cx, cy, 11), PLATE)
    ball(c, cx, cy, 9)


def bolt(c):
    c.draw(polygon([(38, 6), (16, 36), (29, 36), (22, 58), (47, 26), (34, 26), (42, 6)]), (250, 206, 40))


def boot(c, dx=0.0, dy=0.0):
    p = lambda pts: [(x + dx, y + dy) for x, y in pts]
    c.draw(polygon(p([(20, 10), (34, 10), (35, 32), (48, 37), (52, 42), (52, 47), (18, 47), (17, 40)])),
           (226, 84, 40))
    c.draw(rounded_rect(16 + dx, 45 + dy, 53 + dx, 50 + dy, 2), DARK)  # sole
    for sx in (20, 28, 38, 47):  # studs
        c.draw(rounded_rect(sx + dx, 49 + dy, sx + 3 + dx, 53 + dy, 1), DARK)
    for ly in (30, 34, 38):  # laces
        c.draw(capsule(30 + dx, ly + dy, 38 + dx, ly + 2.5 + dy, 1.0), WHITE)
    c.draw(capsule(20 + dx, 13 + dy, 34 + dx, 13 + dy, 1.3), WHITE)  # collar stripe


def arrow(c, x1, y1, x2, y2, rgb):
    ang = math.atan2(y2 - y1, x2 - x1)
    head = 11.0
    bx, by = x2 - head * math.cos(ang), y2 - head * math.sin(ang)
    c.draw(capsule(x1, y1, bx, by, 3.0), rgb)
    nx, ny = -math.sin(ang), math.cos(ang)
    c.draw(polygon([(x2, y2), (bx + 8 * nx, by + 8 * ny), (bx - 8 * nx, by - 8 * ny)]), rgb)


def hand(c):
    skin = (240, 188, 140)
    c.draw(rounded_rect(19, 28, 43, 52, 6), skin)  # palm
    for fx, top in ((22, 14), (28, 10), (34, 11), (40, 16)):
        c.draw(capsule(fx + 1, 32, fx + 1, top, 3.2), skin)
    c.draw(capsule(21, 42, 11, 31, 3.4), skin)  # thumb
    for fx in (25, 31, 37):  # gaps between the fingers
        c.draw(capsule(fx + 1, 30, fx + 1, 24, 0.5), (190, 130, 90))


def sliding_leg(c):
    sock = (40, 110, 220)
    c.draw(capsule(12, 26, 30, 38, 5.0), (235, 235, 235))  # thigh in shorts
    c.draw(capsule(30, 38, 48, 43, 4.0), sock)  # shin
    c.draw(polygon([(45, 38), (56, 40), (58, 46), (45, 47)]), (226, 84, 40))  # boot
    c.draw(capsule(4, 52, 58, 52, 1.2), (120, 200, 90))  # grass line
    for y, x0, x1 in ((34, 3, 10), (41, 6, 20), (47, 4, 16)):  # speed lines
        c.draw(capsule(x0, y, x1, y, 1.3), (190, 200, 215))


def medic_cross(c):
    c.draw(rounded_rect(24, 10, 40, 54, 3), WHITE)
    c.draw(rounded_rect(10, 24, 54, 40, 3), WHITE)
    c.draw(rounded_rect(27, 13, 37, 51, 2), (215, 40, 45))
    c.draw(rounded_rect(13, 27, 51, 37, 2), (215, 40, 45))


# ---- the icons ----------------------------------------------------------------


def stamina(c):
    bolt(c)


def kick(c):
    boot(c, -4, -2)


def kick_ball(c):
    boot(c, -8, -2)
    ball(c, 50, 48, 9)


def pass_(c):
    arrow(c, 12, 46, 52, 18, (90, 210, 255))


def pass_ball(c):
    ball(c, 17, 45, 10)
    arrow(c, 26, 38, 54, 14, (90, 210, 255))


ICONS = {
    "stamina.png": [stamina],
    "stamina_ball.png": [stamina, lambda c: ball_badge(c)],
    "kick.png": [kick],
    "kick_ball.png": [kick_ball],
    "pass.png": [pass_],
    "pass_ball.png": [pass_ball],
    "hold.png": [hand],
    "hold_ball.png": [hand, lambda c: ball_badge(c)],
    "slide.png": [sliding_leg],
    "slide_ball.png": [sliding_leg, lambda c: ball_badge(c, 48, 15)],
    "injury.png": [medic_cross],  # the overhead panel of a tripped player
}


def main():
    out_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "icons")
    os.makedirs(out_dir, exist_ok=True)
    for name, steps in ICONS.items():
        c = Canvas()
        plate(c)
        for step in steps:
            step(c)
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(c.png())
        print("wrote", os.path.join("icons", name))


if __name__ == "__main__":
    main()
