"""What users do to a character beyond the font's shape, for training only:
quick straight-line strokes, strokes written in one movement, hooks where a
pen leaves the paper and pointer samples far apart. (Order and direction need
no samples: the shape features ignore both.)"""
import math


def _simplify(points, tolerance):
    """Douglas-Peucker: the corners of a polyline within `tolerance`."""
    if len(points) < 3:
        return list(points)
    (x0, y0), (x1, y1) = points[0], points[-1]
    dx, dy = x1 - x0, y1 - y0
    norm = math.hypot(dx, dy) or 1.0
    worst, at = -1.0, 0
    for i in range(1, len(points) - 1):
        px, py = points[i]
        d = abs(dy * (px - x0) - dx * (py - y0)) / norm
        if d > worst:
            worst, at = d, i
    if worst <= tolerance:
        return [points[0], points[-1]]
    return _simplify(points[: at + 1], tolerance)[:-1] + _simplify(points[at:], tolerance)


def straight_medians(strokes, rng):
    """Each median stroke reduced to straight lines between its corners."""
    tolerance = rng.uniform(25.0, 70.0)  # in the medians' 1024 box
    return [_simplify([tuple(p) for p in s], tolerance) for s in strokes]


def upright_medians(strokes, rng):
    """Straight lines as a hand that rules them draws: lines within some
    degrees of level or plumb are made exactly so (fonts slant them)."""
    snap = math.radians(rng.uniform(12.0, 25.0))
    out = []
    for stroke in straight_medians(strokes, rng):
        points = [list(stroke[0])]
        for x, y in stroke[1:]:
            px, py = points[-1]
            angle = math.atan2(y - py, x - px)
            if abs(math.sin(angle)) < math.sin(snap):
                y = py
            elif abs(math.cos(angle)) < math.sin(snap):
                x = px
            points.append([x, y])
        out.append(points)
    return out


def join_neighbours(sample, rng, joins=1):
    """Pad ink with `joins` pairs of neighbouring strokes drawn without lifting:
    the pointer travels straight from one stroke's end to the next's start."""
    strokes = [list(s) for s in sample]
    for _ in range(joins):
        if len(strokes) < 2:
            break
        i = rng.randrange(len(strokes) - 1)
        (ax, ay), (bx, by) = strokes[i][-1], strokes[i + 1][0]
        steps = max(1, int(math.hypot(bx - ax, by - ay) / rng.uniform(4.0, 12.0)))
        bridge = [(round(ax + (bx - ax) * k / steps), round(ay + (by - ay) * k / steps))
                  for k in range(1, steps)]
        strokes[i : i + 2] = [strokes[i] + bridge + strokes[i + 1]]
    return strokes


def join_run(sample, rng):
    """Cursive: a run of 2-4 neighbouring strokes in one movement."""
    strokes = [list(s) for s in sample]
    if len(strokes) < 2:
        return strokes
    length = min(len(strokes), rng.randint(2, 4))
    first = rng.randrange(len(strokes) - length + 1)
    for _ in range(length - 1):
        strokes = strokes[:first] + join_neighbours(strokes[first : first + 2], rng) + \
            strokes[first + 2 :]
    return strokes


def hook_ends(sample, rng, share=0.4):
    """A pen leaving the paper flicks a short hook, 3-9 px, towards where the
    next stroke begins."""
    strokes = [list(s) for s in sample]
    for i, stroke in enumerate(strokes):
        if len(stroke) < 2 or rng.random() >= share:
            continue
        (ex, ey) = stroke[-1]
        if i + 1 < len(strokes):
            tx, ty = strokes[i + 1][0]
        else:
            tx, ty = ex - 10, ey + 10
        d = math.hypot(tx - ex, ty - ey) or 1.0
        k = rng.uniform(3.0, 9.0) / d
        hook = (min(max(round(ex + (tx - ex) * k), 0), 182),
                min(max(round(ey + (ty - ey) * k), 0), 182))
        if hook != (ex, ey):
            stroke.append(hook)
    return strokes


def sparse(sample, rng):
    """The pointer read far apart (a quick hand at 60 Hz, a loaded machine):
    every stroke keeps its ends and a point every 10-60 px of its path."""
    step = rng.uniform(10.0, 60.0)
    out = []
    for stroke in sample:
        kept = [stroke[0]]
        travelled = 0.0
        for (x0, y0), (x1, y1) in zip(stroke, stroke[1:]):
            travelled += math.hypot(x1 - x0, y1 - y0)
            if travelled >= step:
                kept.append((x1, y1))
                travelled = 0.0
        if len(stroke) > 1 and kept[-1] != stroke[-1]:
            kept.append(stroke[-1])
        out.append(kept)
    return out


def swap_neighbours(sample, rng):
    """One pair of neighbouring strokes written in the other order."""
    strokes = [list(s) for s in sample]
    if len(strokes) >= 2:
        i = rng.randrange(len(strokes) - 1)
        strokes[i], strokes[i + 1] = strokes[i + 1], strokes[i]
    return strokes


def reverse_one(sample, rng):
    """One stroke drawn from its end to its start."""
    strokes = [list(s) for s in sample]
    if strokes:
        i = rng.randrange(len(strokes))
        strokes[i].reverse()
    return strokes
