#!/usr/bin/env python3
"""Simulated mouse ink for training and testing the handwriting model.

The stroke medians are font skeletons; a hand on a mouse places, sizes, tilts
and shears a character differently every time, wobbles each stroke and the
pointer reports a point every few pixels. Everything here is seeded so that a
given (character, seed) always yields the same ink.
"""
import bz2
import json
import math
import random

PAD = 183  # the pad is 183 x 183 pixels, coordinates 0..182
UNIHAN_MAPPINGS = "/usr/share/unicode/Unihan_OtherMappings.txt.bz2"


def load_medians(path):
    medians = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            ch, _, data = line.rstrip("\n").partition("\t")
            if ch and data:
                medians[ch] = json.loads(data)
    return medians


def general_standard_characters():
    """The 8,105 General Standard characters in their list order (kTGH)."""
    ranked = []
    with bz2.open(UNIHAN_MAPPINGS, "rt", encoding="utf-8") as f:
        for line in f:
            if "\tkTGH\t" not in line:
                continue
            cp, _, value = line.rstrip("\n").split("\t")
            serial = int(value.split(":")[1])
            ranked.append((serial, chr(int(cp[2:], 16))))
    ranked.sort()
    return [ch for _, ch in ranked]


def _resample(points, step, rng):
    """Points along a polyline about `step` pixels apart, as a mouse reports them."""
    out = [points[0]]
    carry = 0.0
    target = step * rng.uniform(0.7, 1.3)
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        seg = math.hypot(x1 - x0, y1 - y0)
        pos = 0.0
        while seg - pos + carry >= target:
            pos += target - carry
            carry = 0.0
            t = pos / seg
            out.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
            target = step * rng.uniform(0.7, 1.3)
        carry += seg - pos
    if math.hypot(out[-1][0] - points[-1][0], out[-1][1] - points[-1][1]) > 0.5:
        out.append(points[-1])
    return out


def simulate(strokes, seed, step_range=(2.0, 16.0), jitter=1.0, warp=0.0):
    """One hand-drawn sample: a list of strokes of integer (x, y) pad points.

    `warp` (pixels) adds a smooth random bend of the whole character, so that
    proportions vary beyond those of the one font the medians come from.
    """
    rng = random.Random(seed)
    size = rng.uniform(110.0, 180.0)  # glyph box edge on the pad
    scale_x = size / 1024.0 * rng.uniform(0.88, 1.12)
    scale_y = size / 1024.0 * rng.uniform(0.88, 1.12)
    angle = math.radians(rng.gauss(0.0, 4.0))
    shear = rng.gauss(0.0, 0.08)
    cx = PAD / 2.0 + rng.gauss(0.0, 7.0)
    cy = PAD / 2.0 + rng.gauss(0.0, 7.0)
    ca, sa = math.cos(angle), math.sin(angle)
    step = rng.uniform(*step_range)

    bend = None
    if warp > 0.0:
        # Low-frequency sine displacements in x and y, in glyph units.
        bend = [(rng.gauss(0.0, warp) * 1024.0 / size, rng.uniform(0.5, 1.2),
                 rng.uniform(0.0, 2.0 * math.pi)) for _ in range(4)]

    def place(x, y, dx, dy):
        # medians: 1024 box, y up, top at 900; centre it, then transform
        if bend:
            (ax, fx, px), (bx, gx, qx), (ay, fy, py), (by, gy, qy) = bend
            tx, ty = x / 1024.0, (900.0 - y) / 1024.0
            x, y = (x + ax * math.sin(2 * math.pi * fx * ty + px)
                    + bx * math.sin(2 * math.pi * gx * tx + qx),
                    y + ay * math.sin(2 * math.pi * fy * tx + py)
                    + by * math.sin(2 * math.pi * gy * ty + qy))
        u = (x - 512.0) * scale_x
        v = ((900.0 - y) - 512.0) * scale_y
        u += shear * v
        return (cx + ca * u - sa * v + dx, cy + sa * u + ca * v + dy)

    sample = []
    for stroke in strokes:
        dx, dy = rng.gauss(0.0, 2.0), rng.gauss(0.0, 2.0)
        placed = [place(x, y, dx, dy) for x, y in stroke]
        # a slow wobble along the stroke: move its inner points a little
        wobbled = [placed[0]] + [
            (px + rng.gauss(0.0, 1.2), py + rng.gauss(0.0, 1.2)) for px, py in placed[1:-1]
        ] + ([placed[-1]] if len(placed) > 1 else [])
        pts = _resample(wobbled, step, rng) if len(wobbled) > 1 else wobbled
        ink = []
        for px, py in pts:
            ix = int(round(px + rng.uniform(-jitter, jitter)))
            iy = int(round(py + rng.uniform(-jitter, jitter)))
            ix = min(max(ix, 0), PAD - 1)
            iy = min(max(iy, 0), PAD - 1)
            if not ink or ink[-1] != (ix, iy):
                ink.append((ix, iy))
        sample.append(ink)
    return sample


def to_sexp(ch, sample):
    strokes = "".join("(" + "".join(f"({x} {y})" for x, y in s) + ")" for s in sample)
    return f"(character (value {ch}) (width {PAD}) (height {PAD}) (strokes {strokes}))"


def to_ink_text(sample):
    """The pad's flat ink text: all points, no stroke boundaries."""
    return "a".join(f"{x}a{y}" for s in sample for x, y in s)
