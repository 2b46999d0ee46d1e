#!/usr/bin/env python3
"""Draws the HUD's white shapes (tinted by the images that use them) beside
this script, 128 x 128 RGBA PNG:  python3 assets/ui/make_ui_pictures.py

  disc.png   a filled circle (gauge backs, cooldown shades)
  ring.png   a ring (gauge value fills)
"""
import os
import struct
import zlib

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
    rows = []
    for y in range(SIZE):
        row = bytearray([0])
        for x in range(SIZE):
            a = coverage(inside, x, y)
            row += bytes([255, 255, 255, int(round(a * 255))])
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")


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
