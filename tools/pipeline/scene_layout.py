"""Scene authoring: placements from spots, their regions and difficulties, and whether every
episode's word draw can succeed.

A spot is a place in the drawn scene where one object can lie: a position and a drawn size in
world units, a group (spots of one group are alternatives for one place: an episode uses at
most one of them), and optionally how cluttered its surroundings are (0 plain .. 1 busy) and
which object lies there. Every spot becomes one placement.
"""

import json
import math
import random

REGIONS = ["REGION_A", "REGION_B", "REGION_C", "REGION_D", "REGION_E", "REGION_F"]
DIFFICULTIES = (3, 2, 1)
# Effective drawn size (world units) below which a placement counts as hard, or medium.
DEFAULT_THRESHOLDS = {"hard": 0.9, "medium": 1.5}
# How much a cluttered surrounding shrinks the size a player perceives.
CLUTTER_WEIGHT = 0.5
SEARCH_LIMIT = 200000
SPOT_KEYS = {"group", "position", "size", "clutter", "object", "difficulty"}
SURFACE_SPOT_KEYS = {"surface", "x", "y", "scale", "rotation", "tint", "lift", "order"}


class LayoutError(ValueError):
    pass


def _number_pair(value, where):
    if (not isinstance(value, list) or len(value) != 2 or
            not all(isinstance(x, (int, float)) and not isinstance(x, bool) and math.isfinite(x) for x in value)):
        raise LayoutError(f"{where}: needs [x, y] numbers")
    return [float(value[0]), float(value[1])]


def region_of(position, bounds):
    """Regions A B C across the top half of the scene, D E F across the bottom half."""
    x0, y0, w, h = bounds
    column = min(2, max(0, int((position[0] - x0) / w * 3))) if w > 0 else 0
    row = 0 if position[1] >= y0 + h / 2 else 1
    return REGIONS[row * 3 + column]


def difficulty_of(size, clutter, thresholds):
    """3 for small things in busy places, 1 for big things in plain sight."""
    effective = math.sqrt(max(size[0], 0) * max(size[1], 0)) * (1 - CLUTTER_WEIGHT * clutter)
    if effective < thresholds["hard"]:
        return 3
    if effective < thresholds["medium"]:
        return 2
    return 1


def scene_bounds(layout, spots):
    bounds = layout.get("scene", {}).get("bounds")
    if bounds is not None:
        if not (isinstance(bounds, list) and len(bounds) == 4 and all(isinstance(x, (int, float)) for x in bounds)
                and bounds[2] > 0 and bounds[3] > 0):
            raise LayoutError("scene.bounds: needs [left, bottom, width, height] with a positive size")
        return [float(x) for x in bounds]
    left = min(s["position"][0] - s["size"][0] / 2 for s in spots)
    right = max(s["position"][0] + s["size"][0] / 2 for s in spots)
    bottom = min(s["position"][1] - s["size"][1] / 2 for s in spots)
    top = max(s["position"][1] + s["size"][1] / 2 for s in spots)
    return [left, bottom, max(right - left, 1e-6), max(top - bottom, 1e-6)]


def plan(layout):
    """The placements of a layout, in spot order, each a dict: name, object, group, position,
    size, region, difficulty. Objects are dealt to spots that name none in turn, never twice
    in one group; placement names are the object's name, with _2, _3 ... for later copies."""
    objects = layout.get("objects")
    if not isinstance(objects, list) or not objects or not all(isinstance(o, str) and o for o in objects):
        raise LayoutError("objects: needs a list of object names")
    if len(set(objects)) != len(objects):
        raise LayoutError("objects: a name appears twice")
    spots = layout.get("spots")
    if not isinstance(spots, list) or not spots:
        raise LayoutError("spots: needs a list of spots")
    thresholds = dict(DEFAULT_THRESHOLDS, **layout.get("difficulty", {}))
    if not 0 < thresholds["hard"] <= thresholds["medium"]:
        raise LayoutError("difficulty: needs 0 < hard <= medium")
    checked = []
    for i, spot in enumerate(spots):
        where = f"spots/{i}"
        if not isinstance(spot, dict) or set(spot) - (SPOT_KEYS | SURFACE_SPOT_KEYS):
            raise LayoutError(f"{where}: a spot has group, position, size and optional clutter, object, difficulty"
                              " (or, on a surface: surface, x, y, scale, rotation, tint, lift)")
        if not isinstance(spot.get("group"), str) or not spot["group"]:
            raise LayoutError(f"{where}: needs a group name")
        if "surface" in spot:
            # Placed on its surface once its picture is known (see scene_rules.resolve).
            if not isinstance(spot.get("x"), (int, float)) or ("y" in spot and not isinstance(spot["y"], (int, float))):
                raise LayoutError(f"{where}: a spot on a surface needs its x (and y inside an area)")
            spot = dict(spot, position=[float(spot["x"]), float(spot.get("y", 0))])
            if "size" not in spot:
                spot["size"] = [1.0, 1.0]
        size = _number_pair(spot.get("size"), f"{where}/size")
        if size[0] <= 0 or size[1] <= 0:
            raise LayoutError(f"{where}/size: must be positive")
        clutter = spot.get("clutter", 0)
        if not isinstance(clutter, (int, float)) or not 0 <= clutter <= 1:
            raise LayoutError(f"{where}/clutter: runs from 0 to 1")
        if "object" in spot and spot["object"] not in objects:
            raise LayoutError(f"{where}/object: '{spot['object']}' is not among the objects")
        if "difficulty" in spot and spot["difficulty"] not in DIFFICULTIES:
            raise LayoutError(f"{where}/difficulty: 1, 2 or 3")
        checked.append(dict(spot, position=_number_pair(spot.get("position"), f"{where}/position"), size=size,
                            clutter=float(clutter)))
    bounds = scene_bounds(layout, checked)

    in_group = {}
    for spot in checked:
        if "object" in spot:
            if spot["object"] in in_group.setdefault(spot["group"], set()):
                raise LayoutError(f"group '{spot['group']}': '{spot['object']}' lies there twice")
            in_group[spot["group"]].add(spot["object"])
    turn, uses, placements = 0, {}, []
    for spot in checked:
        used = in_group.setdefault(spot["group"], set())
        name = spot.get("object")
        if name is None:
            for step in range(len(objects)):
                candidate = objects[(turn + step) % len(objects)]
                if candidate not in used:
                    name, turn = candidate, (turn + step + 1) % len(objects)
                    break
            if name is None:
                raise LayoutError(f"group '{spot['group']}': more spots than objects")
            used.add(name)
        uses[name] = uses.get(name, 0) + 1
        placement = {
            "name": name if uses[name] == 1 else f"{name}_{uses[name]}",
            "object": name,
            "group": spot["group"],
            "position": spot["position"],
            "size": spot["size"],
            "region": region_of(spot["position"], bounds),
            "difficulty": spot.get("difficulty", difficulty_of(spot["size"], spot["clutter"], thresholds)),
        }
        if "surface" in spot:
            placement["spot"] = {k: spot[k] for k in SURFACE_SPOT_KEYS | {"size", "difficulty", "clutter"} if k in spot}
        placements.append(placement)
    return placements


def _round(x):
    return round(x, 4) + 0.0


SHADOW_SPRITE = "contact_shadow"


def _shadow(p, frame, shadow_frame):
    """A soft contact shadow under a thing that rests on a surface, in the object's own units
    (it turns and scales with it, and goes when it is collected)."""
    sw, sh = shadow_frame or (2.0, 0.6)
    width = frame[0] * 0.95
    return {"name": "Shadow", "transform": {"position": [0, _round(-frame[1] / 2 + 0.02)],
                                            "scale": [_round(width / sw), _round(width * 0.22 / sh)]},
            "components": [{"type": "SpriteRenderer", "sprite": SHADOW_SPRITE, "color": "#FFFFFFB0",
                            "sortingOrder": int(p.get("order", 0)) - 1}]}


def template(placements, frame_sizes=None, findable_fields=None):
    """The findable objects' parent in our content format: a child per group, holding its
    placements. With the atlas frame sizes, each placement is scaled to fill its spot."""
    groups = {}
    for p in placements:
        groups.setdefault(p["group"], []).append(p)
    shadow_frame = (frame_sizes or {}).get(SHADOW_SPRITE)
    children = []
    for group, members in groups.items():
        entries = []
        for p in members:
            transform = {"position": [_round(p["position"][0]), _round(p["position"][1])]}
            frame = (frame_sizes or {}).get(p["object"])
            if "scale" in p:
                transform["scale"] = _round(p["scale"])
            elif frame:
                transform["scale"] = _round(min(p["size"][0] / frame[0], p["size"][1] / frame[1]))
            if p.get("rotation"):
                transform["rotation"] = _round(p["rotation"])
            findable = {"type": "FindableObject", "_difficulty": p["difficulty"], "_region": p["region"]}
            for field, value in (findable_fields or {}).items():
                findable[field] = value.replace("{object}", p["object"]) if isinstance(value, str) else value
            sprite = {"type": "SpriteRenderer", "sprite": p["object"]}
            if p.get("tint"):
                sprite["color"] = p["tint"]
            if p.get("order"):
                # Things farther back than their neighbours on the drawing (behind a table top).
                sprite["sortingOrder"] = p["order"]
            collider = {"type": "BoxCollider2D"}
            if p.get("collider"):
                # In the object's own units, around its picture's centre.
                collider["size"] = [_round(p["collider"][0] / p["scale"]), _round(p["collider"][1] / p["scale"])]
            entry = {"name": p["name"], "transform": transform, "components": [sprite, collider, findable]}
            if p.get("shadow") and frame:
                entry["children"] = [_shadow(p, frame, shadow_frame)]
            entries.append(entry)
        children.append({"name": group, "children": entries})
    return {"id": "findable", "name": "FindableObjects", "children": children}


def atlas_frames(atlas_folder):
    """Every (sprite name, frame entry) of the pipeline's frame tables in this folder; pages
    that cannot be read are passed over."""
    import pathlib
    for page in sorted(pathlib.Path(atlas_folder).glob("*.json")):
        try:
            table = json.loads(page.read_text(encoding="utf-8"))
        except (OSError, ValueError):
            continue
        if not isinstance(table, dict) or not isinstance(table.get("frames"), dict):
            continue
        yield from table["frames"].items()


def frame_sizes(atlas_folder):
    """Object name to its frame's world size, from the pipeline's frame tables."""
    sizes = {}
    for name, frame in atlas_frames(atlas_folder):
        ppu = frame.get("pixelsPerUnit", 100) or 100
        sizes[name] = (frame["rect"][2] / ppu, frame["rect"][3] / ppu)
    return sizes


def _inside(point, ui):
    return (abs(point[0] - ui["center"][0]) <= ui["size"][0] / 2 and
            abs(point[1] - ui["center"][1]) <= ui["size"][1] / 2)


def visible(p, view, ui):
    """The game's test: inside the screen above the bottom panel, and none of the corner or
    edge-middle points of the placement on an interface element."""
    x, y = p["position"]
    w, h = p["size"]
    if view:
        width, height = view["width"], view["height"]
        top = height / 2
        bottom = top - height * view.get("panelShare", 1.0)
        if not (-width / 2 < x - w / 2 and x + w / 2 < width / 2 and bottom < y - h / 2 and y + h / 2 < top):
            return False
    points = [(x - w / 2, y + h / 2), (x + w / 2, y + h / 2), (x - w / 2, y - h / 2), (x + w / 2, y - h / 2),
              (x, y + h / 2), (x - w / 2, y), (x, y - h / 2), (x + w / 2, y)]
    return not any(_inside(pt, element) for element in ui for pt in points)


def needs_of(episode, where):
    out = {}
    for d in DIFFICULTIES:
        value = episode.get(f"difficulty_{d}_wordsCount", 0)
        if not isinstance(value, int) or isinstance(value, bool) or value < 0:
            raise LayoutError(f"{where}: difficulty_{d}_wordsCount must be a whole number of 0 or more")
        out[d] = value
    return out


def feasible(candidates, need):
    """Whether need[d] placements of each difficulty can be picked with no group and no word
    twice: True, False, or None when the search gave up."""
    slots = [d for d in DIFFICULTIES for _ in range(max(need[d], 0))]
    by_diff = {d: [p for p in candidates if p["difficulty"] == d] for d in DIFFICULTIES}
    budget = [SEARCH_LIMIT]

    def enough(k, groups, words):
        for d in DIFFICULTIES:
            left = slots[k:].count(d)
            if left and len({p["group"] for p in by_diff[d] if p["group"] not in groups
                             and p["object"] not in words}) < left:
                return False
        return True

    def search(k, start, groups, words):
        if k == len(slots):
            return True
        budget[0] -= 1
        if budget[0] < 0 or not enough(k, groups, words):
            return False
        d = slots[k]
        first = start if k > 0 and slots[k - 1] == d else 0
        options = by_diff[d]
        for i in range(first, len(options)):
            p = options[i]
            if p["group"] in groups or p["object"] in words:
                continue
            groups.add(p["group"])
            words.add(p["object"])
            if search(k + 1, i + 1, groups, words):
                return True
            groups.discard(p["group"])
            words.discard(p["object"])
        return False

    found = search(0, 0, set(), set())
    return True if found else (None if budget[0] < 0 else False)


def simulate_draw(candidates, need, rng):
    """One draw as the game makes it with an empty history: regions shuffled, hardest first,
    one pick per region visit; True when every need was met before a full idle cycle."""
    regions = [[] for _ in REGIONS]
    for p in candidates:
        regions[REGIONS.index(p["region"])].append(p)
    for items in regions:
        for i in range(len(items)):
            j = rng.randrange(i, len(items))
            items[i], items[j] = items[j], items[i]
        items.sort(key=lambda p: p["difficulty"])
    for i in range(len(regions)):
        j = rng.randrange(i, len(regions))
        regions[i], regions[j] = regions[j], regions[i]
    need = dict(need)
    order = [d for d in DIFFICULTIES if need[d] > 0]
    if not order:
        return True
    d, r, mark = order.pop(0), 0, None
    words, groups = set(), set()
    while True:
        taken = None
        for p in reversed(regions[r]):
            if p["difficulty"] == d and p["object"] not in words and p["group"] not in groups:
                taken = p
                break
        if taken:
            words.add(taken["object"])
            groups.add(taken["group"])
            need[d] -= 1
            if need[d] <= 0:
                if not order:
                    return True
                d = order.pop(0)
            mark = r
        elif r == mark:
            return False
        elif mark is None:
            mark = 0
        r = (r + 1) % len(regions)


def check_episode(episode, placements, view, ui, draws, seed):
    """What an author needs to know of one episode's draw."""
    where = episode.get("name", "episode")
    need = needs_of(episode, where)
    names = {p["name"]: p for p in placements}
    gone = set(episode.get("PlacementsThatNeedToBeGone", []) or [])
    shown = list(episode.get("PlacementsThatNeedToBeShown", []) or [])
    for name in list(gone) + shown:
        if name not in names:
            raise LayoutError(f"{where}: no placement named '{name}'")
    # Must-show placements are taken first and count against their difficulty.
    for name in shown:
        need[names[name]["difficulty"]] -= 1
    shown_words = {names[n]["object"] for n in shown}
    candidates = [p for p in placements if p["name"] not in gone and p["name"] not in shown
                  and p["object"] not in shown_words and visible(p, view, ui)]
    need = {d: max(n, 0) for d, n in need.items()}
    possible = feasible(candidates, need)
    rng = random.Random(seed)
    completed = sum(simulate_draw(candidates, need, rng) for _ in range(draws)) if possible else 0
    return {
        "episode": where,
        "need": {str(d): need[d] for d in DIFFICULTIES},
        "eligible": {str(d): sum(1 for p in candidates if p["difficulty"] == d) for d in DIFFICULTIES},
        "groups": {str(d): len({p["group"] for p in candidates if p["difficulty"] == d}) for d in DIFFICULTIES},
        "possible": possible,
        "draws": draws,
        "completed": completed,
    }


def load_ui(layout):
    ui = layout.get("ui", [])
    out = []
    for i, element in enumerate(ui):
        if not isinstance(element, dict):
            raise LayoutError(f"ui/{i}: needs center and size")
        out.append({"name": element.get("name", f"ui {i}"), "center": _number_pair(element.get("center"), f"ui/{i}/center"),
                    "size": _number_pair(element.get("size"), f"ui/{i}/size")})
    return out


def load_view(layout):
    view = layout.get("view")
    if view is None:
        return None
    if not isinstance(view, dict) or not all(isinstance(view.get(k), (int, float)) and view[k] > 0
                                             for k in ("width", "height")):
        raise LayoutError("view: needs a positive width and height in world units")
    share = view.get("panelShare", 1.0)
    if not isinstance(share, (int, float)) or not 0 < share <= 1:
        raise LayoutError("view/panelShare: the share of the screen height above the bottom panel, 0 to 1")
    return {"width": float(view["width"]), "height": float(view["height"]), "panelShare": float(share)}
