#!/usr/bin/env python3
"""Stroke medians for General Standard characters that the medians data lacks.

Each missing character is built from the medians of its components, placed in
the boxes that its ideographic description sequence (IDS) gives. Where a box
goes, and how big it is, is learnt from the characters that do have medians:
their strokes are split among their IDS components by stroke count, which
shows where each component sits under each operator (and in which shape, e.g.
王 narrowed to a radical on the left). Components never seen in a place fall
back to the average box for their operator, position and stroke counts.

Usage: compose_medians.py --medians medians.tsv [--ids ids.txt] --out composed.tsv
       compose_medians.py --medians medians.tsv --check   (layout error on real characters)
"""
import argparse
import os
import json
import math
import re
import statistics
import sys
from collections import Counter, defaultdict

from inkgen import general_standard_characters, load_medians

ARITY = {"⿰": 2, "⿱": 2, "⿲": 3, "⿳": 3, "⿴": 2, "⿵": 2, "⿶": 2, "⿷": 2,
         "⿸": 2, "⿹": 2, "⿺": 2, "⿻": 2}
ROW, COLUMN = "⿰⿲", "⿱⿳"  # parts side by side along x, stacked along y
SURROUND = "⿴⿵⿶⿷⿸⿹⿺"
# Outer parts written after what they hold (辶 廴) or closed after it (囗 匚).
INNER_FIRST = set("辶廴⻌⻍⻎")
CLOSE_LAST = set("囗匚匸")
TAG = re.compile(r"\[([A-Z]*)\]")
# Ideographs, radicals and strokes; anything else in an IDS (①, コ, an
# &CDP-…; entity) stands for a shape with no code point of its own.
HAN = ((0x2E80, 0x2FDF), (0x3005, 0x3007), (0x31C0, 0x31EF), (0x3400, 0x4DBF),
       (0x4E00, 0x9FFF), (0xF900, 0xFAFF), (0x20000, 0x3FFFF))
SAMPLES = 8          # points per stroke when comparing shapes
FIT_LIMIT = 0.22     # worst shape distance for a stroke split to be trusted
UNORDERED_COST = 0.03  # a split out of plain order must fit this much better
GAP_SLACK = 0.06     # a gap between parts this near the usual one is left alone
# How far a part's two axes may be scaled differently: freely when its shape
# comes from the same place in a real character, less when only its box was
# seen there, least in a box guessed from the operator alone.
SAME_PLACE_STRETCH, LEARNT_STRETCH, GUESSED_STRETCH = 10.0, 3.0, 1.6


class Node:
    """An IDS tree: a leaf character with medians, or an operator and its parts."""
    __slots__ = ("op", "kids", "char", "count")

    def __init__(self, op, kids, char, count):
        self.op, self.kids, self.char, self.count = op, kids, char, count

    def key(self):
        if self.char:
            return self.char
        return self.op + "".join(k.key() for k in self.kids)


class Unusable(Exception):
    pass


def load_ids(path):
    """char -> its IDS, those valid for China (G) first, then untagged ones."""
    table = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 3:
                continue
            ranked = []
            for seq in fields[2:]:
                tags = "".join(TAG.findall(seq))
                rank = 0 if "G" in tags else 1 if not tags else 2
                ranked.append((rank, TAG.sub("", seq)))
            ranked.sort(key=lambda r: r[0])
            table[fields[1]] = [seq for _, seq in ranked]
    return table


def parse(seq):
    """Prefix IDS -> nested (op, [parts]) / char; None if it is not well formed."""
    pos = 0

    def walk():
        nonlocal pos
        if pos >= len(seq):
            raise ValueError
        ch = seq[pos]
        pos += 1
        if ch in ARITY:
            return (ch, [walk() for _ in range(ARITY[ch])])
        if 0x2FF0 <= ord(ch) <= 0x2FFF or ch == "\u31ef":
            raise ValueError  # operators newer than the twelve
        if ch == "&":
            end = seq.find(";", pos)
            if end < 0:
                raise ValueError
            ch, pos = seq[pos - 1:end + 1], end + 1
        return ch

    try:
        tree = walk()
    except ValueError:
        return None
    return tree if pos == len(seq) else None


class Resolver:
    """Turns characters into IDS trees whose leaves all have medians.

    A part with neither medians nor a usable IDS (𠃓, 㐅, or one written with
    an unencoded placeholder) is cut out of a real character that has it as a
    part, by taking away the strokes of the other parts: 杨 less 木 is 𠃓.
    """

    def __init__(self, medians, ids):
        self.ids = ids
        self.strokes = dict(medians)  # medians, and the parts cut out of them
        self.derived = {}  # part -> the character it was cut out of
        self.memo = {}
        self.users = None

    def leaf(self, ch, stack):
        if len(ch) > 1 or not any(lo <= ord(ch) <= hi for lo, hi in HAN):
            raise Unusable(f"{ch} is a placeholder, not a character")
        if ch not in self.strokes:
            try:
                return self.compose_tree(ch, stack)
            except Unusable:
                if not self.derive(ch, stack):
                    raise
        return Node(None, [], ch, len(self.strokes[ch]))

    def compose_tree(self, ch, stack=()):
        """ch's tree from its IDS, even when ch has medians of its own."""
        if ch in self.memo:
            if isinstance(self.memo[ch], Unusable):
                raise self.memo[ch]
            return self.memo[ch]
        if ch in stack:
            raise Unusable(f"{ch} contains itself")
        first = None
        for seq in self.ids.get(ch, []):
            tree = parse(seq)
            if tree is None:
                first = first or Unusable(f"{ch}: unreadable IDS {seq}")
                continue
            if isinstance(tree, str):
                # an IDS that is only a character names no parts
                first = first or Unusable(f"{ch} has neither medians nor an IDS with parts")
                continue
            try:
                node = self.build(tree, stack + (ch,))
                node.char = ch
                self.memo[ch] = node
                return node
            except Unusable as e:
                first = first or e
        if first is None:
            first = Unusable(f"{ch} has neither medians nor an IDS")
        self.memo[ch] = first
        raise first

    def build(self, tree, stack):
        if isinstance(tree, str):
            return self.leaf(tree, stack)
        op, parts = tree
        kids = [self.build(p, stack) for p in parts]
        return Node(op, kids, None, sum(k.count for k in kids))

    def derive(self, ch, stack):
        """Cuts ch out of a real character whose IDS has it as a direct part."""
        if self.users is None:
            self.users = defaultdict(list)
            for real in list(self.strokes):
                for seq in self.ids.get(real, [])[:1]:
                    tree = parse(seq)
                    if isinstance(tree, tuple):
                        for pos, part in enumerate(tree[1]):
                            if isinstance(part, str) and part != real:
                                self.users[part].append((real, tree[0], tree[1], pos))
        found = []
        for real, op, parts, pos in self.users.pop(ch, ()):
            try:
                kids = [None if i == pos else self.build(p, stack + (ch,))
                        for i, p in enumerate(parts)]
            except Unusable:
                continue
            n = len(self.strokes[real]) - sum(k.count for k in kids if k)
            if n <= 0:
                continue
            kids[pos] = Node(None, [], ch, n)
            cost, _, idx = best_split(op, kids, self.strokes[real], self.strokes)
            if cost <= FIT_LIMIT:
                found.append((n, cost, real, [self.strokes[real][i] for i in idx[pos]]))
        if not found:
            return False
        # the stroke count most of its users agree on, then the best fit
        common = Counter(n for n, *_ in found).most_common(1)[0][0]
        _, _, real, strokes = min(f for f in found if f[0] == common)
        self.strokes[ch] = strokes
        self.derived[ch] = real
        return True


# ---- geometry ----

def bbox(strokes):
    xs = [p[0] for s in strokes for p in s]
    ys = [p[1] for s in strokes for p in s]
    return (min(xs), min(ys), max(xs), max(ys))


def resample(stroke, n=SAMPLES):
    """n points evenly spaced along the stroke."""
    if len(stroke) == 1:
        return [tuple(stroke[0])] * n
    lengths = [math.dist(a, b) for a, b in zip(stroke, stroke[1:])]
    total = sum(lengths)
    if total == 0:
        return [tuple(stroke[0])] * n
    out, seg, run = [], 0, 0.0
    for i in range(n):
        target = total * i / (n - 1)
        while seg < len(lengths) - 1 and run + lengths[seg] < target:
            run += lengths[seg]
            seg += 1
        t = 0.0 if lengths[seg] == 0 else min(1.0, (target - run) / lengths[seg])
        (x0, y0), (x1, y1) = stroke[seg], stroke[seg + 1]
        out.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
    return out


def normalised(strokes, per_axis):
    """Strokes resampled and scaled into the unit square by their bounding box."""
    x0, y0, x1, y1 = bbox(strokes)
    side = max(x1 - x0, y1 - y0, 1)
    # a floor keeps a flat part (一, 丨) from being blown up along its thin side
    w = max(x1 - x0, side * 0.25) if per_axis else side
    h = max(y1 - y0, side * 0.25) if per_axis else side
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return [[((x - cx) / w, (y - cy) / h) for x, y in resample(s)] for s in strokes]


def shape_distance(a, b, per_axis=True):
    """Mean distance of matching points of two stroke lists of equal length."""
    na, nb = normalised(a, per_axis), normalised(b, per_axis)
    total = sum(math.dist(p, q) for sa, sb in zip(na, nb) for p, q in zip(sa, sb))
    return total / (len(a) * SAMPLES)


def relative(box, frame):
    fx0, fy0, fx1, fy1 = frame
    w, h = max(fx1 - fx0, 1), max(fy1 - fy0, 1)
    return ((box[0] - fx0) / w, (box[1] - fy0) / h, (box[2] - fx0) / w, (box[3] - fy0) / h)


def absolute(rel, frame):
    fx0, fy0, fx1, fy1 = frame
    w, h = fx1 - fx0, fy1 - fy0
    return (fx0 + rel[0] * w, fy0 + rel[1] * h, fx0 + rel[2] * w, fy0 + rel[3] * h)


def place(strokes, box, stretch):
    """Strokes moved from their bounding box into `box`.

    `stretch` caps how far the two axes may be scaled differently: a box learnt
    for this very part may reshape it, a guessed one keeps its proportions.
    """
    x0, y0, x1, y1 = bbox(strokes)
    sw, sh = x1 - x0, y1 - y0
    bw, bh = box[2] - box[0], box[3] - box[1]
    side = max(sw, sh, 1)
    sx = bw / sw if sw > side * 0.15 else None
    sy = bh / sh if sh > side * 0.15 else None
    if sx is None and sy is None:
        sx = sy = min(bw, bh) / side
    elif sx is None:  # a thin vertical part: scale by its height alone
        sx = min(sy, bw / side) if sw else sy
    elif sy is None:
        sy = min(sx, bh / side) if sh else sx
    else:
        sx, sy = min(sx, sy * stretch), min(sy, sx * stretch)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    bx, by = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    return [[[bx + (x - cx) * sx, by + (y - cy) * sy] for x, y in s] for s in strokes]


# ---- what the real characters teach ----

def bins(n):
    return n if n <= 6 else 7 if n <= 8 else 9 if n <= 10 else 11 if n <= 13 else 14


def orders(op, counts):
    """Candidate stroke splits: (k, index lists per part).

    For two parts, part 0's first k strokes, then all of part 1, then the rest
    of part 0; plain order is k = len(part 0).
    """
    if len(counts) == 2:
        n0, n1 = counts
        for k in range(n0 + 1):
            yield k, [list(range(k)) + list(range(k + n1, n0 + n1)), list(range(k, k + n1))]
    else:
        start, parts = 0, []
        for n in counts:
            parts.append(list(range(start, start + n)))
            start += n
        yield None, parts


def best_split(op, kids, strokes, refs):
    """(cost, k, stroke indices per part) of the split whose parts look most
    like those parts' own medians; the cost is that of the worst-fitting part."""
    counts = [k.count for k in kids]
    best = None
    for k, parts in orders(op, counts):
        costs = [shape_distance([strokes[i] for i in idx], refs[kid.char])
                 for kid, idx in zip(kids, parts) if kid.op is None and kid.char in refs]
        mean = sum(costs) / len(costs) if costs else 0.0
        if k is not None and k != counts[0]:
            mean += UNORDERED_COST
        if best is None or mean < best[0]:
            best = (mean, max(costs, default=0.0), k, parts)
    return best[1:]


class Stats:
    """Boxes of parts relative to their parent, kept per source character so
    that a character can be left out when it is itself the one being checked."""

    def __init__(self):
        self.sums = defaultdict(lambda: [0.0, 0.0, 0.0, 0.0, 0])
        self.by_source = defaultdict(list)

    def add(self, key, box, src):
        s = self.sums[key]
        for i in range(4):
            s[i] += box[i]
        s[4] += 1
        self.by_source[(key, src)].append(box)

    def mean(self, key, skip=None):
        if key not in self.sums:
            return None, 0
        s = list(self.sums[key])
        for box in self.by_source.get((key, skip), ()):
            for i in range(4):
                s[i] -= box[i]
            s[4] -= 1
        if s[4] <= 0:
            return None, 0
        return tuple(v / s[4] for v in s[:4]), s[4]


class Layout:
    """Where parts go, learnt from the real characters, and composing by it."""

    def __init__(self, medians, resolver):
        self.medians, self.resolver = medians, resolver
        self.parts = resolver.strokes
        self.boxes = Stats()       # (op, pos, part key) and generic keys
        self.gaps = Stats()        # (op, pos): space between neighbours
        self.frames = Stats()      # op -> whole character's box, em units
        self.shapes = defaultdict(list)  # (op, pos, part) -> (src, rel box, strokes)
        self.typical = {}  # (op, pos, part) -> each instance's distance from their mean
        self.order = defaultdict(Counter)  # (op, first part, its count) -> k
        self.order_src = {}  # (key, src) -> k, to leave a character out
        self.seen = Counter()

    # learning
    def learn_all(self):
        for ch, strokes in self.medians.items():
            try:
                tree = self.resolver.compose_tree(ch)
            except Unusable:
                continue
            if self.learn(tree, strokes, ch):
                self.frames.add(tree.op, bbox(strokes), ch)

    def split(self, node, strokes):
        """Strokes per part, or None when counts or shapes do not agree."""
        if node.count != len(strokes):
            self.seen["stroke count differs"] += 1
            return None, None
        cost, k, parts = best_split(node.op, node.kids, strokes, self.parts)
        if cost > FIT_LIMIT:
            self.seen["parts do not fit"] += 1
            return None, None
        self.seen["split"] += 1
        return k, [[strokes[i] for i in idx] for idx in parts]

    def learn(self, node, strokes, src):
        k, parts = self.split(node, strokes)
        if parts is None:
            return False
        frame = bbox(strokes)
        op = node.op
        if k is not None:
            key = (op, node.kids[0].key(), node.kids[0].count)
            self.order[key][k] += 1
            self.order_src[(key, src)] = k
        rels = [relative(bbox(p), frame) for p in parts]
        counts = [kid.count for kid in node.kids]
        for i, (kid, rel, part) in enumerate(zip(node.kids, rels, parts)):
            for key in self.box_keys(node, i, counts):
                self.boxes.add(key, rel, src)
            self.shapes[(op, i, kid.key())].append((src, rel, part))
            if kid.op is not None:
                self.learn(kid, part, src)
        axis = 0 if op in ROW else 1 if op in COLUMN else None
        if axis is not None:
            for i in range(len(rels) - 1):
                # y grows upward, so a stack's first part is the top one
                gap = (rels[i + 1][0] - rels[i][2] if axis == 0
                       else rels[i][1] - rels[i + 1][3])
                self.gaps.add((op, i), (gap, 0, 0, 0), src)
        return True

    def box_keys(self, node, i, counts):
        """Most to least particular: the part itself (for a surround's inside,
        the outer part that holds it), then its stroke counts, then just the place."""
        op, kids = node.op, node.kids
        own = kids[0].key() if op in SURROUND else kids[i].key()
        rest = sum(counts) - counts[i]
        return [(op, i, "part", own), (op, i, bins(counts[i]), bins(rest)),
                (op, i, bins(counts[i])), (op, i)]

    # composing
    def part_box(self, node, i, skip):
        counts = [k.count for k in node.kids]
        keys = self.box_keys(node, i, counts)
        mine, n = self.boxes.mean(keys[0], skip)
        for key in keys[1:]:
            generic, _ = self.boxes.mean(key, skip)
            if generic:
                break
        if mine and generic and n < 3:
            # a part seen once or twice: lean on the average as well
            w = n / (n + 1)
            mine = tuple(w * a + (1 - w) * b for a, b in zip(mine, generic))
        return (mine, True) if mine else (generic, False)

    def part_boxes(self, node, skip):
        found = [self.part_box(node, i, skip) for i in range(len(node.kids))]
        boxes = [list(b) for b, _ in found]
        learnt = [l for _, l in found]
        axis = 0 if node.op in ROW else 1 if node.op in COLUMN else None
        if axis is not None:
            for i in range(len(boxes) - 1):
                typical, _ = self.gaps.mean((node.op, i), skip)
                if typical is None:
                    continue
                a, b = boxes[i], boxes[i + 1]
                if axis == 0:
                    error = typical[0] - (b[0] - a[2])
                else:
                    # stacked parts: the first part is above, so its low edge
                    # faces the next part's high edge
                    error = typical[0] - (a[1] - b[3])
                error = math.copysign(max(0.0, abs(error) - GAP_SLACK), error)
                # move what was guessed rather than what was learnt
                share_a = 0.5 if learnt[i] == learnt[i + 1] else 0.0 if learnt[i] else 1.0
                if axis == 0:
                    a[2] -= error * share_a
                    b[0] += error * (1 - share_a)
                else:
                    a[1] += error * share_a
                    b[3] -= error * (1 - share_a)
        return boxes, learnt

    def stroke_order(self, node, parts, skip):
        """Joins the parts' strokes in writing order."""
        if len(parts) != 2:
            return [s for p in parts for s in p]
        first = node.kids[0]
        key = (node.op, first.key(), first.count)
        votes = Counter(self.order.get(key, ()))
        if (key, skip) in self.order_src:
            votes[self.order_src[(key, skip)]] -= 1
        votes = +votes
        n0 = len(parts[0])
        if votes:
            k = votes.most_common(1)[0][0]
        elif node.op in SURROUND and first.key() in INNER_FIRST:
            k = 0
        elif node.op in SURROUND and first.key() in CLOSE_LAST:
            k = n0 - 1
        else:
            k = n0
        return parts[0][:k] + parts[1] + parts[0][k:]

    def compose(self, node, box, skip=None, naive=False):
        """node's strokes laid out in `box` (em units); `skip` is left out of
        what was learnt, `naive` splits boxes evenly instead."""
        if naive:
            boxes = [absolute(r, box) for r in naive_boxes(node.op)]
            learnt = [False] * len(boxes)
        else:
            rels, learnt = self.part_boxes(node, skip)
            boxes = [absolute(r, box) for r in rels]
        parts = []
        for i, (kid, sub, fit) in enumerate(zip(node.kids, boxes, learnt)):
            shape = None if naive else self.shape(node.op, i, kid, sub, box, skip)
            if shape is not None:
                parts.append(place(shape, sub, SAME_PLACE_STRETCH if fit else GUESSED_STRETCH))
            elif kid.op is None:
                parts.append(place(self.parts[kid.char], sub,
                                   LEARNT_STRETCH if fit else GUESSED_STRETCH))
            else:
                parts.append(self.compose(kid, sub, skip, naive))
        return self.stroke_order(node, parts, skip)

    def shape(self, op, i, kid, sub, box, skip):
        """The part as it is drawn in this place in real characters (e.g. 𤣩
        for 王 on the left): of the instances, the one nearest to their mean
        shape and to the target box."""
        key = (op, i, kid.key())
        found = self.shapes.get(key)
        if not found:
            return None
        if key not in self.typical:
            shapes = [normalised(strokes, True) for _, _, strokes in found]
            mean = [[(sum(s[j][p][0] for s in shapes) / len(shapes),
                      sum(s[j][p][1] for s in shapes) / len(shapes))
                     for p in range(SAMPLES)] for j in range(len(shapes[0]))]
            self.typical[key] = [
                sum(math.dist(a, b) for sj, mj in zip(s, mean) for a, b in zip(sj, mj))
                / (len(mean) * SAMPLES) for s in shapes]
        target = relative(sub, box)
        best = None
        for (src, rel, strokes), odd in zip(found, self.typical[key]):
            if src == skip:
                continue
            d = odd + sum(abs(a - b) for a, b in zip(rel, target))
            if best is None or d < best[0]:
                best = (d, strokes)
        return best[1] if best else None

    def frame(self, op, skip=None):
        box, _ = self.frames.mean(op, skip)
        return box or (100, -50, 924, 830)


def naive_boxes(op):
    """Even splits, the baseline the learnt layout is measured against."""
    return {
        "⿰": [(0, 0, 0.5, 1), (0.5, 0, 1, 1)],
        "⿱": [(0, 0.5, 1, 1), (0, 0, 1, 0.5)],
        "⿲": [(0, 0, 1 / 3, 1), (1 / 3, 0, 2 / 3, 1), (2 / 3, 0, 1, 1)],
        "⿳": [(0, 2 / 3, 1, 1), (0, 1 / 3, 1, 2 / 3), (0, 0, 1, 1 / 3)],
        "⿴": [(0, 0, 1, 1), (0.25, 0.25, 0.75, 0.75)],
        "⿵": [(0, 0, 1, 1), (0.25, 0, 0.75, 0.75)],
        "⿶": [(0, 0, 1, 1), (0.25, 0.25, 0.75, 1)],
        "⿷": [(0, 0, 1, 1), (0.25, 0.25, 1, 0.75)],
        "⿸": [(0, 0, 1, 1), (0.3, 0, 1, 0.7)],
        "⿹": [(0, 0, 1, 1), (0, 0, 0.7, 0.7)],
        "⿺": [(0, 0, 1, 1), (0.3, 0.3, 1, 1)],
        "⿻": [(0, 0, 1, 1), (0, 0, 1, 1)],
    }[op]


def to_json(strokes):
    out = []
    for s in strokes:
        pts = [[round(x), round(y)] for x, y in s]
        # a part drawn small can round two neighbours onto one point
        out.append([p for i, p in enumerate(pts) if i == 0 or p != pts[i - 1]])
    return json.dumps(out, separators=(",", ":"))


def layout_error(layout, resolver, medians, naive):
    """Mean distance between composed and real stroke points, each character
    scaled so that the longer side of its bounding box is 1."""
    errors = []
    # a part cut out of a character would give that character back unchanged
    sources = set(resolver.derived.values())
    for ch, real in medians.items():
        if ch in sources:
            continue
        try:
            tree = resolver.compose_tree(ch)
        except Unusable:
            continue
        if tree.count != len(real):
            continue
        made = layout.compose(tree, layout.frame(tree.op, ch), skip=ch, naive=naive)
        na, nb = normalised(made, False), normalised(real, False)
        errors.append(sum(math.dist(p, q) for sa, sb in zip(na, nb) for p, q in zip(sa, sb))
                      / (len(real) * SAMPLES))
    return errors


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--medians", required=True)
    ap.add_argument("--ids", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                  "..", "..", "..", "shared", "data",
                                                  "cjkvi-ids", "ids.txt"))
    ap.add_argument("--out", help="where to write the composed medians")
    ap.add_argument("--chars", help="compose these characters instead (even ones with "
                    "medians, which are then left out of what is learnt)")
    ap.add_argument("--check", action="store_true",
                    help="measure the layout on characters that have medians")
    args = ap.parse_args()
    if not args.out and not args.check:
        ap.error("give --out or --check")

    medians = load_medians(args.medians)
    resolver = Resolver(medians, load_ids(args.ids))
    layout = Layout(medians, resolver)
    layout.learn_all()
    print("stroke splits of real characters and their parts: " + ", ".join(
        f"{v} {k}" for k, v in layout.seen.most_common()), file=sys.stderr)

    if args.check:
        for name, naive in (("learnt layout", False), ("even split", True)):
            e = layout_error(layout, resolver, medians, naive)
            print(f"{name}: {len(e)} characters, mean point distance "
                  f"{statistics.mean(e):.4f}, median {statistics.median(e):.4f} "
                  f"(of the longer side)", file=sys.stderr)

    if not args.out:
        return
    if args.chars:
        wanted = list(dict.fromkeys(args.chars))
    else:
        wanted = [c for c in general_standard_characters() if c not in medians]
    composed, failed = [], []
    for ch in wanted:
        try:
            tree = resolver.compose_tree(ch)
        except Unusable as e:
            failed.append((ch, str(e)))
            continue
        skip = ch if ch in medians else None
        composed.append((ch, layout.compose(tree, layout.frame(tree.op, skip), skip)))
    with open(args.out, "w", encoding="utf-8") as out:
        for ch, strokes in composed:
            out.write(f"{ch}\t{to_json(strokes)}\n")
    print(f"composed {len(composed)} of {len(wanted)} characters", file=sys.stderr)
    if resolver.derived:
        print("parts cut out of real characters: " + ", ".join(
            f"{p} from {c}" for p, c in resolver.derived.items()), file=sys.stderr)
    for ch, why in failed:
        print(f"not composed: {ch} U+{ord(ch):04X}: {why}", file=sys.stderr)


if __name__ == "__main__":
    main()
