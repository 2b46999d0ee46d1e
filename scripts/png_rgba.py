"""A tiny PNG writer for the picture generators (standard library only)."""
import struct
import zlib


def encode(width, height, pixels):
    """PNG bytes of an 8-bit RGBA picture; `pixels` is rows (top first) of
    (r, g, b, a) tuples with values 0..1."""
    rows = b""
    for row in pixels:
        rows += b"\x00" + bytes(round(max(0.0, min(1.0, v)) * 255) for p in row for v in p)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
