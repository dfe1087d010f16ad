#!/usr/bin/env python3
"""Makes the chapter cards' pictures from the chapters' drawings, for every resolution set.

  build-thumbnails.py --assets assets --out OUT --work WORK

assets/art/chapter_cards.json names each card picture and the room drawing it is cut from: the
middle of the drawing at the screen's 16:9, shrunk to the card, inside a mat and a thin line
(<name>), and a blurred, slightly darker twin of the same size (<name>_blur) that covers a
locked card. Outputs, per set: OUT/<set>/<name>.png and .json, OUT/<set>/chapter_cards.atlas.json,
listed in the sets' index by build-atlases.py --index --extra chapter_cards.
"""

import argparse
import json
import pathlib
import shutil
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from pipeline import atlas_packer as packer  # noqa: E402
from pipeline import raster  # noqa: E402

LISTING = "chapter_cards"


def load(assets):
    path = assets / "art" / "chapter_cards.json"
    try:
        config = json.loads(path.read_text(encoding="utf-8"))
        sets = json.loads((assets / "art" / "atlases.json").read_text(encoding="utf-8"))["sets"]
    except (OSError, json.JSONDecodeError, KeyError) as e:
        sys.exit(f"{path}: {e}")
    for key in ("size", "cards"):
        if key not in config:
            sys.exit(f"{path}: missing '{key}'")
    names = set()
    for card in config["cards"]:
        if not card.get("name") or not card.get("source"):
            sys.exit(f"{path}: card {card!r} needs a name and a source")
        if card["name"] in names:
            sys.exit(f"{path}: card '{card['name']}' is declared twice")
        if not (assets / card["source"]).is_file():
            sys.exit(f"{path}: card '{card['name']}': no file assets/{card['source']}")
        names.add(card["name"])
    return config, sets


def write_table(out_dir, name, size, pixels_per_unit):
    box = packer.Box(name, size[0], size[1], 0, 0, size[0], size[1])
    table = packer.page_table(f"{name}.png", size, {name: packer.frame(box, 0, 0, pixels_per_unit)})
    (out_dir / f"{name}.json").write_text(json.dumps(table, indent=1) + "\n", encoding="utf-8")
    return f"{name}.json"


def build(assets, out, work):
    config, sets = load(assets)
    shutil.rmtree(work, ignore_errors=True)
    for s in sets:
        scale = s["scale"]
        set_out = out / s["name"]
        set_work = work / s["name"]
        set_out.mkdir(parents=True, exist_ok=True)
        set_work.mkdir(parents=True)
        w, h = round(config["size"][0] * scale), round(config["size"][1] * scale)
        border = max(1, round(config.get("mat", 8) * scale)) + max(1, round(config.get("line", 2) * scale)) * 2
        inner_w, inner_h = w - 2 * border, h - 2 * border
        jobs, cuts = [], []
        for card in config["cards"]:
            svg = assets / card["source"]
            src_w, src_h = raster.svg_size(svg)
            # The drawing at the height of the card's picture, cut to its middle.
            rw, rh = max(1, round(src_w * inner_h / src_h)), inner_h
            png = set_work / f"{card['name']}_room.png"
            jobs.append((svg, png, rw, rh))
            cuts.append((card["name"], png, rw, rh))
        raster.rasterize(jobs)
        listing = {"name": LISTING, "kind": "image", "pages": [], "pictures": {}}

        def one(cut):
            name, png, rw, rh = cut
            x = max(0, (rw - inner_w) // 2)
            cropped = set_work / f"{name}_cut.png"
            raster.run(["convert", str(png), "-crop", f"{min(inner_w, rw)}x{rh}+{x}+0", "+repage",
                        "-resize", f"{inner_w}x{inner_h}!", f"PNG32:{cropped}"])
            line = max(1, round(config.get("line", 2) * scale))
            mat = max(1, round(config.get("mat", 8) * scale))
            raster.run(["convert", str(cropped), "-bordercolor", config.get("lineColor", "#5a3a1e"), "-border", str(line),
                        "-bordercolor", config.get("matColor", "#efe2c2"), "-border", str(mat),
                        "-bordercolor", config.get("lineColor", "#5a3a1e"), "-border", str(line),
                        "-resize", f"{w}x{h}!"] + raster.PNG_STABLE + [f"PNG32:{set_out / (name + '.png')}"])
            raster.blurred(set_out / f"{name}.png", set_out / f"{name}_blur.png", (w, h),
                           config.get("blurSigma", 7) * scale, config.get("blurDarken", 0.2))

        raster.parallel(one, cuts)
        pictures = [picture for name, _, _, _ in cuts for picture in (name, f"{name}_blur")]
        pngs = [set_out / f"{picture}.png" for picture in pictures]
        # Each card gets the fast copy the game decodes instead of the PNG, and the opaque mark
        # when it has no translucent pixel, as atlas pages do.
        raster.parallel(lambda png: raster.fast_page(png, png.with_suffix(".zpx")), pngs)
        for picture, png, is_opaque in zip(pictures, pngs, raster.opaque(pngs)):
            table_name = write_table(set_out, picture, (w, h), s["pixelsPerUnit"])
            table = json.loads((set_out / table_name).read_text(encoding="utf-8"))
            if is_opaque:
                table["opaque"] = True
            table["pixels"] = png.with_suffix(".zpx").name
            (set_out / table_name).write_text(json.dumps(table, indent=1) + "\n", encoding="utf-8")
            listing["pages"].append(table_name)
            listing["pictures"][picture] = [picture]
        (set_out / f"{LISTING}.atlas.json").write_text(json.dumps(listing, indent=1) + "\n", encoding="utf-8")
    shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", required=True, type=pathlib.Path)
    parser.add_argument("--out", required=True, type=pathlib.Path, help="the atlases folder")
    parser.add_argument("--work", required=True, type=pathlib.Path, help="scratch folder")
    args = parser.parse_args()
    try:
        build(args.assets, args.out, args.work)
    except (RuntimeError, ValueError, OSError) as e:
        sys.exit(f"build-thumbnails: {e}")


if __name__ == "__main__":
    main()
