#!/usr/bin/python3
"""Cuts the game's font to the characters the game can show, for the web page.

The characters: every one inside a string or character literal of the game's sources
(game/, sdk/, engine/, app/), every one in the packaged files (assets/), and printable ASCII
(numbers, names typed by the player's keyboard). The font: the one the desktop build finds
for Chinese text (fontconfig's pick for :lang=zh-cn). The cut is then read back and checked
to hold a glyph for each of those characters; a missing one fails the build with its list.
"""
import argparse
import os
import subprocess
import sys

from fontTools.ttLib import TTFont


def literal_chars(text):
    """Characters inside C++ string and character literals (comments skipped)."""
    out = set()
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            k = text.find("(", i + 2)
            delim = ")" + text[i + 2:k] + '"'
            j = text.find(delim, k + 1)
            out.update(text[k + 1:j])
            i = j + len(delim)
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            if c == "'" and j - i > 8:  # a digit separator (1'000), not a character literal
                i += 1
                continue
            out.update(text[i + 1:j])
            i = j + 1
        else:
            i += 1
    return out


def shown_chars(root):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    for folder in ("game", "sdk", "engine", "app"):
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if name.endswith((".cpp", ".h")):
                    with open(os.path.join(base, name), encoding="utf-8") as f:
                        chars |= literal_chars(f.read())
    for base, _, files in os.walk(os.path.join(root, "assets")):
        for name in files:
            if name.endswith(".bin"):  # data, such as the baked walkable areas: no text
                continue
            with open(os.path.join(base, name), encoding="utf-8") as f:
                chars |= set(f.read())
    return {c for c in chars if ord(c) >= 0x20 and c not in "\x7f\u200b\ufeff"}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--font", help="font file[:index]; default: fontconfig's pick")
    args = ap.parse_args()

    choice = args.font or subprocess.run(
        ["fc-match", "-f", "%{file}:%{index}", ":lang=zh-cn"],
        check=True, capture_output=True, text=True).stdout
    path, _, index = choice.rpartition(":")
    if not path:
        path, index = choice, "0"

    chars = shown_chars(args.root)
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    text_file = args.out + ".chars.txt"
    with open(text_file, "w", encoding="utf-8") as f:
        f.write("".join(sorted(chars)))
    subprocess.run([sys.executable, "-m", "fontTools.subset", path, f"--font-number={index}",
                    f"--text-file={text_file}", f"--output-file={args.out}",
                    "--layout-features=*", "--notdef-outline", "--no-hinting"], check=True)

    cmap = TTFont(args.out).getBestCmap()
    missing = sorted(c for c in chars if ord(c) not in cmap and not c.isspace())
    if missing:
        sys.exit("web_font: the cut font has no glyph for: " +
                 " ".join(f"{c} (U+{ord(c):04X})" for c in missing))
    print(f"web_font: {len(chars)} characters, {os.path.getsize(args.out)} bytes")


if __name__ == "__main__":
    main()
