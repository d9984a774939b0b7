#!/usr/bin/env python3
"""Trains the order-free shape classifier of the recognition service.

Every character is drawn many times by inkgen's simulation, with the
variations of variations.py mixed in; hwfeatures (built with the service, so
the features are the service's own) turns the ink into shape features; LDA
reduces them and each character keeps its mean as prototype. The result is
the binary model the service reads (see src/recognizer/shape_classifier.h).
"""
import argparse
import multiprocessing
import os
import random
import struct
import subprocess
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(__file__))
import inkgen  # noqa: E402
import variations  # noqa: E402

SEED_BASE = 3_000_000_000  # neither the Zinnia training's seeds nor the benchmark's
FEATURES = 512
MAGIC = b"LANMOSHAPE1\0"


def draw(task):
    ch, strokes, k = task
    seed = SEED_BASE + ord(ch) * 100 + k
    rng = random.Random(seed)
    if k >= 2000:  # the held-out check of bent proportions
        return "|".join(" ".join(f"{x},{y}" for x, y in s)
                        for s in inkgen.simulate(strokes, seed, warp=10.0) if s)
    kind = k % 10
    if kind in (2, 7, 9):
        medians = variations.upright_medians(strokes, rng)
    elif kind in (5, 6):
        medians = variations.straight_medians(strokes, rng)
    else:
        medians = strokes
    warp = rng.uniform(4.0, 12.0) if kind in (1, 3, 4, 6, 8) else 0.0
    # Ruled lines: no wobble between corners, no jitter, as a quick mouse draws.
    jitter = 0.0 if kind == 9 else 1.0
    sample = inkgen.simulate(medians, seed, warp=warp, jitter=jitter)
    if kind in (3, 4, 7):
        sample = variations.join_neighbours(sample, rng, joins=1 + (kind == 4))
    elif kind == 8:  # cursive: a run of strokes in one movement, hooks, sparse points
        sample = variations.sparse(variations.hook_ends(variations.join_run(sample, rng), rng),
                                   rng)
    elif kind == 9:
        sample = variations.sparse(sample, rng)
    return "|".join(" ".join(f"{x},{y}" for x, y in s) for s in sample if s)


def features_of(lines, tool):
    proc = subprocess.run([tool], input=("\n".join(lines) + "\n").encode(),
                          capture_output=True, check=True)
    return np.frombuffer(proc.stdout, dtype="<f4").reshape(len(lines), FEATURES)


def class_means(x, classes):
    """Samples come grouped by class, the same number each."""
    return x.reshape(classes, -1, x.shape[1]).mean(axis=1)


def lda(x, y, classes, dims, shrink):
    mean = x.mean(axis=0)
    means = class_means(x, classes)
    centred = x - means[y]
    within = centred.T @ centred / len(x)
    within += shrink * np.trace(within) / len(within) * np.eye(len(within))
    between = (means - mean).T @ (means - mean) / classes
    lower = np.linalg.cholesky(within)
    inv = np.linalg.inv(lower)
    values, vectors = np.linalg.eigh(inv @ between @ inv.T)
    order = np.argsort(values)[::-1][:dims]
    projection = inv.T @ vectors[:, order]
    return mean, projection


def rank_of_truth(z, y, prototypes, chunk=2000):
    """For each sample, how many classes stand before its own (0 = first)."""
    ranks = np.empty(len(z), dtype=int)
    p2 = (prototypes ** 2).sum(axis=1)
    for s in range(0, len(z), chunk):
        d = p2[None, :] - 2 * z[s : s + chunk] @ prototypes.T
        truth = d[np.arange(len(d)), y[s : s + chunk]]
        ranks[s : s + chunk] = (d < truth[:, None]).sum(axis=1)
    return ranks


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--medians", required=True)
    ap.add_argument("--extra-medians", help="composed medians for characters the first lacks")
    ap.add_argument("--compose", action="store_true",
                    help="compose those with compose_medians.py (its default IDS data) first")
    ap.add_argument("--tool", required=True, help="hwfeatures from the build tree")
    ap.add_argument("--samples", type=int, default=16)
    ap.add_argument("--dims", type=int, default=160)
    ap.add_argument("--shrink", type=float, default=0.01)
    ap.add_argument("--limit", type=int, default=0, help="first N characters only (trials)")
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    started = time.time()

    medians = inkgen.load_medians(args.medians)
    if args.compose and not args.extra_medians:
        args.extra_medians = args.out + ".composed.tsv"
        subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__),
                                                     "compose_medians.py"),
                        "--medians", args.medians, "--out", args.extra_medians], check=True)
    if args.extra_medians:
        for ch, strokes in inkgen.load_medians(args.extra_medians).items():
            medians.setdefault(ch, strokes)
    chars = [c for c in inkgen.general_standard_characters() if c in medians]
    if args.limit:
        chars = chars[: args.limit]
    index = {c: i for i, c in enumerate(chars)}
    print(f"{len(chars)} characters, {args.samples} samples each", file=sys.stderr)

    tasks = [(c, medians[c], k) for c in chars for k in range(args.samples)]
    held = [(c, medians[c], 1000 + k) for c in chars for k in range(2)]
    bent = [(c, medians[c], 2000 + k) for c in chars for k in range(2)]
    with multiprocessing.Pool() as pool:
        lines = pool.map(draw, tasks, chunksize=256)
        held_lines = pool.map(draw, held, chunksize=256)
        bent_lines = pool.map(draw, bent, chunksize=256)
    x = features_of(lines, args.tool).astype(np.float64)
    y = np.array([index[c] for c, _, _ in tasks])
    print(f"ink and features: {time.time() - started:.0f} s", file=sys.stderr)

    mean, projection = lda(x, y, len(chars), args.dims, args.shrink)
    z = (x - mean) @ projection
    prototypes = class_means(z, len(chars))

    for name, check in (("held-out", held_lines), ("bent", bent_lines)):
        hx = features_of(check, args.tool).astype(np.float64)
        hy = np.repeat(np.arange(len(chars)), 2)
        ranks = rank_of_truth((hx - mean) @ projection, hy, prototypes)
        print(f"{name} top-1 {np.mean(ranks < 1):.3f} top-10 {np.mean(ranks < 10):.3f}",
              file=sys.stderr)

    with open(args.out, "wb") as f:
        f.write(MAGIC)
        f.write(struct.pack("<III", FEATURES, args.dims, len(chars)))
        f.write(mean.astype("<f4").tobytes())
        f.write(projection.astype("<f4").tobytes())
        f.write(prototypes.astype("<f4").tobytes())
        for c in chars:
            b = c.encode()
            f.write(struct.pack("<B", len(b)) + b)
    print(f"wrote {args.out} in {time.time() - started:.0f} s", file=sys.stderr)


if __name__ == "__main__":
    main()
