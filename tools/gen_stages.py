#!/usr/bin/env python3
"""Writes the twenty stage layouts under assets/stages/ from a fixed seed.

Each layout lists the regular veins (position, tier, bone-cover flag, free item on the top
block), the ending vein beyond the end bridge, and the stage's three fossil bones with the
veins that cover them. Stage 0 holds exactly 43 regular veins; later stages hold 40 to 70,
fitted to their floor. Veins sit on a 1.7-unit grid with a free lane down the middle of the
floor, so the miner can walk between them.

Run from the repository root:  python3 tools/gen_stages.py
"""
import json
import os
import random

SEED = 20261223
STAGES = 20
# x and z size of each stage's main floor (the floor reaches from z 0 to z).
FLOOR_SIZES = [(16, 16), (16, 20), (16, 20), (16, 20), (16, 20), (16, 20), (16, 20), (16, 20),
               (16, 20), (20, 20), (16, 16), (16, 20), (16, 20), (20, 20), (20, 20), (16, 20),
               (16, 20), (16, 20), (20, 20), (16, 20)]
SPACING = 1.7  # leaves 0.8 between 0.9-unit blocks: room for the miner to pass
EDGE = 1.25   # distance kept from the floor's sides and ends
LANE = 1.0    # half width of the free lane along x = 0
ITEMS = ["PowerPickaxe", "SpeedPickaxe", "TNT"]
ENDING_Z = 18.0  # beyond the floor's end: the end bridge reaches the ending area at z + 14


def slots(width, length):
    """Grid points on the floor, nearest the start line first."""
    out = []
    half = width / 2 - EDGE
    xs = []
    x = LANE + 0.25
    while x <= half + 1e-6:
        xs += [round(-x, 3), round(x, 3)]
        x += SPACING
    xs.sort()
    z = 1.5
    while z <= length - EDGE + 1e-6:
        for x in xs:
            out.append((x, round(z, 3)))
        z += SPACING
    return out


def vein_count(rng, stage, capacity):
    if stage == 0:
        return 43
    lo, hi = (40, 58) if capacity < 110 else (58, 70)
    return min(capacity - 2, rng.randint(lo, hi))


def tier_for(rng, stage, depth):
    """Tiers rise with the stage and a little toward the far end of the floor."""
    if stage == 0:
        return 0
    base = 0.5 + stage * (6.0 / 19.0) + depth * 1.5
    tier = int(round(base + rng.uniform(-1.2, 1.2)))
    return max(0, min(8, tier))


def neighbours(a, b):
    return abs(a[0] - b[0]) <= SPACING + 1e-6 and abs(a[1] - b[1]) < 1e-6


def make_stage(rng, stage):
    width, length = FLOOR_SIZES[stage]
    free = slots(width, length)
    count = vein_count(rng, stage, len(free))
    chosen = sorted(rng.sample(free, count), key=lambda p: (p[1], p[0]))
    veins = []
    for x, z in chosen:
        veins.append({"x": x, "z": z, "tier": tier_for(rng, stage, z / length),
                      "boneCover": False, "item": None})
    if stage == 0:
        # A gentle first stage: a few richer veins toward the back.
        back = [i for i, v in enumerate(veins) if v["z"] > length / 2]
        for i in rng.sample(back, 6):
            veins[i]["tier"] = 1
        for i in rng.sample([i for i in back if veins[i]["tier"] == 0], 2):
            veins[i]["tier"] = 2

    # Three bones, each under a pair of side-by-side veins away from the start line.
    bones = []
    taken = set()
    pairs = [(i, j) for i in range(len(veins)) for j in range(i + 1, len(veins))
             if neighbours((veins[i]["x"], veins[i]["z"]), (veins[j]["x"], veins[j]["z"]))
             and veins[i]["z"] > 4]
    rng.shuffle(pairs)
    for i, j in pairs:
        if len(bones) == 3:
            break
        if i in taken or j in taken:
            continue
        taken.update((i, j))
        veins[i]["boneCover"] = veins[j]["boneCover"] = True
        bones.append({"index": len(bones),
                      "x": round((veins[i]["x"] + veins[j]["x"]) / 2, 3),
                      "z": veins[i]["z"], "covers": [i, j]})
    assert len(bones) == 3, f"stage {stage}: no room for three bones"

    # Two or three free items on veins that cover nothing.
    plain = [i for i in range(len(veins)) if i not in taken]
    for i in rng.sample(plain, rng.choice([2, 3])):
        veins[i]["item"] = rng.choice(ITEMS)

    return {
        "stage": stage,
        "floor": {"x": width, "z": length},
        "veins": veins,
        "ending": {"x": 0.0, "z": length + ENDING_Z, "tier": 9},
        "bones": bones,
    }


def main():
    rng = random.Random(SEED)
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "stages")
    os.makedirs(root, exist_ok=True)
    for stage in range(STAGES):
        layout = make_stage(rng, stage)
        with open(os.path.join(root, f"stage_{stage:02d}.json"), "w", encoding="utf-8") as f:
            json.dump(layout, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
