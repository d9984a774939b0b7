#!/usr/bin/env python3
"""Tunes how the service merges Zinnia's ranking with the shape classifier's.

Draws validation ink with the training simulation (its own seeds), plain and
with the variations users make, asks hwfusion for both classifiers'
candidates, and searches the merge's parameters for the best top-1 / top-10.
Prints the parameters to put in src/recognizer/candidate_merge.h.
"""
import argparse
import math
import os
import random
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import inkgen  # noqa: E402
import variations  # noqa: E402

SEED_BASE = 4_000_000_000
KINDS = ("plain", "swapped", "reversed", "joined", "straight", "upright swapped", "upright joined")


def draw(ch, strokes, kind, seed, warp):
    rng = random.Random(seed)
    if kind == "straight":
        medians = variations.straight_medians(strokes, rng)
    elif kind.startswith("upright"):
        medians = variations.upright_medians(strokes, rng)
    else:
        medians = strokes
    sample = inkgen.simulate(medians, seed, warp=warp)
    if kind.endswith("swapped"):
        sample = variations.swap_neighbours(sample, rng)
    elif kind == "reversed":
        sample = variations.reverse_one(sample, rng)
    elif kind.endswith("joined"):
        sample = variations.join_neighbours(sample, rng)
    return "|".join(" ".join(f"{x},{y}" for x, y in s) for s in sample if s)


def parse(line):
    ch, z, s, m = line.rstrip("\n").split("\t")
    zs, ss = z.split()[1:], s.split()[1:]
    return ch, [(zs[i], float(zs[i + 1])) for i in range(0, len(zs), 2)], \
        [(ss[i], float(ss[i + 1])) for i in range(0, len(ss), 2)], m.split()[1:]


def merged(zinnia, shape, zinnia_weight, shape_scale):
    """The merge the service does; keep in step with candidate_merge.cpp."""
    scores = {}
    if shape:
        best = shape[0][1]
        for c, d in shape:
            scores[c] = -(d - best) / shape_scale
        floor_s = -(shape[-1][1] - best) / shape_scale
    else:
        floor_s = 0.0
    z = {}
    if zinnia:
        top = zinnia[0][1]
        for c, v in zinnia:
            z[c] = v - top
        floor_z = zinnia[-1][1] - top
    else:
        floor_z = 0.0
    total = {}
    for c in set(scores) | set(z):
        total[c] = scores.get(c, floor_s) + zinnia_weight * z.get(c, floor_z)
    return sorted(total, key=lambda c: -total[c])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--medians", required=True)
    ap.add_argument("--fusion", required=True, help="hwfusion from the build tree")
    ap.add_argument("--zinnia", required=True)
    ap.add_argument("--shape", required=True)
    ap.add_argument("--count", type=int, default=300)
    ap.add_argument("--warp", type=float, default=3.0)
    args = ap.parse_args()
    medians = inkgen.load_medians(args.medians)
    common = [c for c in inkgen.general_standard_characters()[:3500] if c in medians]
    chosen = common[7::max(1, len(common) // args.count)][: args.count]
    lines, kinds = [], []
    for kind in KINDS:
        for ch in chosen:
            lines.append(f"{ch}\t{draw(ch, medians[ch], kind, SEED_BASE + ord(ch) * 10 + KINDS.index(kind), args.warp)}")
            kinds.append(kind)
    out = subprocess.run([args.fusion, args.zinnia, args.shape], input="\n".join(lines) + "\n",
                         capture_output=True, text=True, check=True).stdout.splitlines()
    samples = [parse(l) for l in out]

    def score(weight, scale, report=False):
        per = {k: [0, 0, 0] for k in KINDS}
        for kind, (ch, z, s, _) in zip(kinds, samples):
            ranking = merged(z, s, weight, scale)
            r = ranking.index(ch) if ch in ranking else 99
            per[kind][0] += r < 1
            per[kind][1] += r < 10
            per[kind][2] += 1
        if report:
            for k, (t1, t10, n) in per.items():
                print(f"  {k:15s} top-1 {t1 / n:.3f} top-10 {t10 / n:.3f}")
        return sum(t1 + t10 for t1, t10, _ in per.values())

    for name, (w, s) in (("zinnia only", (1.0, 1e9)), ("shape only", (0.0, 1.0))):
        print(name)
        score(w, s, report=True)
    # Only the ratio of the two matters to the ranking.
    grid = [(1.0, scale) for scale in (4.0, 8.0, 12.0, 16.0, 24.0, 32.0, 48.0, 64.0)]
    results = {p: score(*p) for p in grid}
    for p, r in sorted(results.items(), key=lambda item: -item[1])[:8]:
        print(f"  zinnia weight {p[0]}, shape scale {p[1]}: {r / (2 * len(samples)):.4f}")
    best = max(grid, key=results.get)
    print(f"merged: zinnia weight {best[0]}, shape scale {best[1]}")
    score(*best, report=True)
    print("the engine as built (its weights, and joined strokes read both ways)")
    for kind in KINDS:
        ranks = [m.index(ch) if ch in m else 99
                 for k, (ch, _, _, m) in zip(kinds, samples) if k == kind]
        print(f"  {kind:15s} top-1 {sum(r < 1 for r in ranks) / len(ranks):.3f} "
              f"top-10 {sum(r < 10 for r in ranks) / len(ranks):.3f}")


if __name__ == "__main__":
    main()
