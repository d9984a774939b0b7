#!/usr/bin/env python3
"""Writes the zinnia training file: SAMPLES simulated inks per character."""
import argparse
import sys

import inkgen

TRAIN_SEED_BASE = 1_000_000  # bench/handwriting draws its seeds far from these


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--medians", required=True)
    ap.add_argument("--samples", type=int, default=12)
    ap.add_argument("--first", type=int, default=8105, help="first N General Standard characters")
    ap.add_argument("--out", required=True)
    args = ap.parse_args()

    medians = inkgen.load_medians(args.medians)
    chars = [c for c in inkgen.general_standard_characters()[: args.first] if c in medians]
    with open(args.out, "w", encoding="utf-8") as out:
        for i, ch in enumerate(chars):
            for k in range(args.samples):
                seed = TRAIN_SEED_BASE + ord(ch) * 1000 + k
                out.write(inkgen.to_sexp(ch, inkgen.simulate(medians[ch], seed)) + "\n")
    print(f"{len(chars)} characters, {len(chars) * args.samples} samples", file=sys.stderr)


if __name__ == "__main__":
    main()
