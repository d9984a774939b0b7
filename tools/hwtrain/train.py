#!/usr/bin/env python3
"""Trains the handwriting model from the stroke medians.

Zinnia's trainer solves one linear one-against-the-rest problem per character
over every sample, so a single run over all 6,866 characters costs hours. The
problems are independent, so this splits the characters into groups by stroke
count; each group is trained against the full samples of its own characters,
more samples of characters with nearby stroke counts and one of every other
character, all labelled as one throw-away class. The groups' weight lines are
then joined into one model, small weights dropped and the rest rounded.

Usage: train.py --medians medians.tsv --work DIR --out model/handwriting-lanmo.model.xz
"""
import argparse
import concurrent.futures
import lzma
import os
import subprocess
import sys

import inkgen
from make_training_set import TRAIN_SEED_BASE

NEGATIVE = "__rest__"


WARP = 0.0  # set from --warp


def sample(ch, medians, k):
    seed = TRAIN_SEED_BASE + ord(ch) * 1000 + k
    return inkgen.to_sexp(ch, inkgen.simulate(medians[ch], seed, warp=WARP))


def write_group(path, group, chars, medians, samples, near_samples, far_every, near):
    members = set(group)
    counts = [len(medians[c]) for c in group]
    low, high = min(counts) - near, max(counts) + near
    with open(path, "w", encoding="utf-8") as out:
        for ch in group:
            for k in range(samples):
                out.write(sample(ch, medians, k) + "\n")
        for i, ch in enumerate(chars):
            if ch in members:
                continue
            if low <= len(medians[ch]) <= high:
                n = near_samples
            else:
                n = 1 if i % far_every == 0 else 0
            for k in range(n):
                out.write(sample(ch, medians, k).replace(f"(value {ch})", f"(value {NEGATIVE})")
                          + "\n")


def train_group(path):
    model = path + ".model"
    with open(path + ".log", "w") as log:
        subprocess.run(["nice", "-n", "19", "zinnia_learn", path, model],
                       stdout=log, stderr=subprocess.STDOUT, check=True)
    return model + ".txt"


def compact_line(line, threshold, digits):
    label, bias, *weights = line.split()
    kept = [f"{i}:{float(w):.{digits}g}" for i, w in (x.split(":") for x in weights)
            if abs(float(w)) >= threshold]
    return " ".join([label, f"{float(bias):.{digits}g}"] + kept)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--medians", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--out", required=True, help="xz-compressed zinnia text model")
    ap.add_argument("--first", type=int, default=8105, help="first N General Standard characters")
    ap.add_argument("--samples", type=int, default=8)
    ap.add_argument("--near-samples", type=int, default=2)
    ap.add_argument("--far-every", type=int, default=2,
                    help="one sample of every N-th character that is not near")
    ap.add_argument("--near", type=int, default=1, help="stroke-count distance counted as near")
    ap.add_argument("--group-size", type=int, default=600)
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--threshold", type=float, default=0.005, help="drop weights below this")
    ap.add_argument("--digits", type=int, default=2, help="significant digits kept")
    ap.add_argument("--warp", type=float, default=0.0,
                    help="pixels of smooth random bend of each sample")
    args = ap.parse_args()
    global WARP
    WARP = args.warp

    medians = inkgen.load_medians(args.medians)
    chars = [c for c in inkgen.general_standard_characters()[: args.first] if c in medians]
    ordered = sorted(chars, key=lambda c: (len(medians[c]), chars.index(c)))
    groups = [ordered[i:i + args.group_size] for i in range(0, len(ordered), args.group_size)]
    os.makedirs(args.work, exist_ok=True)
    print(f"{len(chars)} characters in {len(groups)} groups", file=sys.stderr)

    paths = []
    for g, group in enumerate(groups):
        path = os.path.join(args.work, f"group{g:02d}.s")
        paths.append(path)
        if not os.path.exists(path + ".model"):
            write_group(path, group, chars, medians, args.samples, args.near_samples,
                        args.far_every, args.near)
    # zinnia_learn writes the text model as it goes and the binary one at the end.
    todo = [p for p in paths if not os.path.exists(p + ".model")]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for done in pool.map(train_group, todo):
            print(f"trained {done}", file=sys.stderr)

    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    classes = 0
    with lzma.open(args.out, "wt", encoding="utf-8", preset=9) as out:
        for path in paths:
            with open(path + ".model.txt", encoding="utf-8") as model:
                for line in model:
                    if line.startswith(NEGATIVE + " ") or not line.strip():
                        continue
                    out.write(compact_line(line, args.threshold, args.digits) + "\n")
                    classes += 1
    print(f"{classes} classes written to {args.out}", file=sys.stderr)


if __name__ == "__main__":
    main()
