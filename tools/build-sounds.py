#!/usr/bin/env python3
"""Renders sounds from assets/sounds/recipes.json to OGG Vorbis with sox, byte for byte repeatably.

  build-sounds.py --recipes assets/sounds/recipes.json --out OUT --work WORK [--sound NAME ...]
  build-sounds.py --recipes assets/sounds/recipes.json --list       # names, one a line

Each sound NAME ("sfx/collect") is written to OUT/NAME.ogg.
"""

import argparse
import json
import pathlib
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from pipeline import raster  # noqa: E402
from pipeline import sound_recipe as recipe  # noqa: E402


def run(args):
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"sox failed ({done.returncode}): {' '.join(args)}\n{done.stderr.strip()}")


def render(sound, out_dir, work_root):
    work = work_root / sound["name"].replace("/", "_")
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    parts = []
    commands = []
    for i, (start, event) in enumerate(recipe.placed_events(sound)):
        part = str(work / f"event_{i:03d}.wav")
        commands.append(recipe.event_command(sound, start, event, part))
        parts.append(part)
    raster.parallel(run, commands)
    mixed, mastered = str(work / "mixed.wav"), str(work / "mastered.wav")
    # sox mixes at most a few hundred files at once; events per sound stay well below that.
    run(recipe.mix_command(parts, mixed) if len(parts) > 1 else ["sox", "-R", parts[0], mixed])
    run(recipe.master_command(sound, mixed, mastered))
    out = out_dir / f"{sound['name']}.ogg"
    out.parent.mkdir(parents=True, exist_ok=True)
    if sound["loop"]:
        for command in recipe.fold_commands(sound, mastered, str(work / "head.wav"), str(work / "tail.wav"),
                                            str(out)):
            run(command)
    else:
        run(recipe.encode_command(sound, mastered, str(out)))
    shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--recipes", required=True, type=pathlib.Path)
    parser.add_argument("--out", type=pathlib.Path)
    parser.add_argument("--work", type=pathlib.Path)
    parser.add_argument("--sound", action="append", help="render only this sound (repeatable)")
    parser.add_argument("--list", action="store_true", help="print the sound names and stop")
    args = parser.parse_args()
    try:
        sounds = recipe.read_sounds(json.loads(args.recipes.read_text(encoding="utf-8")))
    except (OSError, json.JSONDecodeError, recipe.RecipeError) as e:
        sys.exit(f"{args.recipes}: {e}")
    if args.list:
        print("\n".join(sounds))
        return 0
    if not args.out or not args.work:
        parser.error("--out and --work are needed to render")
    wanted = args.sound or list(sounds)
    unknown = [n for n in wanted if n not in sounds]
    if unknown:
        sys.exit(f"{args.recipes}: no sound named {', '.join(unknown)}")
    try:
        for name in wanted:
            render(sounds[name], args.out, args.work)
    except (RuntimeError, OSError) as e:
        sys.exit(f"build-sounds: {e}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
