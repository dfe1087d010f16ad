"""Drawings of the agency's inner rooms after the reception (office, kitchen, laboratory,
restroom, balcony): a back layer per room and its furniture, each piece drawn by a small
drawer from its box size. A piece that is repaired also has a worn copy (faded, tilted, cracked
and dusty) that the task takes away. Used by meta-content.py; coordinates as in meta_art.py."""

from meta_art import H, W, ellipse, line, path, poly, rect, svg

# ---------------------------------------------------------------- worn copies


WORN_DEFS = ('<defs><filter id="worn" x="0" y="0" width="1" height="1">'
             '<feColorMatrix type="saturate" values="0.2"/>'
             '<feComponentTransfer><feFuncR type="linear" slope="0.72" intercept="0.05"/>'
             '<feFuncG type="linear" slope="0.68" intercept="0.04"/>'
             '<feFuncB type="linear" slope="0.6" intercept="0.02"/></feComponentTransfer></filter></defs>')


def worn(body, w, h, askew=True):
    """The same thing neglected: dull, a little askew (not what lies flat on a wall or floor),
    cracked and dusty, inside the same box."""
    cx, cy = w / 2, h / 2
    cracks = [path(f"M{w * 0.3:.0f} {h * 0.15:.0f} L{w * 0.42:.0f} {h * 0.4:.0f} L{w * 0.36:.0f} {h * 0.55:.0f} "
                   f"L{w * 0.5:.0f} {h * 0.8:.0f}", stroke="#2b2219", width=max(2, w // 90)),
              path(f"M{w * 0.75:.0f} {h * 0.3:.0f} L{w * 0.66:.0f} {h * 0.5:.0f} L{w * 0.72:.0f} {h * 0.62:.0f}",
                   stroke="#2b2219", width=max(2, w // 110))]
    dust = [ellipse(w * fx, h * fy, w * 0.12, h * 0.05, "#8c7f6a", extra='opacity="0.45"')
            for fx, fy in ((0.25, 0.3), (0.62, 0.7), (0.8, 0.2))]
    web = path(f"M0 0 L{w * 0.22:.0f} 0 M0 0 L0 {h * 0.22:.0f} M0 0 L{w * 0.16:.0f} {h * 0.16:.0f} "
               f"M{w * 0.1:.0f} 0 Q{w * 0.09:.0f} {h * 0.09:.0f} 0 {h * 0.1:.0f} "
               f"M{w * 0.18:.0f} 0 Q{w * 0.16:.0f} {h * 0.16:.0f} 0 {h * 0.18:.0f}",
               stroke="#efece4", width=2, extra='opacity="0.8"')
    return [WORN_DEFS,
            f'<g transform="rotate({-3 if askew else 0} {cx:.0f} {cy:.0f}) translate({cx:.0f} {cy:.0f}) '
            f'scale({0.94 if askew else 1}) translate({-cx:.0f} {-cy:.0f})"><g filter="url(#worn)">{"".join(body)}</g>'
            f'{"".join(cracks)}</g>'] + dust + [web]


# ---------------------------------------------------------------- drawers: (w, h) -> svg body

def desk(top, body):
    def d(w, h):
        parts = [rect(0, 0, w, h * 0.14, top, rx=6), rect(w * 0.03, h * 0.14, w * 0.94, h * 0.86, body, rx=4)]
        for i in range(3):
            y = h * (0.22 + i * 0.25)
            parts += [rect(w * 0.06, y, w * 0.3, h * 0.2, top, rx=3), rect(w * 0.17, y + h * 0.08, w * 0.08, h * 0.04, "#d9b45a")]
        parts.append(rect(w * 0.64, h * 0.22, w * 0.3, h * 0.7, top, rx=3))
        return parts
    return d


def chair(color, wood="#5c3820"):
    def d(w, h):
        return [rect(w * 0.12, 0, w * 0.76, h * 0.5, color, rx=w * 0.12), rect(w * 0.05, h * 0.5, w * 0.9, h * 0.14, color, rx=8),
                rect(w * 0.1, h * 0.64, w * 0.08, h * 0.36, wood), rect(w * 0.82, h * 0.64, w * 0.08, h * 0.36, wood)]
    return d


def armchair(color):
    def d(w, h):
        return [rect(w * 0.1, 0, w * 0.8, h * 0.6, color, rx=w * 0.14), rect(0, h * 0.3, w * 0.2, h * 0.5, color, rx=18),
                rect(w * 0.8, h * 0.3, w * 0.2, h * 0.5, color, rx=18), rect(w * 0.15, h * 0.52, w * 0.7, h * 0.25, color, rx=14),
                rect(w * 0.2, h * 0.12, w * 0.6, h * 0.3, "#ffffff", rx=16, extra='opacity="0.14"'),
                rect(w * 0.08, h * 0.8, w * 0.07, h * 0.2, "#3a2a20"), rect(w * 0.85, h * 0.8, w * 0.07, h * 0.2, "#3a2a20")]
    return d


def table(top, leg, cloth=None):
    def d(w, h):
        parts = [rect(w * 0.08, h * 0.1, w * 0.06, h * 0.9, leg), rect(w * 0.86, h * 0.1, w * 0.06, h * 0.9, leg),
                 rect(0, 0, w, h * 0.14, top, rx=6)]
        if cloth:
            parts.append(poly([(w * 0.1, 0), (w * 0.9, 0), (w * 0.96, h * 0.4), (w * 0.04, h * 0.4)], cloth))
        return parts
    return d


def desk_lamp(shade):
    def d(w, h):
        return [ellipse(w * 0.5, h * 0.95, w * 0.36, h * 0.05, "#2d2d2d"), line(w * 0.5, h * 0.93, w * 0.35, h * 0.5, "#3a3a3a", 7),
                line(w * 0.35, h * 0.5, w * 0.62, h * 0.25, "#3a3a3a", 7),
                poly([(w * 0.45, h * 0.1), (w * 0.95, h * 0.22), (w * 0.8, h * 0.45)], shade),
                ellipse(w * 0.86, h * 0.36, w * 0.08, h * 0.05, "#fff3c2")]
    return d


def floor_lamp(shade):
    def d(w, h):
        return [ellipse(w / 2, h * 0.2, w * 0.5, h * 0.12, "#fff3c2", extra='opacity="0.4"'),
                poly([(w * 0.2, h * 0.22), (w * 0.8, h * 0.22), (w * 0.95, 0), (w * 0.05, 0)], shade),
                rect(w * 0.46, h * 0.22, w * 0.08, h * 0.74, "#3a3a3a"), ellipse(w / 2, h * 0.97, w * 0.4, h * 0.03, "#2d2d2d")]
    return d


def pendant(shade):
    def d(w, h):
        return [line(w / 2, 0, w / 2, h * 0.5, "#3a3a3a", 4), ellipse(w / 2, h * 0.8, w * 0.5, h * 0.2, "#fff3c2", extra='opacity="0.45"'),
                poly([(w * 0.2, h * 0.8), (w * 0.8, h * 0.8), (w * 0.64, h * 0.5), (w * 0.36, h * 0.5)], shade),
                ellipse(w / 2, h * 0.8, w * 0.3, h * 0.05, "#fff6d5")]
    return d


SPINES = ["#a33", "#3a6", "#36a", "#c93", "#639", "#aa4", "#4aa", "#a55", "#558", "#7a4"]


def shelf(wood, kind="books", rows=3):
    def d(w, h):
        parts = [rect(0, 0, w, h, wood, rx=4)]
        step = h / rows
        for r in range(rows):
            y = r * step + step * 0.08
            parts.append(rect(w * 0.04, y, w * 0.92, step * 0.84, "#3b2415"))
            n = max(3, int(w / 32))
            for i in range(n):
                x = w * 0.06 + i * (w * 0.88 / n)
                bw = w * 0.88 / n * 0.8
                c = SPINES[(i + r * 3) % len(SPINES)]
                if kind == "books":
                    bh = step * (0.62 + 0.14 * ((i * 7 + r) % 3) / 2)
                    parts.append(rect(x, y + step * 0.84 - bh, bw, bh, c, rx=2))
                elif kind == "jars":
                    if i % 2:
                        continue
                    parts += [rect(x, y + step * 0.3, bw * 1.6, step * 0.54, "#cfe3e8", rx=6, extra='opacity="0.85"'),
                              rect(x, y + step * 0.5, bw * 1.6, step * 0.34, c, rx=4), rect(x + 2, y + step * 0.22, bw * 1.6 - 4, step * 0.1, "#6b4a31")]
                elif kind == "towels":
                    if i % 2:
                        continue
                    parts.append(rect(x, y + step * 0.34, bw * 1.7, step * 0.5, ["#e9d3e0", "#cfe0f0", "#f3efe0", "#d8ecd3"][(i // 2 + r) % 4], rx=10))
                elif kind == "bottles":
                    parts += [rect(x + bw * 0.2, y + step * 0.4, bw * 0.6, step * 0.44, ["#8fc3a0", "#c3a0d8", "#e0b070", "#9cc6e0"][(i + r) % 4], rx=5),
                              rect(x + bw * 0.38, y + step * 0.26, bw * 0.24, step * 0.16, "#555")]
        return parts
    return d


def cabinet(color, rows=3, cols=1, handle="#333"):
    def d(w, h):
        parts = [rect(0, 0, w, h, color, rx=6)]
        cw, rh = w / cols, h / rows
        for r in range(rows):
            for c in range(cols):
                parts += [rect(c * cw + 8, r * rh + 8, cw - 16, rh - 16, "#ffffff", rx=4, extra='opacity="0.16"'),
                          rect(c * cw + cw / 2 - cw * 0.12, r * rh + rh / 2 - 4, cw * 0.24, 8, handle, rx=3)]
        return parts
    return d


def frame(color, kind):
    def d(w, h):
        parts = [rect(0, 0, w, h, color, rx=4), rect(w * 0.07, h * 0.07, w * 0.86, h * 0.86, "#f5efdc")]
        iw, ih = w * 0.86, h * 0.86
        ox, oy = w * 0.07, h * 0.07
        if kind == "landscape":
            parts += [rect(ox, oy, iw, ih, "#8ec1dc"), poly([(ox, oy + ih), (ox + iw * 0.4, oy + ih * 0.4), (ox + iw * 0.7, oy + ih * 0.75),
                                                           (ox + iw, oy + ih * 0.5), (ox + iw, oy + ih)], "#4f7a3e"),
                      ellipse(ox + iw * 0.78, oy + ih * 0.25, iw * 0.08, iw * 0.08, "#ffd66b")]
        elif kind == "portrait":
            parts += [rect(ox, oy, iw, ih, "#d9c9a8"), ellipse(w / 2, oy + ih * 0.4, iw * 0.2, ih * 0.2, "#8a5a3a"),
                      rect(w / 2 - iw * 0.3, oy + ih * 0.62, iw * 0.6, ih * 0.38, "#3a4a6a", rx=10)]
        elif kind == "certificate":
            parts += [rect(ox + iw * 0.2, oy + ih * 0.2, iw * 0.6, ih * 0.08, "#8a6a3a"),
                      rect(ox + iw * 0.25, oy + ih * 0.42, iw * 0.5, ih * 0.05, "#8a6a3a"),
                      rect(ox + iw * 0.25, oy + ih * 0.54, iw * 0.4, ih * 0.05, "#8a6a3a"),
                      ellipse(ox + iw * 0.8, oy + ih * 0.78, iw * 0.09, iw * 0.09, "#c0392b")]
        elif kind == "flowers":
            parts += [rect(ox, oy, iw, ih, "#f1e4d0")] + [ellipse(ox + iw * fx, oy + ih * fy, iw * 0.12, iw * 0.12, c)
                                                         for fx, fy, c in ((0.3, 0.35, "#e84a5f"), (0.6, 0.3, "#ffd23f"), (0.48, 0.6, "#f58fba"))]
        elif kind == "sea":
            parts += [rect(ox, oy, iw, ih * 0.55, "#9cc6e0"), rect(ox, oy + ih * 0.55, iw, ih * 0.45, "#2f6d8f"),
                      poly([(ox + iw * 0.4, oy + ih * 0.55), (ox + iw * 0.55, oy + ih * 0.2), (ox + iw * 0.55, oy + ih * 0.55)], "#ffffff")]
        return parts
    return d


def plant(pot, leaf, kind="leafy"):
    def d(w, h):
        parts = []
        if kind == "leafy":
            for dx, dy, a in [(-0.22, 0.05, -30), (0.22, 0.05, 30), (0, -0.05, 0), (-0.12, 0.2, -60), (0.12, 0.2, 60)]:
                cx, cy = w * (0.5 + dx), h * (0.3 + dy)
                parts.append(ellipse(cx, cy, w * 0.17, h * 0.22, leaf, extra=f'transform="rotate({a} {cx:.0f} {cy:.0f})"'))
        elif kind == "tall":
            parts.append(line(w / 2, h * 0.62, w / 2, h * 0.05, "#5a3d28", 8))
            for i in range(6):
                y = h * (0.08 + i * 0.09)
                side = -1 if i % 2 else 1
                parts.append(ellipse(w / 2 + side * w * 0.2, y, w * 0.22, h * 0.05, leaf,
                                     extra=f'transform="rotate({side * 25} {w / 2 + side * w * 0.2:.0f} {y:.0f})"'))
        elif kind == "flowers":
            for i in range(5):
                x = w * (0.2 + i * 0.15)
                parts += [line(x, h * 0.62, x + (i - 2) * 4, h * 0.2, "#3c7a34", 5),
                          ellipse(x + (i - 2) * 4, h * 0.18, w * 0.07, w * 0.07, ["#e84a5f", "#ffd23f", "#f58fba", "#ffffff", "#b36ad8"][i])]
        elif kind == "herbs":
            for i in range(7):
                x = w * (0.12 + i * 0.125)
                parts.append(ellipse(x, h * 0.45, w * 0.07, h * 0.2, leaf))
        parts.append(poly([(w * 0.18, h * 0.6), (w * 0.82, h * 0.6), (w * 0.72, h), (w * 0.28, h)], pot))
        parts.append(rect(w * 0.14, h * 0.58, w * 0.72, h * 0.06, pot, rx=4))
        return parts
    return d


def rug(a, b):
    def d(w, h):
        return [ellipse(w / 2, h / 2, w / 2, h / 2, a), ellipse(w / 2, h / 2, w * 0.44, h * 0.38, b),
                ellipse(w / 2, h / 2, w * 0.3, h * 0.22, a, extra='opacity="0.7"')]
    return d


def clock(rim):
    def d(w, h):
        r = min(w, h) / 2
        return [ellipse(w / 2, h / 2, r, r, rim), ellipse(w / 2, h / 2, r * 0.82, r * 0.82, "#f7f1e1"),
                line(w / 2, h / 2, w / 2, h / 2 - r * 0.6, "#222", 5), line(w / 2, h / 2, w / 2 + r * 0.4, h / 2 + r * 0.15, "#222", 4)]
    return d


def curtains(color):
    def d(w, h):
        parts = [rect(0, 0, w, h * 0.05, "#5c3820", rx=4)]
        for x0 in (0, w * 0.78):
            for i in range(4):
                parts.append(rect(x0 + i * w * 0.055, h * 0.04, w * 0.06, h * 0.96, color, rx=8,
                                  extra=f'opacity="{0.85 + 0.05 * (i % 2)}"'))
        return parts
    return d


def blinds(color):
    def d(w, h):
        return [rect(0, 0, w, h * 0.05, "#777")] + [rect(w * 0.02, h * (0.06 + i * 0.085), w * 0.96, h * 0.06, color, rx=3)
                                                    for i in range(8)] + [line(w * 0.9, h * 0.05, w * 0.9, h * 0.9, "#555", 3)]
    return d


def board(kind):
    def d(w, h):
        if kind == "cork":
            parts = [rect(0, 0, w, h, "#6b4a31", rx=6), rect(w * 0.04, h * 0.05, w * 0.92, h * 0.9, "#c49a62")]
            spots = [(0.2, 0.25), (0.7, 0.22), (0.45, 0.6), (0.8, 0.7), (0.15, 0.72)]
            for i, (fx, fy) in enumerate(spots):
                parts.append(rect(w * fx - w * 0.09, h * fy - h * 0.12, w * 0.18, h * 0.24, ["#f3efe0", "#f7e27a", "#dfeff3"][i % 3]))
            for a, b in ((0, 2), (1, 2), (2, 3), (0, 4)):
                parts.append(line(w * spots[a][0], h * spots[a][1], w * spots[b][0], h * spots[b][1], "#c0392b", 3))
            parts += [ellipse(w * fx, h * fy - h * 0.1, 5, 5, "#c0392b") for fx, fy in spots]
            return parts
        if kind == "chalk":
            return [rect(0, 0, w, h, "#6b4a31", rx=6), rect(w * 0.04, h * 0.06, w * 0.92, h * 0.82, "#2f4a3a"),
                    path(f"M{w * 0.1:.0f} {h * 0.3:.0f} h{w * 0.2:.0f} M{w * 0.15:.0f} {h * 0.22:.0f} v{h * 0.16:.0f} "
                         f"M{w * 0.4:.0f} {h * 0.3:.0f} q{w * 0.05:.0f} {-h * 0.1:.0f} {w * 0.1:.0f} 0 t{w * 0.1:.0f} 0 "
                         f"M{w * 0.12:.0f} {h * 0.6:.0f} l{w * 0.1:.0f} {-h * 0.12:.0f} l{w * 0.1:.0f} {h * 0.12:.0f} z "
                         f"M{w * 0.5:.0f} {h * 0.62:.0f} h{w * 0.3:.0f} M{w * 0.5:.0f} {h * 0.72:.0f} h{w * 0.22:.0f}",
                         stroke="#e8efe6", width=4),
                    rect(w * 0.3, h * 0.9, w * 0.4, h * 0.05, "#8a6a3a")]
        # a wall map with pins
        return [rect(0, 0, w, h, "#6b4a31", rx=4), rect(w * 0.04, h * 0.05, w * 0.92, h * 0.9, "#e8dcb8"),
                path(f"M{w * 0.1:.0f} {h * 0.5:.0f} Q{w * 0.3:.0f} {h * 0.2:.0f} {w * 0.5:.0f} {h * 0.45:.0f} T{w * 0.9:.0f} {h * 0.4:.0f}",
                     stroke="#7aa0b8", width=6),
                path(f"M{w * 0.2:.0f} {h * 0.8:.0f} L{w * 0.4:.0f} {h * 0.6:.0f} L{w * 0.7:.0f} {h * 0.75:.0f}", stroke="#a08060", width=3)] + [
            ellipse(w * fx, h * fy, 6, 6, "#c0392b") for fx, fy in ((0.3, 0.35), (0.62, 0.62), (0.78, 0.3))]
    return d


def boxes(color):
    def d(w, h):
        return [rect(0, h * 0.5, w * 0.55, h * 0.5, color, rx=3), rect(w * 0.5, h * 0.55, w * 0.5, h * 0.45, color, rx=3,
                                                                      extra='opacity="0.9"'),
                rect(w * 0.15, 0, w * 0.55, h * 0.5, color, rx=3, extra='opacity="0.95"')] + [
            rect(x, y, w * 0.2, h * 0.08, "#f5efdc") for x, y in ((w * 0.12, h * 0.62), (w * 0.62, h * 0.68), (w * 0.28, h * 0.15))]
    return d


def safe():
    def d(w, h):
        return [rect(0, 0, w, h, "#4a5560", rx=8), rect(w * 0.08, h * 0.08, w * 0.84, h * 0.84, "#5d6a76", rx=6),
                ellipse(w * 0.55, h * 0.5, w * 0.16, w * 0.16, "#c9cfd4"), ellipse(w * 0.55, h * 0.5, w * 0.06, w * 0.06, "#4a5560"),
                rect(w * 0.16, h * 0.4, w * 0.06, h * 0.2, "#c9cfd4", rx=3)]
    return d


def globe():
    def d(w, h):
        r = w * 0.4
        return [rect(w * 0.45, h * 0.7, w * 0.1, h * 0.22, "#5c3820"), ellipse(w / 2, h * 0.96, w * 0.3, h * 0.04, "#5c3820"),
                ellipse(w / 2, r + 4, r, r, "#3c7fb0"), path(f"M{w * 0.3:.0f} {r * 0.6:.0f} q{r * 0.3:.0f} {r * 0.2:.0f} {r * 0.2:.0f} {r * 0.7:.0f} "
                                                        f"t{r * 0.5:.0f} {r * 0.4:.0f}", fill="#5aa04a"),
                ellipse(w * 0.62, r * 0.9, r * 0.2, r * 0.3, "#5aa04a"),
                path(f"M{w / 2 - r - 6:.0f} {r + 4:.0f} A{r + 6:.0f} {r + 6:.0f} 0 0 0 {w / 2 + r + 6:.0f} {r + 4:.0f}", stroke="#c9a24a", width=5)]
    return d


def typewriter():
    def d(w, h):
        return [rect(w * 0.05, h * 0.3, w * 0.9, h * 0.7, "#2b2f33", rx=10), rect(w * 0.2, 0, w * 0.6, h * 0.35, "#f5efdc"),
                rect(0, h * 0.25, w, h * 0.12, "#1a1c1f", rx=5)] + [
            ellipse(w * (0.18 + i * 0.08), h * (0.6 + (i % 2) * 0.15), w * 0.025, w * 0.025, "#d8d8d8") for i in range(9)]
    return d


def fan():
    def d(w, h):
        return [line(w / 2, 0, w / 2, h * 0.45, "#3a3a3a", 6), ellipse(w / 2, h * 0.55, w * 0.07, h * 0.12, "#6b4a31"),
                ellipse(w * 0.24, h * 0.58, w * 0.24, h * 0.1, "#8a6242"), ellipse(w * 0.76, h * 0.58, w * 0.24, h * 0.1, "#8a6242"),
                ellipse(w / 2, h * 0.85, w * 0.1, h * 0.12, "#fff3c2")]
    return d


def stove():
    def d(w, h):
        return [rect(0, h * 0.12, w, h * 0.88, "#e8e4da", rx=6), rect(0, 0, w, h * 0.14, "#c9c4b8", rx=4)] + [
            ellipse(w * fx, h * 0.07, w * 0.12, h * 0.04, "#2d2d2d") for fx in (0.25, 0.75)] + [
            rect(w * 0.1, h * 0.38, w * 0.8, h * 0.48, "#2d2d2d", rx=6), rect(w * 0.16, h * 0.44, w * 0.68, h * 0.3, "#5a3d28", rx=4),
            rect(w * 0.2, h * 0.22, w * 0.6, h * 0.05, "#9a9a9a", rx=2)] + [
            ellipse(w * (0.2 + i * 0.2), h * 0.3, w * 0.04, w * 0.04, "#333") for i in range(4)]
    return d


def fridge(color):
    def d(w, h):
        return [rect(0, 0, w, h, color, rx=18), line(0, h * 0.36, w, h * 0.36, "#9aa3a8", 4),
                rect(w * 0.8, h * 0.1, w * 0.06, h * 0.18, "#9aa3a8", rx=3), rect(w * 0.8, h * 0.44, w * 0.06, h * 0.26, "#9aa3a8", rx=3),
                rect(w * 0.2, h * 0.5, w * 0.2, h * 0.12, "#f7e27a"), ellipse(w * 0.5, h * 0.56, w * 0.06, w * 0.06, "#e84a5f")]
    return d


def sink_unit(color):
    def d(w, h):
        return [rect(0, h * 0.3, w, h * 0.7, color, rx=6), rect(0, h * 0.26, w, h * 0.08, "#d8d8d8", rx=3),
                rect(w * 0.25, h * 0.27, w * 0.5, h * 0.05, "#8a9aa3"), path(f"M{w * 0.5:.0f} {h * 0.27:.0f} V{h * 0.05:.0f} "
                                                                         f"Q{w * 0.5:.0f} 0 {w * 0.6:.0f} 0 V{h * 0.08:.0f}",
                                                                         stroke="#b8c0c4", width=8),
                line(w * 0.5, h * 0.3, w * 0.5, h, "#00000020", 4),
                rect(w * 0.2, h * 0.55, w * 0.06, h * 0.06, "#333", rx=2), rect(w * 0.74, h * 0.55, w * 0.06, h * 0.06, "#333", rx=2)]
    return d


def washbasin():
    def d(w, h):
        return [ellipse(w / 2, h * 0.3, w / 2, h * 0.14, "#f4f4f4"), ellipse(w / 2, h * 0.28, w * 0.4, h * 0.08, "#cfe0ea"),
                rect(w * 0.42, h * 0.36, w * 0.16, h * 0.64, "#f4f4f4", rx=8),
                path(f"M{w * 0.5:.0f} {h * 0.2:.0f} V{h * 0.05:.0f} H{w * 0.62:.0f}", stroke="#b8c0c4", width=7)]
    return d


def mirror(rim):
    def d(w, h):
        return [ellipse(w / 2, h / 2, w / 2, h / 2, rim), ellipse(w / 2, h / 2, w * 0.44, h * 0.45, "#cfe6f2"),
                poly([(w * 0.3, h * 0.7), (w * 0.55, h * 0.22), (w * 0.65, h * 0.25), (w * 0.4, h * 0.74)], "#ffffff",
                     extra='opacity="0.6"')]
    return d


def towel_rail(colors):
    def d(w, h):
        parts = [rect(0, 0, w, h * 0.08, "#b8c0c4", rx=4)]
        n = len(colors)
        for i, c in enumerate(colors):
            parts.append(rect(i * w / n + 6, h * 0.04, w / n - 12, h * 0.94, c, rx=10))
            parts.append(rect(i * w / n + 6, h * 0.8, w / n - 12, h * 0.06, "#ffffff", extra='opacity="0.5"'))
        return parts
    return d


def small(kind, color="#c0392b"):
    """Small counter things: kettle, toaster, coffee machine, soap, bin, scales..."""
    def d(w, h):
        if kind == "kettle":
            return [path(f"M{w * 0.2:.0f} {h:.0f} L{w * 0.28:.0f} {h * 0.3:.0f} Q{w * 0.5:.0f} {h * 0.15:.0f} {w * 0.72:.0f} {h * 0.3:.0f} "
                         f"L{w * 0.8:.0f} {h:.0f} Z", fill=color),
                    path(f"M{w * 0.3:.0f} {h * 0.3:.0f} Q{w * 0.5:.0f} {-h * 0.1:.0f} {w * 0.7:.0f} {h * 0.3:.0f}", stroke="#333", width=6),
                    line(w * 0.24, h * 0.55, w * 0.02, h * 0.35, color, 9)]
        if kind == "toaster":
            return [rect(0, h * 0.2, w, h * 0.8, color, rx=w * 0.18), rect(w * 0.2, h * 0.14, w * 0.2, h * 0.1, "#333", rx=3),
                    rect(w * 0.6, h * 0.14, w * 0.2, h * 0.1, "#333", rx=3), rect(w * 0.85, h * 0.5, w * 0.1, h * 0.2, "#222", rx=3)]
        if kind == "coffee":
            return [rect(0, 0, w, h * 0.3, color, rx=8), rect(0, h * 0.28, w * 0.3, h * 0.72, color, rx=6), rect(0, h * 0.92, w, h * 0.08, color, rx=4),
                    rect(w * 0.5, h * 0.6, w * 0.3, h * 0.32, "#f4f4f4", rx=6), rect(w * 0.58, h * 0.3, w * 0.14, h * 0.14, "#333")]
        if kind == "bin":
            return [poly([(0, h * 0.12), (w, h * 0.12), (w * 0.88, h), (w * 0.12, h)], color), rect(0, 0, w, h * 0.14, "#555", rx=6)]
        if kind == "soap":
            return [rect(w * 0.1, h * 0.3, w * 0.8, h * 0.7, color, rx=10), rect(w * 0.35, 0, w * 0.3, h * 0.32, "#ddd", rx=4),
                    rect(w * 0.2, h * 0.5, w * 0.6, h * 0.2, "#ffffff", extra='opacity="0.5"')]
        if kind == "dryer":
            return [rect(0, 0, w, h * 0.7, color, rx=w * 0.2), rect(w * 0.3, h * 0.7, w * 0.4, h * 0.3, "#888", rx=6),
                    ellipse(w / 2, h * 0.35, w * 0.12, w * 0.12, "#ddd")]
        if kind == "scales":
            return [rect(w * 0.1, h * 0.8, w * 0.8, h * 0.2, "#5d6a76", rx=4), rect(w * 0.46, h * 0.2, w * 0.08, h * 0.6, "#c9a24a"),
                    line(w * 0.1, h * 0.2, w * 0.9, h * 0.2, "#c9a24a", 6),
                    poly([(0, h * 0.45), (w * 0.2, h * 0.45), (w * 0.1, h * 0.22)], "#c9a24a"),
                    poly([(w * 0.8, h * 0.45), (w, h * 0.45), (w * 0.9, h * 0.22)], "#c9a24a")]
        if kind == "fruit":
            return [path(f"M0 {h * 0.45:.0f} Q{w / 2:.0f} {h * 1.2:.0f} {w:.0f} {h * 0.45:.0f} Z", fill="#d8c7a3")] + [
                ellipse(w * fx, h * fy, w * 0.14, w * 0.14, c) for fx, fy, c in
                ((0.3, 0.38, "#e84a3f"), (0.55, 0.32, "#f2a33a"), (0.72, 0.42, "#7fbf3f"), (0.45, 0.5, "#e8d23f"))]
        if kind == "radio":
            return [rect(0, h * 0.15, w, h * 0.85, color, rx=12), ellipse(w * 0.3, h * 0.58, w * 0.18, w * 0.18, "#3a2a20"),
                    rect(w * 0.58, h * 0.35, w * 0.32, h * 0.2, "#f3e4b0"), line(w * 0.2, h * 0.15, w * 0.6, 0, "#555", 3)]
        if kind == "microscope":
            return [rect(w * 0.1, h * 0.88, w * 0.8, h * 0.12, "#2d3135", rx=4), path(f"M{w * 0.7:.0f} {h * 0.88:.0f} Q{w * 0.95:.0f} {h * 0.5:.0f} "
                                                                                   f"{w * 0.6:.0f} {h * 0.15:.0f}", stroke="#2d3135", width=14),
                    rect(w * 0.38, h * 0.02, w * 0.2, h * 0.5, "#e8e8e8", rx=6, extra='transform="rotate(-20 48 50)"'),
                    rect(w * 0.25, h * 0.62, w * 0.5, h * 0.06, "#5d6a76")]
        if kind == "computer":
            return [rect(0, 0, w, h * 0.7, "#2d3135", rx=8), rect(w * 0.06, h * 0.06, w * 0.88, h * 0.56, "#3f8ab0"),
                    rect(w * 0.12, h * 0.14, w * 0.4, h * 0.06, "#cfe6f2"), rect(w * 0.12, h * 0.26, w * 0.6, h * 0.04, "#cfe6f2"),
                    rect(w * 0.42, h * 0.7, w * 0.16, h * 0.18, "#2d3135"), rect(w * 0.2, h * 0.88, w * 0.6, h * 0.12, "#2d3135", rx=4)]
        if kind == "flasks":
            parts = [rect(0, h * 0.85, w, h * 0.15, "#6b4a31", rx=3)]
            for i, c in enumerate(("#6fd08c", "#e0607a", "#6aa8e8", "#f2c14e")):
                x = w * (0.05 + i * 0.24)
                parts += [poly([(x + w * 0.06, h * 0.3), (x + w * 0.12, h * 0.3), (x + w * 0.18, h * 0.85), (x, h * 0.85)], "#dfeff3"),
                          poly([(x + w * 0.02, h * 0.65), (x + w * 0.16, h * 0.65), (x + w * 0.18, h * 0.85), (x, h * 0.85)], c)]
            return parts
        if kind == "lantern":
            return [line(w / 2, 0, w / 2, h * 0.15, "#333", 4), rect(w * 0.15, h * 0.15, w * 0.7, h * 0.1, "#2d2d2d", rx=3),
                    rect(w * 0.2, h * 0.25, w * 0.6, h * 0.6, "#ffe08a", extra='opacity="0.9"'),
                    rect(w * 0.2, h * 0.25, w * 0.6, h * 0.6, "none", extra='stroke="#2d2d2d" stroke-width="6"'),
                    rect(w * 0.1, h * 0.85, w * 0.8, h * 0.12, "#2d2d2d", rx=3)]
        if kind == "feeder":
            return [line(w / 2, 0, w / 2, h * 0.2, "#555", 3), poly([(0, h * 0.4), (w / 2, h * 0.18), (w, h * 0.4)], "#8a3b2a"),
                    rect(w * 0.15, h * 0.4, w * 0.7, h * 0.45, "#c89b62"), ellipse(w / 2, h * 0.6, w * 0.14, w * 0.14, "#3b2415"),
                    rect(0, h * 0.85, w, h * 0.08, "#8a6242"), ellipse(w * 0.78, h * 0.78, w * 0.12, w * 0.09, "#4a7ac8")]
        if kind == "telescope":
            return [line(w * 0.5, h * 0.5, w * 0.2, h, "#3a3a3a", 7), line(w * 0.5, h * 0.5, w * 0.8, h, "#3a3a3a", 7),
                    line(w * 0.5, h * 0.5, w * 0.5, h, "#3a3a3a", 7),
                    rect(w * 0.05, h * 0.3, w * 0.9, h * 0.16, "#c9a24a", rx=8, extra=f'transform="rotate(-18 {w / 2:.0f} {h * 0.4:.0f})"'),
                    ellipse(w * 0.5, h * 0.45, w * 0.06, w * 0.06, "#333")]
        if kind == "mat":
            return [rect(0, 0, w, h, color, rx=h * 0.4)] + [line(w * fx, h * 0.2, w * fx, h * 0.8, "#ffffff", 4)
                                                           for fx in (0.2, 0.35, 0.5, 0.65, 0.8)]
        if kind == "dish_rack":
            parts = [rect(0, h * 0.7, w, h * 0.3, "#b8c0c4", rx=6)]
            for i in range(5):
                parts.append(ellipse(w * (0.14 + i * 0.18), h * 0.45, w * 0.08, h * 0.4, ["#f4f4f4", "#cfe0ea", "#f3efe0"][i % 3]))
            return parts
        if kind == "pots":
            parts = [rect(0, 0, w, h * 0.06, "#3a3a3a", rx=3)]
            for i, (r, c) in enumerate(((0.12, "#b86a3a"), (0.1, "#8a9aa3"), (0.14, "#3a3a3a"), (0.09, "#c98a4a"))):
                x = w * (0.14 + i * 0.24)
                parts += [line(x, h * 0.06, x, h * 0.3, "#555", 3), ellipse(x, h * 0.3 + r * w, r * w, r * w, c)]
            return parts
        if kind == "spices":
            parts = [rect(0, h * 0.55, w, h * 0.1, "#8a6242"), rect(0, h * 0.95, w, h * 0.05, "#8a6242")]
            for i in range(6):
                parts.append(rect(w * (0.04 + i * 0.16), h * 0.2, w * 0.12, h * 0.35, ["#c0392b", "#e0b64a", "#6a8f3a", "#8a4a2a", "#d88a3a", "#5a5a5a"][i], rx=4))
                parts.append(rect(w * (0.04 + i * 0.16), h * 0.66, w * 0.12, h * 0.29, ["#e0b64a", "#6a8f3a", "#c0392b", "#5a5a5a", "#8a4a2a", "#d88a3a"][i], rx=4))
            return parts
        if kind == "fume_hood":
            return [rect(0, 0, w, h, "#c9cfd4", rx=6), rect(w * 0.06, h * 0.12, w * 0.88, h * 0.6, "#dfeff3", extra='opacity="0.8"'),
                    rect(w * 0.06, h * 0.12, w * 0.88, h * 0.08, "#9aa3a8"), rect(0, h * 0.72, w, h * 0.28, "#7c8a94", rx=4),
                    rect(w * 0.1, h * 0.5, w * 0.08, h * 0.2, "#6fd08c", rx=3)]
        if kind == "cubicle":
            return [rect(0, 0, w, h, color, rx=6), rect(w * 0.1, h * 0.08, w * 0.8, h * 0.84, "#ffffff", rx=4, extra='opacity="0.14"'),
                    rect(w * 0.78, h * 0.46, w * 0.1, h * 0.06, "#c9a24a", rx=3), ellipse(w * 0.82, h * 0.4, w * 0.04, w * 0.04, "#3fa34a")]
        if kind == "tiles":
            parts = [rect(0, 0, w, h, "#dfeef0")]
            for y in range(0, int(h), 40):
                parts.append(line(0, y, w, y, "#b9d2d6", 2))
            for x in range(0, int(w), 40):
                parts.append(line(x, 0, x, h, "#b9d2d6", 2))
            return parts
        if kind == "railing":
            parts = [rect(0, 0, w, h * 0.1, color, rx=6), rect(0, h * 0.9, w, h * 0.1, color)]
            for x in range(20, int(w), 60):
                parts.append(rect(x, h * 0.1, 12, h * 0.8, color))
                parts.append(ellipse(x + 6, h * 0.5, 16, 24, "none", extra=f'stroke="{color}" stroke-width="5"'))
            return parts
        if kind == "parasol":
            return [poly([(0, h * 0.3), (w / 2, 0), (w, h * 0.3)], color), path(f"M0 {h * 0.3:.0f} Q{w * 0.125:.0f} {h * 0.38:.0f} {w * 0.25:.0f} {h * 0.3:.0f} "
                                                                              f"T{w * 0.5:.0f} {h * 0.3:.0f} T{w * 0.75:.0f} {h * 0.3:.0f} T{w:.0f} {h * 0.3:.0f}",
                                                                              fill="#f4f0e6"),
                    rect(w * 0.485, h * 0.28, w * 0.03, h * 0.68, "#5c3820"), rect(w * 0.35, h * 0.95, w * 0.3, h * 0.05, "#3a3a3a", rx=4)]
        if kind == "lights":
            parts = [path(f"M0 {h * 0.1:.0f} Q{w * 0.25:.0f} {h * 0.9:.0f} {w * 0.5:.0f} {h * 0.3:.0f} T{w:.0f} {h * 0.2:.0f}", stroke="#333", width=3)]
            for i in range(12):
                t = i / 11
                # points along the two curves, close enough for hanging bulbs
                x = w * t
                y = h * (0.1 + 0.55 * (4 * t * (1 - t) if t < 0.5 else 0.2 + 0.5 * (1 - t)))
                parts += [ellipse(x, y + 14, 12, 12, "#fff3c2", extra='opacity="0.5"'),
                          ellipse(x, y + 14, 6, 8, ["#ffd66b", "#ff8a6b", "#8affc1", "#8ac8ff"][i % 4])]
            return parts
        if kind == "bench":
            return [rect(0, h * 0.35, w, h * 0.16, color, rx=4), rect(0, 0, w, h * 0.12, color, rx=4), rect(0, h * 0.16, w, h * 0.12, color, rx=4),
                    rect(w * 0.06, h * 0.5, w * 0.05, h * 0.5, "#3a3a3a"), rect(w * 0.89, h * 0.5, w * 0.05, h * 0.5, "#3a3a3a")]
        if kind == "planter":
            parts = [rect(0, h * 0.5, w, h * 0.5, color, rx=6)]
            for i in range(8):
                x = w * (0.07 + i * 0.123)
                parts += [line(x, h * 0.5, x, h * 0.15, "#3c7a34", 5),
                          ellipse(x, h * 0.14, w * 0.04, w * 0.04, ["#e84a5f", "#ffd23f", "#f58fba", "#ffffff"][i % 4])]
            return parts
        raise KeyError(kind)
    return d


def door_open():
    def d(w, h):
        return [rect(0, 0, w, h, "#f3cf7a"), poly([(0, h), (w, h), (w * 0.8, h * 0.72), (w * 0.2, h * 0.72)], "#d9a85b"),
                poly([(0, 0), (w * 0.24, h * 0.06), (w * 0.24, h * 0.95), (0, h)], "#6b4a31"),
                ellipse(w * 0.18, h * 0.52, 5, 8, "#e0b64a")]
    return d


# ---------------------------------------------------------------- rooms

def room_background(look):
    """An inner room: wall, skirting, floor, a window or two, and the doors back and on."""
    b = [f'<defs><pattern id="floor" width="{look["plank"]}" height="40" patternUnits="userSpaceOnUse">'
         f'<rect width="{look["plank"]}" height="40" fill="{look["floor"]}"/>'
         f'<path d="M0 0H{look["plank"]}M{look["plank"] // 2} 0V40" stroke="{look["floor_line"]}" stroke-width="3"/>'
         '</pattern></defs>']
    b.append(rect(0, 0, W, 760, look["wall"]))
    b.append(rect(0, 0, W, 50, look["cornice"]))
    if look.get("dado"):
        b.append(rect(0, 560, W, 200, look["dado"]))
        b.append(rect(0, 556, W, 12, look["cornice"]))
    if look.get("stripes"):
        for x in range(0, W, 80):
            b.append(rect(x, 50, 24, 510 if look.get("dado") else 710, "#ffffff", extra='opacity="0.07"'))
    b.append(rect(0, 760, W, 320, "url(#floor)"))
    b.append(rect(0, 752, W, 14, look["cornice"]))
    for x, y, w, h in look["windows"]:
        b += [rect(x - 16, y - 16, w + 32, h + 32, "#f1ead8"), rect(x, y, w, h, look.get("sky", "#9cc6e0")),
              line(x + w / 2, y, x + w / 2, y + h, "#f1ead8", 10), line(x, y + h / 2, x + w, y + h / 2, "#f1ead8", 10),
              rect(x - 26, y + h + 14, w + 52, 16, "#cfc3a6")]
    # Doors: back (left) and on (right); the next room's stays shut until it opens.
    b += [rect(60, 300, 200, 460, "#d9cdb2"), rect(72, 312, 176, 448, "#4d3a2a")]
    if look.get("door_on", True):
        b += [rect(2280, 300, 200, 460, "#d9cdb2"), rect(2292, 312, 176, 448, "#6b4a31"), ellipse(2440, 540, 10, 10, "#d4a843")]
    for extra in look.get("extras", []):
        b.append(extra)
    return svg(W, H, "\n".join(b))


def balcony_background():
    b = ['<defs><linearGradient id="evening" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="#6f8fc4"/><stop offset="1" stop-color="#f2c59a"/></linearGradient>'
         '<pattern id="tiles" width="120" height="60" patternUnits="userSpaceOnUse">'
         '<rect width="120" height="60" fill="#b98a68"/><path d="M0 0H120M0 0V60" stroke="#9c7254" stroke-width="3"/></pattern></defs>']
    b.append(rect(0, 0, W, 800, "url(#evening)"))
    # Roofs of the town below
    for x, h, c in [(0, 260, "#5a6a80"), (300, 200, "#66768c"), (620, 300, "#55647a"), (1500, 240, "#5f6f86"),
                    (1850, 320, "#55647a"), (2200, 220, "#66768c")]:
        b += [rect(x, 800 - h, 320, h, c), poly([(x - 10, 800 - h), (x + 160, 800 - h - 70), (x + 330, 800 - h)], "#7a4a3a")]
        for wx in range(x + 40, x + 300, 80):
            b.append(rect(wx, 800 - h + 40, 36, 50, "#f3d98a", extra='opacity="0.8"'))
    # The agency's back wall with the door from the restroom, and the balcony floor
    b += [rect(0, 0, 360, 800, "#93513d"), rect(60, 300, 200, 460, "#d9cdb2"), rect(72, 312, 176, 448, "#4d3a2a")]
    b += [rect(0, 790, W, 290, "url(#tiles)"), rect(0, 780, W, 18, "#8a6a52")]
    b += [ellipse(2100, 160, 70, 70, "#fff1c9", extra='opacity="0.9"')]
    return svg(W, H, "\n".join(b))


LOOKS = {
    "office": {"wall": "#b9c3b0", "cornice": "#7f8a74", "dado": "#6f5a45", "floor": "#7b5a3c", "floor_line": "#5e432b",
               "plank": 200, "windows": [(340, 170, 360, 300)], "stripes": True},
    "kitchen": {"wall": "#efe3c2", "cornice": "#b89a6a", "dado": "#d8e6e0", "floor": "#c9c2b0", "floor_line": "#a59c88",
                "plank": 80, "windows": [(1080, 150, 400, 280)]},
    "laboratory": {"wall": "#d6e0e6", "cornice": "#8c9aa3", "floor": "#9aa6ad", "floor_line": "#7f8b92", "plank": 120,
                   "windows": [(360, 150, 320, 260), (1900, 150, 320, 260)]},
    "restroom": {"wall": "#cfe6e2", "cornice": "#7fa39c", "dado": "#f2f2ee", "floor": "#e2dccd", "floor_line": "#bdb5a2",
                 "plank": 60, "windows": [(1140, 130, 280, 200)], "sky": "#bcd8e8"},
}


# Each room's furniture: (name, box (x, y, w, h), drawer, how the task changes it: "add" for a
# thing that appears, "repair" for a worn thing replaced by the mended one). Order is drawing
# order within the room (later pieces in front).
ROOMS = {
    "office": [
        ("rug", (880, 860, 820, 170), rug("#3f5f7a", "#54769a"), "repair"),
        ("bookshelf", (1760, 200, 320, 560), shelf("#5c3820"), "add"),
        ("blinds", (340, 170, 360, 300), blinds("#e9e0c8"), "repair"),
        ("map_board", (790, 150, 280, 200), board("map"), "add"),
        ("frames", (1120, 200, 340, 150), lambda w, h: frame("#c9a24a", "certificate")(w * 0.46, h) +
         [f'<g transform="translate({w * 0.54:.0f} 0)">{"".join(frame("#c9a24a", "portrait")(w * 0.46, h))}</g>'], "add"),
        ("clock", (1560, 90, 130, 130), clock("#5c3820"), "repair"),
        ("ceiling_fan", (1150, 40, 320, 130), fan(), "repair"),
        ("desk", (1000, 570, 580, 220), desk("#5c3820", "#7a4b2a"), "repair"),
        ("desk_lamp", (1030, 440, 130, 140), desk_lamp("#2f6b4f"), "add"),
        ("typewriter", (1260, 480, 190, 100), typewriter(), "add"),
        ("radio", (1460, 500, 110, 80), small("radio", "#8a5a2b"), "add"),
        ("chair", (1590, 560, 170, 250), chair("#7d2f35"), "add"),
        ("armchair", (430, 560, 280, 240), armchair("#5a6f3a"), "add"),
        ("globe", (850, 610, 140, 190), globe(), "add"),
        ("safe", (1800, 790, 150, 150), safe(), "add"),
        ("plant", (2110, 400, 140, 210), plant("#c0643c", "#3f8a3a", "tall"), "add"),
        ("coat_rack", (280, 420, 110, 360), lambda w, h: [line(w / 2, h * 0.08, w / 2, h * 0.97, "#5c3820", 10),
                                                         rect(w * 0.15, h * 0.95, w * 0.7, h * 0.05, "#5c3820", rx=5),
                                                         line(w / 2, h * 0.12, w * 0.1, 0, "#5c3820", 7), line(w / 2, h * 0.12, w * 0.9, 0, "#5c3820", 7),
                                                         ellipse(w * 0.3, h * 0.3, w * 0.28, h * 0.16, "#4a4a58")], "add"),
        ("case_files", (2040, 820, 230, 150), boxes("#b58a52"), "add"),
        ("floor_lamp", (710, 330, 110, 460), floor_lamp("#e9c46a"), "add"),
        ("door_open", (2292, 312, 176, 448), door_open(), "unlock"),
    ],
    "kitchen": [
        ("tiles", (700, 420, 1300, 200), small("tiles"), "repair"),
        ("curtains", (1050, 130, 460, 320), curtains("#d86a5a"), "add"),
        ("upper_cupboards", (700, 170, 320, 220), cabinet("#8fb8a8", 1, 2, "#e0b64a"), "add"),
        ("shelf_jars", (1560, 200, 360, 200), shelf("#8a6242", "jars", 2), "add"),
        ("clock", (1960, 90, 120, 120), clock("#b86a3a"), "add"),
        ("pendant", (1140, 40, 280, 260), pendant("#d86a5a"), "repair"),
        ("pots_rail", (1560, 420, 360, 150), small("pots"), "add"),
        ("spice_rack", (300, 260, 160, 180), small("spices"), "add"),
        ("fridge", (480, 360, 220, 420), fridge("#e8eef0"), "repair"),
        ("stove", (710, 560, 290, 240), stove(), "repair"),
        ("sink", (1020, 560, 460, 240), sink_unit("#8fb8a8"), "repair"),
        ("counter", (1500, 560, 460, 240), cabinet("#8fb8a8", 2, 3, "#e0b64a"), "add"),
        ("kettle", (1540, 480, 110, 90), small("kettle", "#c0392b"), "add"),
        ("toaster", (1690, 500, 120, 70), small("toaster", "#5a8fb0"), "add"),
        ("coffee_machine", (1840, 440, 110, 130), small("coffee", "#3a3a3a"), "add"),
        ("herbs", (1100, 420, 360, 90), plant("#c0643c", "#4f9a44", "herbs"), "add"),
        ("rug", (820, 900, 900, 140), rug("#b8454f", "#d86a5a"), "add"),
        ("table", (1160, 720, 420, 180), table("#a0703c", "#6b4a31", "#f1ead8"), "add"),
        ("chairs", (1020, 690, 700, 230), lambda w, h: chair("#5a8fb0")(w * 0.24, h) +
         [f'<g transform="translate({w * 0.76:.0f} 0)">{"".join(chair("#5a8fb0")(w * 0.24, h))}</g>'], "add"),
        ("fruit_bowl", (1300, 670, 140, 70), small("fruit"), "add"),
        ("door_open", (2292, 312, 176, 448), door_open(), "unlock"),
    ],
    "laboratory": [
        ("chalkboard", (760, 150, 420, 260), board("chalk"), "add"),
        ("fume_hood", (1260, 160, 380, 600), small("fume_hood"), "add"),
        ("chemicals", (1700, 180, 300, 380), shelf("#7c8a94", "bottles", 3), "repair"),
        ("pendant", (820, 40, 240, 200), pendant("#9aa3a8"), "repair"),
        ("bench", (540, 560, 660, 230), desk("#e8e8e8", "#7c8a94"), "repair"),
        ("microscope", (600, 410, 130, 170), small("microscope"), "add"),
        ("flasks", (760, 470, 220, 110), small("flasks"), "add"),
        ("scales", (1010, 480, 160, 100), small("scales"), "add"),
        ("computer", (1700, 440, 240, 150), small("computer"), "add"),
        ("desk", (1660, 580, 320, 200), table("#7c8a94", "#5d6a76"), "add"),
        ("stool", (1280, 620, 120, 180), chair("#3c6fa8", "#5d6a76"), "add"),
        ("evidence_fridge", (2060, 420, 180, 340), fridge("#f4f4f4"), "add"),
        ("plant", (580, 256, 110, 170), plant("#e8e2d4", "#2f6b34", "leafy"), "add"),
        ("floor_mat", (560, 840, 700, 110), small("mat", "#5d6a76"), "add"),
        ("fingerprints", (2050, 150, 200, 220), lambda w, h: frame("#5d6a76", "flowers")(w, h) + [
            ellipse(w * fx, h * fy, w * 0.12, h * 0.1, "none", extra='stroke="#555" stroke-width="3"') for fx, fy in ((0.3, 0.35), (0.6, 0.6))], "add"),
        ("door_open", (2292, 312, 176, 448), door_open(), "unlock"),
    ],
    "restroom": [
        ("tiles", (760, 560, 1040, 200), small("tiles"), "repair"),
        ("mirror", (880, 230, 280, 320), mirror("#c9a24a"), "repair"),
        ("lamp", (900, 110, 240, 110), lambda w, h: [rect(0, h * 0.3, w, h * 0.4, "#f4f4f4", rx=h * 0.2),
                                                     ellipse(w / 2, h * 0.9, w * 0.45, h * 0.2, "#fff3c2", extra='opacity="0.5"')], "repair"),
        ("washbasin", (860, 480, 320, 300), washbasin(), "repair"),
        ("soap", (1190, 450, 60, 90), small("soap", "#7fbfa8"), "add"),
        ("towel_rail", (1260, 430, 220, 200), towel_rail(["#e9d3e0", "#cfe0f0"]), "add"),
        ("cubicle", (1560, 260, 300, 500), small("cubicle", "#6f9fb0"), "repair"),
        ("dryer", (640, 480, 100, 130), small("dryer", "#e8e8e8"), "add"),
        ("bin", (540, 660, 90, 110), small("bin", "#8a9aa3"), "add"),
        ("cabinet", (560, 200, 220, 260), cabinet("#f4f4f4", 1, 2, "#8a9aa3"), "add"),
        ("towel_shelf", (1920, 220, 260, 260), shelf("#d8d0c0", "towels", 2), "add"),
        ("plant", (1940, 560, 160, 220), plant("#3c6fa8", "#5aa04a", "leafy"), "add"),
        ("picture", (1250, 180, 200, 160), frame("#f4f4f4", "sea"), "add"),
        ("mat", (860, 840, 340, 100), small("mat", "#6f9fb0"), "add"),
        ("blind", (1140, 130, 280, 200), blinds("#f4f0e6"), "add"),
        ("door_open", (2292, 312, 176, 448), door_open(), "unlock"),
    ],
    "balcony": [
        ("railing", (360, 560, 2200, 240), small("railing", "#2d3135"), "repair"),
        ("floor_boards", (400, 820, 1900, 220), lambda w, h: [rect(0, 0, w, h, "#a0703c", rx=10)] + [
            line(0, y, w, y, "#7a5230", 4) for y in range(30, int(h), 45)], "repair"),
        ("string_lights", (380, 60, 1900, 220), small("lights"), "add"),
        ("parasol", (1400, 320, 420, 520), small("parasol", "#2f6b8f"), "add"),
        ("table", (1460, 700, 300, 160), table("#e8e2d4", "#3a3a3a"), "add"),
        ("chairs", (1280, 640, 660, 240), lambda w, h: chair("#d9a93f", "#3a3a3a")(w * 0.24, h) +
         [f'<g transform="translate({w * 0.76:.0f} 0)">{"".join(chair("#d9a93f", "#3a3a3a")(w * 0.24, h))}</g>'], "add"),
        ("planters", (620, 700, 480, 160), small("planter", "#8a5a2b"), "add"),
        ("bench", (2000, 660, 400, 200), small("bench", "#9a6a3c"), "add"),
        ("bird_feeder", (400, 250, 140, 200), small("feeder"), "add"),
        ("lantern", (1120, 560, 110, 180), small("lantern"), "add"),
        ("telescope", (2100, 420, 220, 260), small("telescope"), "add"),
        ("herb_box", (1900, 880, 300, 110), plant("#c0643c", "#4f9a44", "herbs"), "add"),
    ],
}


# Worn things that lie flat on a wall or the floor: dull and cracked, never askew.
FLAT = {"tiles", "rug", "floor_boards", "railing"}


def room_pieces(room):
    """(name, box, body) for every piece of a room: a repaired thing's worn copy is <name>_worn."""
    out = []
    for name, (x, y, w, h), drawer, how in ROOMS[room]:
        body = drawer(w, h)
        if how == "repair":
            out.append((f"{name}_worn", (x, y, w, h), worn(body, w, h, askew=name not in FLAT)))
        out.append((name, (x, y, w, h), body))
    return out


def room_background_svg(room):
    return balcony_background() if room == "balcony" else room_background(LOOKS[room])
