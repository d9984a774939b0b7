#!/usr/bin/env python3
"""Draws characters' stroke medians as a PNG sheet, for checking them by eye.

Each character gets one cell per medians file (blank where the file lacks it)
and then its glyph in a CJK font. Strokes run from red (first) to blue (last)
and a dot marks where each one starts, so the stroke order shows too.

Usage: draw_medians.py --out sheet.png [--chars 字符] FILE [FILE ...]
"""
import argparse
import colorsys
import subprocess
import sys

from inkgen import load_medians

FONT = "Noto-Sans-CJK-SC"


def stroke_commands(strokes, left, top, cell):
    scale = cell / 1024.0
    n = len(strokes)
    out = []
    for i, stroke in enumerate(strokes):
        r, g, b = colorsys.hsv_to_rgb(0.67 * i / max(n - 1, 1), 0.9, 0.8)
        colour = f"rgb({int(r * 255)},{int(g * 255)},{int(b * 255)})"
        pts = [(left + x * scale, top + (900 - y) * scale) for x, y in stroke]
        out += ["-stroke", colour, "-fill", "none", "-strokewidth", "3"]
        # one line per segment: ImageMagick 6 strokes a polyline as if closed
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            out += ["-draw", f"line {x0:.1f},{y0:.1f} {x1:.1f},{y1:.1f}"]
        x, y = pts[0]
        out += ["-fill", colour, "-strokewidth", "1",
                "-draw", f"circle {x:.1f},{y:.1f} {x + 4:.1f},{y:.1f}"]
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("files", nargs="+", help="medians files, one cell each per character")
    ap.add_argument("--out", required=True)
    ap.add_argument("--chars", help="characters to draw (default: the first file's)")
    ap.add_argument("--limit", type=int, default=40)
    ap.add_argument("--columns", type=int, default=4, help="characters per row")
    ap.add_argument("--cell", type=int, default=150)
    args = ap.parse_args()

    tables = [load_medians(f) for f in args.files]
    chars = list(dict.fromkeys(args.chars)) if args.chars else list(tables[0])
    chars = chars[:args.limit]
    cell, pad = args.cell, 10
    group = (len(tables) + 1) * cell + pad * 3
    rows = (len(chars) + args.columns - 1) // args.columns
    width, height = args.columns * group, rows * (cell + pad) + pad

    cmd = ["convert", "-size", f"{width}x{height}", "xc:white"]
    for n, ch in enumerate(chars):
        left = (n % args.columns) * group + pad
        top = (n // args.columns) * (cell + pad) + pad
        for t, table in enumerate(tables):
            x = left + t * cell
            cmd += ["-stroke", "gray80", "-fill", "none", "-strokewidth", "1",
                    "-draw", f"rectangle {x},{top} {x + cell - 1},{top + cell - 1}"]
            if ch in table:
                cmd += stroke_commands(table[ch], x, top, cell)
        x = left + len(tables) * cell
        cmd += ["-stroke", "none", "-fill", "black", "-font", FONT,
                "-pointsize", str(int(cell * 0.8)),
                "-annotate", f"+{x + cell * 0.1:.0f}+{top + cell * 0.82:.0f}", ch]
    cmd.append(args.out)
    subprocess.run(cmd, check=True)
    print(f"drew {len(chars)} characters to {args.out}", file=sys.stderr)


if __name__ == "__main__":
    main()
