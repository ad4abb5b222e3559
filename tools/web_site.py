#!/usr/bin/python3
"""Writes the page beside the built game: the files of web/, the icons, and the offline
worker with the list of files to store and a version that changes with any of them."""
import argparse
import hashlib
import json
import os
import shutil

from icon import icon_pixel, png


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
