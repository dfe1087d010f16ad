"""Hidden-object scene rules: objects rest on the drawing's surfaces, foreground pieces partly
hide some of them, every object is big enough to tap, and episodes played in order never repeat
a placement of the previous episode.

A surface map (one per drawing, "<drawing>.surfaces.json" beside its SVG) names what the drawing
offers in world units (100 drawing pixels a unit, the origin at the drawing's centre, y up):

  {"drawing": "tutorial_room",
   "surfaces": [{"name": "mantel", "line": [x0, x1, y]},              a shelf, sill, table top
                {"name": "seat", "area": [x0, y0, x1, y1]},           the bottom edge rests inside
                {"name": "board", "area": [...], "hold": "whole"}],   the whole object lies inside
   "pieces": [{"name": "sofa_arm", "sprite": "tutorial_room_sofa_arm", "box": [x, y, w, h]}],
   "depicts": ["bookcase", "potted plant"]}

Pieces are drawn over the placements (their box is the source picture's place in drawing
pixels, from the top-left); "depicts" lists what the drawing itself shows, so that no findable
word is also painted into the room.
"""

import math
import random

from . import scene_layout as sl

# How far an object's bottom may be from the line it rests on (world units), and how much of it a
# foreground piece may cover at most.
REST_TOLERANCE = 0.08
MAX_COVER = 0.6
DRAWING_PIXELS_PER_UNIT = 100
MAX_ATTEMPTS = 8


class RulesError(ValueError):
    pass


def _numbers(value, count, where):
    if (not isinstance(value, list) or len(value) != count or
            not all(isinstance(x, (int, float)) and not isinstance(x, bool) and math.isfinite(x) for x in value)):
        raise RulesError(f"{where}: needs {count} numbers")
    return [float(x) for x in value]


def load_surface_map(doc, where="surface map"):
    if not isinstance(doc, dict) or not isinstance(doc.get("drawing"), str):
        raise RulesError(f"{where}: needs the drawing's name")
    surfaces = {}
    for i, s in enumerate(doc.get("surfaces", [])):
        at = f"{where}/surfaces/{i}"
        if not isinstance(s, dict) or not isinstance(s.get("name"), str) or ("line" in s) == ("area" in s):
            raise RulesError(f"{at}: a surface has a name and either a line [x0, x1, y] or an area [x0, y0, x1, y1]")
        if s["name"] in surfaces:
            raise RulesError(f"{at}: '{s['name']}' is named twice")
        entry = {"name": s["name"], "tint": s.get("tint")}
        if "line" in s:
            x0, x1, y = _numbers(s["line"], 3, f"{at}/line")
            entry.update(kind="line", x=[min(x0, x1), max(x0, x1)], y=y)
        else:
            x0, y0, x1, y1 = _numbers(s["area"], 4, f"{at}/area")
            hold = s.get("hold", "bottom")
            if hold not in ("bottom", "whole"):
                raise RulesError(f"{at}/hold: 'bottom' or 'whole'")
            entry.update(kind="area", x=[min(x0, x1), max(x0, x1)], y=[min(y0, y1), max(y0, y1)], hold=hold)
        surfaces[s["name"]] = entry
    pieces = []
    for i, p in enumerate(doc.get("pieces", [])):
        at = f"{where}/pieces/{i}"
        if not isinstance(p, dict) or not isinstance(p.get("name"), str) or not isinstance(p.get("sprite"), str):
            raise RulesError(f"{at}: a piece has a name, a sprite and a box [x, y, w, h] in drawing pixels")
        x, y, w, h = _numbers(p.get("box"), 4, f"{at}/box")
        pieces.append({"name": p["name"], "sprite": p["sprite"], "order": int(p.get("order", 5)),
                       "center": [(x + w / 2) / DRAWING_PIXELS_PER_UNIT - doc.get("width", 2560) / 200,
                                  doc.get("height", 1080) / 200 - (y + h / 2) / DRAWING_PIXELS_PER_UNIT],
                       "size": [w / DRAWING_PIXELS_PER_UNIT, h / DRAWING_PIXELS_PER_UNIT]})
    depicts = [d.lower() for d in doc.get("depicts", []) if isinstance(d, str)]
    return {"drawing": doc["drawing"], "surfaces": surfaces, "pieces": pieces, "depicts": depicts}


def rotated_box(size, degrees):
    a = math.radians(degrees)
    c, s = abs(math.cos(a)), abs(math.sin(a))
    return [size[0] * c + size[1] * s, size[0] * s + size[1] * c]


def rest(spot, frame, surface, where):
    """The centre and drawn box of an object resting on its surface: the spot's x, and its
    bottom on the line (or at the spot's y inside an area)."""
    if frame is None:
        raise RulesError(f"{where}: no picture to measure")
    if "scale" in spot:
        scale = float(spot["scale"])
    elif "size" in spot:
        scale = min(spot["size"][0] / frame[0], spot["size"][1] / frame[1])
    else:
        raise RulesError(f"{where}: a spot on a surface needs a scale or a size")
    if not scale > 0:
        raise RulesError(f"{where}: the scale must be positive")
    box = rotated_box([frame[0] * scale, frame[1] * scale], float(spot.get("rotation", 0)))
    x = float(spot["x"])
    if surface["kind"] == "line":
        y = surface["y"] + box[1] / 2 + float(spot.get("lift", 0))
    elif surface["hold"] == "whole":
        y = float(spot["y"])
    else:
        y = float(spot["y"]) + box[1] / 2
    return [x, y], box, scale


def on_surface(center, box, surface):
    """Whether an object with this centre and drawn box rests on the surface."""
    bottom = center[1] - box[1] / 2
    x0, x1 = surface["x"]
    if not x0 <= center[0] <= x1:
        return False
    if surface["kind"] == "line":
        return abs(bottom - surface["y"]) <= REST_TOLERANCE
    y0, y1 = surface["y"]
    if surface["hold"] == "whole":
        return (x0 <= center[0] - box[0] / 2 and center[0] + box[0] / 2 <= x1 and
                y0 <= bottom and center[1] + box[1] / 2 <= y1)
    return y0 - REST_TOLERANCE <= bottom <= y1 + REST_TOLERANCE


def overlap_area(a_center, a_size, b_center, b_size):
    w = min(a_center[0] + a_size[0] / 2, b_center[0] + b_size[0] / 2) - max(a_center[0] - a_size[0] / 2,
                                                                          b_center[0] - b_size[0] / 2)
    h = min(a_center[1] + a_size[1] / 2, b_center[1] + b_size[1] / 2) - max(a_center[1] - a_size[1] / 2,
                                                                          b_center[1] - b_size[1] / 2)
    return max(w, 0) * max(h, 0)


def words_clash(word, depicted):
    """A findable word that the drawing also shows: the same name, or one is the other's last
    word ("clock" and "wall clock")."""
    word, depicted = word.lower(), depicted.lower()
    return word == depicted or word == depicted.split()[-1] or word.split()[-1] == depicted


def check(placements, surface_map, min_pixels, pixels_per_unit, words=None):
    """Every rule an author must keep, as a list of problems (empty when all hold)."""
    problems = []
    surfaces = surface_map["surfaces"]
    for p in placements:
        s = surfaces.get(p.get("surface"))
        if s is None:
            problems.append(f"{p['name']}: rests on no surface of {surface_map['drawing']}")
        elif not on_surface(p["position"], p["size"], s):
            problems.append(f"{p['name']}: does not rest on '{s['name']}'")
        tap = p.get("collider") or p["size"]
        if min(max(tap[0], p["size"][0]), max(tap[1], p["size"][1])) * pixels_per_unit < min_pixels - 0.01:
            problems.append(f"{p['name']}: smaller than {min_pixels} px on its shorter side at full zoom-out")
        word = (words or {}).get(p["object"], p["object"].replace("_", " "))
        for d in surface_map["depicts"]:
            if words_clash(word, d):
                problems.append(f"{p['name']}: the drawing already shows '{d}', so '{word}' would be a miss there")
    covered = 0
    for p in placements:
        area = p["size"][0] * p["size"][1]
        cover = sum(overlap_area(p["position"], p["size"], piece["center"], piece["size"])
                    for piece in surface_map["pieces"] if piece["order"] > p.get("order", 0))
        if cover > 0:
            covered += 1
        if area > 0 and cover / area > MAX_COVER:
            problems.append(f"{p['name']}: foreground pieces hide {round(100 * cover / area)} % of it")
    if covered < 3:
        problems.append(f"only {covered} placements are partly hidden by a foreground piece; at least 3 should be")
    pairs = sum(1 for i, a in enumerate(placements) for b in placements[i + 1:]
                if a["group"] != b["group"] and overlap_area(a["position"], a["size"], b["position"], b["size"]) > 0)
    if pairs < 2:
        problems.append(f"only {pairs} pairs of placements of different groups overlap; at least 2 should")
    return problems


def pad_collider(p, min_pixels, pixels_per_unit):
    """A collider (in the object's own units) padded to the smallest tappable size, or None when
    the picture is big enough."""
    need = min_pixels / pixels_per_unit
    if min(p["size"]) >= need:
        return None
    return [max(p["size"][0], need), max(p["size"][1], need)]


def draw_episode(placements, need, history, rng):
    """The game's region-rotating draw of one episode with the stored history: the names drawn,
    and the history stored after it (halved and drawn again when a draw is exhausted)."""
    stored = [list(h) for h in history]
    for attempt in range(MAX_ATTEMPTS):
        regions = [[] for _ in sl.REGIONS]
        for p in placements:
            regions[sl.REGIONS.index(p["region"])].append(p)
        for items in regions:
            for i in range(len(items)):
                j = rng.randrange(i, len(items))
                items[i], items[j] = items[j], items[i]
            items.sort(key=lambda p: p["difficulty"])
        for i in range(len(regions)):
            j = rng.randrange(i, len(regions))
            regions[i], regions[j] = regions[j], regions[i]
        working = [list(h) for h in stored]
        used = {n for h in stored for n in h}
        left = dict(need)
        order = [d for d in sl.DIFFICULTIES if left[d] > 0]
        chosen, words, groups = [], set(), set()
        complete = not order
        if order:
            d, r, mark = order.pop(0), 0, None
            while True:
                taken = None
                for p in reversed(regions[r]):
                    if (p["difficulty"] == d and p["object"] not in words and p["group"] not in groups and
                            p["name"] not in used):
                        taken = p
                        break
                if taken:
                    working[d - 1].append(taken["name"])
                    chosen.append(taken["name"])
                    words.add(taken["object"])
                    groups.add(taken["group"])
                    left[d] -= 1
                    if left[d] <= 0:
                        if not order:
                            complete = True
                            break
                        d = order.pop(0)
                    mark = r
                elif r == mark:
                    break
                elif mark is None:
                    mark = 0
                r = (r + 1) % len(regions)
        empty = all(not h for h in stored)
        if complete or empty or attempt == MAX_ATTEMPTS - 1:
            return chosen, working
        stored = [h[len(h) - len(h) // 2:] if h else [] for h in working]
    return [], stored


def repeats_in_order(placements, sequence, runs, seed):
    """Plays the episodes in order `runs` times from an empty history: how many times an episode
    drew a placement the episode before it had drawn, and the first such case."""
    count, example = 0, None
    for run in range(runs):
        rng = random.Random(seed + run)
        history, previous = [[], [], []], set()
        for index, (name, need) in enumerate(sequence):
            chosen, history = draw_episode(placements, need, history, rng)
            again = previous & set(chosen)
            if again:
                count += 1
                if example is None:
                    example = f"{name} (episode {index}) draws {', '.join(sorted(again))} again"
            previous = set(chosen)
    return count, example


def resolve(placements, layout, surface_map, frames, min_pixels, pixels_per_unit):
    """Puts every placement of a surface spot on its surface: position, drawn box, scale,
    rotation, tint, region and difficulty follow from its picture; a collider is padded when
    the picture is too small to tap."""
    bounds = layout.get("scene", {}).get("bounds")
    if bounds is None:
        raise RulesError("scene.bounds: a layout on a surface map names the drawing's bounds")
    thresholds = dict(sl.DEFAULT_THRESHOLDS, **layout.get("difficulty", {}))
    for p in placements:
        spot = p.get("spot")
        if spot is None:
            continue
        where = f"spot of {p['name']}"
        surface = surface_map["surfaces"].get(spot["surface"])
        if surface is None:
            raise RulesError(f"{where}: no surface '{spot['surface']}' on {surface_map['drawing']}")
        frame = frames.get(p["object"]) if frames is not None else None
        center, box, scale = rest(spot, frame, surface, where)
        rotation = float(spot.get("rotation", 0))
        p.update(position=center, size=box, scale=scale, rotation=rotation, surface=surface["name"],
                 order=int(spot.get("order", 0)), shadow=(surface["kind"] == "line" or surface.get("hold") == "bottom") and abs(rotation) <= 30,
                 tint=spot.get("tint", surface.get("tint")), region=sl.region_of(center, bounds))
        if "difficulty" not in spot:
            p["difficulty"] = sl.difficulty_of(box, float(spot.get("clutter", 0)), thresholds)
        drawn = [frame[0] * scale, frame[1] * scale]
        need = min_pixels / pixels_per_unit
        if min(drawn) < need:
            p["collider"] = [max(drawn[0], need), max(drawn[1], need)]
        del p["spot"]
    return placements


def piece_frames(atlas_folder):
    """Sprite name to (kept width, kept height, offset x, offset y, source width, source height),
    in world units, from the pipeline's frame tables."""
    out = {}
    for name, f in sl.atlas_frames(atlas_folder):
        ppu = f.get("pixelsPerUnit", 100) or 100
        w, h = f["rect"][2], f["rect"][3]
        ox, oy = f.get("offset", [0, 0])
        sw, sh = f.get("sourceSize", [w, h])
        out[name] = (w / ppu, h / ppu, ox / ppu, oy / ppu, sw / ppu, sh / ppu)
    return out


def foreground(surface_map, frames):
    """The drawing's foreground pieces as the chapter's "Foreground" object: each piece's
    picture drawn where its source box lies on the drawing (a trimmed picture's pivot is the
    centre of what was kept, so it is moved by the trim)."""
    children = []
    for piece in surface_map["pieces"]:
        frame = (frames or {}).get(piece["sprite"])
        x, y = piece["center"]
        if frame:
            w, h, ox, oy, sw, sh = frame
            x += ox + w / 2 - sw / 2
            y -= oy + h / 2 - sh / 2
            # What hides objects is the kept picture, not its transparent border.
            piece["center"], piece["size"] = [x, y], [w, h]
        children.append({"name": piece["name"], "transform": {"position": [sl._round(x), sl._round(y)]},
                         "components": [{"type": "SpriteRenderer", "sprite": piece["sprite"],
                                         "sortingOrder": piece["order"]}]})
    return {"id": "foreground", "name": "Foreground", "children": children}
