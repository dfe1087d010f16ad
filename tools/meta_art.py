"""Drawings of the meta game's locations: each location's back layer and its pieces, the things
that change when a task is done (litter and a clean pavement, a broken door and a mended one,
three versions of a sign). Used by meta-content.py; coordinates are drawing pixels (2560x1080,
y down), a piece is (name, box, svg body drawn in the piece's own box from 0,0)."""

W, H = 2560, 1080


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n')


def rect(x, y, w, h, fill, rx=0, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}" {extra}/>'


def ellipse(cx, cy, rx, ry, fill, extra=""):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{fill}" {extra}/>'


def poly(points, fill, extra=""):
    pts = " ".join(f"{x},{y}" for x, y in points)
    return f'<polygon points="{pts}" fill="{fill}" {extra}/>'


def line(x1, y1, x2, y2, stroke, width=4, extra=""):
    return (f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{stroke}" stroke-width="{width}" '
            f'stroke-linecap="round" {extra}/>')


def path(d, fill="none", stroke="none", width=0, extra=""):
    return f'<path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{width}" {extra}/>'


# ---------------------------------------------------------------- outdoor (location 1)

def outdoor_background():
    b = []
    b.append('<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
             '<stop offset="0" stop-color="#7fa7c9"/><stop offset="1" stop-color="#d9c9a8"/></linearGradient>'
             '<pattern id="bricks" width="60" height="30" patternUnits="userSpaceOnUse">'
             '<rect width="60" height="30" fill="#93513d"/>'
             '<path d="M0 0H60M0 15H60M30 0V15M0 15V30M60 15V30" stroke="#6e3a2b" stroke-width="2"/></pattern>'
             '<pattern id="slabs" width="120" height="60" patternUnits="userSpaceOnUse">'
             '<rect width="120" height="60" fill="#a9a49a"/><path d="M0 0H120M0 0V60" stroke="#8c877d" stroke-width="3"/>'
             '</pattern></defs>')
    b.append(rect(0, 0, W, 820, "url(#sky)"))
    # Neighbouring houses in the distance
    for x, h, c in [(0, 420, "#6d7d8c"), (260, 360, "#7b8894"), (1880, 400, "#6d7d8c"), (2200, 460, "#7b8894")]:
        b.append(rect(x, 820 - h - 80, 340, h + 80, c))
        for wx in range(x + 40, x + 300, 90):
            for wy in range(820 - h - 40, 700, 110):
                b.append(rect(wx, wy, 46, 64, "#4f5d6a"))
    # The agency building
    b.append(rect(760, 130, 1040, 690, "url(#bricks)"))
    b.append(rect(740, 110, 1080, 40, "#5b3326"))
    b.append(rect(760, 470, 1040, 24, "#6e3a2b"))
    # Upper windows (lit, fine) and ground-floor window frames (their glass is a task)
    for x in (880, 1200, 1520):
        b.append(rect(x - 10, 230, 180, 200, "#e8dcc0"))
        b.append(rect(x, 240, 160, 180, "#3d5266"))
        b.append(line(x + 80, 240, x + 80, 420, "#e8dcc0", 8))
        b.append(line(x, 330, x + 160, 330, "#e8dcc0", 8))
        b.append(rect(x - 20, 430, 200, 16, "#cfc3a6"))
    for x in (880, 1480):
        b.append(rect(x - 12, 548, 224, 204, "#e8dcc0"))
        b.append(rect(x, 560, 200, 180, "#2f3f4e"))
        b.append(rect(x - 22, 752, 244, 16, "#cfc3a6"))
    # Doorway
    b.append(rect(1165, 525, 230, 290, "#d8ccb0"))
    b.append(rect(1180, 540, 200, 275, "#20160f"))
    b.append(rect(1150, 800, 260, 20, "#8f8a80"))
    # Pavement, kerb and street
    b.append(rect(0, 815, W, 115, "url(#slabs)"))
    b.append(rect(0, 925, W, 18, "#7a766e"))
    b.append(rect(0, 943, W, 137, "#4a4c50"))
    for x in range(40, W, 260):
        b.append(rect(x, 1005, 140, 12, "#d8d3c4"))
    # Front bed (bare soil) and the lamp post's base
    b.append(rect(400, 760, 340, 58, "#5a3d28", rx=10))
    b.append(rect(1815, 790, 50, 30, "#2c2f33"))
    return svg(W, H, "\n".join(b))


def litter(i):
    bits = {
        0: [poly([(4, 40), (60, 10), (84, 46), (30, 70)], "#f0ede2"), line(20, 44, 60, 30, "#b7b1a0", 3),
            ellipse(120, 52, 26, 12, "#b23a2e"), rect(100, 42, 40, 10, "#d8d8d8", rx=4)],
        1: [poly([(10, 30), (70, 6), (96, 40), (40, 66)], "#e9e2c9"), ellipse(140, 46, 30, 14, "#3a6ea5"),
            rect(120, 36, 44, 12, "#c7c7c7", rx=5), poly([(170, 60), (200, 30), (226, 56)], "#cfae73")],
        2: [ellipse(40, 40, 34, 16, "#5d8a3a"), rect(20, 30, 40, 12, "#c7c7c7", rx=5),
            poly([(90, 54), (150, 20), (190, 52), (130, 76)], "#f3efe5"), line(110, 52, 160, 38, "#aaa394", 3)],
    }
    return bits[i]


def sign(version):
    if version == 0:  # brass plaque
        return [rect(0, 0, 300, 80, "#7a5a1c", rx=10), rect(8, 8, 284, 64, "#d9a93f", rx=8),
                rect(40, 30, 220, 8, "#7a5a1c"), rect(70, 46, 160, 6, "#7a5a1c"),
                ellipse(22, 40, 6, 6, "#7a5a1c"), ellipse(278, 40, 6, 6, "#7a5a1c")]
    if version == 1:  # neon lettering on a dark board
        return [rect(0, 0, 300, 80, "#1d1f2b", rx=14),
                path("M30 60 L30 20 L60 60 L60 20 M80 20 L80 60 L110 60 M130 60 L150 20 L170 60 M140 44 L160 44 "
                     "M190 20 L190 60 M190 20 L215 20 Q230 20 230 34 Q230 46 212 46 L190 46 M250 20 L270 60",
                     stroke="#ff5fb0", width=7, extra='stroke-linecap="round" stroke-linejoin="round"'),
                rect(4, 4, 292, 72, "none", rx=12, extra='stroke="#7ee0ff" stroke-width="4"')]
    # painted wooden board hanging from two chains
    return [rect(20, 18, 260, 62, "#7b4f2c", rx=6), rect(28, 26, 244, 46, "#c89b62", rx=4),
            line(60, 0, 60, 18, "#555", 4), line(240, 0, 240, 18, "#555", 4),
            path("M70 56 Q90 30 110 56 Q130 30 150 56 M170 40 L230 40 M170 54 L215 54", stroke="#3c5a2d", width=6)]


def door_broken():
    return [rect(0, 0, 200, 275, "#5c4432"), poly([(0, 0), (90, 0), (70, 120), (110, 275), (0, 275)], "#6f543f"),
            path("M90 0 L70 120 L110 275", stroke="#2a1d13", width=5),
            rect(-10, 70, 220, 30, "#a78a5e", extra='transform="rotate(-12 100 85)"'),
            rect(-10, 170, 220, 30, "#a78a5e", extra='transform="rotate(10 100 185)"'),
            ellipse(30, 80, 4, 4, "#333"), ellipse(170, 95, 4, 4, "#333")]


def door_new():
    return [rect(0, 0, 200, 275, "#2f6b4f"), rect(20, 20, 160, 100, "#3b8262", rx=6),
            rect(20, 140, 160, 115, "#3b8262", rx=6), ellipse(170, 150, 10, 10, "#e0b64a"),
            rect(70, 52, 60, 12, "#e0b64a", rx=4)]


def door_open():
    return [rect(0, 0, 200, 275, "#f3cf7a"), poly([(0, 275), (200, 275), (160, 200), (40, 200)], "#d9a85b"),
            poly([(0, 0), (46, 18), (46, 262), (0, 275)], "#2f6b4f"), ellipse(36, 150, 5, 8, "#e0b64a"),
            rect(70, 246, 110, 22, "#8a2f2f", rx=4)]


def flowers():
    parts = []
    for i, x in enumerate(range(20, 330, 38)):
        parts.append(line(x, 60, x + (i % 3 - 1) * 6, 18, "#3c7a34", 6))
        color = ["#e84a5f", "#ffd23f", "#f58fba", "#ffffff"][i % 4]
        cx, cy = x + (i % 3 - 1) * 6, 16
        for dx, dy in [(-9, 0), (9, 0), (0, -9), (0, 9)]:
            parts.append(ellipse(cx + dx, cy + dy, 8, 8, color))
        parts.append(ellipse(cx, cy, 5, 5, "#c77d1a"))
    return parts


def lamp(fixed):
    parts = [rect(22, 60, 16, 440, "#2c2f33"), rect(10, 40, 40, 24, "#2c2f33", rx=4)]
    if fixed:
        parts = [ellipse(30, 20, 60, 60, "#ffe9a6", extra='opacity="0.45"')] + parts
        parts += [poly([(4, 44), (56, 44), (46, 0), (14, 0)], "#ffd66b"), rect(8, 0, 44, 6, "#2c2f33")]
    else:
        parts += [poly([(4, 44), (56, 44), (46, 0), (14, 0)], "#5d6166"),
                  path("M16 8 L28 22 L20 30 L36 42", stroke="#cfd3d6", width=3), rect(8, 0, 44, 6, "#2c2f33")]
    return parts


def fence(fixed):
    parts = [rect(0, 40, 400, 14, "#e9e4d8" if fixed else "#8d877a"), rect(0, 84, 400, 14, "#e9e4d8" if fixed else "#8d877a")]
    for i, x in enumerate(range(10, 390, 46)):
        if fixed:
            parts.append(poly([(x, 120), (x, 12), (x + 12, 0), (x + 24, 12), (x + 24, 120)], "#f4f0e6"))
        elif i % 4 == 1:
            parts.append(poly([(x, 120), (x + 30, 40), (x + 52, 48), (x + 24, 120)], "#7a7468"))
        elif i % 4 == 3:
            continue
        else:
            parts.append(poly([(x, 120), (x, 30), (x + 12, 18), (x + 24, 30), (x + 24, 120)], "#9c9586"))
    if not fixed:
        parts.append(rect(180, 84, 120, 14, "#5d584e", extra='transform="rotate(18 240 91)"'))
    return parts


def window(clean):
    if clean:
        return [rect(0, 0, 200, 180, "#8fc3e6"), poly([(20, 160), (90, 20), (120, 20), (50, 160)], "#c9e6f7"),
                line(100, 0, 100, 180, "#e8dcc0", 8), line(0, 90, 200, 90, "#e8dcc0", 8)]
    return [rect(0, 0, 200, 180, "#3a4a58"),
            path("M60 40 L90 80 L70 120 M90 80 L140 70 L170 110 M90 80 L110 30", stroke="#c9d2d9", width=3),
            rect(120, 110, 60, 60, "#a98a5e"), line(100, 0, 100, 180, "#b3a98f", 8), line(0, 90, 200, 90, "#b3a98f", 8)]


def bench(version):
    if version == 0:  # wooden slats
        return [rect(10, 0, 280, 20, "#9a6a3c", rx=4), rect(10, 28, 280, 20, "#9a6a3c", rx=4),
                rect(0, 60, 300, 22, "#b07d49", rx=4), rect(20, 82, 16, 50, "#4a4a4a"), rect(264, 82, 16, 50, "#4a4a4a")]
    if version == 1:  # wrought iron
        parts = [rect(0, 60, 300, 14, "#2d3135"), rect(0, 0, 300, 10, "#2d3135")]
        for x in range(10, 300, 30):
            parts.append(path(f"M{x} 10 Q{x + 15} 35 {x} 60", stroke="#2d3135", width=5))
        return parts + [path("M10 74 Q0 104 16 132 M290 74 Q300 104 284 132", stroke="#2d3135", width=8)]
    # stone
    return [rect(0, 50, 300, 36, "#a7a49c", rx=8), rect(6, 56, 288, 10, "#bdbab2", rx=4),
            rect(24, 86, 60, 46, "#8e8b84", rx=6), rect(216, 86, 60, 46, "#8e8b84", rx=6)]


def hedge(trimmed):
    if trimmed:
        return [rect(10, 40, 340, 140, "#3f7a3a", rx=30), rect(24, 50, 312, 30, "#4e8f46", rx=14)]
    parts = [ellipse(180, 110, 185, 85, "#355f2f")]
    for x, y, r in [(40, 60, 50), (110, 30, 60), (200, 24, 64), (290, 44, 56), (340, 90, 40), (20, 130, 44)]:
        parts.append(ellipse(x, y + 20, r, r * 0.8, "#2f5529"))
    for x in range(20, 360, 40):
        parts.append(line(x, 60, x + 14, 4, "#2a4a25", 4))
    return parts


def letterbox():
    return [rect(0, 0, 60, 90, "#b8322b", rx=10), rect(8, 22, 44, 8, "#3b1512", rx=3), rect(20, 50, 20, 6, "#e0b64a")]


def basket():
    return [path("M0 20 Q80 80 160 20 Z", fill="#8a5a2b"), line(0, 20, 160, 20, "#6b431f", 6)] + [
        ellipse(x, 16, 14, 12, c) for x, c in [(20, "#e84a5f"), (50, "#ffd23f"), (80, "#f58fba"), (110, "#e84a5f"),
                                               (140, "#ffffff")]] + [ellipse(x, 26, 12, 6, "#3c7a34") for x in (35, 95, 125)]


def graffiti():
    return [path("M10 70 Q40 10 70 60 T130 50 M150 20 L170 80 L200 30 M220 70 Q250 0 270 70",
                 stroke="#3fa7d6", width=12, extra='stroke-linecap="round" opacity="0.9"'),
            path("M20 90 L260 84", stroke="#e0467c", width=8, extra='stroke-linecap="round" opacity="0.85"')]


def outdoor_pieces():
    """(name, box (x, y, w, h) in the drawing, body)."""
    p = []
    p.append(("litter_a", (720, 830, 230, 80), litter(0)))
    p.append(("litter_b", (1250, 835, 230, 80), litter(1)))
    p.append(("litter_c", (1700, 840, 200, 80), litter(2)))
    p.append(("sign_broken", (1130, 440, 300, 90),
              [rect(0, 30, 300, 44, "#6b5a46", extra='transform="rotate(-14 150 52)"'),
               line(40, 0, 40, 40, "#555", 4), path("M34 52 L60 60 L90 40 L130 66", stroke="#3b3126", width=4)]))
    for v in range(3):
        p.append((f"sign_v{v}", (1130, 440, 300, 80), sign(v)))
    p.append(("door_broken", (1180, 540, 200, 275), door_broken()))
    p.append(("door_new", (1180, 540, 200, 275), door_new()))
    p.append(("door_open", (1180, 540, 200, 275), door_open()))
    p.append(("flowers", (400, 700, 340, 80), flowers()))
    p.append(("lamp_broken", (1810, 300, 60, 500), lamp(False)))
    p.append(("lamp_fixed", (1780, 260, 120, 540), [f'<g transform="translate(30 40)">{"".join(lamp(True))}</g>']))
    p.append(("fence_broken", (1880, 690, 400, 120), fence(False)))
    p.append(("fence_fixed", (1880, 690, 400, 120), fence(True)))
    p.append(("window_cracked_left", (880, 560, 200, 180), window(False)))
    p.append(("window_cracked_right", (1480, 560, 200, 180), window(False)))
    p.append(("window_clean_left", (880, 560, 200, 180), window(True)))
    p.append(("window_clean_right", (1480, 560, 200, 180), window(True)))
    for v in range(3):
        p.append((f"bench_v{v}", (1920, 684, 300, 132), bench(v)))
    p.append(("hedge_overgrown", (340, 560, 360, 200), hedge(False)))
    p.append(("hedge_trimmed", (340, 580, 360, 180), hedge(True)))
    p.append(("letterbox", (1410, 620, 60, 90), letterbox()))
    for i, x in enumerate((880, 1200, 1520)):
        p.append((f"basket_{i}", (x, 440, 160, 60), basket()))
    p.append(("graffiti", (1500, 500, 280, 100), graffiti()))
    return p


# ---------------------------------------------------------------- reception (location 2)

def reception_background():
    b = []
    b.append('<defs><pattern id="boards" width="160" height="40" patternUnits="userSpaceOnUse">'
             '<rect width="160" height="40" fill="#8a6242"/><path d="M0 0H160M80 0V40" stroke="#6f4c31" stroke-width="3"/>'
             '</pattern></defs>')
    b.append(rect(0, 0, W, 760, "#cdbf9f"))
    b.append(rect(0, 0, W, 60, "#b9aa88"))
    b.append(rect(0, 560, W, 200, "#8c6d4f"))
    b.append(rect(0, 556, W, 12, "#6d5238"))
    b.append(rect(0, 760, W, 320, "url(#boards)"))
    # A big window on the left, a door back to the street, a door to the office on the right
    b.append(rect(300, 160, 420, 330, "#f1ead8"))
    b.append(rect(316, 176, 388, 298, "#9cc6e0"))
    b.append(line(510, 176, 510, 474, "#f1ead8", 10))
    b.append(line(316, 325, 704, 325, "#f1ead8", 10))
    b.append(rect(60, 300, 200, 460, "#d9cdb2"))
    b.append(rect(72, 312, 176, 448, "#4d3a2a"))
    b.append(rect(2280, 300, 200, 460, "#d9cdb2"))
    b.append(rect(2292, 312, 176, 448, "#6b4a31"))
    b.append(ellipse(2440, 540, 10, 10, "#d4a843"))
    # Carpet in the middle of the floor, the ceiling rose
    b.append(ellipse(1280, 900, 520, 110, "#7b2f35"))
    b.append(ellipse(1280, 900, 470, 90, "#94414a"))
    b.append(ellipse(1280, 40, 80, 20, "#e6dcc4"))
    return svg(W, H, "\n".join(b))


def reception_pieces():
    p = []
    # Cluster 1
    p.append(("floor_dirt", (760, 780, 1100, 260),
              [ellipse(x, y, rx, ry, "#4a3b2b", extra='opacity="0.55"') for x, y, rx, ry in
               [(120, 60, 110, 30), (420, 170, 160, 40), (760, 90, 140, 34), (990, 200, 100, 30)]] +
              [line(x, 120, x + 50, 150, "#3a2e22", 4) for x in (200, 520, 860)]))
    p.append(("cobwebs", (1900, 60, 360, 260),
              [path("M360 0 L0 0 M360 0 L40 120 M360 0 L160 240 M360 0 L330 260 M80 0 Q110 40 60 100 "
                    "M200 0 Q220 70 140 170 M300 0 Q300 90 250 200 M40 40 Q140 60 120 150 Q240 180 300 160",
                    stroke="#f4f1ea", width=4, extra='opacity="0.85"')]))
    desks = [
        [rect(0, 40, 600, 200, "#7a4b2a", rx=8), rect(0, 20, 620, 30, "#5c3820", rx=6), rect(40, 80, 520, 120, "#8d5a34", rx=6)],
        [rect(0, 30, 620, 20, "#d9d9d9", rx=6), rect(20, 50, 580, 190, "#f4f4f4", rx=10), rect(20, 120, 580, 10, "#c9a24a")],
        [rect(0, 30, 620, 24, "#3b2a20", rx=6), rect(10, 54, 600, 186, "#a0303a", rx=12), rect(30, 80, 560, 60, "#b8454f", rx=10)],
    ]
    for v in range(3):
        p.append((f"desk_v{v}", (980, 520, 620, 240), desks[v]))
    p.append(("lamp_broken", (1200, 60, 160, 200), [line(80, 0, 80, 120, "#3a3a3a", 4),
                                                   poly([(30, 120), (130, 120), (150, 190), (10, 190)], "#6a6a6a"),
                                                   path("M50 150 L80 170 L70 186", stroke="#d8d8d8", width=3)]))
    p.append(("lamp_new", (1160, 60, 240, 260), [ellipse(120, 210, 120, 50, "#fff3c2", extra='opacity="0.5"'),
                                                line(120, 0, 120, 120, "#3a3a3a", 4),
                                                poly([(70, 120), (170, 120), (200, 200), (40, 200)], "#e9c46a"),
                                                ellipse(120, 200, 60, 12, "#fff6d5")]))
    # Cluster 2
    p.append(("window_dirt", (316, 176, 388, 298),
              [rect(0, 0, 388, 298, "#7a6a4f", extra='opacity="0.6"')] +
              [ellipse(x, y, 40, 26, "#5e5038", extra='opacity="0.6"') for x, y in [(60, 60), (250, 120), (120, 230), (320, 250)]]))
    p.append(("clock", (820, 120, 140, 140), [ellipse(70, 70, 70, 70, "#6b4a31"), ellipse(70, 70, 58, 58, "#f7f1e1"),
                                             line(70, 70, 70, 28, "#222", 6), line(70, 70, 100, 80, "#222", 5)]))
    papers = ["#6d8f6b", "#b98f5a", "#6e7fa8"]
    for v in range(3):
        stripes = [rect(0, 0, 520, 300, papers[v])]
        for x in range(0, 520, 52):
            stripes.append(rect(x, 0, 18, 300, "#ffffff", extra='opacity="0.18"') if v != 1 else
                           ellipse(x + 26, 150, 12, 12, "#ffffff", extra='opacity="0.25"'))
        p.append((f"wallpaper_v{v}", (1000, 220, 520, 300), stripes))
    p.append(("coat_stand", (2120, 380, 120, 380), [line(60, 40, 60, 370, "#5c3820", 12), rect(20, 360, 80, 16, "#5c3820", rx=6),
                                                    line(60, 60, 10, 20, "#5c3820", 8), line(60, 60, 110, 20, "#5c3820", 8),
                                                    ellipse(40, 90, 30, 60, "#7d4e57")]))
    # Cluster 3
    p.append(("carpet_stains", (860, 830, 840, 150),
              [ellipse(x, y, rx, 22, "#3e2a1e", extra='opacity="0.7"') for x, y, rx in [(120, 50, 70), (420, 90, 90), (700, 40, 60)]]))
    sofas = ["#2f5f7a", "#6a7d3a", "#8a5a8c"]
    for v in range(3):
        p.append((f"sofa_v{v}", (200, 560, 520, 220),
                  [rect(0, 40, 520, 120, sofas[v], rx=30), rect(0, 120, 520, 70, sofas[v], rx=20),
                   rect(30, 110, 460, 40, "#ffffff", rx=16, extra='opacity="0.15"'),
                   rect(20, 190, 20, 30, "#3a2a20"), rect(480, 190, 20, 30, "#3a2a20")]))
    p.append(("coffee_table", (380, 800, 300, 120), [ellipse(150, 30, 150, 28, "#6b4a31"), rect(40, 30, 16, 90, "#4a3322"),
                                                     rect(244, 30, 16, 90, "#4a3322")]))
    # Cluster 4
    p.append(("noticeboard_messy", (1640, 240, 260, 200),
              [rect(0, 0, 260, 200, "#b08a5a", rx=6)] +
              [rect(x, y, 70, 60, c, extra=f'transform="rotate({r} {x + 35} {y + 30})"') for x, y, c, r in
               [(20, 20, "#f3efe0", -18), (120, 10, "#f7e27a", 24), (60, 110, "#e9d3e0", 35), (160, 120, "#dfeff3", -30)]]))
    p.append(("noticeboard_tidy", (1640, 240, 260, 200),
              [rect(0, 0, 260, 200, "#b08a5a", rx=6)] +
              [rect(x, y, 70, 60, c) for x, y, c in [(24, 24, "#f3efe0"), (130, 24, "#f7e27a"), (24, 116, "#e9d3e0"), (130, 116, "#dfeff3")]] +
              [ellipse(x + 35, y + 6, 6, 6, "#c0392b") for x, y in [(24, 24), (130, 24), (24, 116), (130, 116)]]))
    pots = [("#c0643c", "#3f8a3a"), ("#3c6fa8", "#5aa04a"), ("#e8e2d4", "#2f6b34")]
    for v in range(3):
        pot, leaf = pots[v]
        leaves = [ellipse(70 + dx, 90 + dy, 26, 60, leaf, extra=f'transform="rotate({a} {70 + dx} {90 + dy})"')
                  for dx, dy, a in [(-30, 0, -30), (30, 0, 30), (0, -20, 0), (-14, 30, -60), (14, 30, 60)]]
        p.append((f"plant_v{v}", (1780, 500, 140, 260), leaves + [poly([(20, 170), (120, 170), (104, 260), (36, 260)], pot)]))
    p.append(("painting_a", (760, 300, 160, 120), [rect(0, 0, 160, 120, "#c9a24a"), rect(10, 10, 140, 100, "#5d8aa8"),
                                                  poly([(10, 110), (70, 50), (110, 90), (150, 60), (150, 110)], "#3f6b3a")]))
    p.append(("painting_b", (1560, 300, 120, 150), [rect(0, 0, 120, 150, "#c9a24a"), rect(10, 10, 100, 130, "#e8d8c0"),
                                                   ellipse(60, 60, 26, 30, "#7a4b3a"), rect(30, 90, 60, 50, "#3a4a6a")]))
    p.append(("cabinet", (1930, 460, 160, 300), [rect(0, 0, 160, 300, "#7c8a94", rx=6)] +
              [rect(12, y, 136, 84, "#90a0ab", rx=4) for y in (14, 108, 202)] + [rect(60, y + 36, 40, 10, "#333") for y in (14, 108, 202)]))
    # Cluster 5
    p.append(("telephone", (1360, 470, 150, 70), [rect(10, 30, 130, 40, "#1f1f1f", rx=10),
                                                 path("M0 30 Q75 -10 150 30", stroke="#1f1f1f", width=14),
                                                 ellipse(75, 50, 16, 12, "#d8d8d8")]))
    p.append(("bookcase", (1990, 100, 260, 300), [rect(0, 0, 260, 300, "#5c3820")] +
              [rect(10, y, 240, 80, "#3b2415") for y in (10, 110, 210)] +
              [rect(16 + i * 26, y + 10, 20, 70, ["#a33", "#3a6", "#36a", "#c93", "#639", "#aa4", "#4aa", "#a55", "#558"][i], rx=2)
               for y in (10, 110, 210) for i in range(9)]))
    # The door to the office, open once the last task is done
    p.append(("office_door_open", (2292, 312, 176, 448), [rect(0, 0, 176, 448, "#f3cf7a"),
                                                         poly([(0, 448), (176, 448), (140, 320), (36, 320)], "#d9a85b"),
                                                         poly([(0, 0), (42, 26), (42, 424), (0, 448)], "#6b4a31"),
                                                         ellipse(32, 232, 5, 8, "#d4a843")]))
    return p
