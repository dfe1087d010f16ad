#!/usr/bin/env python3
"""Lays out a chapter scene's findable placements from spots, and checks every episode's word draw.

  scene-layout.py LAYOUT.json [--out Findable.template.json] [--atlas build/generated/resources/atlases/full]
                  [--episodes FOLDER] [--report report.json] [--draws 200] [--seed 1]
                  [--chapter Chapter_N.template.json] [--words assets/resources/Words]

LAYOUT.json holds "objects" (names), "spots" (group, position, size, optional clutter, object,
difficulty), and optionally "scene" {"bounds"}, "view" {"width", "height", "panelShare"}, "ui"
[{"name", "center", "size"}], "difficulty" {"hard", "medium"}, "findableFields" (extra fields
of every FindableObject, "{object}" replaced by the object's name) and "episodes" (objects
with the episode data fields). --episodes adds every "*.asset.json" of a folder as an episode.
A layout may name a "surfaceMap" (objects rest on the drawing's surfaces, foreground pieces hide
some of them), several "views" (one per screen aspect) and a "sequence" of episodes played in
order; then the scene rules are checked too (scene_rules). --chapter writes the placements and
the foreground pieces into a chapter template. Exits 1 when some episode's draw cannot succeed
or a rule is broken. See docs/content.md.
"""

import argparse
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from pipeline import scene_layout as sl  # noqa: E402
from pipeline import scene_rules as sr  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("layout", type=pathlib.Path)
    parser.add_argument("--out", type=pathlib.Path, help="write the placements as a template here")
    parser.add_argument("--atlas", type=pathlib.Path, help="frame tables, to scale each picture to its spot")
    parser.add_argument("--episodes", type=pathlib.Path, help="a folder of episode data assets")
    parser.add_argument("--report", type=pathlib.Path, help="write the findings as JSON here")
    parser.add_argument("--draws", type=int, default=200, help="seeded draws tried per episode")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--chapter", type=pathlib.Path, help="a chapter template to write the placements into")
    parser.add_argument("--words", type=pathlib.Path, help="the word assets, to compare words with the drawing")
    parser.add_argument("--compare", type=pathlib.Path,
                        help="a chapter template that must hold exactly these placements and pieces")
    args = parser.parse_args()

    try:
        layout = json.loads(args.layout.read_text(encoding="utf-8"))
        if not isinstance(layout, dict):
            raise sl.LayoutError("the layout must be a JSON object")
        placements = sl.plan(layout)
        surface_map, problems, frames, pieces = None, [], None, None
        min_pixels = float(layout.get("minPixels", 44))
        pixels_per_unit = float(layout.get("pixelsPerUnit", 100))
        if args.atlas:
            frames = sl.frame_sizes(args.atlas)
            pieces = sr.piece_frames(args.atlas)
        if "surfaceMap" in layout:
            map_path = args.layout.parent / layout["surfaceMap"]
            surface_map = sr.load_surface_map(json.loads(map_path.read_text(encoding="utf-8")), str(map_path))
            sr.resolve(placements, layout, surface_map, frames, min_pixels, pixels_per_unit)
            foreground = sr.foreground(surface_map, pieces)
            words = {}
            if args.words:
                for p in placements:
                    word_file = args.words / f"{p['object']}.asset.json"
                    if word_file.exists():
                        words[p["object"]] = json.loads(word_file.read_text(encoding="utf-8")).get("word_en", "")
            problems = sr.check(placements, surface_map, min_pixels, pixels_per_unit, words)
        views = [(v.get("name", f"view {i}"), sl.load_view({"view": v}), sl.load_ui(v))
                 for i, v in enumerate(layout.get("views", []))] or [("view", sl.load_view(layout), sl.load_ui(layout))]
        episodes = list(layout.get("episodes", []))
        if args.episodes:
            for path in sorted(args.episodes.glob("*.asset.json")):
                episode = json.loads(path.read_text(encoding="utf-8"))
                episode.setdefault("name", path.name[: -len(".asset.json")])
                episodes.append(episode)
        findings = []
        for name, view, ui in views:
            for i, e in enumerate(episodes):
                finding = sl.check_episode(e, placements, view, ui, args.draws, args.seed + i)
                if len(views) > 1:
                    finding["episode"] = f"{finding['episode']} at {name}"
                findings.append(finding)
        repeats = []
        if layout.get("sequence"):
            by_name = {e["name"]: e for e in episodes}
            missing = [n for n in layout["sequence"] if n not in by_name]
            if missing:
                raise sl.LayoutError(f"sequence: no episode named {', '.join(missing)}")
            sequence = [(n, sl.needs_of(by_name[n], n)) for n in layout["sequence"]]
            for name, view, ui in views:
                shown = [p for p in placements if sl.visible(p, view, ui)]
                count, example = sr.repeats_in_order(shown, sequence, args.draws, args.seed)
                repeats.append({"view": name, "repeats": count, "runs": args.draws, "example": example})
                if count:
                    problems.append(f"at {name}: {count} of {args.draws} playthroughs repeat a placement of the "
                                    f"previous episode; first: {example}")
    except (OSError, ValueError) as e:
        sys.exit(f"scene-layout: {e}")

    if args.out:
        frames = sl.frame_sizes(args.atlas) if args.atlas else None
        missing = sorted({p["object"] for p in placements} - set(frames)) if frames is not None else []
        if missing:
            sys.exit(f"scene-layout: no picture for {', '.join(missing)} in {args.atlas}")
        template = sl.template(placements, frames, layout.get("findableFields"))
        args.out.parent.mkdir(parents=True, exist_ok=True)
        args.out.write_text(json.dumps(template, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")
    if args.chapter:
        if frames is None:
            sys.exit("scene-layout: --chapter needs --atlas, to fit each picture")
        chapter = json.loads(args.chapter.read_text(encoding="utf-8"))
        parts = [sl.template(placements, frames, layout.get("findableFields"))]
        if surface_map is not None:
            parts.append(foreground)
        children = [c for c in chapter.get("children", []) if c.get("name") not in ("FindableObjects", "Foreground")]
        chapter["children"] = children + parts
        args.chapter.write_text(json.dumps(chapter, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")

    print(f"{len(placements)} placements in {len({p['group'] for p in placements})} groups")
    for region in sl.REGIONS:
        counts = [sum(1 for p in placements if p["region"] == region and p["difficulty"] == d) for d in sl.DIFFICULTIES]
        print(f"  {region}: difficulty 3/2/1 = {counts[0]}/{counts[1]}/{counts[2]}")
    failed = False
    for f in findings:
        need = "/".join(str(f["need"][str(d)]) for d in sl.DIFFICULTIES)
        groups = "/".join(str(f["groups"][str(d)]) for d in sl.DIFFICULTIES)
        if f["possible"] is True:
            verdict = f"can succeed; {f['completed']} of {f['draws']} seeded draws complete at the first try"
        elif f["possible"] is None:
            verdict = "undecided (too many combinations to try); see the seeded draws"
        else:
            verdict = "CANNOT succeed: not enough eligible placements in distinct groups with distinct words"
            failed = True
        print(f"{f['episode']}: needs 3/2/1 = {need}, eligible groups {groups}: {verdict}")
    if args.compare and frames is not None:
        chapter = json.loads(args.compare.read_text(encoding="utf-8"))
        want = [sl.template(placements, frames, layout.get("findableFields"))]
        if surface_map is not None:
            want.append(foreground)
        have = [c for c in chapter.get("children", []) if c.get("name") in ("FindableObjects", "Foreground")]
        if have != want:
            print(f"RULE: {args.compare} does not hold this layout's placements; write it again with --chapter")
            failed = True
    for r in repeats:
        print(f"played in order at {r['view']}: {r['repeats']} of {r['runs']} playthroughs repeat a placement of "
              "the previous episode")
    for problem in problems:
        print(f"RULE: {problem}")
        failed = True
    if args.report:
        report = {"placements": placements, "episodes": findings, "repeats": repeats, "problems": problems}
        args.report.write_text(json.dumps(report, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
