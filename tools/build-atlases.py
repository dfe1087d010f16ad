#!/usr/bin/env python3
"""Rasterizes the game's SVG art into atlas pages with frame tables, for every resolution set.

  build-atlases.py --assets assets --out OUT --work WORK --atlas objects   # one atlas, all sets
  build-atlases.py --assets assets --out OUT --index                        # the sets' index files
  build-atlases.py --assets assets --groups ui --groups-out FILE            # which pictures share pages

The atlases, their sources and the resolution sets are declared in assets/art/atlases.json
(see docs/content.md). Outputs: OUT/<set>/<page>.png, .zpx (the same pixels, quick to decode)
and .json, OUT/<set>/<atlas>.atlas.json.
"""

import argparse
import glob
import json
import pathlib
import shutil
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from pipeline import atlas_packer as packer  # noqa: E402
from pipeline import raster  # noqa: E402
from pipeline import text_scan  # noqa: E402

KINDS = ("packed", "sheet", "image")


def load_config(assets):
    path = assets / "art" / "atlases.json"
    try:
        config = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, json.JSONDecodeError) as e:
        sys.exit(f"{path}: {e}")
    for key in ("maxPageSize", "padding", "sets", "atlases"):
        if key not in config:
            sys.exit(f"{path}: missing '{key}'")
    names = set()
    for atlas in config["atlases"]:
        name, kind = atlas.get("name"), atlas.get("kind")
        if not name or kind not in KINDS or not atlas.get("sources"):
            sys.exit(f"{path}: atlas {atlas!r} needs a name, a kind ({', '.join(KINDS)}) and sources")
        if name in names:
            sys.exit(f"{path}: atlas '{name}' is declared twice")
        group_by = atlas.get("groupBy", [])
        if not isinstance(group_by, list) or not all(isinstance(p, str) and p for p in group_by):
            sys.exit(f"{path}: atlas '{name}': groupBy is a list of file patterns")
        if group_by and kind != "packed":
            sys.exit(f"{path}: atlas '{name}': only packed atlases are grouped")
        names.add(name)
    return config


def sources_of(assets, atlas):
    """The atlas's SVG files in a stable order: globs sorted, explicit lists as written."""
    files = []
    for pattern in atlas["sources"]:
        found = sorted(glob.glob(str(assets / pattern)))
        if not found:
            sys.exit(f"atlas '{atlas['name']}': no file matches {pattern}")
        files += [pathlib.Path(f) for f in found]
    return files


def users_of(assets, atlas):
    """The content files whose mentions group the atlas's pictures, in a stable order: each
    pattern's matches sorted, a file matched twice counted once."""
    files, seen = [], set()
    for pattern in atlas.get("groupBy", []):
        for found in sorted(glob.glob(str(assets / pattern), recursive=True)):
            path = pathlib.Path(found)
            if path.is_file() and path not in seen:
                seen.add(path)
                files.append(path)
    return files


def picture_groups(assets, config, atlas, svgs):
    """Names of the atlas's pictures in groups that go on pages of their own (see
    atlas_packer.group_by_users): pictures named by the same content files share pages, so a
    chapter or a screen decodes the pages of the pictures it names. Sizes come from the SVGs (or
    the atlas's fixed size) at the first set's scale, before trimming."""
    names = [svg.stem for svg in svgs]
    wanted = set(names)
    mentions = []
    for path in users_of(assets, atlas):
        try:
            document = json.loads(path.read_text(encoding="utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError) as e:
            raise ValueError(f"{path}: {e}") from None
        mentions.append(wanted.intersection(text_scan.strings_in(document)))
    scale = config["sets"][0]["scale"]
    padding = config["padding"]
    fixed = tuple(atlas["size"]) if "size" in atlas else None
    areas = {}
    for svg in svgs:
        w, h = fixed if fixed else raster.svg_size(svg)
        areas[svg.stem] = (round(w * scale) + padding) * (round(h * scale) + padding)
    min_area = atlas.get("minGroupArea", config["maxPageSize"] ** 2 // 16)
    return packer.group_by_users(names, mentions, areas, min_area)


def write_groups(assets, name, out):
    """Writes the atlas's picture groups to out, leaving the file untouched when they are the same,
    so an edit of content that names no new picture rebuilds no page."""
    config = load_config(assets)
    atlas = next((a for a in config["atlases"] if a["name"] == name), None)
    if atlas is None:
        sys.exit(f"no atlas named '{name}' in assets/art/atlases.json")
    groups = picture_groups(assets, config, atlas, sources_of(assets, atlas)) if atlas.get("groupBy") else []
    text = json.dumps({"atlas": name, "groups": groups}, indent=1) + "\n"
    out.parent.mkdir(parents=True, exist_ok=True)
    if not out.is_file() or out.read_text(encoding="utf-8") != text:
        out.write_text(text, encoding="utf-8")


def read_groups(path, name):
    try:
        document = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, UnicodeDecodeError, json.JSONDecodeError) as e:
        raise ValueError(f"{path}: {e}") from None
    groups = document.get("groups") if isinstance(document, dict) else None
    if not isinstance(groups, list) or document.get("atlas") != name or \
            not all(isinstance(g, list) and all(isinstance(n, str) for n in g) for g in groups):
        raise ValueError(f"{path}: not the picture groups of atlas '{name}'")
    return groups


def write_json(path, value):
    """Writes a table with one frame or entry a line, so diffs between builds stay readable."""
    lines = []
    for key, item in value.items():
        if isinstance(item, dict) and item:
            inner = [f"  {json.dumps(k)}: {json.dumps(v, ensure_ascii=False)}" for k, v in item.items()]
            lines.append(f" {json.dumps(key)}: {{\n" + ",\n".join(inner) + "\n }")
        else:
            lines.append(f" {json.dumps(key)}: {json.dumps(item, ensure_ascii=False)}")
    path.write_text("{\n" + ",\n".join(lines) + "\n}\n", encoding="utf-8")


def remove_previous(set_dir, name):
    """Deletes the pages an earlier build of this atlas left, as its listing names them."""
    listing = set_dir / f"{name}.atlas.json"
    if not listing.is_file():
        return
    try:
        pages = json.loads(listing.read_text(encoding="utf-8")).get("pages", [])
    except json.JSONDecodeError:
        pages = []
    for page in pages:
        page_json = set_dir / page
        (set_dir / pathlib.Path(page).with_suffix(".png").name).unlink(missing_ok=True)
        (set_dir / pathlib.Path(page).with_suffix(".zpx").name).unlink(missing_ok=True)
        page_json.unlink(missing_ok=True)
    listing.unlink()


def finish_pages(set_dir, page_files):
    """Marks the tables of pages without a translucent pixel, which the game draws unblended, and
    writes each page's fast copy (which the game decodes instead of the PNG, kept for the tools)."""
    tables = [set_dir / page for page in page_files]
    pngs = [set_dir / json.loads(t.read_text(encoding="utf-8"))["texture"] for t in tables]
    raster.parallel(lambda png: raster.fast_page(png, png.with_suffix(".zpx")), pngs)
    for table_path, png, is_opaque in zip(tables, pngs, raster.opaque(pngs)):
        table = json.loads(table_path.read_text(encoding="utf-8"))
        table.pop("opaque", None)
        table.pop("pixels", None)
        if is_opaque:
            table["opaque"] = True
        table["pixels"] = png.with_suffix(".zpx").name
        write_json(table_path, table)


def render_all(svgs, work, scale, fixed_size):
    """Renders each SVG at `scale` of its own size (or of fixed_size) into work; returns PNG paths."""
    jobs, pngs = [], []
    for svg in svgs:
        w, h = fixed_size if fixed_size else raster.svg_size(svg)
        png = work / f"{svg.stem}.png"
        jobs.append((svg, png, max(1, round(w * scale)), max(1, round(h * scale))))
        pngs.append(png)
    raster.rasterize(jobs)
    return pngs


def build_packed(config, atlas, svgs, work, sets, out, groups=None):
    """Trims and packs pictures; the first set decides the trims and the others follow it. With
    groups (lists of names), each group is packed on pages of its own, in every set alike."""
    fixed = tuple(atlas["size"]) if "size" in atlas else None
    names = [svg.stem for svg in svgs]
    if len(set(names)) != len(names):
        sys.exit(f"atlas '{atlas['name']}': two sources share a file name")
    base_boxes = None
    for index, s in enumerate(sets):
        set_work = work / s["name"]
        set_work.mkdir(parents=True)
        pngs = render_all(svgs, set_work, s["scale"], fixed)
        infos = raster.sizes_and_trims(pngs)
        if index == 0:
            base_scale = s["scale"]
            if atlas["kind"] == "sheet":
                base_boxes = [packer.Box(n, w, h, 0, 0, w, h) for n, (w, h, _) in zip(names, infos)]
            else:
                # Pictures turned about a fixed point (hands, needles) keep their whole box.
                whole = set(atlas.get("keepWhole", []))
                base_boxes = [packer.Box(n, w, h, 0, 0, w, h) if n in whole else packer.parse_trim(n, w, h, g)
                              for n, (w, h, g) in zip(names, infos)]
        ratio = s["scale"] / base_scale
        boxes = [packer.scaled_box(b, ratio, w, h) for b, (w, h, _) in zip(base_boxes, infos)]
        if atlas["kind"] == "sheet":
            # Inline text sprites are addressed by index: name them by position, keep them whole.
            for i, b in enumerate(boxes):
                b.name = f"{atlas['name']}_{i}"
        by_name = {b.name: png for b, png in zip(boxes, pngs)}
        padding = max(1, round(config["padding"] * s["scale"]))
        if groups:
            pages = packer.pack_groups(boxes, groups, config["maxPageSize"], padding)
        else:
            pages = packer.pack(boxes, config["maxPageSize"], padding)
        page_files, compose_jobs = [], []
        for number, page in enumerate(pages):
            stem = f"{atlas['name']}_{number}"
            frames, placements = {}, []
            for box, x, y in page["placements"]:
                frames[box.name] = packer.frame(box, x, y, s["pixelsPerUnit"])
                placements.append((by_name[box.name], (box.x, box.y, box.w, box.h), (x, y)))
            compose_jobs.append((out / s["name"] / f"{stem}.png", page["size"], placements))
            write_json(out / s["name"] / f"{stem}.json",
                       packer.page_table(f"{stem}.png", page["size"], frames))
            page_files.append(f"{stem}.json")
        raster.parallel(lambda job: raster.compose(*job), compose_jobs)
        finish_pages(out / s["name"], page_files)
        write_json(out / s["name"] / f"{atlas['name']}.atlas.json",
                   {"name": atlas["name"], "kind": atlas["kind"], "pages": page_files})


def build_image(config, atlas, svgs, work, sets, out):
    """A large picture on pages of its own (split into tiles when wider than a page), plus blurs."""
    if len(svgs) != 1:
        sys.exit(f"atlas '{atlas['name']}': an image atlas takes exactly one source")
    svg = svgs[0]
    full_w, full_h = raster.svg_size(svg)
    first = sets[0]
    tiles_at_first = packer.tile_boxes(atlas["name"], round(full_w * first["scale"]),
                                       round(full_h * first["scale"]), config["maxPageSize"])
    for s in sets:
        set_work = work / s["name"]
        set_work.mkdir(parents=True)
        (png,) = render_all(svgs, set_work, s["scale"], None)
        w, h = round(full_w * s["scale"]), round(full_h * s["scale"])
        # Every set keeps the first set's tiling so frame names are the same everywhere.
        tiles = _tiles_like(w, h, tiles_at_first)
        single = len(tiles) == 1
        page_files, pictures = [], []
        for box, pivot in tiles:
            name = atlas["name"] if single else box.name
            box.name = name
            raster.crop(png, out / s["name"] / f"{name}.png", (box.x, box.y, box.w, box.h))
            frames = {name: packer.frame(box, 0, 0, s["pixelsPerUnit"], pivot)}
            write_json(out / s["name"] / f"{name}.json",
                       packer.page_table(f"{name}.png", (box.w, box.h), frames))
            page_files.append(f"{name}.json")
            pictures.append(name)
        listing = {"name": atlas["name"], "kind": "image", "pages": list(page_files),
                   "pictures": {atlas["name"]: pictures}}
        for blur in atlas.get("blurred", []):
            scale = blur.get("scale", 0.5)
            bw, bh = max(1, round(w * scale)), max(1, round(h * scale))
            if bw > config["maxPageSize"] or bh > config["maxPageSize"]:
                sys.exit(f"atlas '{atlas['name']}': blurred copy '{blur['name']}' exceeds a page")
            bname = blur["name"]
            raster.blurred(png, out / s["name"] / f"{bname}.png", (bw, bh),
                           blur.get("sigma", 8) * s["scale"], blur.get("darken", 0))
            box = packer.Box(bname, bw, bh, 0, 0, bw, bh)
            # Fewer pixels per unit keep the blurred copy as large in the world as the original.
            frames = {bname: packer.frame(box, 0, 0, s["pixelsPerUnit"] * scale)}
            write_json(out / s["name"] / f"{bname}.json",
                       packer.page_table(f"{bname}.png", (bw, bh), frames))
            listing["pages"].append(f"{bname}.json")
            listing["pictures"][bname] = [bname]
        finish_pages(out / s["name"], listing["pages"])
        write_json(out / s["name"] / f"{atlas['name']}.atlas.json", listing)


def _tiles_like(w, h, reference):
    """Tiles of a w x h copy cut at the same fractions as the reference tiling."""
    ref_w = max(b.x + b.w for b, _ in reference)
    ref_h = max(b.y + b.h for b, _ in reference)
    tiles = []
    for box, _ in reference:
        x0, x1 = box.x * w // ref_w, (box.x + box.w) * w // ref_w
        y0, y1 = box.y * h // ref_h, (box.y + box.h) * h // ref_h
        tile = packer.Box(box.name, w, h, x0, y0, x1 - x0, y1 - y0)
        tiles.append((tile, ((w / 2 - x0) / tile.w, (y1 - h / 2) / tile.h)))
    return tiles


def build_atlas(assets, out, work, name, groups_file=None):
    config = load_config(assets)
    atlas = next((a for a in config["atlases"] if a["name"] == name), None)
    if atlas is None:
        sys.exit(f"no atlas named '{name}' in assets/art/atlases.json")
    svgs = sources_of(assets, atlas)
    groups = None
    if atlas.get("groupBy"):
        # The build reads the groups its own step wrote; by hand they are worked out here.
        groups = read_groups(groups_file, name) if groups_file else picture_groups(assets, config, atlas, svgs)
    work = work / name
    shutil.rmtree(work, ignore_errors=True)
    for s in config["sets"]:
        (out / s["name"]).mkdir(parents=True, exist_ok=True)
        remove_previous(out / s["name"], name)
    if atlas["kind"] == "image":
        build_image(config, atlas, svgs, work, config["sets"], out)
    else:
        build_packed(config, atlas, svgs, work, config["sets"], out, groups)
    shutil.rmtree(work, ignore_errors=True)


def build_index(assets, out, extra=()):
    """Per set: atlases.json naming every atlas listing (and the listings other steps wrote,
    named in extra), after checking frame names are unique."""
    config = load_config(assets)
    for s in config["sets"]:
        set_dir = out / s["name"]
        owners = {}
        listings = []
        for name in [atlas["name"] for atlas in config["atlases"]] + list(extra):
            listing_name = f"{name}.atlas.json"
            listing = json.loads((set_dir / listing_name).read_text(encoding="utf-8"))
            for page in listing["pages"]:
                table = json.loads((set_dir / page).read_text(encoding="utf-8"))
                for frame_name in table["frames"]:
                    if frame_name in owners:
                        sys.exit(f"frame '{frame_name}' is in both {owners[frame_name]} and {page}")
                    owners[frame_name] = page
            listings.append(listing_name)
        write_json(set_dir / "atlases.json", {"set": s["name"], "scale": s["scale"],
                                              "pixelsPerUnit": s["pixelsPerUnit"], "atlases": listings})


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", required=True, type=pathlib.Path)
    parser.add_argument("--out", type=pathlib.Path, help="the atlases folder")
    parser.add_argument("--work", type=pathlib.Path, help="scratch folder for single pictures")
    parser.add_argument("--atlas", help="the atlas to build")
    parser.add_argument("--index", action="store_true", help="write each set's atlases.json")
    parser.add_argument("--extra", action="append", default=[], help="another step's listing to index")
    parser.add_argument("--groups", help="the atlas whose picture groups to write to --groups-out")
    parser.add_argument("--groups-out", type=pathlib.Path, help="where --groups writes them")
    parser.add_argument("--groups-file", type=pathlib.Path, help="picture groups --groups wrote, for --atlas")
    parser.add_argument("--stamp", type=pathlib.Path, help="file to touch when done")
    args = parser.parse_args()
    try:
        if args.groups and args.groups_out:
            write_groups(args.assets, args.groups, args.groups_out)
        elif not args.out:
            parser.error("give --out DIR, or --groups NAME with --groups-out FILE")
        elif args.index:
            build_index(args.assets, args.out, args.extra)
        elif args.atlas and args.work:
            build_atlas(args.assets, args.out, args.work, args.atlas, args.groups_file)
        else:
            parser.error("give --atlas NAME with --work DIR, or --index")
    except (RuntimeError, ValueError, OSError) as e:
        sys.exit(f"build-atlases: {e}")
    if args.stamp:
        args.stamp.parent.mkdir(parents=True, exist_ok=True)
        args.stamp.write_text("", encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
