#!/usr/bin/env python3
"""Draws the cutscene characters and their props, and writes their rigs.

The story's people appear in cutscenes as skeletal figures cut from the same warm, shaded style
as their portraits: a head, a coat, two arms, two legs and a prop in the hand. This script is the
authoring tool: it writes the part pictures to assets/art/figures/ (rasterized into the
"figures" atlas by the build) and each figure's rig with the animations its scenes play to
assets/resources/Figures/Characters/. Run it again after changing a palette or an animation and
commit what it writes.

    python3 tools/draw-figures.py [--check]

--check only compares what it would write with the files in the repository (a test).
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ART = os.path.join(ROOT, "assets", "art", "figures")
RIGS = os.path.join(ROOT, "assets", "resources", "Figures", "Characters")

SHADOW = ('<filter id="s" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur in="SourceAlpha" '
          'stdDeviation="2"/><feOffset dy="2" result="b"/><feFlood flood-color="#1a0d05" flood-opacity="0.45"/>'
          '<feComposite in2="b" operator="in" result="o"/><feMerge><feMergeNode in="o"/>'
          '<feMergeNode in="SourceGraphic"/></feMerge></filter>')
INK = "#2a160a"


def grad(name, top, bottom, horizontal=False):
    x2, y2 = ("1", "0") if horizontal else ("0", "1")
    return (f'<linearGradient id="{name}" x1="0" y1="0" x2="{x2}" y2="{y2}"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')


def svg(width, height, defs, body, shadow=True):
    if not shadow:
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">\n'
                f'<defs>{defs}</defs>\n{body}\n</svg>\n')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">\n'
            f'<defs>{defs}{SHADOW}</defs>\n<g filter="url(#s)">\n{body}\n</g>\n</svg>\n')


# Light and darkness lie over the scene: no drop shadow under them.
FLAT = {"flashlight_beam", "light_circle", "eyelid", "end_screen_backdrop"}


# Who appears, in the colours of their portraits. hat: none, bowler, brim, cap, helmet, feather;
# hair: short, long, bun, slick; extra marks on the face.
PEOPLE = {
    "nora": dict(skin=("#f6d3b6", "#e3ae8c"), hair="#4a2614", coat=("#6d2b2b", "#3f1414"), trousers="#2f2622",
                 hat="none", hairStyle="long", eyes="#2f5a3a", marks=[]),
    "harrow": dict(skin=("#eac4a6", "#cf9f80"), hair="#8c8c8c", coat=("#3a3f4a", "#1c1f26"), trousers="#22252c",
                   hat="bowler", hairStyle="short", eyes="#3a3020", marks=["moustache"]),
    # The man with the lavender and the cigar he never lights.
    "jacob": dict(skin=("#efd0b8", "#d2a88c"), hair="#2a2030", coat=("#5a4a6e", "#2a2036"), trousers="#1e1a24",
                  hat="brim", hairStyle="short", eyes="#3a2a4a", marks=["cigar"]),
    # His hired hand.
    "ashby": dict(skin=("#e8c2a2", "#c89a78"), hair="#3a2414", coat=("#6a5a44", "#3a2e20"), trousers="#2a241c",
                  hat="cap", hairStyle="short", eyes="#2a2018", marks=["moustache", "stubble"]),
    "brack": dict(skin=("#e2b898", "#c08e6c"), hair="#3a2a1a", coat=("#4a5058", "#24282e"), trousers="#3a3028",
                  hat="none", hairStyle="short", eyes="#2a2018", marks=["scar", "stubble"]),
    "anna": dict(skin=("#f8dcc4", "#e6b898"), hair="#c8a050", coat=("#2f4f8a", "#172a4a"), trousers="#172a4a",
                 hat="feather", hairStyle="bun", eyes="#3a5a7a", marks=[]),
    "betsy": dict(skin=("#f2c8a8", "#d8a282"), hair="#a04a2a", coat=("#8a5a3a", "#5a3620"), trousers="#4a3020",
                  hat="none", hairStyle="bun", eyes="#4a3020", marks=["apron"]),
    "richardson": dict(skin=("#eec6a6", "#d09c7c"), hair="#5a3a20", coat=("#24305a", "#101830"), trousers="#101830",
                       hat="helmet", hairStyle="short", eyes="#2a2a3a", marks=["buttons"]),
    "edward": dict(skin=("#f0cfb2", "#d4a88a"), hair="#1a1a1a", coat=("#e8e2d6", "#b8b0a0"), trousers="#2a2a2a",
                   hat="none", hairStyle="slick", eyes="#2a2018", marks=["moustache"]),
}


def head_svg(p, back=False):
    w, h = 120, 150
    d = grad("skin", *p["skin"], horizontal=True) + grad("hair", p["hair"], shade(p["hair"]))
    parts = []
    style = p["hairStyle"]
    if style == "long":
        parts.append('<path d="M22 60 Q18 6 60 8 Q102 6 98 60 L104 132 Q84 126 80 110 L40 110 Q36 126 16 132 Z" fill="url(#hair)"/>')
    if style == "bun":
        parts.append('<circle cx="60" cy="14" r="14" fill="url(#hair)" stroke="%s" stroke-width="2"/>' % INK)
    parts.append('<path d="M50 112 L50 146 L70 146 L70 112 Z" fill="%s"/>' % p["skin"][1])
    if back:
        parts.append(f'<ellipse cx="60" cy="70" rx="38" ry="46" fill="url(#hair)" stroke="{INK}" stroke-width="3"/>')
        parts.append(f'<ellipse cx="22" cy="74" rx="6" ry="11" fill="{p["skin"][1]}" stroke="{INK}" stroke-width="2"/>')
        parts.append(f'<ellipse cx="98" cy="74" rx="6" ry="11" fill="{p["skin"][1]}" stroke="{INK}" stroke-width="2"/>')
    else:
        parts.append(f'<ellipse cx="60" cy="72" rx="36" ry="44" fill="url(#skin)" stroke="{INK}" stroke-width="3"/>')
        parts.append(f'<ellipse cx="24" cy="76" rx="6" ry="10" fill="{p["skin"][1]}" stroke="{INK}" stroke-width="2"/>')
        parts.append(f'<ellipse cx="96" cy="76" rx="6" ry="10" fill="{p["skin"][1]}" stroke="{INK}" stroke-width="2"/>')
        for x in (46, 74):
            parts.append(f'<ellipse cx="{x}" cy="72" rx="5.5" ry="6" fill="#fff8ee"/><circle cx="{x + 1}" cy="73" r="3.6" '
                         f'fill="{p["eyes"]}"/><circle cx="{x + 2}" cy="71.5" r="1.2" fill="#fff"/>')
            parts.append(f'<path d="M{x - 8} 61 Q{x} 56 {x + 8} 61" stroke="{shade(p["hair"])}" stroke-width="3.5" '
                         'fill="none" stroke-linecap="round"/>')
        parts.append(f'<path d="M60 76 Q56 88 61 90" stroke="{shade(p["skin"][1])}" stroke-width="2.5" fill="none"/>')
        parts.append('<path d="M50 100 Q60 105 70 100" stroke="#8a3a2a" stroke-width="3" fill="none" stroke-linecap="round"/>')
        parts.append('<ellipse cx="40" cy="88" rx="7" ry="5" fill="#e07a64" opacity="0.3"/>'
                     '<ellipse cx="80" cy="88" rx="7" ry="5" fill="#e07a64" opacity="0.3"/>')
        if "moustache" in p["marks"]:
            parts.append(f'<path d="M44 96 Q52 88 60 94 Q68 88 76 96 Q68 98 60 96 Q52 98 44 96 Z" fill="{p["hair"]}" '
                         f'stroke="{INK}" stroke-width="1.5"/>')
        if "scar" in p["marks"]:
            parts.append('<path d="M78 56 L88 92" stroke="#9a4a3a" stroke-width="3" fill="none"/>'
                         '<path d="M80 66 L86 64 M82 76 L88 74 M84 86 L90 84" stroke="#9a4a3a" stroke-width="2"/>')
        if "stubble" in p["marks"]:
            parts.append('<path d="M34 96 Q60 124 86 96 Q84 112 60 116 Q36 112 34 96 Z" fill="#3a2a1a" opacity="0.25"/>')
        if "cigar" in p["marks"]:
            parts.append(f'<rect x="64" y="97" width="30" height="6" rx="2" fill="#6a3a1a" stroke="{INK}" stroke-width="1.5"/>'
                         '<rect x="90" y="97" width="4" height="6" fill="#c8b8a0"/>')
    if style in ("short", "slick") and not back:
        parts.append(f'<path d="M24 60 Q26 22 60 22 Q94 22 96 60 Q88 38 60 36 Q32 38 24 60 Z" fill="url(#hair)" '
                     f'stroke="{INK}" stroke-width="2"/>')
    if style == "long" and not back:
        parts.append(f'<path d="M24 66 Q22 24 60 22 Q98 24 96 66 Q90 40 70 38 Q50 48 26 66 Z" fill="url(#hair)" '
                     f'stroke="{INK}" stroke-width="2"/>')
    if style == "bun" and not back:
        parts.append(f'<path d="M24 62 Q26 24 60 24 Q94 24 96 62 Q86 40 60 38 Q34 40 24 62 Z" fill="url(#hair)" '
                     f'stroke="{INK}" stroke-width="2"/>')
    hat = p["hat"]
    coat = p["coat"]
    if hat == "bowler":
        parts.append(f'<path d="M14 40 Q60 30 106 40 Q96 46 60 44 Q24 46 14 40 Z" fill="#1c1c20" stroke="{INK}" stroke-width="2"/>'
                     f'<path d="M28 40 Q28 4 60 4 Q92 4 92 40 Z" fill="#26262c" stroke="{INK}" stroke-width="2"/>')
    elif hat == "brim":
        parts.append(f'<path d="M2 42 Q60 26 118 42 Q100 50 60 48 Q20 50 2 42 Z" fill="#2a2233" stroke="{INK}" stroke-width="2"/>'
                     f'<path d="M26 42 Q24 6 60 6 Q96 6 94 42 Z" fill="#3a2f46" stroke="{INK}" stroke-width="2"/>'
                     '<rect x="26" y="32" width="68" height="7" fill="#a88cc8"/>')
    elif hat == "cap":
        parts.append(f'<path d="M22 44 Q22 14 60 12 Q98 14 100 44 Z" fill="{coat[1]}" stroke="{INK}" stroke-width="2"/>'
                     f'<path d="M60 40 Q96 34 116 46 Q96 52 60 46 Z" fill="{shade(coat[1])}" stroke="{INK}" stroke-width="2"/>')
    elif hat == "helmet":
        parts.append(f'<path d="M22 46 Q20 -4 60 0 Q100 -4 98 46 Z" fill="#1a2040" stroke="{INK}" stroke-width="2"/>'
                     '<circle cx="60" cy="28" r="7" fill="#d8c070" stroke="#7a5a12" stroke-width="2"/>'
                     f'<rect x="16" y="42" width="88" height="8" rx="3" fill="#141a34" stroke="{INK}" stroke-width="2"/>')
    elif hat == "feather":
        parts.append(f'<path d="M14 40 Q60 22 106 40 Q90 48 60 46 Q30 48 14 40 Z" fill="{coat[0]}" stroke="{INK}" stroke-width="2"/>'
                     '<path d="M70 34 Q100 0 112 6 Q98 18 76 36 Z" fill="#e8d8b8" stroke="#8a7a5a" stroke-width="1.5"/>')
    return svg(w, h, d, "\n".join(parts))


def shade(colour, factor=0.6):
    c = colour.lstrip("#")
    r, g, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02x%02x%02x" % (int(r * factor), int(g * factor), int(b * factor))


def torso_svg(p):
    d = grad("coat", *p["coat"])
    parts = [f'<path d="M22 4 Q70 -2 118 4 L132 166 L8 166 Z" fill="url(#coat)" stroke="{INK}" stroke-width="3"/>',
             f'<path d="M50 4 L70 40 L90 4 L80 2 L70 24 L60 2 Z" fill="#efe3cf" stroke="{INK}" stroke-width="1.5"/>',
             f'<path d="M70 40 L70 166" stroke="{shade(p["coat"][1])}" stroke-width="2"/>']
    for y in (70, 104, 138):
        parts.append(f'<circle cx="78" cy="{y}" r="4.5" fill="#e8b84a" stroke="#7a5212" stroke-width="1.5"/>')
    if "apron" in p["marks"]:
        parts.append(f'<path d="M36 60 L104 60 L112 166 L28 166 Z" fill="#f4efe4" stroke="{INK}" stroke-width="2"/>')
    if "buttons" in p["marks"]:
        parts.append('<rect x="14" y="112" width="112" height="10" fill="#0c1024"/>')
    return svg(140, 170, d, "\n".join(parts))


def arm_svg(p):
    d = grad("sleeve", *p["coat"], horizontal=True)
    body = (f'<path d="M6 4 Q22 -2 38 4 L36 116 L8 116 Z" fill="url(#sleeve)" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="6" y="108" width="32" height="9" rx="3" fill="#efe3cf" stroke="{INK}" stroke-width="1.5"/>'
            f'<ellipse cx="22" cy="128" rx="12" ry="11" fill="{p["skin"][0]}" stroke="{INK}" stroke-width="2.5"/>')
    return svg(44, 142, d, body)


def leg_svg(p):
    d = grad("cloth", p["trousers"], shade(p["trousers"], 0.7), horizontal=True)
    body = (f'<path d="M8 2 L46 2 L42 150 L12 150 Z" fill="url(#cloth)" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M8 146 L44 146 Q54 150 54 166 L6 166 Q4 152 8 146 Z" fill="#1c1410" stroke="{INK}" stroke-width="2.5"/>')
    return svg(56, 170, d, body)


PROPS = {
    "rolling_pin": (150, 32, grad("wood", "#d8a868", "#9a6a34"),
                    f'<rect x="30" y="4" width="90" height="24" rx="10" fill="url(#wood)" stroke="{INK}" stroke-width="2.5"/>'
                    f'<rect x="2" y="11" width="30" height="10" rx="4" fill="#b88a4a" stroke="{INK}" stroke-width="2"/>'
                    f'<rect x="118" y="11" width="30" height="10" rx="4" fill="#b88a4a" stroke="{INK}" stroke-width="2"/>'),
    "pistol": (84, 50, grad("metal", "#6a6a72", "#2a2a30"),
               f'<path d="M4 8 L80 8 L80 22 L36 22 L30 46 L12 46 L18 22 L4 22 Z" fill="url(#metal)" stroke="{INK}" stroke-width="2.5"/>'
               '<rect x="16" y="24" width="12" height="20" fill="#6a3a1a"/>'),
    "revolver": (96, 54, grad("metal", "#8a8a92", "#3a3a40"),
                 f'<path d="M4 10 L92 10 L92 22 L48 22 L44 30 L38 50 L18 50 L24 26 L4 24 Z" fill="url(#metal)" stroke="{INK}" stroke-width="2.5"/>'
                 f'<circle cx="42" cy="22" r="9" fill="#5a5a62" stroke="{INK}" stroke-width="2"/>'),
    "origami_crane": (110, 80, grad("paper", "#f4eede", "#cfc4ae"),
                      f'<path d="M4 60 L44 44 L56 6 L62 46 L106 30 L70 58 L56 76 L40 58 Z" fill="url(#paper)" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
                      '<path d="M44 44 L56 76 M62 46 L56 76" stroke="#a89c84" stroke-width="1.5"/>'
                      '<path d="M20 56 L30 52" stroke="#a88cc8" stroke-width="3"/>'),
    "whisky_glass": (44, 56, grad("glass", "#f0f4f8", "#b8c8d4"),
                     f'<path d="M4 4 L40 4 L36 52 L8 52 Z" fill="url(#glass)" stroke="{INK}" stroke-width="2.5" opacity="0.9"/>'
                     '<path d="M7 26 L37 26 L35 50 L9 50 Z" fill="#c8822a" opacity="0.8"/>'),
    "broken_glass": (90, 30, grad("glass", "#f0f4f8", "#b8c8d4"),
                     f'<path d="M4 26 L16 12 L22 26 Z M30 26 L44 6 L50 26 Z M58 26 L66 16 L74 26 Z" fill="url(#glass)" stroke="{INK}" stroke-width="2"/>'
                     '<ellipse cx="46" cy="26" rx="40" ry="4" fill="#c8822a" opacity="0.6"/>'),
    "wig": (96, 70, grad("wig", "#f4f0e8", "#c8c0b0"),
            f'<path d="M8 64 Q2 10 48 6 Q94 10 88 64 Q76 40 48 36 Q20 40 8 64 Z" fill="url(#wig)" stroke="{INK}" stroke-width="2.5"/>'
            '<path d="M20 50 Q24 30 36 26 M76 50 Q72 30 60 26" stroke="#a8a090" stroke-width="2" fill="none"/>'),
    "flour_sack": (120, 150, grad("sack", "#e8dcc0", "#b8a67e"),
                   f'<path d="M22 20 Q60 4 98 20 L112 136 Q60 150 8 136 Z" fill="url(#sack)" stroke="{INK}" stroke-width="3"/>'
                   f'<path d="M34 18 Q60 30 86 18" stroke="{INK}" stroke-width="3" fill="none"/>'
                   '<path d="M40 70 L80 70 M46 86 L74 86" stroke="#8a7a5a" stroke-width="4"/>'),
    "window_cracked": (170, 210, grad("pane", "#3a4a5a", "#1a2430"),
                       f'<rect x="6" y="6" width="158" height="198" fill="url(#pane)" stroke="#4a3020" stroke-width="10"/>'
                       '<path d="M85 6 L85 204 M6 105 L164 105" stroke="#4a3020" stroke-width="8"/>'
                       '<path d="M60 70 L30 30 M60 70 L100 20 M60 70 L20 96 M60 70 L84 100 M60 70 L70 40" stroke="#e8f0f8" stroke-width="3"/>'
                       '<path d="M40 40 L60 70 L30 60 Z" fill="#0a0e14"/>'),
    "flashlight_beam": (420, 300, '<radialGradient id="beam" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff6c8" stop-opacity="0.75"/>'
                        '<stop offset="0.7" stop-color="#fff0a0" stop-opacity="0.35"/><stop offset="1" stop-color="#fff0a0" stop-opacity="0"/></radialGradient>',
                        '<ellipse cx="210" cy="150" rx="206" ry="146" fill="url(#beam)"/>'),
    "light_circle": (300, 300, '<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff4c0" stop-opacity="0.55"/>'
                     '<stop offset="1" stop-color="#fff4c0" stop-opacity="0"/></radialGradient>',
                     '<circle cx="150" cy="150" r="146" fill="url(#glow)"/>'),
    "eyelid": (400, 200, grad("lid", "#0c0806", "#2a1a12"),
               '<path d="M0 0 L400 0 L400 170 Q200 220 0 170 Z" fill="url(#lid)"/>'),
    "cellar_door": (150, 250, grad("planks", "#6a4a2a", "#3a2612"),
                    f'<rect x="6" y="6" width="138" height="238" rx="6" fill="url(#planks)" stroke="{INK}" stroke-width="5"/>'
                    '<path d="M52 8 L52 242 M98 8 L98 242" stroke="#2a1a0a" stroke-width="3"/>'
                    '<rect x="10" y="40" width="130" height="14" fill="#3a3a40"/><rect x="10" y="196" width="130" height="14" fill="#3a3a40"/>'
                    '<circle cx="122" cy="130" r="8" fill="#c8a050" stroke="#6a5020" stroke-width="2"/>'),
}

# The end screens: a framed card over a dim backdrop; their words are drawn by the game in the
# player's language.
END_SCREENS = {
    "end_screen_frame": (1500, 900, grad("card", "#f4ead6", "#d8c8a4"),
                         f'<rect x="10" y="10" width="1480" height="880" rx="26" fill="url(#card)" stroke="#6a4a2a" stroke-width="12"/>'
                         '<rect x="44" y="44" width="1412" height="812" rx="14" fill="none" stroke="#a8865a" stroke-width="4"/>'
                         '<path d="M560 250 Q750 200 940 250" stroke="#a8865a" stroke-width="4" fill="none"/>'
                         '<path d="M560 610 Q750 660 940 610" stroke="#a8865a" stroke-width="4" fill="none"/>'
                         '<g fill="#a88cc8" stroke="#5a4a6e" stroke-width="2"><ellipse cx="520" cy="250" rx="10" ry="18"/>'
                         '<ellipse cx="980" cy="250" rx="10" ry="18"/><ellipse cx="520" cy="610" rx="10" ry="18"/>'
                         '<ellipse cx="980" cy="610" rx="10" ry="18"/></g>'),
    "end_screen_button": (460, 120, grad("btn", "#5a8a4a", "#2e5a22"),
                          f'<rect x="6" y="6" width="448" height="108" rx="40" fill="url(#btn)" stroke="#1e3a14" stroke-width="6"/>'
                          '<rect x="26" y="16" width="408" height="30" rx="15" fill="#ffffff" opacity="0.18"/>'),
    # A soft vignette rather than a flat fill: darker at the edges, like a dimmed lamp.
    "end_screen_backdrop": (400, 240, '<radialGradient id="dim" cx="0.5" cy="0.5" r="0.7"><stop offset="0" stop-color="#1a120c" stop-opacity="0.78"/>'
                            '<stop offset="1" stop-color="#050302" stop-opacity="0.92"/></radialGradient>',
                            '<rect x="0" y="0" width="400" height="240" fill="url(#dim)"/>'),
}

# --- Rigs

LEG = 1.65


def rig(person, back=False):
    name = f"figure_{person}" + ("_back" if back else "")
    bones = [
        {"name": "root"},
        {"name": "hips", "parent": "root", "y": LEG},
        {"name": "legL", "parent": "hips", "x": -0.26},
        {"name": "legR", "parent": "hips", "x": 0.26},
        {"name": "torso", "parent": "hips"},
        {"name": "head", "parent": "torso", "y": 1.62},
        {"name": "armL", "parent": "torso", "x": -0.6, "y": 1.48},
        {"name": "armR", "parent": "torso", "x": 0.6, "y": 1.48},
        {"name": "prop", "parent": "armR", "y": -1.28},
    ]
    slots = [
        {"name": "armL", "bone": "armL", "attachment": "arm"},
        {"name": "legL", "bone": "legL", "attachment": "leg"},
        {"name": "legR", "bone": "legR", "attachment": "leg"},
        {"name": "torso", "bone": "torso", "attachment": "torso"},
        {"name": "head", "bone": "head", "attachment": "head"},
        {"name": "armR", "bone": "armR", "attachment": "arm"},
        {"name": "prop", "bone": "prop", "attachment": ""},
    ]
    head = f"figure_{person}_head_back" if back else f"figure_{person}_head"
    skin = {
        "armL": {"arm": {"sprite": f"figure_{person}_arm", "y": -0.6}},
        "armR": {"arm": {"sprite": f"figure_{person}_arm", "y": -0.6}},
        "legL": {"leg": {"sprite": f"figure_{person}_leg", "y": -0.8}},
        "legR": {"leg": {"sprite": f"figure_{person}_leg", "y": -0.8}},
        "torso": {"torso": {"sprite": f"figure_{person}_torso", "y": 0.82}},
        "head": {"head": {"sprite": head, "y": 0.62}},
        "prop": {
            "rolling_pin": {"sprite": "figure_prop_rolling_pin", "rotation": 90, "y": 0.1},
            "pistol": {"sprite": "figure_prop_pistol", "rotation": 90, "x": 0.1, "y": -0.2},
            "revolver": {"sprite": "figure_prop_revolver", "rotation": 90, "x": 0.1, "y": -0.2},
            "origami_crane": {"sprite": "figure_prop_origami_crane", "y": -0.2},
            "whisky_glass": {"sprite": "figure_prop_whisky_glass", "y": 0},
            "wig": {"sprite": "figure_prop_wig", "y": -0.25},
        },
    }
    return name, {"bones": bones, "slots": slots, "skins": {"default": skin}, "animations": animations(person, back)}


def keys(values, period):
    """Evenly spaced rotate keys over a period, ending where they start."""
    step = period / (len(values) - 1)
    return [{"time": round(i * step, 3), "value": v} for i, v in enumerate(values)]


def breathing(duration=2.0):
    return {
        "torso": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": duration / 2, "x": 1.01, "y": 1.025},
                            {"time": duration, "x": 1, "y": 1}]},
        "head": {"rotate": keys([0, 2, 0, -1.5, 0], duration)},
        "armL": {"rotate": keys([0, -2, 0], duration)},
        "armR": {"rotate": keys([0, 2, 0], duration)},
    }


def walking(duration=0.8, back=False):
    s = -1 if back else 1
    return {
        "legL": {"rotate": keys([22, -22, 22], duration)},
        "legR": {"rotate": keys([-22, 22, -22], duration)},
        "armL": {"rotate": keys([-18 * s, 18 * s, -18 * s], duration)},
        "armR": {"rotate": keys([18 * s, -18 * s, 18 * s], duration)},
        "hips": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": duration / 4, "x": 0, "y": 0.06},
                               {"time": duration / 2, "x": 0, "y": 0}, {"time": 3 * duration / 4, "x": 0, "y": 0.06},
                               {"time": duration, "x": 0, "y": 0}]},
    }


def holding(prop, arm_angle, duration=2.0, sway=3):
    bones = breathing(duration)
    bones["armR"] = {"rotate": keys([arm_angle, arm_angle + sway, arm_angle, arm_angle - sway, arm_angle], duration)}
    return {"duration": duration, "bones": bones,
            "slots": {"prop": {"attachment": [{"time": 0, "name": prop}]}}}


def animations(person, back):
    a = {"idle": {"duration": 2.0, "bones": breathing()}}
    if person == "nora":
        a["standing_idle"] = {"duration": 2.4, "bones": breathing(2.4)}
    if person == "ashby":
        a["aiming"] = holding("pistol", 88, 1.6, 2)
        a["1_smith_idle_bakery"] = holding("rolling_pin", 10, 2.0, 4)
        a["3_smith_rolling_bakery"] = {
            "duration": 1.2,
            "bones": {"armR": {"rotate": [{"time": 0, "value": 10}, {"time": 0.35, "value": 165},
                                          {"time": 0.55, "value": 170}, {"time": 0.75, "value": 40},
                                          {"time": 1.2, "value": 30}]},
                      "torso": {"rotate": [{"time": 0, "value": 0}, {"time": 0.35, "value": -6},
                                           {"time": 0.75, "value": 8}, {"time": 1.2, "value": 4}]},
                      "head": {"rotate": [{"time": 0, "value": 0}, {"time": 0.75, "value": 6}, {"time": 1.2, "value": 4}]}},
            "slots": {"prop": {"attachment": [{"time": 0, "name": "rolling_pin"}]}}}
        a["puts_origami"] = {
            "duration": 1.8,
            "bones": {"armR": {"rotate": [{"time": 0, "value": 0}, {"time": 0.6, "value": 62}, {"time": 1.1, "value": 62},
                                          {"time": 1.8, "value": 0}]},
                      "torso": {"rotate": [{"time": 0, "value": 0}, {"time": 0.6, "value": -7}, {"time": 1.1, "value": -7},
                                           {"time": 1.8, "value": 0}]},
                      "head": {"rotate": [{"time": 0, "value": 0}, {"time": 0.6, "value": -8}, {"time": 1.8, "value": 0}]}},
            "slots": {"prop": {"attachment": [{"time": 0, "name": "origami_crane"}, {"time": 1.1, "name": ""}]}}}
        a["falling"] = {
            "duration": 1.4,
            "bones": {"root": {"rotate": [{"time": 0, "value": 0}, {"time": 0.3, "value": 8}, {"time": 1.1, "value": -84},
                                          {"time": 1.4, "value": -88}],
                               "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1.1, "x": 0.6, "y": 0.4},
                                             {"time": 1.4, "x": 0.6, "y": 0.4}]},
                      "armR": {"rotate": [{"time": 0, "value": 88}, {"time": 0.3, "value": 140}, {"time": 1.4, "value": 170}]},
                      "armL": {"rotate": [{"time": 0, "value": 0}, {"time": 0.3, "value": -40}, {"time": 1.4, "value": -120}]},
                      "head": {"rotate": [{"time": 0, "value": 0}, {"time": 0.3, "value": 14}, {"time": 1.4, "value": 20}]}},
            "slots": {"prop": {"attachment": [{"time": 0, "name": "pistol"}, {"time": 0.25, "name": ""}]}}}
    if person == "harrow":
        a["shooting_idle"] = holding("revolver", 90, 1.6, 2)
    if person == "richardson":
        sit = {"hips": {"translate": [{"time": 0, "x": 0, "y": -0.75}]},
               "legL": {"rotate": [{"time": 0, "value": 80}]}, "legR": {"rotate": [{"time": 0, "value": 80}]}}
        b = breathing(2.4)
        b.update(sit)
        b["armR"] = {"rotate": keys([70, 73, 70, 67, 70], 2.4)}
        a["sitting_idle_light"] = {"duration": 2.4, "bones": b}
        a["stand_up"] = {
            "duration": 0.9,
            "bones": {"hips": {"translate": [{"time": 0, "x": 0, "y": -0.75}, {"time": 0.9, "x": 0, "y": 0}]},
                      "legL": {"rotate": [{"time": 0, "value": 80}, {"time": 0.9, "value": 0}]},
                      "legR": {"rotate": [{"time": 0, "value": 80}, {"time": 0.9, "value": 0}]},
                      "armR": {"rotate": [{"time": 0, "value": 70}, {"time": 0.9, "value": 90}]}}}
        b = breathing(2.0)
        b["armR"] = {"rotate": keys([90, 92, 90, 88, 90], 2.0)}
        a["standing_idle"] = {"duration": 2.0, "bones": b}
    if person == "edward" and not back:
        a["stending_idle_barber_shop_wiski"] = holding("whisky_glass", 40, 2.4, 5)
        a["stending_barber_shop_wiski_broken"] = {
            "duration": 1.0,
            "bones": {"armR": {"rotate": [{"time": 0, "value": 40}, {"time": 0.25, "value": 55}, {"time": 0.45, "value": -5},
                                          {"time": 1.0, "value": 0}]},
                      "head": {"rotate": [{"time": 0, "value": 0}, {"time": 0.45, "value": -10}, {"time": 1.0, "value": -6}]}},
            "slots": {"prop": {"attachment": [{"time": 0, "name": "whisky_glass"}, {"time": 0.4, "name": ""}]}}}
        a["walking_1"] = {"duration": 0.8, "bones": walking(0.8)}
        a["take_a_wig"] = {
            "duration": 1.4,
            "bones": {"armR": {"rotate": [{"time": 0, "value": 0}, {"time": 0.5, "value": 120}, {"time": 0.8, "value": 120},
                                          {"time": 1.4, "value": 20}]},
                      "torso": {"rotate": [{"time": 0, "value": 0}, {"time": 0.5, "value": -5}, {"time": 1.4, "value": 0}]}},
            "slots": {"prop": {"attachment": [{"time": 0, "name": ""}, {"time": 0.7, "name": "wig"}]}}}
    if person == "edward" and back:
        w = walking(0.8, back=True)
        a["walking_2_back"] = {"duration": 0.8, "bones": w, "slots": {"prop": {"attachment": [{"time": 0, "name": "wig"}]}}}
        a["Give_up"] = {
            "duration": 0.8,
            "bones": {"armL": {"rotate": [{"time": 0, "value": 0}, {"time": 0.8, "value": -160}]},
                      "armR": {"rotate": [{"time": 0, "value": 0}, {"time": 0.8, "value": 160}]},
                      "head": {"rotate": [{"time": 0, "value": 0}, {"time": 0.8, "value": 5}]}},
            "slots": {"prop": {"attachment": [{"time": 0, "name": "wig"}, {"time": 0.5, "name": ""}]}}}
        a["Give_up_idle"] = {
            "duration": 1.6,
            "bones": {"armL": {"rotate": keys([-160, -156, -160], 1.6)},
                      "armR": {"rotate": keys([160, 156, 160], 1.6)}}}
    return a


# Overlays of the heroine's eyes: lids that open from black as she comes to, and close as she falls.
def eyes_rig():
    bones = [{"name": "root"}, {"name": "upper", "parent": "root", "y": 0}, {"name": "lower", "parent": "root", "y": 0}]
    slots = [{"name": "upper", "bone": "upper", "attachment": "lid"}, {"name": "lower", "bone": "lower", "attachment": "lid"}]
    skin = {"upper": {"lid": {"sprite": "figure_prop_eyelid", "y": 3.0, "scaleX": 7, "scaleY": 3.4}},
            "lower": {"lid": {"sprite": "figure_prop_eyelid", "y": -3.0, "rotation": 180, "scaleX": 7, "scaleY": 3.4}}}
    shut, half, open_ = 3.0, 4.8, 10.0

    def lids(points):
        return {"upper": {"translate": [{"time": t, "x": 0, "y": y - shut} for t, y in points]},
                "lower": {"translate": [{"time": t, "x": 0, "y": shut - y} for t, y in points]}}

    anims = {
        "waking_up": {"duration": 8.6, "bones": lids([(0, shut), (3.0, shut), (4.2, half), (4.8, shut), (6.0, 6.0),
                                                       (6.6, 4.0), (8.0, open_), (8.6, open_)])},
        "eyes_closing": {"duration": 2.2, "bones": lids([(0, open_), (0.8, half), (1.1, 6.5), (2.0, shut), (2.2, shut)])},
    }
    return "figure_eyes", {"bones": bones, "slots": slots, "skins": {"default": skin}, "animations": anims}


def inner(picture):
    """The definitions and the drawing of a picture made by svg()."""
    defs = picture.split("<defs>", 1)[1].split("</defs>", 1)[0].replace(SHADOW, "")
    body = picture.split('<g filter="url(#s)">\n', 1)[1].rsplit("\n</g>\n</svg>", 1)[0]
    return defs, body


# People who speak in cutscenes but had no portrait yet get a bust drawn from their figure.
NEW_PORTRAITS = ["jacob", "ashby", "brack", "anna", "betsy", "richardson", "edward"]


def portrait_svg(p):
    head_defs, head = inner(head_svg(p))
    torso_defs, torso = inner(torso_svg(p))
    return svg(300, 400, head_defs + torso_defs,
               f'<g transform="translate(10 150) scale(2)">{torso}</g>\n<g transform="translate(30 -14) scale(2)">{head}</g>')


def outputs():
    files = {}
    for person, p in PEOPLE.items():
        files[os.path.join(ART, f"figure_{person}_head.svg")] = head_svg(p)
        files[os.path.join(ART, f"figure_{person}_torso.svg")] = torso_svg(p)
        files[os.path.join(ART, f"figure_{person}_arm.svg")] = arm_svg(p)
        files[os.path.join(ART, f"figure_{person}_leg.svg")] = leg_svg(p)
        name, data = rig(person)
        files[os.path.join(RIGS, f"{name}.skeleton.json")] = json.dumps(data, indent=1) + "\n"
    files[os.path.join(ART, "figure_edward_head_back.svg")] = head_svg(PEOPLE["edward"], back=True)
    name, data = rig("edward", back=True)
    files[os.path.join(RIGS, f"{name}.skeleton.json")] = json.dumps(data, indent=1) + "\n"
    for prop, (w, h, defs, body) in PROPS.items():
        files[os.path.join(ART, f"figure_prop_{prop}.svg")] = svg(w, h, defs, body, prop not in FLAT)
    for screen, (w, h, defs, body) in END_SCREENS.items():
        files[os.path.join(ART, f"{screen}.svg")] = svg(w, h, defs, body, screen not in FLAT)
    for person in NEW_PORTRAITS:
        files[os.path.join(ROOT, "assets", "art", "portraits", f"portrait_{person}.svg")] = portrait_svg(PEOPLE[person])
    name, data = eyes_rig()
    files[os.path.join(RIGS, f"{name}.skeleton.json")] = json.dumps(data, indent=1) + "\n"
    return files


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for path, text in sorted(outputs().items()):
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        if check:
            stale.append(os.path.relpath(path, ROOT))
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print("out of date (run tools/draw-figures.py):\n  " + "\n  ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
