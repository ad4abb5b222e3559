#!/usr/bin/python3
"""The game's icon as a PNG: the page's icons and the desktop's launcher icon are drawn here.

    icon.py --size 256 --out mine.png
"""
import argparse
import math
import struct
import zlib


def png(size, pixel):
    """A size×size RGBA PNG whose pixels come from pixel(x, y) in 0..1."""
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel((x + 0.5) / size, (y + 0.5) / size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def icon_pixel(u, v):
    """A faceted gold gem over a pick's handle on a night-blue tile (full bleed, so the
    launcher's mask may cut any shape)."""
    bg = (21, 32, 58)
    # The handle: a brown bar from lower left to upper right.
    d = abs((u - 0.18) - (0.82 - v)) / math.sqrt(2)
    if d < 0.045 and 0.15 < u < 0.62:
        return (139, 94, 52, 255)
    # The gem: a diamond with a lighter upper half.
    du, dv = abs(u - 0.56), v - 0.46
    if du / 0.26 + abs(dv) / 0.30 <= 1.0:
        if dv < 0:
            return (255, 214, 92, 255) if du < 0.13 else (245, 190, 60, 255)
        return (224, 160, 40, 255) if u < 0.56 else (200, 138, 30, 255)
    return bg + (255,)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--size", type=int, required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    with open(args.out, "wb") as f:
        f.write(png(args.size, icon_pixel))


if __name__ == "__main__":
    main()
