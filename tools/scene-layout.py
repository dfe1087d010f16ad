#!/usr/bin/env python3
"""Lays out a chapter scene's findable placements from spots, and checks every episode's word draw.

  scene-layout.py LAYOUT.json [--out Findable.template.json] [--atlas build/generated/resources/atlases/full]
                  [--episodes FOLDER] [--report report.json] [--draws 200] [--seed 1]

LAYOUT.json holds "objects" (names), "spots" (group, position, size, optional clutter, object,
difficulty), and optionally "scene" {"bounds"}, "view" {"width", "height", "panelShare"}, "ui"
[{"name", "center", "size"}], "difficulty" {"hard", "medium"}, "findableFields" (extra fields
of every FindableObject, "{object}" replaced by the object's name) and "episodes" (objects
with the episode data fields). --episodes adds every "*.asset.json" of a folder as an episode.
Exits 1 when some episode's draw cannot succeed. See docs/content.md.
"""

import argparse
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from pipeline import scene_layout as sl  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("layout", type=pathlib.Path)
    parser.add_argument("--out", type=pathlib.Path, help="write the placements as a template here")
    parser.add_argument("--atlas", type=pathlib.Path, help="frame tables, to scale each picture to its spot")
    parser.add_argument("--episodes", type=pathlib.Path, help="a folder of episode data assets")
    parser.add_argument("--report", type=pathlib.Path, help="write the findings as JSON here")
    parser.add_argument("--draws", type=int, default=200, help="seeded draws tried per episode")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    try:
        layout = json.loads(args.layout.read_text(encoding="utf-8"))
        if not isinstance(layout, dict):
            raise sl.LayoutError("the layout must be a JSON object")
        placements = sl.plan(layout)
        view, ui = sl.load_view(layout), sl.load_ui(layout)
        episodes = list(layout.get("episodes", []))
        if args.episodes:
            for path in sorted(args.episodes.glob("*.asset.json")):
                episode = json.loads(path.read_text(encoding="utf-8"))
                episode.setdefault("name", path.name[: -len(".asset.json")])
                episodes.append(episode)
        findings = [sl.check_episode(e, placements, view, ui, args.draws, args.seed + i)
                    for i, e in enumerate(episodes)]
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
    if args.report:
        report = {"placements": placements, "episodes": findings}
        args.report.write_text(json.dumps(report, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
