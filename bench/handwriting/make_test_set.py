#!/usr/bin/env python3
"""Writes the handwriting test set: common characters drawn as a mouse would
report them (a point every 2-8 px, small jitter), with variation seeds that
the training never uses. One line per sample: the character, a tab, and the
strokes as "x,y x,y|x,y ...".
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "hwtrain"))
import inkgen  # noqa: E402

TEST_SEED_BASE = 7_000_000_000  # training seeds lie below 1,000,000 + 0x10FFFF * 1000
LEVEL_ONE = 3500  # the common characters of the General Standard list


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--medians", required=True)
    ap.add_argument("--count", type=int, default=1000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--warp", type=float, default=0.0,
                    help="pixels of smooth random bend, for proportions unlike the font's")
    ap.add_argument("--out", required=True)
    args = ap.parse_args()

    medians = inkgen.load_medians(args.medians)
    common = [c for c in inkgen.general_standard_characters()[:LEVEL_ONE] if c in medians]
    step = max(1, len(common) // args.count)
    chosen = common[::step][: args.count]
    with open(args.out, "w", encoding="utf-8") as out:
        for ch in chosen:
            seed = TEST_SEED_BASE + args.seed * 10_000_000 + ord(ch)
            sample = inkgen.simulate(medians[ch], seed, step_range=(2.0, 8.0), jitter=1.0,
                                     warp=args.warp)
            strokes = "|".join(" ".join(f"{x},{y}" for x, y in s) for s in sample)
            out.write(f"{ch}\t{strokes}\n")
    print(f"{len(chosen)} test characters", file=sys.stderr)


if __name__ == "__main__":
    main()
