#!/usr/bin/env python3
"""Test ink for the handwriting benchmark, drawn by a mouse-hand model of its
own. The training draws its ink with tools/hwtrain/inkgen.py's simulate; a
yardstick drawn by that same simulation would reward learning its habits, so
only the data loaders are shared. How this one differs, on purpose:

- size: the 1024 box edge is triangular over 100-172 px, most often 145
  (training: uniform 110-180);
- proportions: one width/height ratio, log-normal with sigma 0.07
  (training: width and height factors drawn apart, uniform 0.88-1.12);
- rotation: uniform within +-5 degrees (training: normal, sigma 4);
- slant: a right-handed lean, x shifted by -0.04..+0.14 of the height above the
  centre, uniform (training: shear normal around 0, sigma 0.08);
- position: the drawn glyph's own box is centred, then moved uniformly within
  +-10 px (training: the font's 1024 box centred, normal offset sigma 7);
- strokes: each is stretched 0.92-1.08 about its own middle, and the hand's
  offset drifts from stroke to stroke as a damped random walk (training: an
  independent offset per stroke, normal sigma 2);
- wobble: a smooth low-frequency drift along the stroke, two sine waves per
  axis with periods of 50-160 px and amplitudes normal with sigma 1 px (0.5
  px when drawn quickly) (training: independent normal noise, sigma 1.2, on
  every median point);
- point spacing: the pointer is read at a fixed rate (60-125 Hz per sample,
  +-15 % per event) while the hand moves with a minimum-jerk speed profile per
  movement between corners, resting 20-80 ms at each, so points bunch at the
  ends and corners and spread out in the middle; a resting pointer reports
  nothing; the hand covers 220-600 px/s plus 50 ms a movement, 450-1000
  px/s and no rest when quick (training: a constant step of 2-16 px per
  sample, +-30 % per point);
- jitter: normal, sigma 0.45 px, before rounding (training: uniform +-1 px).

Variants: plain, swapped (one pair of neighbouring strokes in the other
order), reversed (one stroke from its end to its start), joined (two
neighbouring strokes in one movement, the pointer going straight from the end
of the first to the start of the second), straight (every stroke as straight
lines between its corners, drawn quickly), corners (the same, but the pointer
reported only at the corners, as a quick mouse on a busy machine merges its
motion), sparse (the pointer read at 6-20 Hz, points 10-60 px apart),
cursive (a run of 2-4 neighbouring strokes in one movement, twice in
characters of 6 strokes or more).

Simple characters, apart: "clean" draws those of 1-4 strokes in the SIMPLE
list as a ruler would (no slant or rotation, no brush lead-in, straight strokes
within 25 degrees of level or plumb made exactly so, the lines of bent ones
within 12, corners only, a dot as one
click); "form_*" draws 40
characters of 1-4 strokes taken by stride from the common characters, once in
each of the forms plain, corners, sparse and clean.

Writes one line per sample: the set, a tab, the character, a tab, and the
strokes as "x,y x,y|x,y ...".
"""
import argparse
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "hwtrain"))
from inkgen import general_standard_characters, load_medians  # noqa: E402

PAD = 183  # the pad is 183 x 183 pixels, coordinates 0..182
COMMON = 3500  # the common characters at the head of the General Standard list
# Training seeds lie below 1,000,000 + 0x10FFFF * 1000; these are far above.
SEED_BASE = 9_000_000_000
VARIANTS = ["plain", "swapped", "reversed", "joined", "straight", "corners", "sparse", "cursive"]
FORMS = ["plain", "corners", "sparse", "clean"]  # of each character of 1-4 strokes
FORM_CHARACTERS = 40
RULER_SNAP = math.radians(25)  # a stroke of one line this near level or plumb is ruled so
BEND_SNAP = math.radians(12)  # the same for the lines of a stroke that bends
LEAD_IN = 15  # px: the brush's lead-in at a stroke's start, which a ruler leaves out
CLICK = 0.09  # of the glyph's size: a shorter stroke is a click
SIMPLE = ("口 人 十 大 中 山 日 木 王 土 工 田 三 小 上 下 丰 久 也 儿 几 马 又 力 刀 女 子 门 "
          "心 手 水 火 月 目 石 禾 白 牛 毛 天 夫 不 了 个 七 八 九 千 万").split()
CORNER_TURN = math.radians(50)  # a turn this sharp stops the hand in plain strokes
STRAIGHT_TOLERANCE = 0.05  # of the glyph's size: keeps real turns, drops curvature


class Hand:
    """One sample's hand: placement, speed, pointer rate and drift habits."""

    def __init__(self, strokes, rng, quick=False, rate=None, ruler=False):
        self.rng = rng
        size = rng.triangular(100.0, 172.0, 145.0)
        ratio = math.exp(rng.gauss(0.0, 0.07))
        self.sx = size / 1024.0 * math.sqrt(ratio)
        self.sy = size / 1024.0 / math.sqrt(ratio)
        angle = 0.0 if ruler else math.radians(rng.uniform(-5.0, 5.0))
        self.ca, self.sa = math.cos(angle), math.sin(angle)
        self.slant = 0.0 if ruler else rng.uniform(-0.04, 0.14)
        self.ruler = ruler
        xs = [x for s in strokes for x, _ in s]
        ys = [900.0 - y for s in strokes for _, y in s]
        self.mx = (min(xs) + max(xs)) / 2.0
        self.my = (min(ys) + max(ys)) / 2.0
        self.cx = PAD / 2.0 + rng.uniform(-10.0, 10.0)
        self.cy = PAD / 2.0 + rng.uniform(-10.0, 10.0)
        # A quick hand moves about twice as fast and stops shorter at corners.
        self.speed = rng.uniform(450.0, 1000.0) if quick else rng.uniform(220.0, 600.0)
        self.pause = 0.0 if quick else rng.uniform(0.02, 0.08)
        self.drift = 0.5 if quick else 1.0  # a quick line has less time to wander
        self.interval = 1.0 / (rate or rng.uniform(60.0, 125.0))
        self.offset = (0.0, 0.0)

    def place(self, stroke):
        """Pad positions of a median stroke (1024 box, y up), with this
        stroke's stretch and the hand's drifted offset."""
        pts = []
        for x, y in stroke:
            u = (x - self.mx) * self.sx
            v = ((900.0 - y) - self.my) * self.sy
            u -= self.slant * v
            pts.append((self.ca * u - self.sa * v, self.sa * u + self.ca * v))
        mx = sum(p[0] for p in pts) / len(pts)
        my = sum(p[1] for p in pts) / len(pts)
        if self.ruler:  # the strokes where the font puts them
            return [(self.cx + px, self.cy + py) for px, py in pts]
        k = self.rng.uniform(0.92, 1.08)
        ox, oy = self.offset
        self.offset = (0.7 * ox + self.rng.gauss(0.0, 1.5), 0.7 * oy + self.rng.gauss(0.0, 1.5))
        ox, oy = self.offset
        return [(self.cx + mx + (px - mx) * k + ox, self.cy + my + (py - my) * k + oy)
                for px, py in pts]

    def draw(self, path, corners):
        """Pointer events of one press-move-release along `path`: one
        minimum-jerk movement between neighbouring corners (indices into
        path), the pointer read every interval, a smooth drift on top."""
        rng = self.rng
        waves = [(rng.gauss(0.0, self.drift), rng.uniform(50.0, 160.0),
                  rng.uniform(0.0, 2 * math.pi)) for _ in range(4)]
        cumulative = [0.0]
        for (x0, y0), (x1, y1) in zip(path, path[1:]):
            cumulative.append(cumulative[-1] + math.hypot(x1 - x0, y1 - y0))

        def at(s):
            i = 1
            while i < len(path) - 1 and cumulative[i] < s:
                i += 1
            seg = cumulative[i] - cumulative[i - 1] if len(path) > 1 else 0.0
            t = (s - cumulative[i - 1]) / seg if seg > 0 else 0.0
            t = min(max(t, 0.0), 1.0)
            (x0, y0), (x1, y1) = path[i - 1], path[min(i, len(path) - 1)]
            dx = sum(a * math.sin(2 * math.pi * s / p + f) for a, p, f in waves[:2])
            dy = sum(a * math.sin(2 * math.pi * s / p + f) for a, p, f in waves[2:])
            return (x0 + (x1 - x0) * t + dx, y0 + (y1 - y0) * t + dy)

        # The movements as (start time, duration, start arc length, length).
        moves = []
        clock = 0.0
        for a, b in zip(corners, corners[1:]):
            length = cumulative[b] - cumulative[a]
            duration = 0.05 + length / self.speed
            moves.append((clock, duration, cumulative[a], length))
            clock += duration + self.pause
        end = max(clock - self.pause, 0.0)

        def arc(t):
            for start, duration, s0, length in moves:
                if t <= start + duration:
                    tau = min(max((t - start) / duration, 0.0), 1.0)
                    return s0 + length * (10 * tau**3 - 15 * tau**4 + 6 * tau**5)
            return cumulative[-1]

        times = [0.0]
        while True:
            t = times[-1] + self.interval * rng.uniform(0.85, 1.15)
            if t >= end:
                break
            times.append(t)
        times.append(end)  # where the pointer comes to rest before release
        ink = []
        last = None
        for t in times:
            x, y = at(arc(t))
            # A resting mouse reports nothing, so its jitter never shows there.
            if last and math.hypot(x - last[0], y - last[1]) < 0.5 and t != end:
                continue
            last = (x, y)
            ix = min(max(int(round(x + rng.gauss(0.0, 0.45))), 0), PAD - 1)
            iy = min(max(int(round(y + rng.gauss(0.0, 0.45))), 0), PAD - 1)
            if not ink or ink[-1] != (ix, iy):  # the pad drops repeated positions
                ink.append((ix, iy))
        return ink


def turns(path, limit):
    """Indices of the path's ends and of the points where it turns by more
    than `limit`."""
    corners = [0]
    for i in range(1, len(path) - 1):
        (x0, y0), (x1, y1), (x2, y2) = path[i - 1], path[i], path[i + 1]
        a = math.atan2(y1 - y0, x1 - x0)
        b = math.atan2(y2 - y1, x2 - x1)
        turn = abs((b - a + math.pi) % (2 * math.pi) - math.pi)
        if turn > limit:
            corners.append(i)
    if len(path) > 1:
        corners.append(len(path) - 1)
    return corners


def simplify(path, tolerance):
    """Douglas-Peucker: the points that keep the path within `tolerance`."""
    if len(path) < 3:
        return list(path)
    (x0, y0), (x1, y1) = path[0], path[-1]
    length = math.hypot(x1 - x0, y1 - y0)
    far, index = -1.0, 0
    for i in range(1, len(path) - 1):
        px, py = path[i]
        if length > 0:
            d = abs((x1 - x0) * (y0 - py) - (x0 - px) * (y1 - y0)) / length
        else:
            d = math.hypot(px - x0, py - y0)
        if d > far:
            far, index = d, i
    if far <= tolerance:
        return [path[0], path[-1]]
    return simplify(path[: index + 1], tolerance)[:-1] + simplify(path[index:], tolerance)


def at_corners(path, rng):
    """The pointer reported only at the corners of a quick straight-line
    stroke: one point each, a little jitter."""
    ink = []
    for x, y in path:
        p = (min(max(int(round(x + rng.gauss(0.0, 0.45))), 0), PAD - 1),
             min(max(int(round(y + rng.gauss(0.0, 0.45))), 0), PAD - 1))
        if not ink or ink[-1] != p:
            ink.append(p)
    return ink


def ruled(path, size):
    """A stroke as a ruler draws it: corners only, lines near level or plumb
    made exactly so, a very short stroke one click at its middle."""
    length = sum(math.hypot(x1 - x0, y1 - y0) for (x0, y0), (x1, y1) in zip(path, path[1:]))
    if length < CLICK * size:
        x = sum(p[0] for p in path) / len(path)
        y = sum(p[1] for p in path) / len(path)
        return [(int(round(x)), int(round(y)))]
    lead = math.hypot(path[1][0] - path[0][0], path[1][1] - path[0][1]) if len(path) >= 3 else 0
    if 0 < lead < min(LEAD_IN, 0.3 * (length - lead)):
        path = path[1:]
    snap = math.sin(RULER_SNAP if len(path) == 2 else BEND_SNAP)
    points = [path[0]]
    for x, y in path[1:]:
        px, py = points[-1]
        angle = math.atan2(y - py, x - px)
        if abs(math.sin(angle)) < snap:
            y = py
        elif abs(math.cos(angle)) < snap:
            x = px
        points.append((x, y))
    ink = []
    for x, y in points:
        p = (min(max(int(round(x)), 0), PAD - 1), min(max(int(round(y)), 0), PAD - 1))
        if not ink or ink[-1] != p:
            ink.append(p)
    return ink


def cursive_runs(count, rng):
    """Runs of neighbouring strokes written in one movement, as (first, last)
    index pairs: one run of 2-4, two in characters of 6 strokes or more."""
    runs = []
    taken = set()
    for _ in range(2 if count >= 6 else 1):
        length = min(count, rng.randint(2, 4))
        for _ in range(10):
            first = rng.randrange(count - length + 1)
            span = set(range(first, first + length))
            if not span & taken:
                runs.append((first, first + length - 1))
                taken |= span
                break
    return sorted(runs)


def sample(strokes, variant, seed):
    """One test ink: a list of strokes of integer (x, y) pad points."""
    rng = random.Random(seed)
    order = [list(s) for s in strokes]
    joined = None
    if variant == "swapped":
        i = rng.randrange(len(order) - 1)
        order[i], order[i + 1] = order[i + 1], order[i]
    elif variant == "reversed":
        i = rng.randrange(len(order))
        order[i] = order[i][::-1]
    runs = []
    if variant == "joined":
        i = rng.randrange(len(order) - 1)
        runs = [(i, i + 1)]
    elif variant == "cursive" and len(order) >= 2:
        runs = cursive_runs(len(order), rng)
    quick = variant in ("straight", "corners", "clean")
    hand = Hand(strokes, rng, quick=quick, rate=rng.uniform(6.0, 20.0) if variant == "sparse"
                else None, ruler=variant == "clean")
    placed = [hand.place(s) for s in order]
    size = max(max(p[0] for s in placed for p in s) - min(p[0] for s in placed for p in s),
               max(p[1] for s in placed for p in s) - min(p[1] for s in placed for p in s))
    ink = []
    i = 0
    while i < len(placed):
        path = placed[i]
        if quick:
            path = simplify(path, STRAIGHT_TOLERANCE * size)
            if variant == "corners":
                ink.append(at_corners(path, rng))
            elif variant == "clean":
                ink.append(ruled(path, size))
            else:
                ink.append(hand.draw(path, list(range(len(path)))))
            i += 1
            continue
        corners = turns(path, CORNER_TURN)
        last = next((b for a, b in runs if a == i), i)
        while i < last:
            # The pointer goes on to the next stroke's start without lifting.
            i += 1
            nxt = placed[i]
            corners = corners + [len(path) + c for c in turns(nxt, CORNER_TURN)]
            path = path + nxt
        ink.append(hand.draw(path, corners))
        i += 1
    return ink


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--medians", required=True)
    ap.add_argument("--count", type=int, default=500, help="characters per variant set")
    ap.add_argument("--simple-samples", type=int, default=3)
    ap.add_argument("--variants", default=",".join(VARIANTS + ["simple", "clean", "forms"]))
    ap.add_argument("--out", required=True)
    ap.add_argument("--characters-out", help="also write the General Standard list here")
    args = ap.parse_args()

    listed = general_standard_characters()
    if args.characters_out:
        with open(args.characters_out, "w", encoding="utf-8") as out:
            out.write("".join(ch + "\n" for ch in listed))
    medians = load_medians(args.medians)
    common = [c for c in listed[:COMMON] if c in medians]
    wanted = args.variants.split(",")
    rows = []
    for number, variant in enumerate(VARIANTS):
        if variant not in wanted:
            continue
        pool = [c for c in common if len(medians[c]) >= 2] if variant in (
            "swapped", "joined", "cursive") else common
        step = max(1, len(pool) // args.count)
        # Each set starts at another place in the stride: more characters seen.
        chosen = pool[number % step::step][: args.count]
        for ch in chosen:
            seed = SEED_BASE + number * 100_000_000 + ord(ch)
            rows.append((variant, ch, sample(medians[ch], variant, seed)))
    if "simple" in wanted:
        simple = [c for c in SIMPLE if c in medians and 1 <= len(medians[c]) <= 4]
        for number, variant in enumerate(["plain", "straight"], start=len(VARIANTS)):
            for k in range(args.simple_samples):
                for ch in simple:
                    seed = SEED_BASE + number * 100_000_000 + k * 2_000_000 + ord(ch)
                    rows.append(("simple_" + variant, ch, sample(medians[ch], variant, seed)))
    if "clean" in wanted:
        number = len(VARIANTS) + 2
        for ch in [c for c in SIMPLE if c in medians and 1 <= len(medians[c]) <= 4]:
            rows.append(("clean", ch, sample(medians[ch], "clean",
                                             SEED_BASE + number * 100_000_000 + ord(ch))))
    if "forms" in wanted:
        few = [c for c in common if 1 <= len(medians[c]) <= 4]
        step = max(1, len(few) // FORM_CHARACTERS)
        for number, form in enumerate(FORMS, start=len(VARIANTS) + 3):
            for ch in few[::step][:FORM_CHARACTERS]:
                rows.append(("form_" + form, ch, sample(medians[ch], form,
                                                        SEED_BASE + number * 100_000_000 + ord(ch))))
    with open(args.out, "w", encoding="utf-8") as out:
        for variant, ch, ink in rows:
            strokes = "|".join(" ".join(f"{x},{y}" for x, y in s) for s in ink)
            out.write(f"{variant}\t{ch}\t{strokes}\n")
    counts = {}
    for variant, _, _ in rows:
        counts[variant] = counts.get(variant, 0) + 1
    print(" ".join(f"{k} {v}" for k, v in counts.items()), "samples", file=sys.stderr)


if __name__ == "__main__":
    main()
