#!/usr/bin/env python3
"""Tears a drawn flyer into jigsaw pieces for the torn-flyer minigame.

Reads a cut description (assets/art/minigames/<name>.cut.json) naming the drawing, the grid
of pieces, the tear's roughness and where the pieces lie at the start, and writes under the
generated resources (at the description's "resource" path):

  flyer.png, flyer_glow.png     the whole flyer and the glow behind it
  piece_<n>.png                 each piece, cut along torn lines shared with its neighbours
  Pieces.template.json          the pieces as scene objects: picture, collider, PuzzlePart
                                with neighbours, offsets and joint markers

Neighbouring pieces are cut along the very same torn line, and their offsets and markers come
from the same geometry, so the pieces always fit. 100 drawing pixels make one world unit.
"""
import argparse
import json
import os
import random
import re
import subprocess
import sys
import tempfile

PIXELS_PER_UNIT = 100.0


def torn_line(rng, start, end, step, amplitude):
    """Points from start to end (exclusive of both) jittered across the line."""
    (x0, y0), (x1, y1) = start, end
    length = ((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5
    count = max(1, int(length // step))
    nx, ny = -(y1 - y0) / length, (x1 - x0) / length
    points = []
    for i in range(1, count):
        t = i / count
        d = rng.uniform(-amplitude, amplitude)
        points.append((x0 + (x1 - x0) * t + nx * d, y0 + (y1 - y0) * t + ny * d))
    return points


def cut(plan, width, height):
    """The pieces' outlines (drawing pixels, y down) and their neighbours with shared edges."""
    rng = random.Random(plan["seed"])
    cols, rows = plan["columns"], plan["rows"]
    step, amp = plan["tear"]["step"], plan["tear"]["amplitude"]
    cross = {}
    for i in range(cols + 1):
        for j in range(rows + 1):
            x = width * i / cols
            y = height * j / rows
            if 0 < i < cols:
                x += rng.uniform(-amp, amp) * 2
            if 0 < j < rows:
                y += rng.uniform(-amp, amp) * 2
            cross[i, j] = (x, y)
    horizontal = {}
    for j in range(rows + 1):
        for i in range(cols):
            a, b = cross[i, j], cross[i + 1, j]
            inner = [] if j in (0, rows) else torn_line(rng, a, b, step, amp)
            horizontal[i, j] = [a] + inner + [b]
    vertical = {}
    for i in range(cols + 1):
        for j in range(rows):
            a, b = cross[i, j], cross[i, j + 1]
            inner = [] if i in (0, cols) else torn_line(rng, a, b, step, amp)
            vertical[i, j] = [a] + inner + [b]
    pieces = []
    for j in range(rows):
        for i in range(cols):
            outline = (horizontal[i, j][:-1] + vertical[i + 1, j][:-1] +
                       list(reversed(horizontal[i, j + 1]))[:-1] + list(reversed(vertical[i, j]))[:-1])
            neighbours = []
            # Left, top, right, bottom: each joint's marker is the middle of the shared edge.
            if i > 0:
                neighbours.append((j * cols + i - 1, vertical[i, j]))
            if j > 0:
                neighbours.append(((j - 1) * cols + i, horizontal[i, j]))
            if i < cols - 1:
                neighbours.append((j * cols + i + 1, vertical[i + 1, j]))
            if j < rows - 1:
                neighbours.append(((j + 1) * cols + i, horizontal[i, j + 1]))
            pieces.append({"outline": outline,
                           "neighbours": [(n, midpoint(edge)) for n, edge in neighbours]})
    return pieces


def midpoint(edge):
    (x0, y0), (x1, y1) = edge[0], edge[-1]
    return ((x0 + x1) / 2, (y0 + y1) / 2)


def bounds(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def to_world(point, width, height):
    """Drawing pixels (y down) to world units about the sheet's centre (y up)."""
    return ((point[0] - width / 2) / PIXELS_PER_UNIT, (height / 2 - point[1]) / PIXELS_PER_UNIT)


def rounded(value):
    return round(value, 4)


def inner_svg(text):
    body = re.sub(r"^.*?<svg[^>]*>", "", text, count=1, flags=re.S)
    return re.sub(r"</svg>\s*$", "", body.strip(), flags=re.S)


def path_data(points):
    return "M " + " L ".join(f"{x:.2f} {y:.2f}" for x, y in points) + " Z"


def piece_svg(drawing, outline, box, edge_color):
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    d = path_data(outline)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:.0f}" height="{h:.0f}" '
            f'viewBox="{x0:.2f} {y0:.2f} {w:.0f} {h:.0f}">'
            f'<defs><clipPath id="tear"><path d="{d}"/></clipPath></defs>'
            f'<g clip-path="url(#tear)">{drawing}'
            f'<path d="{d}" fill="none" stroke="{edge_color}" stroke-width="3.5" stroke-linejoin="round"/></g></svg>')


def glow_svg(width, height, glow):
    m, blur, color = glow["margin"], glow["blur"], glow["color"]
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width + 2 * m}" height="{height + 2 * m}">'
            f'<defs><filter id="soft" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{blur}"/></filter></defs>'
            f'<rect x="{m * 0.6}" y="{m * 0.6}" width="{width + m * 0.8}" height="{height + m * 0.8}" rx="12" '
            f'fill="{color}" filter="url(#soft)"/></svg>')


def rasterize(rsvg, svg_text, out, work):
    source = os.path.join(work, os.path.basename(out) + ".svg")
    with open(source, "w", encoding="utf-8") as f:
        f.write(svg_text)
    subprocess.run([rsvg, "-o", out, source], check=True)


def template(plan, pieces, width, height):
    resource = plan["resource"]
    cx, cy = plan["sheetCentre"]
    scatter = plan["scatter"]
    if len(scatter) != len(pieces) - 1:
        raise ValueError(f"scatter lists {len(scatter)} places for {len(pieces) - 1} loose pieces")
    centres = []
    for p in pieces:
        x0, y0, x1, y1 = p["box"]
        centres.append(to_world(((x0 + x1) / 2, (y0 + y1) / 2), width, height))
    children = []
    compare = {n: [] for n in range(len(pieces))}
    for n, p in enumerate(pieces):
        for k, (m, mid) in enumerate(p["neighbours"]):
            compare[n].append((m, k, mid))
    for n, p in enumerate(pieces):
        x0, y0, x1, y1 = p["box"]
        start = (cx + centres[0][0], cy + centres[0][1]) if n == 0 else tuple(scatter[n - 1])
        markers = []
        for k, (m, mid) in enumerate(p["neighbours"]):
            wx, wy = to_world(mid, width, height)
            markers.append({"id": f"piece{n}_joint{k}", "name": f"Joint_{k}",
                            "transform": {"position": [rounded(wx - centres[n][0]), rounded(wy - centres[n][1])]}})
        # The markers other pieces compare theirs with sit on this piece at the same sheet point.
        facing = [(o, kk, mm) for o in range(len(pieces)) for (m2, kk, mm) in compare[o] if m2 == n]
        for other, k, mid in facing:
            wx, wy = to_world(mid, width, height)
            markers.append({"id": f"piece{other}_compare{k}", "name": f"Compare_{other}_{k}",
                            "transform": {"position": [rounded(wx - centres[n][0]), rounded(wy - centres[n][1])]}})
        part = {"type": "PuzzlePart",
                "availablePoints": [f"#piece{n}_joint{k}" for k in range(len(p["neighbours"]))],
                "compareWithPoints": [f"#piece{n}_compare{k}" for k in range(len(p["neighbours"]))],
                "fromCenterOfOtherPart": [f"#piece{m}" for m, _ in p["neighbours"]],
                "offsetX": [rounded(centres[n][0] - centres[m][0]) for m, _ in p["neighbours"]],
                "offsetY": [rounded(centres[n][1] - centres[m][1]) for m, _ in p["neighbours"]]}
        children.append({"id": f"piece{n}", "name": f"Piece_{n}",
                         "transform": {"position": [rounded(start[0]), rounded(start[1])]},
                         "components": [
                             {"type": "SpriteRenderer", "sprite": f"{resource}/piece_{n}",
                              "sortingLayer": "miniGame", "sortingOrder": 10 + n},
                             {"type": "BoxCollider2D",
                              "size": [rounded((x1 - x0) / PIXELS_PER_UNIT), rounded((y1 - y0) / PIXELS_PER_UNIT)]},
                             part],
                         "children": markers})
    # The compare markers of piece n live on its neighbours: rename the ids so that piece n's
    # k-th compare marker is the one placed on neighbour k.
    for n, p in enumerate(pieces):
        for k, (m, _) in enumerate(p["neighbours"]):
            for marker in children[m]["children"]:
                if marker["id"] == f"piece{n}_compare{k}":
                    break
            else:
                raise ValueError(f"piece {n} has no marker on its neighbour {m}")
    return {"id": "pieces", "name": "Pieces", "children": children}


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cut", required=True, help="the cut description (JSON)")
    parser.add_argument("--assets", required=True, help="the assets folder the description's paths start from")
    parser.add_argument("--out", required=True, help="the generated resources folder")
    parser.add_argument("--rsvg", default="rsvg-convert")
    parser.add_argument("--work", default=None, help="scratch folder (default: a temporary one)")
    args = parser.parse_args(argv)

    with open(args.cut, encoding="utf-8") as f:
        plan = json.load(f)
    with open(os.path.join(args.assets, plan["source"]), encoding="utf-8") as f:
        source = f.read()
    size = re.search(r'<svg[^>]*\swidth="([\d.]+)"[^>]*\sheight="([\d.]+)"', source)
    if not size:
        print(f"{plan['source']}: the drawing gives no width and height", file=sys.stderr)
        return 1
    width, height = float(size.group(1)), float(size.group(2))
    pieces = cut(plan, width, height)
    for p in pieces:
        x0, y0, x1, y1 = bounds(p["outline"])
        # Whole pixels, so the picture's middle is the box's middle.
        p["box"] = (float(int(x0)), float(int(y0)), float(int(x1 + 0.999)), float(int(y1 + 0.999)))
        if (p["box"][2] - p["box"][0]) % 2:
            p["box"] = (p["box"][0], p["box"][1], p["box"][2] + 1, p["box"][3])
        if (p["box"][3] - p["box"][1]) % 2:
            p["box"] = (p["box"][0], p["box"][1], p["box"][2], p["box"][3] + 1)

    out = os.path.join(args.out, plan["resource"])
    os.makedirs(out, exist_ok=True)
    drawing = inner_svg(source)
    with tempfile.TemporaryDirectory() as scratch:
        work = args.work or scratch
        os.makedirs(work, exist_ok=True)
        subprocess.run([args.rsvg, "-o", os.path.join(out, "flyer.png"), os.path.join(args.assets, plan["source"])],
                       check=True)
        rasterize(args.rsvg, glow_svg(int(width), int(height), plan["glow"]), os.path.join(out, "flyer_glow.png"), work)
        for n, p in enumerate(pieces):
            rasterize(args.rsvg, piece_svg(drawing, p["outline"], p["box"], plan["edgeColor"]),
                      os.path.join(out, f"piece_{n}.png"), work)
    result = template(plan, pieces, width, height)
    with open(os.path.join(out, "Pieces.template.json"), "w", encoding="utf-8") as f:
        json.dump(result, f, indent=1)
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
