#!/usr/bin/python3
"""Writes the page beside the built game: the files of web/, the icons, and the offline
worker with the list of files to store and a version that changes with any of them."""
import argparse
import hashlib
import json
import math
import os
import shutil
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
    ap.add_argument("--web", required=True)
    ap.add_argument("--site", required=True)
    args = ap.parse_args()
    os.makedirs(args.site, exist_ok=True)
    for name in os.listdir(args.web):
        if name != "sw.js":
            shutil.copyfile(os.path.join(args.web, name), os.path.join(args.site, name))
    for size in (192, 512):
        path = os.path.join(args.site, f"icon-{size}.png")
        if not os.path.exists(path):
            with open(path, "wb") as f:
                f.write(png(size, icon_pixel))

    files = ["index.html", "page.js", "manifest.webmanifest", "icon-192.png", "icon-512.png",
             "mine.js", "mine.wasm", "mine.data"]
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(args.site, name), "rb") as f:
            digest.update(f.read())
    with open(os.path.join(args.web, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16])
    worker = worker.replace("@FILES@", json.dumps(["./"] + files))
    with open(os.path.join(args.site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)


if __name__ == "__main__":
    main()
