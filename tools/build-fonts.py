#!/usr/bin/env python3
"""Puts the game's fonts in place: Noto Sans as shipped, Noto Sans CJK cut to the characters used.

  build-fonts.py --assets assets --out OUT/fonts --work WORK

The CJK subset holds every character of every string in the JSON files under assets/ plus
assets/fonts/extra-characters.txt, so it grows with the texts. OUT/fonts.json names the
faces and the order the text renderer falls back through them.
"""

import argparse
import json
import pathlib
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from pipeline import text_scan  # noqa: E402

LATIN_DIR = pathlib.Path("/usr/share/fonts/truetype/noto")
CJK_DIR = pathlib.Path("/usr/share/fonts/opentype/noto")
# Latin with accents, Greek and Cyrillic, in every style the rich text asks for.
LATIN = ["NotoSans-Regular.ttf", "NotoSans-Bold.ttf", "NotoSans-Italic.ttf", "NotoSans-BoldItalic.ttf"]
# Russian words have faces of their own (a serif with full Cyrillic); other languages share the above.
RUSSIAN = ["NotoSerif-Regular.ttf", "NotoSerif-Bold.ttf"]
# Collection index 0 is the Japanese-shaped face; it carries Chinese and Korean too.
CJK = [("NotoSansCJK-Regular.ttc", "NotoSansCJK-Regular.otf"), ("NotoSansCJK-Bold.ttc", "NotoSansCJK-Bold.otf")]
CJK_FACE = 0


def subset(source, target, chars_file):
    args = ["pyftsubset", str(source), f"--font-number={CJK_FACE}", f"--text-file={chars_file}",
            f"--output-file={target}", "--layout-features=*", "--name-IDs=*", "--notdef-outline",
            "--no-recalc-timestamp"]
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"pyftsubset failed on {source}:\n{done.stderr.strip()}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", required=True, type=pathlib.Path)
    parser.add_argument("--out", required=True, type=pathlib.Path, help="the fonts folder")
    parser.add_argument("--work", required=True, type=pathlib.Path)
    args = parser.parse_args()
    missing = [str(LATIN_DIR / f) for f in LATIN + RUSSIAN if not (LATIN_DIR / f).is_file()]
    missing += [str(CJK_DIR / f) for f, _ in CJK if not (CJK_DIR / f).is_file()]
    if missing:
        sys.exit("build-fonts: missing " + ", ".join(missing) +
                 " (install fonts-noto-core and fonts-noto-cjk: scripts/install-deps.sh)")
    extra = args.assets / "fonts" / "extra-characters.txt"
    try:
        chars = text_scan.characters(args.assets, [extra] if extra.is_file() else [])
    except ValueError as e:
        sys.exit(f"build-fonts: {e}")
    args.out.mkdir(parents=True, exist_ok=True)
    args.work.mkdir(parents=True, exist_ok=True)
    chars_file = args.work / "characters.txt"
    chars_file.write_text(chars, encoding="utf-8")
    for name in LATIN + RUSSIAN:
        shutil.copyfile(LATIN_DIR / name, args.out / name)
    try:
        for source, target in CJK:
            subset(CJK_DIR / source, args.out / target, chars_file)
    except RuntimeError as e:
        sys.exit(f"build-fonts: {e}")
    manifest = {
        "regular": ["NotoSans-Regular.ttf", "NotoSansCJK-Regular.otf"],
        "bold": ["NotoSans-Bold.ttf", "NotoSansCJK-Bold.otf"],
        "italic": ["NotoSans-Italic.ttf", "NotoSansCJK-Regular.otf"],
        "boldItalic": ["NotoSans-BoldItalic.ttf", "NotoSansCJK-Bold.otf"],
        "cjkCharacters": len(chars),
    }
    (args.out / "fonts.json").write_text(json.dumps(manifest, indent=1) + "\n", encoding="utf-8")
    russian = {
        "regular": ["NotoSerif-Regular.ttf", "NotoSansCJK-Regular.otf"],
        "bold": ["NotoSerif-Bold.ttf", "NotoSansCJK-Bold.otf"],
    }
    (args.out / "words_ru.json").write_text(json.dumps(russian, indent=1) + "\n", encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
