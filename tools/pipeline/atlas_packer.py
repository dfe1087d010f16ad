"""Packs trimmed pictures into atlas pages and writes their frame tables.

Pure geometry and JSON: no file is rasterized here, so the rules can be tested on their own.
Coordinates are pixels from the top-left of a picture or page; pivots are fractions of a
frame measured from its bottom-left corner (y up, as the world is).
"""

import math


class Box:
    """A trimmed picture: its name, its untrimmed size and the kept area inside it."""

    def __init__(self, name, source_w, source_h, x, y, w, h):
        self.name = name
        self.source_w, self.source_h = source_w, source_h
        self.x, self.y, self.w, self.h = x, y, w, h

    def __repr__(self):
        return f"Box({self.name!r}, {self.source_w}x{self.source_h}, {self.w}x{self.h}+{self.x}+{self.y})"


def parse_trim(name, source_w, source_h, geometry):
    """Box from ImageMagick's trim geometry "WxH+X+Y"; an empty picture keeps one pixel."""
    try:
        size, x, y = geometry.split("+")
        w, h = (int(v) for v in size.split("x"))
        x, y = int(x), int(y)
    except ValueError:
        raise ValueError(f"{name}: unreadable trim geometry {geometry!r}") from None
    # A fully transparent picture reports nonsense or a 1x1 box outside it.
    if w <= 0 or h <= 0 or x < 0 or y < 0 or x + w > source_w or y + h > source_h:
        return Box(name, source_w, source_h, 0, 0, 1, 1)
    return Box(name, source_w, source_h, x, y, w, h)


def scaled_box(box, scale, source_w, source_h):
    """The same kept area in a copy rasterized at `scale`, widened to whole pixels.

    Deriving the smaller set's boxes from the full set's keeps both sets' frames covering
    the same part of each picture, so world sizes agree within a pixel.
    """
    x0 = math.floor(box.x * scale)
    y0 = math.floor(box.y * scale)
    x1 = min(source_w, math.ceil((box.x + box.w) * scale))
    y1 = min(source_h, math.ceil((box.y + box.h) * scale))
    x0, y0 = min(x0, source_w - 1), min(y0, source_h - 1)
    return Box(box.name, source_w, source_h, x0, y0, max(1, x1 - x0), max(1, y1 - y0))


class SkylinePage:
    """One page filled bottom-left first along a skyline of placed heights (y grows down)."""

    def __init__(self, max_w, max_h):
        self.max_w, self.max_h = max_w, max_h
        self.skyline = [[0, 0, max_w]]  # segments [x, y, width], left to right
        self.used_w = self.used_h = 0

    def _fit(self, index, w, h):
        """Top y where a w-wide rect starting at segment `index` rests, or None."""
        x = self.skyline[index][0]
        if x + w > self.max_w:
            return None
        y, left, i = 0, w, index
        while left > 0:
            y = max(y, self.skyline[i][1])
            if y + h > self.max_h:
                return None
            left -= self.skyline[i][2]
            i += 1
        return y

    def place(self, w, h):
        """Position (x, y) for a w x h rect, or None when the page has no room."""
        best = None
        for i in range(len(self.skyline)):
            y = self._fit(i, w, h)
            if y is not None and (best is None or (y + h, self.skyline[i][0]) < (best[1] + h, best[0])):
                best = (self.skyline[i][0], y, i)
        if best is None:
            return None
        x, y, i = best
        self._raise(i, x, y + h, w)
        self.used_w = max(self.used_w, x + w)
        self.used_h = max(self.used_h, y + h)
        return x, y

    def _raise(self, index, x, top, w):
        self.skyline.insert(index, [x, top, w])
        i = index + 1
        while i < len(self.skyline):
            seg = self.skyline[i]
            prev_end = self.skyline[i - 1][0] + self.skyline[i - 1][2]
            if seg[0] >= prev_end:
                break
            shrink = prev_end - seg[0]
            seg[0] += shrink
            seg[2] -= shrink
            if seg[2] <= 0:
                del self.skyline[i]
            else:
                break
        i = 0
        while i + 1 < len(self.skyline):  # merge equal neighbours
            if self.skyline[i][1] == self.skyline[i + 1][1]:
                self.skyline[i][2] += self.skyline.pop(i + 1)[2]
            else:
                i += 1


def pack(boxes, max_size, padding):
    """Assigns every box a page and a position.

    Returns a list of pages, each {"size": (w, h), "placements": [(box, x, y)]}. Boxes are
    taken tallest first (then widest, then by name) so the result does not depend on the
    order the pictures were found in. A box larger than a page is an error.
    """
    order = sorted(boxes, key=lambda b: (-b.h, -b.w, b.name))
    pages = []
    for box in order:
        need_w, need_h = box.w + padding, box.h + padding
        if need_w > max_size or need_h > max_size:
            raise ValueError(f"{box.name}: {box.w}x{box.h} does not fit a {max_size} page")
        spot = None
        for page in pages:
            spot = page["packer"].place(need_w, need_h)
            if spot is not None:
                page["placements"].append((box, spot[0], spot[1]))
                break
        if spot is None:
            page = {"packer": SkylinePage(max_size, max_size), "placements": []}
            x, y = page["packer"].place(need_w, need_h)
            page["placements"].append((box, x, y))
            pages.append(page)
    result = []
    for page in pages:
        packer = page["packer"]
        # Trailing padding is not kept; sizes stay multiples of 4 for texture uploads.
        w = min(max_size, round_up(packer.used_w, 4))
        h = min(max_size, round_up(packer.used_h, 4))
        result.append({"size": (w, h), "placements": page["placements"]})
    return result


def group_by_users(names, mentions, areas, min_area):
    """Splits an atlas's pictures into groups that are loaded together.

    mentions: for each content file that uses pictures (a scene, a template, a chapter), in a
    fixed order, the set of strings it holds. Pictures named by exactly the same files share a
    group, so a screen or a chapter loads the pages of what it names and not the rest. A group
    smaller than min_area (pixels, from areas by name) joins the others whose first file is its
    first file (a chapter's own objects with those it shares with later chapters); what is still
    smaller is pooled into one group, so small icons used in many places do not each make a page
    of their own. Returns lists of names: the pool first, then the groups in the order of the
    files that name them, then the pictures no file names.
    """
    def area(members):
        return sum(areas[n] for n in members)

    by_users = {}
    for name in sorted(names):
        key = tuple(i for i, strings in enumerate(mentions) if name in strings)
        by_users.setdefault(key, []).append(name)
    unnamed = by_users.pop((), [])
    kept, by_first = {}, {}
    for key, members in by_users.items():
        if area(members) >= min_area:
            kept[key] = members
        else:
            by_first.setdefault(key[0], []).extend(members)
    pool = []
    for first, members in by_first.items():
        if area(members) >= min_area:
            kept[(first, -1)] = members  # right after the first file's own group
        else:
            pool += members
    groups = [sorted(kept[key]) for key in sorted(kept)]
    return [g for g in [sorted(pool)] + groups + [unnamed] if g]


def pack_groups(boxes, groups, max_size, padding):
    """pack() for each group on pages of its own, pages in group order. A box no group names goes
    on the pages of the last group; a group naming no box is skipped."""
    by_name = {b.name: b for b in boxes}
    placed = set()
    ordered = []
    for group in groups:
        members = [by_name[n] for n in group if n in by_name and n not in placed]
        placed.update(b.name for b in members)
        if members:
            ordered.append(members)
    rest = [b for b in boxes if b.name not in placed]
    if rest:
        if ordered:
            ordered[-1] += rest
        else:
            ordered.append(rest)
    pages = []
    for members in ordered:
        pages += pack(members, max_size, padding)
    return pages


def round_up(value, step):
    return (value + step - 1) // step * step


def frame(box, x, y, pixels_per_unit, pivot=(0.5, 0.5)):
    """One frame-table entry for a box placed at (x, y) on its page."""
    return {
        "rect": [x, y, box.w, box.h],
        "pivot": [round(pivot[0], 6), round(pivot[1], 6)],
        "pixelsPerUnit": pixels_per_unit,
        "sourceSize": [box.source_w, box.source_h],
        "offset": [box.x, box.y],
    }


def tile_boxes(name, width, height, max_size):
    """Splits a width x height picture into equal tiles of at most max_size a side.

    Every tile's pivot is the picture's centre, so drawing all tiles at one position shows
    the whole picture around it.
    """
    cols = math.ceil(width / max_size)
    rows = math.ceil(height / max_size)
    tiles = []
    for r in range(rows):
        y0, y1 = height * r // rows, height * (r + 1) // rows
        for c in range(cols):
            x0, x1 = width * c // cols, width * (c + 1) // cols
            box = Box(f"{name}_{len(tiles)}", width, height, x0, y0, x1 - x0, y1 - y0)
            pivot = ((width / 2 - x0) / box.w, (y1 - height / 2) / box.h)
            tiles.append((box, pivot))
    return tiles


def page_table(texture, size, frames, extra=None):
    """The JSON object of one page: its texture, its size and its frames by name."""
    table = {"texture": texture, "width": size[0], "height": size[1],
             "frames": {name: frames[name] for name in sorted(frames)}}
    if extra:
        table.update(extra)
    return table


def overlaps(a, b):
    """True when two [x, y, w, h] rects share a pixel."""
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]
